// SPDX-License-Identifier: MIT
// The child's ink on the page: node bench/web/bench_ink.mjs SITE [ROUNDS]
// In headless Chromium at a tablet's size (1080 x 810), a finger's moves are
// dispatched on the board (Input.dispatchTouchEvent) at 60 and at 240 Hz,
// in writing mode (「見ないで」, 刀), and on a floor page (floors/
// ink-canvas.html) whose canvas has the board's size and place and draws a
// line of the ink's width per pointer move. For each move a probe in the page
// waits for animation frames, after the page's own handler ran, until the
// canvas pixel at the move's point holds the ink: the time from the event to
// that frame and how many frames it took (0: the first frame after the move).
// Each round runs the site and the floor in fresh browsers, in turns; it
// prints min / median / max (goal: every move's ink in the first frame).
import { fileURLToPath } from 'node:url';
import { Browser, serve } from '../../tests/web/chromium.mjs';
import { median, spread } from './figures.mjs';

const [site, roundsArgument] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web/bench_ink.mjs SITE [ROUNDS]');
  process.exit(2);
}
const rounds = Number(roundsArgument ?? 5);
const serveTool = fileURLToPath(new URL('../../web/tools/serve', import.meta.url));
const floorPages = fileURLToPath(new URL('./floors', import.meta.url));
const Width = 1080, Height = 810;
const Rates = [60, 240];
const StrokesPerRate = 6;
// Moves further apart than half the ink's width and its edge, so that the
// last segment's round end never holds the next point: 12 canvas pixels a
// move at 60 Hz, 9 at 240 Hz.
const stepOf = (rate) => (rate === 60 ? 12 : 9);

// Runs in the page before the moves: after each pointer move, once the page's
// own handlers have run (this one listens on the window, where the move
// arrives last), looks at the move's pixel in each animation frame.
const Probe = `(() => {
  const canvas = document.getElementById('Picture1') || document.getElementById('board');
  const context = canvas.getContext('2d');
  window.inkProbe = { on: false, samples: [] };
  addEventListener('pointermove', (event) => {
    if (!window.inkProbe.on) return;
    const box = canvas.getBoundingClientRect();
    const scale = canvas.width / box.width;
    const x = Math.round((event.clientX - box.left) * scale), y = Math.round((event.clientY - box.top) * scale);
    const sample = { ms: NaN, frames: -1, at: event.timeStamp };
    window.inkProbe.samples.push(sample);
    let frames = 0;
    const look = (frame) => {
      const [r, g, b] = context.getImageData(x, y, 1, 1).data;
      if (r < 0x40 && g < 0x40 && b > 0x80) {
        sample.ms = frame - event.timeStamp;
        sample.frames = frames;
      } else if (++frames < 30) {
        requestAnimationFrame(look);
      }
    };
    requestAnimationFrame(look);
  });
})()`;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, Math.max(0, ms)));

// The board's canvas as the site lays it out at this size.
async function boardOf(browser) {
  return browser.evaluate(`(() => {
    const canvas = document.getElementById('Picture1');
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, side: canvas.width, ratio: window.suminosuke.boardRatio() };
  })()`);
}

async function openSite(browser, address) {
  await browser.navigate(address);
  await browser.until("document.documentElement.dataset.ready === 'yes'", 'the page ready');
  await browser.evaluate("localStorage.setItem('speed.dat', ' 1 \\r\\n'); localStorage.removeItem('written.dat')");
  await browser.navigate(address);
  await browser.until("document.documentElement.dataset.ready === 'yes'", 'the page ready');
  await browser.tap('#begin', { touch: true });
  await browser.until("document.getElementById('start').hidden", 'the start screen gone');
  const id = await browser.evaluate(`(() => {
    const button = [...document.querySelectorAll('.kanji')].find((b) => b.textContent === '刀');
    button.scrollIntoView({ block: 'end' });
    return button.id;
  })()`);
  await browser.tap(`#${id}`, { touch: true });
  await browser.until('!window.suminosuke.busy()', 'the drawing of 刀');
  await browser.tap('#watchButton', { touch: true });
  await browser.tap('#writeButton', { touch: true });
  if (await browser.evaluate('window.suminosuke.writing()') !== 1) throw new Error('writing mode did not start');
}

// Strokes across the canvas at the rate; the probe's samples.
async function write(browser, board, rate) {
  const samples = [];
  const scale = board.side / board.width;
  const step = stepOf(rate) / scale;
  for (let s = 0; s < StrokesPerRate; ++s) {
    // A lesson that ended (all strokes missed) starts again.
    await browser.evaluate(`(() => {
      const again = document.getElementById('writeAgainButton');
      if (again && !again.hidden) again.click();
    })()`);
    const y = board.top + board.width * (0.3 + 0.08 * s);
    const from = board.left + board.width * 0.15, to = board.left + board.width * 0.85;
    await browser.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from, y, id: 1 }] });
    await sleep(80);
    await browser.evaluate('window.inkProbe.on = true; window.inkProbe.samples = []');
    // Sent on time, not each after the last one's answer: the browser
    // answers a move only once it has been handled, which would bring the
    // rate down to the frames'.
    const start = performance.now();
    const sent = [];
    for (let i = 1; from + i * step <= to; ++i) {
      await sleep(start + (i * 1000) / rate - performance.now());
      sent.push(browser.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: from + i * step, y, id: 1 }] }));
    }
    await Promise.all(sent);
    await sleep(100);
    samples.push(...await browser.evaluate('window.inkProbe.on = false, window.inkProbe.samples'));
    await browser.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(300);
  }
  return samples;
}

async function measure(kind, board, servers) {
  const browser = await Browser.launch({ width: Width, height: Height });
  try {
    await browser.send('Emulation.setDeviceMetricsOverride', { width: Width, height: Height, deviceScaleFactor: 1, mobile: true });
    if (kind === 'site') {
      await openSite(browser, servers.site);
    } else {
      const query = `side=${board.side}&ratio=${board.side / board.width}&left=${board.left}&top=${board.top}`
        + `&ink=${(90 / 15) * board.ratio}`;
      await browser.navigate(`${servers.floor}/ink-canvas.html?${query}`);
      await sleep(300);
    }
    await browser.evaluate(Probe);
    const byRate = {};
    for (const rate of Rates) byRate[rate] = await write(browser, board, rate);
    return byRate;
  } finally {
    await browser.close();
  }
}

const servers = { site: (await serve(serveTool, site)), floor: (await serve(serveTool, floorPages)) };
const addresses = { site: servers.site.address, floor: servers.floor.address };
let board;
{
  const browser = await Browser.launch({ width: Width, height: Height });
  try {
    await browser.send('Emulation.setDeviceMetricsOverride', { width: Width, height: Height, deviceScaleFactor: 1, mobile: true });
    await openSite(browser, addresses.site);
    board = await boardOf(browser);
  } finally {
    await browser.close();
  }
}

const runs = { site: [], floor: [] };
for (let round = 0; round < rounds; ++round) {
  for (const kind of round % 2 ? ['site', 'floor'] : ['floor', 'site']) runs[kind].push(await measure(kind, board, addresses));
}
await servers.site.stop();
await servers.floor.stop();

console.log(`the child's ink on the page at ${Width} x ${Height} (a finger, Input.dispatchTouchEvent): from the move's `
  + `event to the animation frame whose canvas holds the ink at the move's point; the board of the site in writing `
  + `mode (「見ないで」, 刀, a ${board.side}-pixel canvas) against a floor page drawing a line per move on a canvas of `
  + `the same size; ${StrokesPerRate} strokes per rate in each of ${rounds} rounds taken in turn; min / median / max`);
let ok = true;
for (const rate of Rates) {
  console.log(`${rate} Hz, a move every ${(1000 / rate).toFixed(1)} ms, ${stepOf(rate)} canvas pixels apart:`);
  const medians = {};
  for (const kind of ['floor', 'site']) {
    const samples = runs[kind].flatMap((run) => run[rate]);
    const seen = samples.filter((sample) => sample.frames >= 0);
    const late = seen.filter((sample) => sample.frames > 0).length;
    medians[kind] = runs[kind].map((run) => median(run[rate].filter((s) => s.frames >= 0).map((s) => s.ms)));
    const gaps = samples.slice(1).map((sample, i) => sample.at - samples[i].at).filter((gap) => gap > 0 && gap < 100);
    console.log(`  ${kind.padEnd(5)} event to frame ${spread(seen.map((s) => s.ms), 2)} ms; a round's median `
      + `${spread(medians[kind], 2)} ms; ${samples.length} moves, ${late} shown a frame or more late, `
      + `${samples.length - seen.length} never seen; the page's moves ${median(gaps).toFixed(1)} ms apart (median)`);
    if (kind === 'site') {
      const within = late === 0 && seen.length === samples.length && samples.length > 0;
      console.log(`  the site's ink in the first frame after every move (goal)${within ? '' : '  missed'}`);
      ok &&= within;
    }
  }
  const ratios = medians.site.map((value, i) => value / medians.floor[i]);
  console.log(`  site / floor, a round's median against the same round's: ${spread(ratios, 2)}`);
}
process.exit(ok ? 0 : 1);
