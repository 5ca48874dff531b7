// SPDX-License-Identifier: MIT
// The page: wires the controls to the core (suminosuke.wasm), which holds
// every rule of the program. This file only lays out, forwards input and
// shows what the core asks for.
import loadCore from './suminosuke.mjs';
import { BoardCanvas, colour } from './board.js';
import { layOutDialog, layOutWindow, place, placeBoard, unitFor } from './layout.js';
import { FrameLoop, MessageBox, ShownTime, Sound, fetchBytes, storedFiles } from './platform.js';

const $ = (id) => document.getElementById(id);

// The design places, in twips, of the main window's controls and of the
// dialogs' (relative to their client areas).
const Board = [3480, 1200, 1935, 1935];
const KanjiButtonSize = 375;
const WindowControls = [
  ['Label1', 4080, 720, 495, 255], ['Label4', 4560, 720, 255, 375],
  ['Label5', 3360, 4080, 255, 255], ['Label2', 3720, 4080, 3015, 255],
  ['Label6', 3360, 4320, 255, 255], ['Label3', 3720, 4320, 4815, 255],
  ['Label7', 3360, 3360, 2175, 615],
];
// Client size, then where the window opens relative to the main window's
// client area (their screen places on the desktop), then the controls.
const Dialogs = {
  Form5: [5595, 1470, 810, 510, [
    ['Image1', 600, 240, 480, 480], ['Form5-Label1', 1440, 240, 495, 495], ['Image2', 2040, 240, 480, 480],
    ['Form5-Label3', 480, 840, 1575, 375], ['Form5-Label4', 1800, 840, 1695, 375],
    ['Form5-Command1', 3360, 120, 1215, 495], ['Form5-Command2', 3360, 840, 1215, 495]]],
  Form3: [9360, 4245, -165, 30, [['Form3-Command1', 3960, 3480, 1215, 495]]],
  Form2: [7245, 2490, 945, 1800, [['Form2-Command1', 2880, 1920, 1215, 495]]],
};

const shownTime = new ShownTime();
const sound = new Sound('voices/');
const messageBox = new MessageBox();
const board = new BoardCanvas($('Picture1'), getComputedStyle(document.documentElement).getPropertyValue('--face').trim());
let core = null;
let unit = 1;
// The drawing's animation frames: each asks the core to draw what is due.
const frames = new FrameLoop(() => core._sm_advance() !== 0);
const kanjiButtons = [];
// The sounds asked for, in order, for the browser test.
const played = [];

// What the core calls (web/core/PagePlatform.cpp).
const platform = {
  shownTime: () => shownTime.now(),
  wake: () => frames.wake(),
  paint: (shapes) => board.paint(shapes),
  playSound: (name) => {
    played.push(name);
    sound.play(name);
  },
  setLabel: (name, text) => { $(name).textContent = text; },
  setLabelColour: (name, index) => { $(name).style.color = colour(index); },
  showMessage: (text) => messageBox.show(text),
  readStored: (name) => storedFiles.read(name),
  writeStored: (name, bytes) => storedFiles.write(name, bytes),
  fetchStrokeFile: (name) => fetchBytes(`strokes/${encodeURIComponent(name)}`),
  showSpeedDialog: () => openDialog('Form5'),
  closeSpeedDialog: () => $('Form5').close(),
};

function layOut() {
  unit = unitFor(innerWidth, innerHeight);
  const controls = WindowControls.map(([id, ...place_]) => [$(id), ...place_]);
  for (const button of kanjiButtons) controls.push([button, button.twipsLeft, button.twipsTop,
    KanjiButtonSize, KanjiButtonSize]);
  layOutWindow($('form1'), $('client'), controls, unit);
  placeBoard($('Picture1'), Board[0], Board[1], unit);
  if (core) {
    const ratio = unit * (devicePixelRatio || 1);
    core._sm_board_ratio(ratio);
    board.resize(core._sm_board_side(), core._sm_board_border(), devicePixelRatio || 1);
  }
  for (const id of Object.keys(Dialogs)) if ($(id).open) positionDialog(id);
}

function positionDialog(id) {
  const [width, height, left, top, controls] = Dialogs[id];
  const dialog = $(id);
  const d = layOutDialog(dialog, width, height, unit);
  for (const [control, ...place_] of controls) place($(control), ...place_, d);
  const client = $('client').getBoundingClientRect();
  const box = dialog.getBoundingClientRect();
  const x = Math.min(Math.max(0, client.left + (left / 15) * unit), innerWidth - box.width);
  const y = Math.min(Math.max(0, client.top + (top / 15) * unit - 22 * d), innerHeight - box.height);
  dialog.style.left = `${Math.max(0, x)}px`;
  dialog.style.top = `${Math.max(0, y)}px`;
}

function openDialog(id) {
  const dialog = $(id);
  if (!dialog.open) dialog.show();
  positionDialog(id);
  // The first button takes the focus, as the desktop's windows give it.
  dialog.querySelector('.client .button').focus();
}

function makeKanjiButtons(catalogue) {
  const board_ = $('Picture1');
  // Made in keyboard order: the board first, then the kanji buttons.
  const ordered = [...catalogue].sort((a, b) => a.tab - b.tab);
  let after = board_;
  for (const entry of ordered) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'kanji';
    button.id = `Command${entry.button}`;
    button.textContent = entry.kanji;
    button.twipsLeft = entry.left;
    button.twipsTop = entry.top;
    // The core keeps a tap that comes during a drawing and runs it after.
    button.addEventListener('click', () => core._sm_press(entry.button));
    after.after(button);
    after = button;
    kanjiButtons.push(button);
  }
}

function wireMenu() {
  const dropdown = document.querySelector('.dropdown');
  const help1 = $('help1');
  const closeMenu = () => {
    dropdown.hidden = true;
    help1.setAttribute('aria-expanded', 'false');
  };
  help1.addEventListener('click', (event) => {
    event.stopPropagation();
    dropdown.hidden = !dropdown.hidden;
    help1.setAttribute('aria-expanded', String(!dropdown.hidden));
    if (!dropdown.hidden) $('help').focus();
  });
  document.addEventListener('click', closeMenu);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') closeMenu();
  });
  $('speed').addEventListener('click', () => core._sm_speed_open());
  $('help').addEventListener('click', () => { closeMenu(); openDialog('Form3'); });
  $('ver').addEventListener('click', () => { closeMenu(); openDialog('Form2'); });
}

function wireDialogs() {
  $('Image1').addEventListener('click', () => core._sm_speed_lower());
  $('Image2').addEventListener('click', () => core._sm_speed_raise());
  $('Form5-Command1').addEventListener('click', () => core._sm_speed_save());
  // Cancel drops the working level; the next opening sets it again.
  $('Form5-Command2').addEventListener('click', () => $('Form5').close());
  $('Form3-Command1').addEventListener('click', () => $('Form3').close());
  $('Form2-Command1').addEventListener('click', () => $('Form2').close());
  for (const id of Object.keys(Dialogs)) {
    const dialog = $(id);
    dialog.querySelector('.close').addEventListener('click', () => {
      dialog.close();
    });
    // Esc closes a dialog as its close box does.
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      dialog.querySelector('.close').click();
    });
  }
}

function wireStart() {
  const begin = $('begin');
  begin.addEventListener('click', () => {
    sound.unlock();
    $('start').hidden = true;
    core._sm_start();
    (kanjiButtons[0] || $('Picture1')).focus();
  });
  begin.disabled = false;
  begin.focus();
}

async function main() {
  layOut();
  addEventListener('resize', layOut);
  wireMenu();
  wireDialogs();
  core = await loadCore({ platform });
  const catalogue = JSON.parse(core.UTF8ToString(core._sm_catalogue()));
  makeKanjiButtons(catalogue);
  $('Form3').querySelector('.text').textContent = core.UTF8ToString(core._sm_notes_text());
  $('Form2').querySelector('.text').textContent = core.UTF8ToString(core._sm_version_text());
  layOut();
  wireStart();
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  document.documentElement.dataset.ready = 'yes';
  performance.mark('suminosuke-ready');
}

main();

// For the browser test and the benchmark.
window.suminosuke = {
  boardPicture: () => board.areaDataUrl(),
  boardRatio: () => unit * (devicePixelRatio || 1),
  busy: () => Boolean(core && core._sm_busy()),
  clockWaits: () => core._sm_clock_waits(),
  played,
};
