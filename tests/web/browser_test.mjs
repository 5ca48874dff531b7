// SPDX-License-Identifier: MIT
// The site in headless Chromium: node browser_test.mjs SITE SERVE COMPARE STROKES OUT
//   SITE     the built site (build-web/site)
//   SERVE    web/tools/serve
//   COMPARE  web_board_compare of a desktop build (draws the desktop board)
//   STROKES  the stroke files (data/strokes)
//   OUT      a folder for the screenshots and the boards compared
// From the start screen to drawings that match the desktop's board, a tap
// during a drawing, a drawing in a hidden tab, the speed dialog and a reload,
// the notes and version windows, a missing stroke file, a level that cannot
// be stored, a reload with the server stopped, and the teacher's controls:
// stop, one stroke at a time, go on, again, and the strokes' numbers.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Browser, serve } from './chromium.mjs';

const [site, serveTool, compareTool, strokes, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node browser_test.mjs SITE SERVE COMPARE STROKES OUT');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const failures = [];
async function check(name, body) {
  try {
    await body();
    console.log(`ok    ${name}`);
  } catch (error) {
    failures.push(name);
    console.log(`FAIL  ${name}\n      ${String(error.stack ?? error).split('\n').join('\n      ')}`);
  }
}

const text = (browser, id) => browser.evaluate(`document.getElementById(${JSON.stringify(id)}).textContent`);

async function start(browser, address) {
  await browser.navigate(address);
  await browser.until("document.documentElement.dataset.ready === 'yes'", 'the page ready');
  await browser.tap('#begin', { touch: true });
  await browser.until("document.getElementById('start').hidden", 'the start screen gone');
}

async function drawn(browser) {
  await browser.until('!window.suminosuke.busy()', 'the drawing done');
}

async function tapKanji(browser, kanji, options) {
  const id = await browser.evaluate(`[...document.querySelectorAll('.kanji')]
    .find((button) => button.textContent === ${JSON.stringify(kanji)}).id`);
  await browser.tap(`#${id}`, options);
}

// The page's board against the desktop's, drawn from the same stroke file at
// the same size; with `dots`, the desktop's holds only that many of the
// drawing's dots.
async function compareBoard(browser, kanji, tag, dots, strokeFile = join(strokes, `${kanji}.mem`)) {
  const picture = await browser.evaluate('window.suminosuke.boardPicture()');
  const ratio = await browser.evaluate('window.suminosuke.boardRatio()');
  const file = join(out, `board-${tag}.png`);
  writeFileSync(file, Buffer.from(picture.split(',')[1], 'base64'));
  const extra = dots === undefined ? [] : [String(dots)];
  try {
    const report = execFileSync(compareTool, [file, strokeFile, String(ratio), ...extra],
      { encoding: 'utf8' });
    console.log(`      ${report.trim().split('\n').join('\n      ')}`);
  } catch (error) {
    throw new Error(`${kanji}: the board differs from the desktop's\n${error.stdout}${error.stderr}`);
  }
}

// The dots drawn by the end of each stroke of a kanji, from its stroke file:
// one per whole twip of each record's length, grouped by the record's number.
function strokeEnds(kanji) {
  const lines = readFileSync(join(strokes, `${kanji}.mem`), 'utf8').split(/\r?\n/).slice(1);
  const twips = (v) => Math.floor(Number(v) / 3 + 0.5);
  const ends = [];
  let total = 0;
  let last = null;
  for (const line of lines) {
    const fields = line.split(',');
    if (fields.length < 11) break;
    const [number, x1, y1, x2, y2] = fields;
    if (last !== null && number !== last) ends.push(total);
    last = number;
    total += Math.floor(Math.hypot(twips(x2) - twips(x1), twips(y2) - twips(y1)));
  }
  ends.push(total);
  return ends;
}

const pause = (ms) => `new Promise((resolve) => setTimeout(resolve, ${ms}))`;

async function speedDialog(browser, steps) {
  await browser.tap('#speed');
  await browser.until("document.getElementById('Form5').open", 'the speed dialog');
  const shown = [await text(browser, 'Form5-Label1')];
  for (const step of steps) {
    await browser.tap(step === 'はやく' ? '#Image1' : '#Image2');
    shown.push(await text(browser, 'Form5-Label1'));
  }
  return shown;
}

const server = await serve(serveTool, site);
const browser = await Browser.launch();
try {
  await check('the start screen, then 曜, 活 and 刀 at level 1 as the desktop draws them', async () => {
    await start(browser, server.address);
    writeFileSync(join(out, 'start.png'), await browser.screenshot());
    // The default level is 5; four steps toward はやく make it 1, and 1 stays.
    const shown = await speedDialog(browser, ['はやく', 'おそく', 'はやく', 'はやく', 'はやく', 'はやく', 'はやく']);
    assert.deepEqual(shown, ['5', '4', '5', '4', '3', '2', '1', '1']);
    writeFileSync(join(out, 'speed-dialog.png'), await browser.screenshot());
    await browser.tap('#Form5-Command1');
    assert.equal(await browser.evaluate("document.getElementById('Form5').open"), false);
    assert.equal(await browser.evaluate("localStorage.getItem('speed.dat')"), ' 1 \r\n');
    for (const kanji of ['曜', '活', '刀']) {
      await tapKanji(browser, kanji);
      await drawn(browser);
      await compareBoard(browser, kanji, kanji);
    }
    writeFileSync(join(out, 'drawn.png'), await browser.screenshot());
  });

  await check('活 fills the labels as the desktop does', async () => {
    await tapKanji(browser, '活');
    await drawn(browser);
    assert.equal(await text(browser, 'Label1'), '９');
    assert.equal(await text(browser, 'Label2'), 'カツ');
    assert.equal(await text(browser, 'Label3'), '');
    assert.equal(await text(browser, 'Label7'), '右からはらう。');
    assert.equal(await browser.evaluate("getComputedStyle(document.getElementById('Label7')).color"),
      'rgb(255, 85, 85)');
  });

  await check('the notes and the version window show their lines, the first one empty', async () => {
    for (const [item, id, second] of [['#help', 'Form3', '　【注意事項】'],
      ['#ver', 'Form2', '【ソフト名】  墨乃介 Ver2.0  for Windows']]) {
      await browser.tap('#help1');
      await browser.tap(item);
      await browser.until(`document.getElementById('${id}').open`, id);
      const lines = (await browser.evaluate(`document.querySelector('#${id} .text').textContent`)).split('\n');
      assert.deepEqual(lines.slice(0, 2), ['', second]);
      writeFileSync(join(out, `${id}.png`), await browser.screenshot());
      await browser.tap(`#${id}-Command1`);
      assert.equal(await browser.evaluate(`document.getElementById('${id}').open`), false);
    }
  });

  await check('the level survives a reload, and Cancel keeps it', async () => {
    await browser.reload();
    await browser.until("document.documentElement.dataset.ready === 'yes'");
    await browser.tap('#begin');
    assert.deepEqual(await speedDialog(browser, ['おそく', 'おそく']), ['1', '2', '3']);
    await browser.tap('#Form5-Command2');
    assert.deepEqual(await speedDialog(browser, []), ['1']);
    await browser.tap('#Form5-Command2');
  });

  await check('a tap during a drawing is handled after it, in order', async () => {
    // A level at which 曜 takes seconds, so that the drawing is still on
    // when the next taps come.
    const shown = await speedDialog(browser, ['おそく', 'おそく']);
    assert.equal(shown.at(-1), '3');
    await browser.tap('#Form5-Command1');
    await browser.evaluate('window.suminosuke.played.length = 0');
    await tapKanji(browser, '曜');
    await browser.until('window.suminosuke.busy()', 'the drawing of 曜 going on');
    await tapKanji(browser, '刀');
    await tapKanji(browser, '活', { touch: true });
    // Still 曜: its drawing runs on, and the taps wait.
    assert.equal(await browser.evaluate('window.suminosuke.busy()'), true);
    assert.equal(await text(browser, 'Label1'), '18');
    assert.deepEqual(await browser.evaluate('window.suminosuke.played'), ['曜.wav']);
    await drawn(browser);
    assert.deepEqual(await browser.evaluate('window.suminosuke.played'), ['曜.wav', '刀.wav', '活.wav']);
    assert.equal(await text(browser, 'Label2'), 'カツ');
  });

  await check('a waiting kanji shows its place, and one that waits or is drawn is not kept again', async () => {
    await browser.evaluate('window.suminosuke.played.length = 0');
    await tapKanji(browser, '曜');
    await browser.until('window.suminosuke.busy()', 'the drawing of 曜 going on');
    for (const kanji of ['刀', '曜', '活', '刀', '活']) await tapKanji(browser, kanji);
    const waiting = await browser.evaluate(`[...document.querySelectorAll('.kanji[data-wait]')]
      .map((button) => button.textContent + button.dataset.wait).sort()`);
    assert.deepEqual(waiting, ['刀1', '活2']);
    writeFileSync(join(out, 'waiting.png'), await browser.screenshot());
    await drawn(browser);
    assert.deepEqual(await browser.evaluate('window.suminosuke.played'), ['曜.wav', '刀.wav', '活.wav']);
    assert.equal(await browser.evaluate("document.querySelectorAll('.kanji[data-wait]').length"), 0);
  });

  await check('stop in the middle of 曜: the picture holds, three strokes one by one, go on, again', async () => {
    const waits = () => browser.evaluate('window.suminosuke.clockWaits()');
    const ends = strokeEnds('曜');
    await browser.evaluate('window.suminosuke.played.length = 0');
    const begun = await waits();
    await tapKanji(browser, '曜');
    await browser.until(`window.suminosuke.clockWaits() > ${begun + 1200}`, 'the drawing of 曜 well begun');
    await browser.tap('#pauseButton', { touch: true });
    assert.equal(await browser.evaluate('window.suminosuke.paused()'), true);
    assert.equal(await text(browser, 'pauseButton'), 'つづける');
    const stoppedAt = await waits();
    const held = await browser.evaluate('window.suminosuke.boardPicture()');
    await browser.evaluate(pause(2000));
    assert.equal(await waits(), stoppedAt, 'drawn while stopped');
    assert.equal(await browser.evaluate('window.suminosuke.boardPicture()'), held, 'the picture changed');
    // What the canvas shows in the middle is the desktop's board after as many dots.
    await compareBoard(browser, '曜', 'stopped', stoppedAt - begun);
    writeFileSync(join(out, 'stopped.png'), await browser.screenshot());

    let at = stoppedAt;
    for (let step = 1; step <= 3; ++step) {
      await browser.tap('#stepButton');
      await browser.until(`window.suminosuke.paused() && window.suminosuke.clockWaits() > ${at}`, `step ${step}`);
      at = await waits();
      assert.ok(ends.includes(at - begun), `step ${step} stopped after ${at - begun} dots, not at a stroke's end`);
      assert.equal(ends.indexOf(at - begun), ends.findIndex((end) => end > stoppedAt - begun) + step - 1,
        `step ${step} did not draw one stroke`);
    }
    await compareBoard(browser, '曜', 'stepped', at - begun);
    await browser.key('p', 'KeyP', 80);
    assert.equal(await text(browser, 'pauseButton'), 'とめる');
    await drawn(browser);
    assert.equal(await waits(), begun + ends.at(-1));
    await compareBoard(browser, '曜', 'went-on');

    await browser.tap('#replayButton');
    assert.equal(await browser.evaluate('window.suminosuke.busy()'), true);
    await drawn(browser);
    assert.equal(await waits(), begun + 2 * ends.at(-1));
    assert.deepEqual(await browser.evaluate('window.suminosuke.played'), ['曜.wav'], 'again means no new sound');
    await compareBoard(browser, '曜', 'again');
  });

  await check('a drawing in a hidden tab goes on from where it was when the tab is shown again', async () => {
    // The renderer waits once after every dot: its waits tell how far a
    // drawing has come.
    const waits = () => browser.evaluate('window.suminosuke.clockWaits()');
    // 曜 at level 3 once whole, for how long its drawing takes on this machine.
    const started = await browser.evaluate('performance.now()');
    const before = await waits();
    await tapKanji(browser, '曜');
    await drawn(browser);
    const whole = (await browser.evaluate('performance.now()')) - started;
    const dots = (await waits()) - before;

    const begun = await waits();
    await tapKanji(browser, '曜');
    await browser.until(`window.suminosuke.clockWaits() > ${begun + 5}`, 'the drawing of 曜 begun');
    const tab = await browser.hideBehindTab();
    const hiddenAt = await waits();
    // Hidden for longer than the whole drawing takes: had the drawing gone
    // on by the clock, nothing of it would be left to draw.
    await browser.until(`performance.now() > ${(await browser.evaluate('performance.now()')) + whole}`,
      'the hidden time over');
    assert.equal(await waits(), hiddenAt, 'drawn while hidden');
    await browser.showAgain(tab);
    await browser.evaluate('new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))');
    const shownAt = await waits();
    assert.equal(await browser.evaluate('window.suminosuke.busy()'), true, 'the drawing jumped to its end');
    assert.ok(shownAt > hiddenAt, 'the drawing did not go on');
    await drawn(browser);
    assert.equal(await waits(), begun + dots);
    await compareBoard(browser, '曜', 'hidden');
  });

  await check('the keyboard: Tab from the board to the first kanji, Enter and Space select', async () => {
    await browser.evaluate("document.getElementById('Picture1').focus()");
    await browser.key('Tab', 'Tab', 9);
    assert.equal(await browser.evaluate('document.activeElement.textContent'), '引');
    await browser.evaluate('window.suminosuke.played.length = 0');
    await browser.key('Enter', 'Enter', 13);
    await browser.key('Tab', 'Tab', 9);
    await browser.key(' ', 'Space', 32);
    await drawn(browser);
    assert.deepEqual(await browser.evaluate('window.suminosuke.played'), ['引.wav', '羽.wav']);
  });

  await check('with the server stopped, a reload still draws', async () => {
    await browser.until('navigator.serviceWorker.controller', 'the offline cache in charge');
    await browser.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n')");
    await server.stop();
    await start(browser, server.address);
    await tapKanji(browser, '活');
    await drawn(browser);
    await compareBoard(browser, '活', 'offline');
  });
} finally {
  await browser.close();
  await server.stop().catch(() => {});
}

// A site whose stroke file of 刀 is missing, in a browser of its own.
const broken = mkdtempSync(join(tmpdir(), 'suminosuke-site-'));
cpSync(site, broken, { recursive: true });
rmSync(join(broken, 'strokes', '刀.mem'));
// 牛 of that site draws every kind of circle mark, at aspect ratios other
// than 1, and a red line: shapes that none of the program's files has.
const marks = join(broken, 'strokes', '牛.mem');
writeFileSync(marks, ['1', '1,1500,1500,2400,1500,1,0,0,7,0,0', '2,2700,2700,0.5,2.5,4,0,600,6,0,0.5',
  '3,1800,3600,1,1,4,0,450,6,0,2', '4,3600,3600,-0.3,-2,4,0,500,3,0,0.6', '5,4500,1500,0,0,4,0,0,6,1,0',
  '6,900,4800,4500,4800,1,0,0,6,0,0', '7,4200,2400,-2.5,1.2,4,0,400,6,0,1.8', '8,99999', '99999', ''].join('\r\n'));
const marksCopy = join(tmpdir(), `suminosuke-marks-${process.pid}.mem`);
cpSync(marks, marksCopy);
const brokenServer = await serve(serveTool, broken);
const second = await Browser.launch({ width: 768, height: 1024 });
try {
  await check('a missing stroke file shows the message naming it, and the page goes on', async () => {
    await start(second, brokenServer.address);
    await second.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n')");
    await tapKanji(second, '刀');
    await drawn(second);
    await second.until("document.getElementById('message').open", 'the message');
    assert.equal(await text(second, 'message-text'), '「刀.mem」が見つかりません。');
    assert.equal(await text(second, 'Label2'), 'トウ');
    writeFileSync(join(out, 'missing-file.png'), await second.screenshot());
    await second.tap('#message-ok');
    await tapKanji(second, '活');
    await drawn(second);
    await compareBoard(second, '活', 'portrait');
  });

  await check('a broken stored level gives the message and the default level', async () => {
    await second.evaluate("localStorage.setItem('speed.dat', 'abc')");
    await second.reload();
    await second.until("document.documentElement.dataset.ready === 'yes'");
    await second.tap('#begin');
    await second.tap('#speed');
    await second.until("document.getElementById('message').open", 'the message');
    assert.match(await text(second, 'message-text'), /「speed\.dat」/);
    await second.tap('#message-ok');
    assert.equal(await text(second, 'Form5-Label1'), '5');
    assert.equal(await second.evaluate("localStorage.getItem('speed.dat')"), ' 5 \r\n');
  });

  await check('a level that cannot be stored gives the message, and the dialog stays open', async () => {
    await start(second, brokenServer.address);
    assert.deepEqual(await speedDialog(second, ['おそく']), ['5', '6']);
    // Storage that the browser refuses, as when it is full or turned off.
    await second.evaluate("Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); }");
    await second.tap('#Form5-Command1');
    await second.until("document.getElementById('message').open", 'the message');
    assert.equal(await text(second, 'message-text'), '「speed.dat」に書きこめません：ディスクがいっぱいです。');
    await second.tap('#message-ok');
    assert.equal(await second.evaluate("document.getElementById('Form5').open"), true);
    assert.equal(await text(second, 'Form5-Label1'), '6');
    assert.equal(await second.evaluate("localStorage.getItem('speed.dat')"), ' 5 \r\n');
    await second.tap('#Form5-Command2');
  });

  await check('arcs, ellipses, pies and discs at aspect ratios other than 1 as the desktop draws them', async () => {
    await start(second, brokenServer.address);
    await second.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n')");
    await tapKanji(second, '牛');
    await drawn(second);
    await compareBoard(second, '牛', 'marks', undefined, marksCopy);
  });

  await check('the strokes\' numbers on 曜 on a tablet, kept in the browser', async () => {
    await start(second, brokenServer.address);
    await second.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n')");
    assert.equal(await second.evaluate("document.getElementById('numbersButton').getAttribute('aria-pressed')"), 'false');
    await second.tap('#numbersButton', { touch: true });
    assert.equal(await second.evaluate("localStorage.getItem('numbers.dat')"), ' 1 \r\n');
    await tapKanji(second, '曜');
    await drawn(second);
    // The numbers lie over the board, not in its picture.
    await compareBoard(second, '曜', 'numbers');
    const red = await second.evaluate(`(() => {
      const overlay = document.querySelector('.board-numbers');
      const data = overlay.getContext('2d').getImageData(0, 0, overlay.width, overlay.height).data;
      let red = 0;
      for (let i = 0; i < data.length; i += 4) red += data[i + 3] > 128 && data[i] > 200 && data[i + 1] < 140;
      return red;
    })()`);
    assert.ok(red > 200, `only ${red} red pixels of numbers`);
    writeFileSync(join(out, 'numbers-tablet.png'), await second.screenshot());
    await second.reload();
    await second.until("document.documentElement.dataset.ready === 'yes'");
    await second.tap('#begin');
    assert.equal(await second.evaluate("document.getElementById('numbersButton').getAttribute('aria-pressed')"), 'true');
    await second.tap('#numbersButton');
    assert.equal(await second.evaluate("localStorage.getItem('numbers.dat')"), ' 0 \r\n');
  });

  await check('at a device pixel ratio of 2 the board matches and its guide lines are sharp', async () => {
    // A viewport at which the window's scale is 1.5: three device pixels to
    // a pixel of the design.
    await second.send('Emulation.setDeviceMetricsOverride', { width: 907, height: 563, deviceScaleFactor: 2, mobile: false });
    await start(second, brokenServer.address);
    await second.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n')");
    assert.equal(await second.evaluate('window.suminosuke.boardRatio()'), 3);
    await tapKanji(second, '活');
    await drawn(second);
    await compareBoard(second, '活', 'ratio2');
    writeFileSync(join(out, 'ratio2.png'), await second.screenshot());
  });
} finally {
  await second.close();
  await brokenServer.stop();
  rmSync(broken, { recursive: true, force: true });
  rmSync(marksCopy, { force: true });
}

console.log(failures.length ? `${failures.length} failed: ${failures.join('; ')}` : 'all passed');
process.exit(failures.length ? 1 : 0);
