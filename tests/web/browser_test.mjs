// SPDX-License-Identifier: MIT
// The site in headless Chromium: node browser_test.mjs SITE SERVE COMPARE STROKES OUT
//   SITE     the built site (build-web/site)
//   SERVE    web/tools/serve
//   COMPARE  web_board_compare of a desktop build (draws the desktop board)
//   STROKES  the stroke files (data/strokes)
//   OUT      a folder for the screenshots and the boards compared
// From the start screen to drawings that match the desktop's board, a tap
// during a drawing, a drawing in a hidden tab, the speed dialog and a reload,
// the notes and version windows, the offline cache and a reload with the
// server stopped; stroke files that are missing, fail or never come, a voice
// that cannot be decoded, a level that cannot be read or stored or that
// another tab saves; 刀 written with a finger, a pen and the mouse (a cancelled
// touch, the palm beside a pen); a new version arriving through a server that
// lets the browser keep old files, on a site in a folder of its server; and
// the teacher's controls: stop, one stroke at a time, go on, again, and the
// strokes' numbers.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { BoardBoxScript, Browser, KatanaFirst, KatanaSecond, StrokePath, serve } from './chromium.mjs';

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
  // Where the buttons scroll under the board, the button scrolled into view first.
  const id = await browser.evaluate(`(() => {
    const button = [...document.querySelectorAll('.kanji')].find((b) => b.textContent === ${JSON.stringify(kanji)});
    button.scrollIntoView({ block: 'end' });
    return button.id;
  })()`);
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

// Every hint laid out in Label7 at the page's present size: its text the
// core's phrases joined, every line starting where a phrase starts, no
// character past the label's right edge, and two lines at most, as the
// label is high.
async function hintsBreakBetweenPhrases(browser) {
  const problems = await browser.evaluate(`(() => {
    const label = document.getElementById('Label7');
    const problems = [];
    for (let button = 2; button <= 161; ++button) {
      const phrases = window.suminosuke.showHint(button);
      const hint = phrases.join('');
      if (label.textContent !== hint) problems.push(hint + ': shown as ' + label.textContent);
      const starts = new Set();
      phrases.reduce((at, phrase) => { starts.add(at); return at + phrase.length; }, 0);
      const right = label.getBoundingClientRect().right;
      const walker = document.createTreeWalker(label, NodeFilter.SHOW_TEXT);
      const range = document.createRange();
      let at = 0, lines = 0, top = null;
      for (let text = walker.nextNode(); text; text = walker.nextNode()) {
        for (let i = 0; i < text.length; ++i, ++at) {
          range.setStart(text, i);
          range.setEnd(text, i + 1);
          const box = range.getBoundingClientRect();
          if (top === null || Math.round(box.top) > top + 1) {
            ++lines;
            if (!starts.has(at)) problems.push(hint + ': a line starts inside a phrase at ' + hint.slice(at));
            top = Math.round(box.top);
          }
          if (text.data[i] !== ' ' && box.right > right + 0.5) problems.push(hint + ': past the edge at ' + hint.slice(at));
        }
      }
      if (lines > 2) problems.push(hint + ': ' + lines + ' lines');
    }
    return problems;
  })()`);
  assert.deepEqual(problems, []);
}

// A copy of the site to break or change, with its offline cache packed anew.
const packTool = join(dirname(serveTool), 'pack-site');
const swTemplate = join(dirname(serveTool), '..', 'site', 'sw.js.in');
function copyOfSite(change) {
  const copy = mkdtempSync(join(tmpdir(), 'suminosuke-site-'));
  cpSync(site, copy, { recursive: true });
  change(copy);
  execFileSync(packTool, [copy, swTemplate]);
  return copy;
}

const offlineReady = (browser) => browser.until(
  "window.suminosuke.offline() === 'ready' && navigator.serviceWorker.controller", 'the offline cache ready');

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
      // The version window names the build, as the desktop's does.
      if (id === 'Form2') assert.match(lines[4], /^【ビルド】 {4}2\.0 \([0-9a-f]{7,}\) {2}\d{4}-\d\d-\d\d$/);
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

  await check('every hint breaks between its phrases at 1024 × 768', async () => {
    await tapKanji(browser, '弓');
    await drawn(browser);
    assert.equal(await text(browser, 'Label7'), 'つなげて書いて最後は はねる。');
    assert.equal(await browser.evaluate("document.getElementById('Label7').children.length"), 4);
    writeFileSync(join(out, 'hint.png'), await browser.screenshot());
    await hintsBreakBetweenPhrases(browser);
  });

  await check('with the server stopped, a reload still draws, opened with a query as from the home screen', async () => {
    await offlineReady(browser);
    assert.equal(await text(browser, 'offline'), 'オフラインで つかえます');
    await browser.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n')");
    await server.stop();
    await start(browser, new URL('?from=home', server.address).href);
    await tapKanji(browser, '活');
    await drawn(browser);
    await compareBoard(browser, '活', 'offline');
  });
} finally {
  await browser.close();
  await server.stop().catch(() => {});
}

// A site whose stroke file of 刀 is missing and whose voice of 活 is broken,
// in a browser of its own; its server fails some files on purpose. 牛 of
// that site draws every kind of circle mark, at aspect ratios other than 1,
// and a red line: shapes that none of the program's files has.
const marksText = ['1', '1,1500,1500,2400,1500,1,0,0,7,0,0', '2,2700,2700,0.5,2.5,4,0,600,6,0,0.5',
  '3,1800,3600,1,1,4,0,450,6,0,2', '4,3600,3600,-0.3,-2,4,0,500,3,0,0.6', '5,4500,1500,0,0,4,0,0,6,1,0',
  '6,900,4800,4500,4800,1,0,0,6,0,0', '7,4200,2400,-2.5,1.2,4,0,400,6,0,1.8', '8,99999', '99999', ''].join('\r\n');
const broken = copyOfSite((copy) => {
  rmSync(join(copy, 'strokes', '刀.mem'));
  writeFileSync(join(copy, 'voices', '活.m4a'), 'not a voice');
  for (const kanji of ['羽', '雪', '春', '晴']) rmSync(join(copy, 'strokes', `${kanji}.mem`));
  writeFileSync(join(copy, 'strokes', '牛.mem'), marksText);
});
const marksCopy = join(tmpdir(), `suminosuke-marks-${process.pid}.mem`);
writeFileSync(marksCopy, marksText);
const brokenOptions = ['--answer', 'strokes/羽.mem=trickle', '--answer', 'strokes/雪.mem=500'];
let brokenServer = await serve(serveTool, broken, brokenOptions);
const second = await Browser.launch({ width: 768, height: 1024 });
try {
  await check('stroke files that are missing, fail, never come or need the network give their messages, and the page goes on', async () => {
    await start(second, brokenServer.address);
    await second.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n')");
    await offlineReady(second);
    const cases = [
      ['刀', () => {}, '「刀.mem」が見つかりません。'],
      ['雪', () => {}, '「雪.mem」を読めません：サーバーがエラーを返しました（HTTP 500）。'],
      ['羽', () => {}, '「羽.mem」を読めません：サーバーから時間内に届きませんでした。'],
      ['春', () => brokenServer.stop(), '「春.mem」を読めません：サーバーにつながりません。'],
      ['晴', () => second.send('Network.emulateNetworkConditions',
        { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 }),
      '「晴.mem」を読めません：ネットワークにつながっていません。'],
    ];
    await second.send('Network.enable');
    for (const [kanji, before, message] of cases) {
      await before();
      await tapKanji(second, kanji);
      await drawn(second);
      await second.until("document.getElementById('message').open", `the message of ${kanji}`);
      assert.equal(await text(second, 'message-text'), message);
      writeFileSync(join(out, `fault-${kanji}.png`), await second.screenshot());
      await second.tap('#message-ok');
    }
    await second.send('Network.emulateNetworkConditions',
      { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    brokenServer = await serve(serveTool, broken, brokenOptions, new URL(brokenServer.address).port);
    assert.equal(await text(second, 'Label2'), 'セイ');
    // The buttons still work.
    await tapKanji(second, '活');
    await drawn(second);
    await compareBoard(second, '活', 'portrait');
  });

  await check('every hint breaks between its phrases at 768 × 1024', async () => {
    await hintsBreakBetweenPhrases(second);
  });

  await check('a voice that cannot be decoded plays nothing and raises no error', async () => {
    await second.evaluate(`window.testErrors = [];
      addEventListener('unhandledrejection', (event) => window.testErrors.push(String(event.reason)));
      addEventListener('error', (event) => window.testErrors.push(String(event.message)));
      window.suminosuke.voicesStarted().length = 0`);
    await tapKanji(second, '活');
    await drawn(second);
    await tapKanji(second, '引');
    await drawn(second);
    await second.until('window.suminosuke.voicesStarted().length > 0', 'the voice of 引');
    assert.deepEqual(await second.evaluate('window.suminosuke.voicesStarted().map(([name]) => name)'), ['引.m4a']);
    assert.deepEqual(await second.evaluate('window.testErrors'), []);
  });

  await check('a voice that comes late never plays over a newer one', async () => {
    // The voice of 曜 is decoded only once that of 牛, asked for later, has started.
    await second.evaluate(`(() => {
      const decodeNow = AudioContext.prototype.decodeAudioData;
      let first = true;
      window.testLate = new Promise((resolve) => { window.testLateCome = resolve; });
      AudioContext.prototype.decodeAudioData = function (bytes, ...callbacks) {
        if (!first) return decodeNow.call(this, bytes, ...callbacks);
        first = false;
        return window.testLate.then(() => decodeNow.call(this, bytes, ...callbacks));
      };
      window.suminosuke.voicesStarted().length = 0;
    })()`);
    await tapKanji(second, '曜');
    await drawn(second);
    await tapKanji(second, '牛');
    await drawn(second);
    await second.until('window.suminosuke.voicesStarted().length > 0', 'the voice of 牛');
    await second.evaluate('window.testLateCome(); new Promise((resolve) => setTimeout(resolve, 1000))');
    assert.deepEqual(await second.evaluate('window.suminosuke.voicesStarted().map(([name]) => name)'), ['牛.m4a']);
  });

  await check('between voices the sound rests, and the next tap wakes it for its voice', async () => {
    await second.until("window.suminosuke.audioState() === 'suspended'", 'the sound resting after 牛');
    await second.evaluate('window.suminosuke.voicesStarted().length = 0');
    await tapKanji(second, '引');
    await second.until('window.suminosuke.voicesStarted().length > 0', 'the voice of 引');
    assert.deepEqual(await second.evaluate('window.suminosuke.voicesStarted().map(([name]) => name)'), ['引.m4a']);
    assert.equal(await second.evaluate('window.suminosuke.audioState()'), 'running');
    await drawn(second);
    await second.until("window.suminosuke.audioState() === 'suspended'", 'the sound resting after 引');
  });

  await check('two messages in a row are shown one after the other', async () => {
    await second.evaluate("localStorage.setItem('speed.dat', 'abc')");
    await second.reload();
    await second.until("document.documentElement.dataset.ready === 'yes'");
    await second.tap('#begin');
    // The stored level is read at the drawing's start, then the stroke file.
    await tapKanji(second, '刀');
    await second.until("document.getElementById('message').open", 'the first message');
    assert.match(await text(second, 'message-text'), /「speed\.dat」/);
    await second.tap('#message-ok');
    await second.until("document.getElementById('message').open", 'the second message');
    assert.equal(await text(second, 'message-text'), '「刀.mem」が見つかりません。');
    await second.tap('#message-ok');
    assert.equal(await second.evaluate("document.getElementById('message').open"), false);
  });

  await check('a stored level with a character that is not a byte is shown as one that cannot be shown', async () => {
    await second.evaluate("localStorage.setItem('speed.dat', '\\uD83D7')");
    await second.reload();
    await second.until("document.documentElement.dataset.ready === 'yes'");
    await second.tap('#begin');
    await second.tap('#speed');
    await second.until("document.getElementById('message').open", 'the message');
    const message = await text(second, 'message-text');
    assert.match(message, /「speed\.dat」/);
    assert.doesNotMatch(message, /[\u{10000}-\u{10FFFF}\uFFFD]/u, message);
    await second.tap('#message-ok');
    assert.equal(await text(second, 'Form5-Label1'), '5');
    await second.tap('#Form5-Command2');
  });

  await check('a level that another tab saves holds in this tab too', async () => {
    assert.deepEqual(await speedDialog(second, []), ['5']);
    await second.tap('#Form5-Command2');
    // Another document of the site saves 7, as a second tab would.
    await second.evaluate(`new Promise((resolve) => {
      const frame = document.createElement('iframe');
      frame.src = 'LICENSE.txt';
      frame.onload = () => {
        frame.contentWindow.localStorage.setItem('speed.dat', ' 7 \\r\\n');
        frame.remove();
        setTimeout(resolve, 100);
      };
      document.body.append(frame);
    })`);
    assert.deepEqual(await speedDialog(second, []), ['7']);
    await second.tap('#Form5-Command2');
  });

  await check('storage that is switched off is said once, and a save says so', async () => {
    await second.reload();
    await second.until("document.documentElement.dataset.ready === 'yes'");
    await second.evaluate(`for (const method of ['getItem', 'setItem']) {
      Storage.prototype[method] = () => { throw new DOMException('off', 'SecurityError'); };
    }`);
    await second.tap('#begin');
    await second.tap('#speed');
    await second.until("document.getElementById('message').open", 'the message');
    assert.equal(await text(second, 'message-text'),
      '「speed.dat」を読めません：このブラウザーでは、このページが設定を保存することが許可されていません。');
    await second.tap('#message-ok');
    assert.equal(await text(second, 'Form5-Label1'), '5');
    await second.tap('#Image2');
    await second.tap('#Form5-Command1');
    await second.until("document.getElementById('message').open", 'the message');
    assert.equal(await text(second, 'message-text'),
      '「speed.dat」に書きこめません：このブラウザーでは、このページが設定を保存することが許可されていません。');
    await second.tap('#message-ok');
    await second.tap('#Form5-Command2');
    // Once said, not again at the next opening.
    await second.tap('#speed');
    assert.equal(await second.evaluate("document.getElementById('message').open"), false);
    await second.tap('#Form5-Command2');
  });

  await check('a broken stored level gives the message and the default level', async () => {
    await second.reload();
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
    // Two device pixels to a CSS pixel: the board's ratio is then beyond 2.
    await second.send('Emulation.setDeviceMetricsOverride', { width: 907, height: 563, deviceScaleFactor: 2, mobile: false });
    await start(second, brokenServer.address);
    await second.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n')");
    assert.ok(await second.evaluate('window.suminosuke.boardRatio()') > 2);
    await tapKanji(second, '活');
    await drawn(second);
    await compareBoard(second, '活', 'ratio2');
    writeFileSync(join(out, 'ratio2.png'), await second.screenshot());
  });

  await check('every hint breaks between its phrases at 907 × 563, device pixel ratio 2', async () => {
    await hintsBreakBetweenPhrases(second);
  });
} finally {
  await second.close();
  await brokenServer.stop();
  rmSync(broken, { recursive: true, force: true });
  rmSync(marksCopy, { force: true });
}

// The layout for the screen in hand, measured: every kanji button at least
// 44 × 44 CSS pixels with 2 between neighbours, the board at least 40 % of
// the shorter side (landscape) or of the width (portrait), label text at
// least 18, nothing beyond the viewport's width, and on a screen where the
// buttons scroll, the board still in view with the last row scrolled up.
const measure = `(() => {
  const rects = [...document.querySelectorAll('.kanji')].map((b) => b.getBoundingClientRect());
  let smallest = Infinity, nearest = Infinity;
  for (const a of rects) {
    smallest = Math.min(smallest, a.width, a.height);
    for (const b of rects) {
      if (a === b) continue;
      nearest = Math.min(nearest, Math.max(a.left - b.right, b.left - a.right, a.top - b.bottom, b.top - a.bottom));
    }
  }
  const board = document.getElementById('Picture1').getBoundingClientRect();
  const text = Math.min(...['Label1', 'Label2', 'Label3', 'Label4', 'Label5', 'Label6', 'Label7']
    .map((id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize)));
  const { scrollWidth, clientWidth } = document.documentElement;
  const right = Math.max(...rects.map((r) => r.right));
  return { count: rects.length, smallest, nearest, board: Math.min(board.width, board.height), text,
    scrollWidth, clientWidth, right, scrolls: document.documentElement.scrollHeight > innerHeight };
})()`;
const Screens = [['iPad portrait', 810, 1080], ['iPad landscape', 1080, 810], ['iPad Pro portrait', 1024, 1366],
  ['768 × 1024', 768, 1024], ['Chromebook', 1366, 657], ['phone', 390, 844]];
const layoutServer = await serve(serveTool, site);
const third = await Browser.launch({ width: 810, height: 1080 });
try {
  for (const [name, width, height] of Screens) {
    await check(`the layout on ${name} (${width} × ${height}) meets the goals`, async () => {
      await third.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: true });
      await start(third, layoutServer.address);
      await third.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n')");
      await tapKanji(third, '曜');
      await drawn(third);
      const m = await third.evaluate(measure);
      const file = `layout-${width}x${height}.png`;
      writeFileSync(join(out, file), await third.screenshot());
      console.log(`      ${file}: button ${m.smallest.toFixed(1)}, gap ${m.nearest.toFixed(1)}, board ${m.board.toFixed(1)}, text ${m.text}${m.scrolls ? ', scrolls' : ''}`);
      assert.equal(m.count, 160);
      assert.ok(m.smallest >= 44, `a kanji button of ${m.smallest} px`);
      assert.ok(m.nearest >= 2, `kanji buttons ${m.nearest} px apart`);
      const least = 0.4 * (width > height ? Math.min(width, height) : width);
      assert.ok(m.board >= least, `a board of ${m.board} px, below ${least}`);
      assert.ok(m.text >= 18, `label text of ${m.text} px`);
      // Nothing under a scroll bar that takes room either.
      assert.ok(m.scrollWidth <= width && m.right <= m.clientWidth, `${m.scrollWidth} px wide in ${width}`);
      if (m.scrolls) {
        await third.evaluate('scrollTo(0, document.documentElement.scrollHeight)');
        const seen = await third.evaluate(`(() => {
          const board = document.getElementById('Picture1').getBoundingClientRect();
          const last = [...document.querySelectorAll('.kanji')].map((b) => b.getBoundingClientRect())
            .reduce((a, b) => (b.bottom > a.bottom ? b : a));
          return { boardTop: board.top, boardBottom: board.bottom, lastTop: last.top, lastBottom: last.bottom,
            pinned: parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--pinned')) };
        })()`);
        writeFileSync(join(out, `layout-${width}x${height}-scrolled.png`), await third.screenshot());
        assert.ok(seen.boardTop >= 0 && seen.boardBottom <= height, 'the board scrolled out of view');
        assert.ok(seen.lastTop >= seen.pinned && seen.lastBottom <= height, 'the last row not reachable');
      }
    });
  }

  await check('turning the tablet keeps the drawing going', async () => {
    await third.send('Emulation.setDeviceMetricsOverride', { width: 810, height: 1080, deviceScaleFactor: 1, mobile: true });
    await start(third, layoutServer.address);
    await third.evaluate("localStorage.setItem('speed.dat', ' 3 \\r\\n')");
    await third.reload();
    await third.until("document.documentElement.dataset.ready === 'yes'");
    await third.tap('#begin');
    const begun = await third.evaluate('window.suminosuke.clockWaits()');
    await tapKanji(third, '曜');
    await third.until(`window.suminosuke.clockWaits() > ${begun + 20}`, 'the drawing of 曜 begun');
    await third.send('Emulation.setDeviceMetricsOverride', { width: 1080, height: 810, deviceScaleFactor: 1, mobile: true });
    await third.until("window.suminosuke.arrangement().width === 1080", 'the page turned');
    assert.equal(await third.evaluate('window.suminosuke.busy()'), true, 'the drawing ended with the turn');
    await drawn(third);
    await compareBoard(third, '曜', 'turned');
  });
} finally {
  await third.close();
  await layoutServer.stop();
}

// The site in a folder of its server (/kanji/), as a school puts it, served
// as a plain static host does, with files a year old by their dates that a
// browser may keep in its HTTP cache for weeks: a new version still arrives,
// at a moment when no drawing is going on, and the site works offline.
const school = copyOfSite(() => {});
const schoolOptions = ['--prefix', '/kanji/', '--old-files'];
const schoolServer = await serve(serveTool, school, schoolOptions);
const fourth = await Browser.launch();
try {
  await check('in a folder of its server, a new version arrives after the drawing, and offline works', async () => {
    assert.match(schoolServer.address, /\/kanji\/$/);
    await start(fourth, schoolServer.address);
    assert.match(await text(fourth, 'offline'), /^オフラインで つかう じゅんびを しています|^オフラインで つかえます$/);
    await offlineReady(fourth);
    assert.equal(await text(fourth, 'offline'), 'オフラインで つかえます');
    writeFileSync(join(out, 'school.png'), await fourth.screenshot());
    // A new version: another page text and another script.
    const page = join(school, 'index.html');
    writeFileSync(page, readFileSync(page, 'utf8').replace('<title>', '<meta name="test-build" content="2">\n<title>'));
    writeFileSync(join(school, 'main.js'), `${readFileSync(join(school, 'main.js'), 'utf8')}\nwindow.testBuild = 2;\n`);
    execFileSync(packTool, [school, swTemplate]);
    // 曜 at level 3 takes seconds: the new version is found during it.
    await fourth.evaluate("localStorage.setItem('speed.dat', ' 3 \\r\\n'); window.testOldPage = true");
    await tapKanji(fourth, '曜');
    await fourth.until('window.suminosuke.busy()', 'the drawing of 曜');
    await fourth.evaluate('navigator.serviceWorker.getRegistration().then((registration) => registration.update())');
    await fourth.until("!document.getElementById('update').hidden", 'the notice of the new version');
    assert.match(await text(fourth, 'update'), /^あたらしい版が あります/);
    writeFileSync(join(out, 'update.png'), await fourth.screenshot());
    // From here to the new version the old page fetches no voices ahead: such a
    // request at the switch can keep the new version waiting for half a minute.
    await fourth.evaluate(`(() => {
      window.testVoicesAsked = 0;
      const fetchFile = window.fetch;
      window.fetch = (url, ...rest) => {
        if (String(url).endsWith('.m4a')) ++window.testVoicesAsked;
        return fetchFile(url, ...rest);
      };
      addEventListener('pagehide', () => sessionStorage.setItem('test-voices-asked', String(window.testVoicesAsked)));
    })()`);
    await fourth.tap('#update-now');
    // Not during the drawing.
    assert.equal(await fourth.evaluate('window.suminosuke.busy() && window.testOldPage === true'), true);
    // The page loads itself again: what is asked meanwhile may meet no page.
    for (let tries = 0; ; ++tries) {
      const loaded = await fourth.evaluate(
        "window.testOldPage === undefined && document.documentElement.dataset.ready === 'yes'").catch(() => false);
      if (loaded) break;
      if (tries >= 1500) {
        const state = await fourth.evaluate(`navigator.serviceWorker.getRegistration().then((r) => JSON.stringify({
          waiting: r.waiting?.state, active: r.active?.state, installing: r.installing?.state,
          page: window.suminosuke.offline(), old: window.testOldPage, busy: window.suminosuke.busy() }))`).catch(String);
        assert.fail(`the new version never loaded: ${state}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    assert.equal(await fourth.evaluate("document.querySelector('meta[name=test-build]')?.content"), '2');
    assert.equal(await fourth.evaluate('window.testBuild'), 2);
    assert.equal(await fourth.evaluate("sessionStorage.getItem('test-voices-asked')"), '0',
      'the old page fetched voices ahead while the new version waited');
    await offlineReady(fourth);
    await fourth.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n')");
    await schoolServer.stop();
    await start(fourth, schoolServer.address);
    assert.equal(await fourth.evaluate('window.testBuild'), 2);
    await tapKanji(fourth, '活');
    await drawn(fourth);
    await compareBoard(fourth, '活', 'school-offline');
  });
} finally {
  await fourth.close();
  await schoolServer.stop().catch(() => {});
  rmSync(school, { recursive: true, force: true });
}

// Writing 刀 with a finger on a tablet's screen, and with the mouse on a
// desktop's: Pointer Events from touch and from the mouse reach the core
// (the points of 刀's strokes are chromium.mjs's).

async function writeStroke(browser, points, { touch, pen, cancel, beforeUp } = {}) {
  const path = StrokePath(await browser.evaluate(`(() => { ${BoardBoxScript} })()`), points);
  if (touch) {
    await browser.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [path[0]] });
    for (const point of path.slice(1)) await browser.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point] });
    if (beforeUp) await beforeUp();
    await browser.send('Input.dispatchTouchEvent', { type: cancel ? 'touchCancel' : 'touchEnd', touchPoints: [] });
  } else {
    const pointerType = pen ? 'pen' : 'mouse';
    await browser.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...path[0], button: 'left', clickCount: 1, pointerType });
    for (const point of path.slice(1)) {
      await browser.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...point, button: 'left', buttons: 1, pointerType });
    }
    if (beforeUp) await beforeUp();
    await browser.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...path.at(-1), button: 'left', clickCount: 1, pointerType });
  }
}

const writingServer = await serve(serveTool, site);
const fifth = await Browser.launch({ width: 1080, height: 810 });
try {
  for (const [name, width, height, touch] of [['a tablet', 1080, 810, true], ['the desktop', 1280, 800, false]]) {
    await check(`刀 written on ${name}: right to the flower circle and the mark, then with a stroke reversed`, async () => {
      await fifth.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: touch });
      await start(fifth, writingServer.address);
      await fifth.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n'); localStorage.removeItem('written.dat')");
      await start(fifth, writingServer.address);
      await tapKanji(fifth, '刀', { touch });
      await drawn(fifth);
      await fifth.tap('#watchButton', { touch });
      await fifth.tap('#writeButton', { touch });
      assert.equal(await fifth.evaluate('window.suminosuke.writing()'), 1);
      const tag = touch ? 'tablet' : 'desktop';
      await writeStroke(fifth, KatanaFirst, { touch, beforeUp: async () => {
        writeFileSync(join(out, `writing-ink-${tag}.png`), await fifth.screenshot());
      } });
      assert.equal(await fifth.evaluate('window.suminosuke.writing()'), 1);
      await writeStroke(fifth, KatanaSecond, { touch });
      assert.equal(await fifth.evaluate('window.suminosuke.writingSentence()'), 'よくできました');
      assert.equal(await fifth.evaluate('window.suminosuke.writing()'), 2);
      writeFileSync(join(out, `writing-flower-${tag}.png`), await fifth.screenshot());
      assert.equal(await fifth.evaluate("localStorage.getItem('written.dat')"), '刀\n');
      assert.equal(await fifth.evaluate(`[...document.querySelectorAll('.kanji.written')].map((b) => b.textContent).join()`), '刀');
      assert.equal(await fifth.evaluate("document.getElementById('writeAgainButton').hidden"), false);

      // Every answer is spoken as well: the page asks for its sound, and
      // the sentence of the reversed stroke is fetched, decoded and started.
      await fifth.evaluate('window.suminosuke.played.length = 0; window.suminosuke.voicesStarted().length = 0');
      await fifth.tap('#writeAgainButton', { touch });
      await writeStroke(fifth, KatanaFirst, { touch });
      await writeStroke(fifth, [...KatanaSecond].reverse(), { touch });
      assert.equal(await fifth.evaluate('window.suminosuke.writingSentence()'), 'むきが はんたい');
      assert.deepEqual(await fifth.evaluate('window.suminosuke.played'),
        ['writing-begin.wav', 'writing-right.wav', 'writing-reversed.wav']);
      await fifth.until("window.suminosuke.voicesStarted().some(([name]) => name === 'writing-reversed.m4a')",
        'the voice of 「むきが はんたい」');
      // The reversed stroke is shown with a dot (#aa0000) at its start.
      const dot = await fifth.evaluate(`(() => {
        const canvas = document.getElementById('Picture1');
        const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        let count = 0;
        for (let i = 0; i < data.length; i += 4) count += data[i] === 0xaa && data[i + 1] === 0 && data[i + 2] === 0;
        return count;
      })()`);
      assert.ok(dot > 20, `${dot} pixels of the dot at the reversed stroke's start`);
      writeFileSync(join(out, `writing-reversed-${tag}.png`), await fifth.screenshot());
      await writeStroke(fifth, KatanaSecond, { touch });
      assert.equal(await fifth.evaluate('window.suminosuke.writing()'), 3);
      assert.notEqual(await fifth.evaluate('window.suminosuke.writingSentence()'), 'よくできました');
      assert.equal(await fifth.evaluate('window.suminosuke.played.at(-1)'), 'writing-kind-word.wav');
      // The mark stays after a reload.
      await start(fifth, writingServer.address);
      assert.equal(await fifth.evaluate(`[...document.querySelectorAll('.kanji.written')].map((b) => b.textContent).join()`), '刀');
    });
  }
  await check('the hint after two misses grows on the page from its start dot, then stays', async () => {
    await fifth.send('Emulation.setDeviceMetricsOverride', { width: 1080, height: 810, deviceScaleFactor: 1, mobile: true });
    await start(fifth, writingServer.address);
    await tapKanji(fifth, '刀', { touch: true });
    await drawn(fifth);
    await fifth.tap('#watchButton', { touch: true });
    await fifth.tap('#writeButton', { touch: true });
    const pixelsOf = ([r, g, b]) => fifth.evaluate(`(() => {
      const canvas = document.getElementById('Picture1');
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let count = 0;
      for (let i = 0; i < data.length; i += 4) count += data[i] === ${r} && data[i + 1] === ${g} && data[i + 2] === ${b};
      return count;
    })()`);
    const hint = [0xff, 0x55, 0x55];
    // Stroke 2 before stroke 1, twice: the second miss brings the hint.
    await writeStroke(fifth, KatanaSecond, { touch: true });
    await writeStroke(fifth, KatanaSecond, { touch: true });
    const first = await pixelsOf(hint);
    assert.ok(await pixelsOf([0xaa, 0, 0]) > 20, 'the start dot');
    let last = first;
    for (let grown; (grown = await new Promise((resolve) => setTimeout(resolve, 200)).then(() => pixelsOf(hint))) !== last;) {
      last = grown;
    }
    assert.ok(last > 3 * first + 1000, `the hint grew from ${first} to ${last} pixels`);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await pixelsOf(hint), last, 'the hint stays');
  });
  await check('a cancelled touch drops its stroke, and once a pen is seen touch is the palm', async () => {
    await fifth.send('Emulation.setDeviceMetricsOverride', { width: 1080, height: 810, deviceScaleFactor: 1, mobile: true });
    await start(fifth, writingServer.address);
    await tapKanji(fifth, '刀', { touch: true });
    await drawn(fifth);
    await fifth.tap('#writeButton', { touch: true });
    const inkPixels = () => fifth.evaluate(`(() => {
      const canvas = document.getElementById('Picture1');
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let count = 0;
      for (let i = 0; i < data.length; i += 4) count += data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 0xaa;
      return count;
    })()`);
    // Cancelled midway: the ink goes and nothing is judged.
    await writeStroke(fifth, KatanaFirst, { touch: true, cancel: true, beforeUp: async () => {
      assert.ok(await inkPixels() > 100, 'ink while the finger writes');
    } });
    assert.equal(await inkPixels(), 0);
    assert.equal(await fifth.evaluate('window.suminosuke.writingSentence()'), '１かくめから かこう');
    // A pen writes stroke 1; then a touch of the palm is ignored, and the pen writes stroke 2.
    await writeStroke(fifth, KatanaFirst, { pen: true });
    assert.equal(await fifth.evaluate('window.suminosuke.writingSentence()'), '');
    await writeStroke(fifth, KatanaSecond, { touch: true });
    assert.equal(await fifth.evaluate('window.suminosuke.writing()'), 1, 'the palm wrote a stroke');
    await writeStroke(fifth, KatanaSecond, { pen: true });
    assert.equal(await fifth.evaluate('window.suminosuke.writing()'), 2);
  });
} finally {
  await fifth.close();
  await writingServer.stop().catch(() => {});
}

console.log(failures.length ? `${failures.length} failed: ${failures.join('; ')}` : 'all passed');
process.exit(failures.length ? 1 : 0);
