// SPDX-License-Identifier: MIT
// The web site's benchmark: node bench/web/bench_web.mjs SITE [ROUNDS [OLD_SITE]]
// Serves SITE (and OLD_SITE, an earlier build to compare with, taken in turn
// with it in every round) on 127.0.0.1 and measures it in headless Chromium,
// each page in a fresh browser, printing min / median / max and "missed"
// beside a goal that the median misses:
//   - first paint and all buttons usable after a first visit (goal <= 300 ms);
//   - the core and the page's JavaScript as gzip would send them (goal <= 100
//     KB), and apart from it the service worker, most of which is the list of
//     the files it keeps;
//   - the whole site with voices and font (goal <= 5 MB);
//   - the CPU of all the browser's processes while 曜 draws at level 5,
//     the page's first drawing and the same drawing again a second later,
//     against two separate floor pages (bench/web/floors), each in a fresh
//     browser of its own in the same round: an empty requestAnimationFrame
//     loop, and a canvas of the board's size whose 2 x 2 pixels change every
//     frame, the least a page that draws at all can cost (goal <= 1.15 x
//     that floor); and the drawing's time against its nominal time, one
//     millisecond a dot at level 5 (goal 1.00 to 1.05). The drawing's CPU is
//     also given for each kind of Chromium's processes (browser, renderer,
//     GPU, audio), where a cost shows which part of the browser it is in.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { Browser, serve } from '../../tests/web/chromium.mjs';
import { median, missed, spread } from './figures.mjs';

const [site, roundsArgument, oldSite] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web/bench_web.mjs SITE [ROUNDS [OLD_SITE]]');
  process.exit(2);
}
const rounds = Number(roundsArgument ?? 3);
const serveTool = fileURLToPath(new URL('../../web/tools/serve', import.meta.url));
const floorPages = fileURLToPath(new URL('./floors', import.meta.url));

function files(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? files(join(folder, entry.name)) : [join(folder, entry.name)]);
}

// The CPU time, in seconds, of a process and all its descendants, by
// process: {pid: {kind, seconds}}, the kind from Chromium's --type (and a
// utility process's service: "utility:AudioService").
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
      const command = readFileSync(`/proc/${name}/cmdline`, 'utf8');
      // Chromium's helpers rewrite their command lines, with spaces between the arguments.
      const type = command.match(/--type=([\w-]+)/)?.[1] ?? 'browser';
      const service = command.match(/--utility-sub-type=([\w.]+)/)?.[1].split('.').pop();
      cpu.set(Number(name), { kind: service ? `${type}:${service}` : type,
        seconds: (Number(fields[11]) + Number(fields[12])) / ticksPerSecond });
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch (error) {
      // the process has gone
    }
  }
  const tree = new Map();
  const walk = (pid) => {
    if (cpu.has(pid)) tree.set(pid, cpu.get(pid));
    for (const child of children.get(pid) ?? []) walk(child);
  };
  walk(root);
  return tree;
}

// The CPU of all the browser's processes, in parts of a core, while `run`
// runs, and the same by kind of process.
const span = 9000;
async function cpuWhile(pid, run) {
  const start = cpuOfTree(pid);
  const begun = performance.now();
  const result = await run();
  const seconds = (performance.now() - begun) / 1000;
  const kinds = {};
  let cpu = 0;
  for (const [child, { kind, seconds: used }] of cpuOfTree(pid)) {
    const share = (used - (start.get(child)?.seconds ?? 0)) / seconds;
    kinds[kind] = (kinds[kind] ?? 0) + share;
    cpu += share;
  }
  return { cpu, kinds, result };
}

// A floor page in a browser of its own, settled for a second and then
// measured for `span`.
async function floorCpu(address, page) {
  const browser = await Browser.launch();
  try {
    await browser.navigate(`${address}/${page}`);
    await browser.evaluate('new Promise((resolve) => setTimeout(resolve, 1000))');
    return await cpuWhile(browser.child.pid, () =>
      browser.evaluate(`new Promise((resolve) => setTimeout(resolve, ${span}))`));
  } finally {
    await browser.close();
  }
}

// Each site's own figures; the first is SITE's, the second OLD_SITE's.
const sites = [site, ...(oldSite ? [oldSite] : [])].map((folder, index) => ({
  folder, name: index ? 'old site' : 'site', firstPaint: [], usable: [], timeRatio: [], cpu: [], kinds: [],
  laterCpu: [], laterKinds: [], ratio: { empty: [], canvas: [] }, laterRatio: { empty: [], canvas: [] },
}));
const floors = { empty: [], canvas: [] };
const floorKinds = { empty: [], canvas: [] };
let board = { side: 480, ratio: 1 };

// One drawing of 曜 at level 5 on a site's page, in a fresh browser.
async function drawing(measured, address) {
  const browser = await Browser.launch();
  try {
    await browser.navigate(address);
    await browser.until("document.documentElement.dataset.ready === 'yes'");
    // The paint's entry may come a frame or two after the page is ready; a
    // browser that reports none within a few seconds gives null.
    const times = await browser.evaluate(`new Promise((resolve) => {
      const ready = performance.getEntriesByName('suminosuke-ready')[0].startTime;
      const paint = () => (performance.getEntriesByName('first-contentful-paint')[0] ??
                           performance.getEntriesByName('first-paint')[0])?.startTime;
      const look = () => paint() !== undefined && resolve({ paint: paint(), ready });
      if (look()) return;
      new PerformanceObserver(look).observe({ type: 'paint', buffered: true });
      setTimeout(() => resolve({ paint: null, ready }), 3000);
    })`);
    if (times.paint !== undefined && times.paint !== null) measured.firstPaint.push(times.paint);
    measured.usable.push(times.ready);
    board = await browser.evaluate(`(() => {
      const canvas = document.querySelector('canvas');
      return { side: canvas.width, ratio: canvas.width / canvas.getBoundingClientRect().width };
    })()`);

    await browser.evaluate("localStorage.setItem('speed.dat', ' 5 \\r\\n')");
    await browser.tap('#begin');
    // Once the offline cache has been filled and the greeting decoded.
    await browser.until('navigator.serviceWorker.controller', 'the offline cache');
    await browser.evaluate('new Promise((resolve) => setTimeout(resolve, 1000))');
    const draw = () => cpuWhile(browser.child.pid, () => browser.evaluate(`new Promise((resolve) => {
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
    const { cpu, kinds, result } = await draw();
    measured.timeRatio.push(result.ms / result.waits);
    measured.kinds.push(kinds);
    // The same drawing again a second later: what a child who goes on
    // costs, without the first drawing's once-only work (the browser
    // compiling the core's hot code again, for one).
    await browser.evaluate('new Promise((resolve) => setTimeout(resolve, 1000))');
    const later = await draw();
    measured.laterKinds.push(later.kinds);
    return { first: cpu, later: later.cpu };
  } finally {
    await browser.close();
  }
}

const servers = [];
try {
  for (const each of sites) {
    each.server = await serve(serveTool, each.folder);
    servers.push(each.server);
  }
  const floorServer = await serve(serveTool, floorPages);
  servers.push(floorServer);
  for (let round = 0; round < rounds; ++round) {
    // The floors and the drawings take turns, in another order each round.
    const used = {};
    const steps = [
      ...sites.map((each) => async () => { used[each.name] = await drawing(each, each.server.address); }),
      async () => { used.empty = await floorCpu(floorServer.address, 'empty-frames.html'); },
      async () => {
        used.canvas = await floorCpu(floorServer.address, `canvas-2x2.html?side=${board.side}&ratio=${board.ratio}`);
      },
    ];
    for (let i = 0; i < steps.length; ++i) await steps[(i + round) % steps.length]();
    for (const kind of ['empty', 'canvas']) {
      floors[kind].push(used[kind].cpu * 100);
      floorKinds[kind].push(used[kind].kinds);
    }
    for (const each of sites) {
      each.cpu.push(used[each.name].first * 100);
      each.laterCpu.push(used[each.name].later * 100);
      for (const kind of ['empty', 'canvas']) {
        each.ratio[kind].push(used[each.name].first / used[kind].cpu);
        each.laterRatio[kind].push(used[each.name].later / used[kind].cpu);
      }
    }
  }
} finally {
  for (const server of servers) await server.stop();
}

// The CPU of each kind of process over the rounds.
function printKinds(rounds_) {
  const kinds = [...new Set(rounds_.flatMap(Object.keys))].sort();
  for (const kind of kinds) {
    const shares = rounds_.map((round) => (round[kind] ?? 0) * 100);
    const name = kind.endsWith('-process') ? kind.replace(/-process$/, ' process') : `${kind} process`;
    if (Math.max(...shares) >= 0.05) console.log(`  of it the ${name}: ${spread(shares, 2)} % of a core`);
  }
}

const bytes = (file) => statSync(file).size;
const gzippedSize = (list) => list.reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 9 }).length, 0);

console.log(`${rounds} rounds, each page in a fresh browser, taken in turn; min / median / max`);
console.log(`CPU of the browser, a separate page of empty animation frames: ${spread(floors.empty, 2)} % of a core`);
printKinds(floorKinds.empty);
console.log(`CPU of the browser, a separate page changing 2 x 2 pixels of a ${board.side}-pixel canvas a frame: ${spread(floors.canvas, 2)} % of a core`);
printKinds(floorKinds.canvas);
for (const each of sites) {
  const all = files(each.folder);
  const code = all.filter((file) => /\.(wasm|m?js)$/.test(file) && !file.endsWith('/sw.js'));
  const gzipped = gzippedSize(code);
  const worker = all.filter((file) => file.endsWith('/sw.js'));
  const siteBytes = all.reduce((sum, file) => sum + bytes(file), 0);
  const voices = all.filter((file) => file.endsWith('.m4a'));
  const voiceBytes = voices.reduce((sum, file) => sum + bytes(file), 0);
  const paint = each.firstPaint.length
    ? `${spread(each.firstPaint)} ms (goal <= 300 ms)${missed(median(each.firstPaint) <= 300)}`
    : 'no round reported one  missed';
  console.log(`\n${each.name} ${each.folder}:`);
  console.log(`first paint (${each.firstPaint.length} of ${rounds} rounds reported one): ${paint}`);
  console.log(`all buttons usable: ${spread(each.usable)} ms (goal <= 300 ms)${missed(median(each.usable) <= 300)}`);
  console.log(`core and the page's JavaScript, gzipped: ${(gzipped / 1024).toFixed(1)} KB (goal <= 100 KB)${missed(gzipped <= 100 * 1024)}; the service worker with its list of files ${(gzippedSize(worker) / 1024).toFixed(1)} KB`);
  console.log(`whole site: ${(siteBytes / 1024 / 1024).toFixed(2)} MB, of it ${voices.length} voices ${(voiceBytes / 1024 / 1024).toFixed(2)} MB (goal <= 5 MB; voices <= 3 MB)${missed(siteBytes <= 5 * 1024 * 1024 && voiceBytes <= 3 * 1024 * 1024)}`);
  console.log(`CPU of the browser, 曜 at level 5: ${spread(each.cpu, 2)} % of a core`);
  printKinds(each.kinds);
  console.log(`CPU ratio to the empty frames: ${spread(each.ratio.empty, 2)}`);
  console.log(`CPU ratio to the 2 x 2 canvas: ${spread(each.ratio.canvas, 2)} (goal <= 1.15)${missed(median(each.ratio.canvas) <= 1.15)}`);
  console.log(`CPU of the browser, 曜 again a second later: ${spread(each.laterCpu, 2)} % of a core`);
  printKinds(each.laterKinds);
  console.log(`CPU ratio to the empty frames, later drawing: ${spread(each.laterRatio.empty, 2)}`);
  console.log(`CPU ratio to the 2 x 2 canvas, later drawing: ${spread(each.laterRatio.canvas, 2)} (goal <= 1.15)${missed(median(each.laterRatio.canvas) <= 1.15)}`);
  console.log(`drawing time / nominal time: ${spread(each.timeRatio, 3)} (goal 1.00..1.05)${missed(median(each.timeRatio) >= 1 && median(each.timeRatio) <= 1.05)}`);
}
