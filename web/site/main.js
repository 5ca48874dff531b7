// SPDX-License-Identifier: MIT
// The page: wires the controls to the core (suminosuke.wasm), which holds
// every rule of the program. This file only lays out, forwards input and
// shows what the core asks for.
import loadCore from './suminosuke.mjs';
import { BoardCanvas } from './board.js';
import { arrange, gridCells, layOutDialog, place, snap } from './layout.js';
import { FrameLoop, MessageBox, OfflineCache, ShownTime, Sound, fetchBytes, storedFiles } from './platform.js';

const $ = (id) => document.getElementById(id);

// The windows' design from the core: places, sizes, captions, the palette.
let design = null;
// Each kanji button's column and row of the design's grid.
let cells = new Map();
let arranged = null;
const Dialogs = ['Form5', 'Form3', 'Form2'];

const shownTime = new ShownTime();
const sound = new Sound('voices/');
const messageBox = new MessageBox();
const board = new BoardCanvas($('Picture1'), getComputedStyle(document.documentElement).getPropertyValue('--face').trim());
let core = null;
const offlineCache = new OfflineCache({
  status: $('offline'), notice: $('update'), button: $('update-now'),
  busy: () => Boolean(core && core._sm_busy()), started: () => $('start').hidden,
});
let boardRatio = 1;
// The drawing's animation frames: each asks the core to draw what is due.
const frames = new FrameLoop(() => {
  const more = core._sm_advance() !== 0;
  // A step ends stopped: the frames end there too.
  if (!more) showDrawingState();
  return more;
});

// The controls as the drawing stands: 「つづける」 while it is stopped.
function showDrawingState() {
  const caption = core._sm_paused() ? 'つづける' : 'とめる';
  const pause = $('pauseButton');
  if (pause.textContent !== caption) pause.textContent = caption;
  const pressed = String(core._sm_numbers_shown() !== 0);
  const numbers = $('numbersButton');
  if (numbers.getAttribute('aria-pressed') !== pressed) numbers.setAttribute('aria-pressed', pressed);
}

// The kanji that wait their turn, each with its place (a badge drawn from
// data-wait, so that the button's text stays its kanji).
function showWaiting(buttons) {
  for (const button of kanjiButtons) {
    const place = buttons.indexOf(button.buttonNumber);
    if (place < 0) {
      if (button.dataset.wait) {
        delete button.dataset.wait;
        button.setAttribute('aria-label', button.textContent);
      }
      continue;
    }
    const text = String(place + 1);
    if (button.dataset.wait === text) continue;
    button.dataset.wait = text;
    button.setAttribute('aria-label', `${button.textContent}（${text}ばんめに まっています）`);
  }
}

const kanjiButtons = [];
// The sounds asked for, in order, for the browser test.
const played = [];

// The hint in Label7, each of its phrases in a span that does not break:
// its lines break between phrases only, and its text stays the hint's.
function showHint(phrases) {
  $('Label7').replaceChildren(...phrases.map((phrase) => {
    const span = document.createElement('span');
    span.style.whiteSpace = 'pre';
    span.textContent = phrase;
    return span;
  }));
}

// What the core calls (web/core/PagePlatform.cpp).
const platform = {
  shownTime: () => shownTime.now(),
  wake: () => frames.wake(),
  showWaiting: (buttons) => showWaiting(buttons),
  paint: (shapes) => board.paint(shapes),
  playSound: (name) => {
    played.push(name);
    sound.play(name);
  },
  setLabel: (name, text) => { $(name).textContent = text; },
  setLabelColour: (name, index) => { $(name).style.color = board.colour(index); },
  setHint: (phrases) => showHint(phrases),
  showMessage: (text) => messageBox.show(text),
  readStored: (name) => storedFiles.read(name),
  writeStored: (name, bytes) => storedFiles.write(name, bytes),
  fetchStrokeFile: (name) => fetchBytes(`strokes/${encodeURIComponent(name)}`),
  readStoredText: (name) => storedFiles.readText(name),
  writingChanged: () => showWriting(),
  showSpeedDialog: () => openDialog('Form5'),
  closeSpeedDialog: () => $('Form5').close(),
};

// Writing mode as the core has it: the controls of its start or its end,
// the sentence over the board, the board taking the pen, and the marks.
function showWriting() {
  const state = core._sm_writing();
  const ended = state >= 2;
  $('writeButton').hidden = ended;
  document.querySelector('.modes').hidden = ended;
  $('writeAgainButton').hidden = !ended;
  $('nextKanjiButton').hidden = !ended;
  // While the child writes there is no drawing for the teacher's controls to
  // act on, and the lesson's own 「もういちど」 must not stand beside theirs.
  for (const id of ['pauseButton', 'stepButton', 'replayButton', 'numbersButton']) $(id).hidden = state !== 0;
  $('Picture1').classList.toggle('writing', state === 1);
  const sentence = core.UTF8ToString(core._sm_writing_sentence());
  $('writingLabel').textContent = sentence;
  $('writingLabel').hidden = state === 0 || sentence === '';
  const written = new Set(core.UTF8ToString(core._sm_written()).split('\n').filter(Boolean));
  for (const button of kanjiButtons) button.classList.toggle('written', written.has(button.textContent));
}

// The board's strokes in writing mode, from Pointer Events. Once a pen has
// been seen, touch is the palm's and is ignored; otherwise only the primary
// pointer writes. A cancelled pointer drops its stroke.
function wirePen() {
  const canvas = $('Picture1');
  let penSeen = false;
  let active = null;
  const send = (phase, event) => {
    const box = canvas.getBoundingClientRect();
    const scale = canvas.width / box.width;
    core._sm_pen(phase, (event.clientX - box.left) * scale, (event.clientY - box.top) * scale,
      event.timeStamp, event.pointerType === 'mouse' ? -1 : event.pressure);
  };
  const counts = (event) => {
    if (core._sm_writing() !== 1) return false;
    if (event.pointerType === 'pen') penSeen = true;
    if (penSeen && event.pointerType === 'touch') return false;
    return event.isPrimary || event.pointerType === 'pen';
  };
  canvas.addEventListener('pointerdown', (event) => {
    if (active !== null || !counts(event) || (event.pointerType === 'mouse' && event.button !== 0)) return;
    event.preventDefault();
    active = event.pointerId;
    canvas.setPointerCapture(event.pointerId);
    send(0, event);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerId !== active) return;
    const events = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
    for (const each of events.length ? events : [event]) send(1, each);
  });
  const end = (phase) => (event) => {
    if (event.pointerId !== active) return;
    active = null;
    send(phase, event);
  };
  canvas.addEventListener('pointerup', end(2));
  canvas.addEventListener('pointercancel', end(3));
  canvas.addEventListener('lostpointercapture', end(2));
}

function wireWriting() {
  const mode = () => ($('traceButton').getAttribute('aria-checked') === 'true' ? 1 : 0);
  const start = () => {
    if (!$('writeButton').disabled) core._sm_write_start(mode());
  };
  $('writeButton').addEventListener('click', start);
  for (const id of ['traceButton', 'watchButton']) {
    $(id).addEventListener('click', () => {
      $('traceButton').setAttribute('aria-checked', String(id === 'traceButton'));
      $('watchButton').setAttribute('aria-checked', String(id === 'watchButton'));
      // Writing goes on the other way, from the first stroke.
      if (core._sm_writing() !== 0) core._sm_write_start(mode());
    });
  }
  $('writeAgainButton').addEventListener('click', () => core._sm_write_again());
  $('nextKanjiButton').addEventListener('click', () => core._sm_write_next());
  $('clearWrittenButton').addEventListener('click', () => {
    if (confirm('まちがえずに かけた かんじの しるしを ぜんぶ けしますか？')) core._sm_written_clear();
  });
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey || event.target.closest?.('dialog')) return;
    if (event.key === 'w' || event.key === 'W') start();
  });
  wirePen();
}

// The element of a window's control: the main window's by its name, a
// dialog's by the dialog's name and its own, or by its own where the page
// names it so.
function controlOf(windowName, name) {
  return windowName === 'Form1' ? $(name) : ($(`${windowName}-${name}`) ?? $(name));
}

// A caption whose "&" marks the access key: the key underlined, and given
// to the element.
function showCaption(element, caption) {
  const at = caption.indexOf('&');
  if (at < 0 || at + 1 >= caption.length) {
    element.textContent = caption;
    return;
  }
  const key = document.createElement('u');
  key.textContent = caption[at + 1];
  element.replaceChildren(caption.slice(0, at), key, caption.slice(at + 2));
  element.accessKey = caption[at + 1].toLowerCase();
}

function showCaptions() {
  document.title = design.windows.Form1.caption;
  for (const [windowName, layout] of Object.entries(design.windows)) {
    if (windowName !== 'Form1') $(`${windowName}-title`).textContent = layout.caption;
    for (const control of layout.controls) {
      const element = controlOf(windowName, control.name);
      if (element && control.caption) element.textContent = control.caption;
    }
  }
  for (const entry of design.menu) showCaption($(entry.name), entry.caption);
}

function layOut() {
  if (!design) return;
  const root = document.documentElement;
  arranged = arrange(innerWidth, innerHeight);
  root.classList.toggle('scrolls', arranged.scrolls);
  // A scroll bar that takes room (a desktop browser's) narrows the page.
  if (arranged.scrolls && root.clientWidth < innerWidth) arranged = arrange(root.clientWidth, innerHeight);
  root.dataset.arrangement = arranged.arrangement;
  root.style.setProperty('--type', `${arranged.text}px`);
  root.style.setProperty('--kanji', `${Math.round(arranged.button * 0.55)}px`);
  root.style.setProperty('--pinned', `${arranged.pinned}px`);
  root.style.setProperty('--u', `${arranged.text / 12}px`);
  let bottom = arranged.height;
  for (const button of kanjiButtons) {
    const { column, row } = cells.get(button.buttonNumber);
    const at = arranged.cell(column, row);
    place(button, { ...at, width: arranged.button, height: arranged.button });
    bottom = Math.max(bottom, at.top + arranged.button + 4);
  }
  $('form1').style.height = `${bottom}px`;
  for (const [name, box] of Object.entries(arranged.labels)) place($(name), box);
  place($('controls'), arranged.controls);
  place($('writingLabel'), { left: arranged.board.left, top: arranged.board.top, width: arranged.board.side,
    height: Math.ceil(arranged.text * 1.5) });
  const side = arranged.board.side;
  const ratio = devicePixelRatio || 1;
  const boardPixels = design.windows.Form1.controls.find((control) => control.name === 'Picture1').width /
    design.twipsPerPixel;
  // Half a device pixel over the side, so that the board's whole device pixels
  // come out as the side however the ratio is rounded on the way.
  boardRatio = (side * ratio + 0.5) / boardPixels;
  core._sm_board_ratio(boardRatio);
  board.resize(core._sm_board_side(), core._sm_board_border(), ratio);
  const boardAt = { left: snap(arranged.board.left), top: snap(arranged.board.top) };
  place($('Picture1'), boardAt);
  // The strokes' numbers lie over the board.
  place(board.overlay, boardAt);
  for (const id of Dialogs) if ($(id).open) positionDialog(id);
}

// A dialog at about the labels' text size, where its design puts it beside
// the main window.
function positionDialog(id) {
  const layout = design.windows[id];
  const main = design.windows.Form1;
  const dialog = $(id);
  const d = layOutDialog(dialog, layout, design.twipsPerPixel, (1.25 * arranged.text) / 12,
    (name) => controlOf(id, name));
  const box = dialog.getBoundingClientRect();
  const { clientWidth, clientHeight } = document.documentElement;
  const x = Math.min(Math.max(0, ((layout.left - main.left) / design.twipsPerPixel) * d), clientWidth - box.width);
  const y = Math.min(Math.max(0, arranged.pinned / 4 + ((layout.top - main.top) / design.twipsPerPixel) * d),
    clientHeight - box.height);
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
  // Made in keyboard order: the board first, then the kanji buttons.
  const ordered = [...catalogue].sort((a, b) => a.tab - b.tab);
  let after = $('Picture1').parentElement;
  for (const entry of ordered) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'kanji';
    button.id = `Command${entry.button}`;
    button.textContent = entry.kanji;
    button.buttonNumber = entry.button;
    button.setAttribute('aria-label', entry.kanji);
    // The core keeps a tap that comes during a drawing and runs it after.
    button.addEventListener('click', () => {
      core._sm_press(entry.button);
      $('writeButton').disabled = false;
    });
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
  for (const id of Dialogs) {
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

// The teacher's controls act at once; P, N, R and B do the same from the keyboard.
function wireControls() {
  const controls = {
    pauseButton: () => core._sm_pause_or_go_on(),
    stepButton: () => core._sm_step(),
    replayButton: () => core._sm_replay(),
    numbersButton: () => core._sm_numbers(core._sm_numbers_shown() ? 0 : 1),
  };
  for (const [id, act] of Object.entries(controls)) {
    $(id).addEventListener('click', () => {
      act();
      showDrawingState();
    });
  }
  const keys = { p: 'pauseButton', n: 'stepButton', r: 'replayButton', b: 'numbersButton' };
  document.addEventListener('keydown', (event) => {
    const id = keys[event.key.toLowerCase()];
    if (!id || event.ctrlKey || event.altKey || event.metaKey || !$('start').hidden) return;
    if (document.querySelector('dialog[open]')) return;
    event.preventDefault();
    $(id).click();
  });
  showDrawingState();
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
  wireMenu();
  wireDialogs();
  wireWriting();
  core = await loadCore({ platform });
  design = JSON.parse(core.UTF8ToString(core._sm_design()));
  board.setPalette(design.palette);
  showCaptions();
  const catalogue = JSON.parse(core.UTF8ToString(core._sm_catalogue()));
  cells = gridCells(catalogue);
  makeKanjiButtons(catalogue);
  $('Form3').querySelector('.text').textContent = core.UTF8ToString(core._sm_notes_text());
  $('Form2').querySelector('.text').textContent = core.UTF8ToString(core._sm_version_text());
  layOut();
  showWriting();
  addEventListener('resize', layOut);
  wireControls();
  wireStart();
  // Once every file is kept offline, the voices' files come from there ahead
  // of their taps, between drawings, and not while a new version waits.
  const writingSounds = core.UTF8ToString(core._sm_writing_sounds()).split('\n').filter(Boolean);
  offlineCache.whenReady(() => sound.warm([...catalogue.map((entry) => entry.sound), ...writingSounds],
    () => core._sm_busy() !== 0 || offlineCache.newVersionWaits()));
  offlineCache.start('sw.js');
  // A level saved in another tab of the site holds here too.
  addEventListener('storage', (event) => {
    if (event.key === 'speed.dat' || event.key === null) core._sm_speed_stored_elsewhere();
  });
  document.documentElement.dataset.ready = 'yes';
  performance.mark('suminosuke-ready');
}

main();

// For the browser test and the benchmark.
window.suminosuke = {
  boardPicture: () => board.areaDataUrl(),
  boardRatio: () => boardRatio,
  boardBorder: () => core._sm_board_border(),
  arrangement: () => arranged,
  busy: () => Boolean(core && core._sm_busy()),
  clockWaits: () => core._sm_clock_waits(),
  // The hint of a kanji button shown in Label7; its phrases.
  showHint: (button) => {
    const phrases = core.UTF8ToString(core._sm_hint_phrases(button)).split('\n');
    showHint(phrases);
    return phrases;
  },
  paused: () => Boolean(core && core._sm_paused()),
  numbersPicture: () => board.overlay.toDataURL('image/png'),
  played,
  offline: () => offlineCache.state,
  voicesStarted: () => sound.started,
  audioState: () => (sound.context ? sound.context.state : 'none'),
  writing: () => core._sm_writing(),
  writingSentence: () => core.UTF8ToString(core._sm_writing_sentence()),
};
