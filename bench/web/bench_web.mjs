// SPDX-License-Identifier: MIT
// The web site's benchmark: node bench/web/bench_web.mjs SITE [ROUNDS]
// Serves SITE on 127.0.0.1 and measures it in headless Chromium, each round
// in a fresh browser, printing medians (min, max) and "missed" beside a goal
// that the median misses:
//   - first paint and all buttons usable after a first visit (goal <= 300 ms);
//   - the core and the JavaScript as gzip would send them (goal <= 100 KB);
//   - the whole site with voices and font (goal <= 5 MB);
//   - the CPU of all the browser's processes while 曜 draws at level 5,
//     against an empty requestAnimationFrame loop in the same browser just
//     before and after (goal <= 1.3 x that floor), and the drawing's time against its
//     nominal time, one millisecond a dot at level 5 (goal 1.00 to 1.05).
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
const missed = (ok) => (ok ? '' : '  missed');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const spread = (values, digits = 0) => `${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)}..${Math.max(...values).toFixed(digits)})`;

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

const server = await serve(serveTool, site);
const firstPaint = [], usable = [], cpuRatio = [], timeRatio = [], floorCpu = [], drawCpu = [];
try {
  for (let round = 0; round < rounds; ++round) {
    const browser = await Browser.launch();
    await browser.navigate(server.address);
    await browser.until("document.documentElement.dataset.ready === 'yes'");
    const times = await browser.evaluate(`({
      paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ??
             performance.getEntriesByName('first-paint')[0]?.startTime,
      ready: performance.getEntriesByName('suminosuke-ready')[0].startTime })`);
    if (times.paint !== undefined && times.paint !== null) firstPaint.push(times.paint);
    usable.push(times.ready);

    await browser.evaluate("localStorage.setItem('speed.dat', ' 5 \\r\\n')");
    await browser.tap('#begin');
    const pid = browser.child.pid;

    // Once the offline cache has been filled and the greeting decoded.
    await browser.until('navigator.serviceWorker.controller', 'the offline cache');
    await browser.evaluate('new Promise((resolve) => setTimeout(resolve, 1000))');
    // The floor: an empty animation-frame loop for as long as the drawing
    // takes, before and after it.
    const span = 9000;
    const emptyFrames = async () => {
      const start = cpuOfTree(pid);
      await browser.evaluate(`new Promise((resolve) => {
        const end = performance.now() + ${span};
        const frame = () => (performance.now() < end ? requestAnimationFrame(frame) : resolve());
        requestAnimationFrame(frame);
      })`);
      return (cpuOfTree(pid) - start) / (span / 1000);
    };
    const floorBefore = await emptyFrames();
    const before = cpuOfTree(pid);
    const drawing = await browser.evaluate(`new Promise((resolve) => {
      const waits = window.suminosuke.clockWaits();
      const start = performance.now();
      const button = [...document.querySelectorAll('.kanji')].find((b) => b.textContent === '曜');
      button.click();
      const frame = () => {
        if (window.suminosuke.busy()) return requestAnimationFrame(frame);
        resolve({ ms: performance.now() - start, waits: window.suminosuke.clockWaits() - waits });
      };
      requestAnimationFrame(frame);
    })`);
    const busy = (cpuOfTree(pid) - before) / (drawing.ms / 1000);
    const floor = (floorBefore + (await emptyFrames())) / 2;
    floorCpu.push(floor * 100);
    drawCpu.push(busy * 100);
    cpuRatio.push(busy / floor);
    timeRatio.push(drawing.ms / drawing.waits);
    await browser.close();
  }
} finally {
  await server.stop();
}

const all = files(site);
const bytes = (file) => statSync(file).size;
const code = all.filter((file) => /\.(wasm|m?js)$/.test(file));
const gzipped = code.reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 9 }).length, 0);
const siteBytes = all.reduce((sum, file) => sum + bytes(file), 0);
const voices = all.filter((file) => file.endsWith('.m4a'));
const voiceBytes = voices.reduce((sum, file) => sum + bytes(file), 0);

console.log(`${rounds} rounds, each in a fresh browser; median (min..max)`);
console.log(`first paint (${firstPaint.length} rounds reported one): ${spread(firstPaint)} ms (goal <= 300 ms)${missed(median(firstPaint) <= 300)}`);
console.log(`all buttons usable: ${spread(usable)} ms (goal <= 300 ms)${missed(median(usable) <= 300)}`);
console.log(`core and JavaScript, gzipped: ${(gzipped / 1024).toFixed(1)} KB (goal <= 100 KB)${missed(gzipped <= 100 * 1024)}`);
console.log(`whole site: ${(siteBytes / 1024 / 1024).toFixed(2)} MB, of it ${voices.length} voices ${(voiceBytes / 1024 / 1024).toFixed(2)} MB (goal <= 5 MB; voices <= 3 MB)${missed(siteBytes <= 5 * 1024 * 1024 && voiceBytes <= 3 * 1024 * 1024)}`);
console.log(`CPU of the browser, empty animation frames: ${spread(floorCpu, 1)} % of a core`);
console.log(`CPU of the browser, 曜 at level 5: ${spread(drawCpu, 1)} % of a core`);
console.log(`CPU ratio to the floor: ${spread(cpuRatio, 2)} (goal <= 1.3)${missed(median(cpuRatio) <= 1.3)}`);
console.log(`drawing time / nominal time: ${spread(timeRatio, 3)} (goal 1.00..1.05)${missed(median(timeRatio) >= 1 && median(timeRatio) <= 1.05)}`);
