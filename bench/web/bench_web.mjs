// SPDX-License-Identifier: MIT
// The web site's benchmark: node bench/web/bench_web.mjs SITE [ROUNDS]
// Serves SITE on 127.0.0.1 and measures it in headless Chromium, each round
// in a fresh browser, printing medians (min, max) and "missed" beside a goal
// that the median misses:
//   - first paint and all buttons usable after a first visit (goal <= 300 ms);
//   - the core and the JavaScript as gzip would send them (goal <= 100 KB);
//   - the whole site with voices and font (goal <= 5 MB);
//   - the CPU of all the browser's processes while 曜 draws at level 5,
//     against two separate floor pages (bench/web/floors), each in a fresh
//     browser of its own in the same round: an empty requestAnimationFrame
//     loop, and a canvas of the board's size whose 2 x 2 pixels change every
//     frame, the least a page that draws at all can cost (goal <= 1.15 x
//     that floor); and the drawing's time against its nominal time, one
//     millisecond a dot at level 5 (goal 1.00 to 1.05).
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { Browser, serve } from '../../tests/web/chromium.mjs';

const [site, roundsArgument] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web/bench_web.mjs SITE [ROUNDS]');
  process.exit(2);
}
const rounds = Number(roundsArgument ?? 3);
const serveTool = fileURLToPath(new URL('../../web/tools/serve', import.meta.url));
const floorPages = fileURLToPath(new URL('./floors', import.meta.url));
const missed = (ok) => (ok ? '' : '  missed');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const spread = (values, digits = 0) => `${Math.min(...values).toFixed(digits)} / ${median(values).toFixed(digits)} / ${Math.max(...values).toFixed(digits)}`;

function files(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? files(join(folder, entry.name)) : [join(folder, entry.name)]);
}

// The CPU time, in seconds, of a process and all its descendants.
const ticksPerSecond = 100;
function cpuOfTree(root) {
  const children = new Map();
  const cpu = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      cpu.set(Number(name), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch (error) {
      // the process has gone
    }
  }
  let total = 0;
  const walk = (pid) => {
    total += cpu.get(pid) ?? 0;
    for (const child of children.get(pid) ?? []) walk(child);
  };
  walk(root);
  return total;
}

// The CPU of all the browser's processes, in parts of a core, while a page
// runs for `ms` from now.
const span = 9000;
async function cpuWhile(pid, run) {
  const start = cpuOfTree(pid);
  const begun = performance.now();
  const result = await run();
  const ms = performance.now() - begun;
  return { cpu: (cpuOfTree(pid) - start) / (ms / 1000), result };
}

// A floor page in a browser of its own, settled for a second and then
// measured for `span`.
async function floorCpu(address, page) {
  const browser = await Browser.launch();
  try {
    await browser.navigate(`${address}/${page}`);
    await browser.evaluate('new Promise((resolve) => setTimeout(resolve, 1000))');
    const { cpu } = await cpuWhile(browser.child.pid, () =>
      browser.evaluate(`new Promise((resolve) => setTimeout(resolve, ${span}))`));
    return cpu;
  } finally {
    await browser.close();
  }
}

const server = await serve(serveTool, site);
const floorServer = await serve(serveTool, floorPages);
const firstPaint = [], usable = [], timeRatio = [];
const cpu = { empty: [], canvas: [], drawing: [] };
const ratio = { empty: [], canvas: [] };
let board = { side: 480, ratio: 1 };
try {
  for (let round = 0; round < rounds; ++round) {
    // The floors and the drawing take turns, in another order each round.
    const measured = {};
    const drawing = async () => {
      const browser = await Browser.launch();
      try {
        await browser.navigate(server.address);
        await browser.until("document.documentElement.dataset.ready === 'yes'");
        const times = await browser.evaluate(`({
          paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ??
                 performance.getEntriesByName('first-paint')[0]?.startTime,
          ready: performance.getEntriesByName('suminosuke-ready')[0].startTime })`);
        if (times.paint !== undefined && times.paint !== null) firstPaint.push(times.paint);
        usable.push(times.ready);
        board = await browser.evaluate(`(() => {
          const canvas = document.querySelector('canvas');
          return { side: canvas.width, ratio: canvas.width / canvas.getBoundingClientRect().width };
        })()`);

        await browser.evaluate("localStorage.setItem('speed.dat', ' 5 \\r\\n')");
        await browser.tap('#begin');
        // Once the offline cache has been filled and the greeting decoded.
        await browser.until('navigator.serviceWorker.controller', 'the offline cache');
        await browser.evaluate('new Promise((resolve) => setTimeout(resolve, 1000))');
        const { cpu: used, result } = await cpuWhile(browser.child.pid, () => browser.evaluate(`new Promise((resolve) => {
          const waits = window.suminosuke.clockWaits();
          const start = performance.now();
          const button = [...document.querySelectorAll('.kanji')].find((b) => b.textContent === '曜');
          button.click();
          const frame = () => {
            if (window.suminosuke.busy()) return requestAnimationFrame(frame);
            resolve({ ms: performance.now() - start, waits: window.suminosuke.clockWaits() - waits });
          };
          requestAnimationFrame(frame);
        })`));
        measured.drawing = used;
        timeRatio.push(result.ms / result.waits);
      } finally {
        await browser.close();
      }
    };
    const steps = [
      drawing,
      async () => { measured.empty = await floorCpu(floorServer.address, 'empty-frames.html'); },
      async () => {
        measured.canvas = await floorCpu(floorServer.address, `canvas-2x2.html?side=${board.side}&ratio=${board.ratio}`);
      },
    ];
    for (let i = 0; i < steps.length; ++i) await steps[(i + round) % steps.length]();
    for (const kind of ['empty', 'canvas', 'drawing']) cpu[kind].push(measured[kind] * 100);
    for (const kind of ['empty', 'canvas']) ratio[kind].push(measured.drawing / measured[kind]);
  }
} finally {
  await server.stop();
  await floorServer.stop();
}

const all = files(site);
const bytes = (file) => statSync(file).size;
const code = all.filter((file) => /\.(wasm|m?js)$/.test(file));
const gzipped = code.reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 9 }).length, 0);
const siteBytes = all.reduce((sum, file) => sum + bytes(file), 0);
const voices = all.filter((file) => file.endsWith('.m4a'));
const voiceBytes = voices.reduce((sum, file) => sum + bytes(file), 0);

console.log(`${rounds} rounds, each page in a fresh browser, taken in turn; min / median / max`);
console.log(`first paint (${firstPaint.length} rounds reported one): ${spread(firstPaint)} ms (goal <= 300 ms)${missed(median(firstPaint) <= 300)}`);
console.log(`all buttons usable: ${spread(usable)} ms (goal <= 300 ms)${missed(median(usable) <= 300)}`);
console.log(`core and JavaScript, gzipped: ${(gzipped / 1024).toFixed(1)} KB (goal <= 100 KB)${missed(gzipped <= 100 * 1024)}`);
console.log(`whole site: ${(siteBytes / 1024 / 1024).toFixed(2)} MB, of it ${voices.length} voices ${(voiceBytes / 1024 / 1024).toFixed(2)} MB (goal <= 5 MB; voices <= 3 MB)${missed(siteBytes <= 5 * 1024 * 1024 && voiceBytes <= 3 * 1024 * 1024)}`);
console.log(`CPU of the browser, a separate page of empty animation frames: ${spread(cpu.empty, 2)} % of a core`);
console.log(`CPU of the browser, a separate page changing 2 x 2 pixels of a ${board.side}-pixel canvas a frame: ${spread(cpu.canvas, 2)} % of a core`);
console.log(`CPU of the browser, 曜 at level 5: ${spread(cpu.drawing, 2)} % of a core`);
console.log(`CPU ratio to the empty frames: ${spread(ratio.empty, 2)}`);
console.log(`CPU ratio to the 2 x 2 canvas: ${spread(ratio.canvas, 2)} (goal <= 1.15)${missed(median(ratio.canvas) <= 1.15)}`);
console.log(`drawing time / nominal time: ${spread(timeRatio, 3)} (goal 1.00..1.05)${missed(median(timeRatio) >= 1 && median(timeRatio) <= 1.05)}`);
