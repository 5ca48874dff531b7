// SPDX-License-Identifier: MIT
// Places the controls at their design places, in twips (15 to a pixel of
// the design layout), scaled so that the window fills the viewport at its
// design proportions in landscape and in portrait.

export const TwipsPerPixel = 15;
const ClientWidth = 8985 / TwipsPerPixel;
const ClientHeight = 5250 / TwipsPerPixel;
const MenuHeight = 20;
const Margin = 4;

// CSS pixels per pixel of the design layout for the viewport.
export function unitFor(width, height) {
  return Math.max(0.5, Math.min((width - 2 * Margin) / ClientWidth,
    (height - 2 * Margin) / (ClientHeight + MenuHeight)));
}

export function place(element, left, top, width, height, unit) {
  element.style.left = `${(left / TwipsPerPixel) * unit}px`;
  element.style.top = `${(top / TwipsPerPixel) * unit}px`;
  element.style.width = `${(width / TwipsPerPixel) * unit}px`;
  element.style.height = `${(height / TwipsPerPixel) * unit}px`;
}

// Lays the main window out: the window centred, the controls at their places.
export function layOutWindow(window_, client, controls, unit) {
  const width = ClientWidth * unit;
  const height = (ClientHeight + MenuHeight) * unit;
  // Whole device pixels for the window's corner, so that the board's canvas
  // lies on them too.
  const ratio = devicePixelRatio || 1;
  const snap = (value) => Math.round(value * ratio) / ratio;
  window_.style.left = `${snap((innerWidth - width) / 2)}px`;
  window_.style.top = `${snap((innerHeight - height) / 2)}px`;
  window_.style.width = `${width}px`;
  window_.style.height = `${height}px`;
  client.style.top = `${snap(MenuHeight * unit)}px`;
  document.documentElement.style.setProperty('--u', `${unit}px`);
  for (const [element, left, top, w, h] of controls) place(element, left, top, w, h, unit);
}

// The board's corner at whole device pixels of the page: its canvas must not
// be resampled. The window's corner and the client area's top are whole
// device pixels already.
export function placeBoard(canvas, left, top, unit) {
  const ratio = devicePixelRatio || 1;
  canvas.style.left = `${Math.round((left / TwipsPerPixel) * unit * ratio) / ratio}px`;
  canvas.style.top = `${Math.round((top / TwipsPerPixel) * unit * ratio) / ratio}px`;
}

// A dialog of the given client size in twips, at the window's scale where it
// fits the viewport and smaller where it does not.
export function layOutDialog(dialog, clientWidth, clientHeight, unit) {
  const width = clientWidth / TwipsPerPixel;
  const height = clientHeight / TwipsPerPixel + 22;
  const d = Math.min(unit, (innerWidth - 2 * Margin) / width, (innerHeight - 2 * Margin) / height);
  dialog.style.setProperty('--d', `${d}px`);
  const client = dialog.querySelector('.client');
  if (client) {
    client.style.width = `${width * d}px`;
    client.style.height = `${(clientHeight / TwipsPerPixel) * d}px`;
  }
  return d;
}
