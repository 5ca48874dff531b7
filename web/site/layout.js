// SPDX-License-Identifier: MIT
// Where the page's controls go for the screen in hand, in CSS pixels, from
// the window's design (the core's design table) and the kanji buttons' grid.
//
// Two arrangements:
// - `design`, on a landscape screen where it fits: the design's own, the
//   two blocks of kanji buttons left and right of the board, the count above
//   the board, the hint below it and the reading lines below the blocks;
// - `stacked`, in portrait and wherever the design's does not fit: the board
//   with the labels on top and the 160 buttons below, as the design's two
//   blocks side by side, or one above the other on a narrow screen, where
//   the buttons scroll under the board, which stays in view.
// Either way every kanji button is at least MinButton wide and high with at
// least MinGap between neighbours, the board at least BoardShare of the
// viewport's shorter side (landscape) or width (portrait), and label text at
// least MinText high.

export const MinButton = 44.5;
export const MinGap = 2;
export const BoardShare = 0.4;
export const MinText = 18;
// Beyond this the buttons grow no larger; the board takes the room.
const MaxButton = 64;
const Margin = 3;
// Between a block of buttons and the board.
const Separation = 3;
export const MenuHeight = 44;
// The row of controls beside the board (the page's own: the drawing's and
// the writing's), two buttons high where one line does not hold them.
export const ControlsHeight = 96;

const MaxText = 26;

// Buttons, gaps and group gaps along one line of the grid: `count` buttons in
// groups of `group` within `length` CSS pixels, the largest buttons (up to
// MaxButton) with gaps of about a twentieth of a button and group gaps of a
// fifth; where that leaves them below MinButton, the gaps shrink first.
export function fitLine(length, count, group) {
  const groupGaps = Math.ceil(count / group) - 1;
  let button = Math.min(MaxButton, length / (count + 0.06 * (count - 1) + 0.2 * groupGaps));
  if (button >= MinButton) return { button, gap: 0.06 * button, groupGap: 0.2 * button };
  const spare = length - count * MinButton - MinGap * (count - 1);
  const groupGap = groupGaps ? Math.max(0, Math.min(0.2 * MinButton, spare / groupGaps)) : 0;
  button = (length - MinGap * (count - 1) - groupGap * groupGaps) / count;
  return { button, gap: MinGap, groupGap };
}

// The smaller of two fits, so that the buttons stay square.
function smaller(a, b) { return a.button <= b.button ? a : b; }

function lineLength(fit, count, group) {
  return count * fit.button + (count - 1) * fit.gap + (Math.ceil(count / group) - 1) * fit.groupGap;
}

// The place of the i-th button along a line.
function offset(fit, i, group) {
  return i * (fit.button + fit.gap) + Math.floor(i / group) * fit.groupGap;
}

// The grid's columns and rows of the design: the catalogue's places in twips
// as indices 0-15 (left block 0-7, right block 8-15) and 0-9.
export function gridCells(catalogue) {
  const lefts = [...new Set(catalogue.map((entry) => entry.left))].sort((a, b) => a - b);
  const tops = [...new Set(catalogue.map((entry) => entry.top))].sort((a, b) => a - b);
  return new Map(catalogue.map((entry) => [entry.button,
    { column: lefts.indexOf(entry.left), row: tops.indexOf(entry.top) }]));
}

function textSize(width, height) {
  return Math.max(MinText, Math.min(MaxText, Math.round(Math.min(width, height) / 36)));
}

// The arrangement for a viewport: {arrangement, width, height, scrolls,
// pinned (the height that stays in view), text, button, board: {left, top,
// side}, controls, labels: {name: {left, top, width, height}}, cell(column,
// row) → {left, top}}.
export function arrange(width, height) {
  if (width > height) {
    const design = designArrangement(width, height);
    if (design) return design;
  }
  return stackedArrangement(width, height);
}

function designArrangement(width, height) {
  const text = textSize(width, height);
  const line = Math.ceil(text * 1.35);
  const shorter = Math.min(width, height);
  const least = Math.ceil(BoardShare * shorter);
  const readings = 2 * line + 4;
  const gridHeight = height - MenuHeight - 2 * Margin - readings;
  const blockWidth = (width - 2 * Margin - 2 * Separation - least) / 2;
  const fit = smaller(fitLine(blockWidth, 8, 4), fitLine(gridHeight, 10, 5));
  if (fit.button < MinButton) return null;
  const block = lineLength(fit, 8, 4);
  const centreLeft = Margin + block + Separation;
  const centreWidth = width - 2 * (Margin + block + Separation);
  // Above the board the count, below it the controls and the hint (two lines).
  const centreHeight = height - MenuHeight - 2 * Margin - readings - line - ControlsHeight - 2 * line - 8;
  const side = Math.floor(Math.min(centreWidth, centreHeight));
  if (side < least) return null;
  const top = MenuHeight + Margin;
  const boardTop = top + line + 2;
  const boardLeft = centreLeft + (centreWidth - side) / 2;
  const gridBottom = top + Math.max(lineLength(fit, 10, 5), line + side + ControlsHeight + 2 * line + 8);
  const half = 2 * text;
  return {
    arrangement: 'design', width, height, scrolls: false, pinned: height, text, button: fit.button,
    board: { left: boardLeft, top: boardTop, side },
    controls: { left: centreLeft, top: boardTop + side + 2, width: centreWidth, height: ControlsHeight },
    labels: {
      Label1: { left: boardLeft + side / 2 - 2.5 * text, top, width: 2 * text, height: line },
      Label4: { left: boardLeft + side / 2 - 0.5 * text, top, width: 1.5 * text, height: line },
      Label7: { left: centreLeft, top: boardTop + side + 4 + ControlsHeight, width: centreWidth, height: 2 * line },
      Label5: { left: Margin, top: gridBottom + 4, width: half, height: line },
      Label2: { left: Margin + half, top: gridBottom + 4, width: width - 2 * Margin - half, height: line },
      Label6: { left: Margin, top: gridBottom + 4 + line, width: half, height: line },
      Label3: { left: Margin + half, top: gridBottom + 4 + line, width: width - 2 * Margin - half, height: line },
    },
    cell: (column, row) => ({
      left: column < 8 ? Margin + offset(fit, column, 4)
        : width - Margin - block + offset(fit, column - 8, 4),
      top: top + offset(fit, row, 5),
    }),
  };
}

function stackedArrangement(width, height) {
  const text = textSize(width, height);
  const line = Math.ceil(text * 1.35);
  const across = width - 2 * Margin;
  // The two blocks side by side where the buttons keep their size, else one
  // above the other.
  let fit = fitLine(across, 16, 4);
  const wide = fit.button >= MinButton;
  if (!wide) fit = fitLine(across, 8, 4);
  const columns = wide ? 16 : 8;
  const rows = wide ? 10 : 20;
  const gridWidth = lineLength(fit, columns, 4);
  const gridHeight = lineLength(fit, rows, 5);
  const gridLeft = (width - gridWidth) / 2;

  // The labels beside the board where they get fourteen characters a line,
  // else below it.
  const least = Math.ceil(BoardShare * (width > height ? height : width));
  const labelLines = 7;
  const room = height - MenuHeight - 2 * Margin - ControlsHeight - gridHeight - 8;
  let side = Math.floor(Math.max(least, Math.min(0.5 * width, room)));
  const beside = across - side - Separation >= 14 * text;
  if (!beside) {
    side = Math.floor(Math.max(least, Math.min(0.44 * width, room - labelLines * line)));
  }
  const top = MenuHeight + Margin;
  const boardLeft = beside ? Margin : (width - side) / 2;
  const labelLeft = beside ? Margin + side + Separation : Margin;
  const labelTop = beside ? top : top + side + 4;
  const labelWidth = beside ? across - side - Separation : across;
  const controlsTop = beside ? top + Math.max(side, labelLines * line) + 4 : labelTop + labelLines * line + 2;
  const gridTop = controlsTop + ControlsHeight + 4;
  const half = 2 * text;
  const rowsOf = (first, count) => ({ left: labelLeft, top: labelTop + first * line, width: labelWidth,
    height: count * line });
  return {
    arrangement: 'stacked', width, height, scrolls: gridTop + gridHeight + Margin > height,
    pinned: gridTop - 2, text, button: fit.button,
    board: { left: boardLeft, top, side },
    controls: { left: Margin, top: controlsTop, width: across, height: ControlsHeight },
    labels: {
      Label1: { left: labelLeft, top: labelTop, width: 2 * text, height: line },
      Label4: { left: labelLeft + 2 * text, top: labelTop, width: 1.5 * text, height: line },
      Label5: { ...rowsOf(1, 2), width: half },
      Label2: { ...rowsOf(1, 2), left: labelLeft + half, width: labelWidth - half },
      Label6: { ...rowsOf(3, 2), width: half },
      Label3: { ...rowsOf(3, 2), left: labelLeft + half, width: labelWidth - half },
      Label7: rowsOf(5, 2),
    },
    cell: (column, row) => {
      // One above the other: the right block's rows follow the left block's.
      const c = wide ? column : column % 8;
      const r = wide || column < 8 ? row : row + 10;
      return { left: gridLeft + offset(fit, c, 4), top: gridTop + offset(fit, r, 5) };
    },
  };
}

// Whole device pixels for a length: the board's canvas must not be resampled.
export function snap(value) {
  const ratio = devicePixelRatio || 1;
  return Math.round(value * ratio) / ratio;
}

export function place(element, { left, top, width, height }) {
  element.style.left = `${left}px`;
  element.style.top = `${top}px`;
  if (width !== undefined) element.style.width = `${width}px`;
  if (height !== undefined) element.style.height = `${height}px`;
}

// A dialog of its design's client size in twips at `scale` CSS pixels to a
// pixel of the design where it fits the viewport, smaller where it does not;
// its controls at their design places. Returns the scale it got.
export function layOutDialog(dialog, layout, twipsPerPixel, scale, controlOf) {
  const width = layout.width / twipsPerPixel;
  const height = layout.height / twipsPerPixel + 22;
  // The viewport less a scroll bar that takes room.
  const { clientWidth, clientHeight } = document.documentElement;
  const d = Math.min(scale, (clientWidth - 2 * Margin) / width, (clientHeight - 2 * Margin) / height);
  dialog.style.setProperty('--d', `${d}px`);
  const client = dialog.querySelector('.client');
  client.style.width = `${width * d}px`;
  client.style.height = `${(layout.height / twipsPerPixel) * d}px`;
  const unit = d / twipsPerPixel;
  for (const control of layout.controls) {
    const element = controlOf(control.name);
    if (element) place(element, { left: control.left * unit, top: control.top * unit,
      width: control.width * unit, height: control.height * unit });
  }
  return d;
}
