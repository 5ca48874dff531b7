// SPDX-License-Identifier: MIT
// The page's memory and its voices: node bench/web/bench_memory.mjs SITE [ROUNDS] [OTHER_SITE]
// Serves SITE on 127.0.0.1 and, in a fresh headless Chromium each round,
// taps all 160 kanji at level 1 once the offline cache is filled and the
// page has had three seconds to settle, as a child's first tap takes, each tap
// after the last one's voice has started, then ten of the first ones again.
// Prints min, median and max over the rounds of:
//   - the PSS of the page's renderer (the largest of the browser's renderer
//     processes) after the 160 kanji (goal <= 150 MB), of all renderers, and
//     of the renderer of an empty page in the same run, the floor;
//   - the time from a tap to the start of its voice, a voice heard for the
//     first time and one heard before (goal <= 50 ms, the slowest of a round).
// With OTHER_SITE (an earlier build, say) the two are taken in turns.
import { readFileSync, readdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { Browser, serve } from '../../tests/web/chromium.mjs';
import { median, missed, spread } from './figures.mjs';

const [site, roundsArgument, otherSite] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web/bench_memory.mjs SITE [ROUNDS] [OTHER_SITE]');
  process.exit(2);
}
const rounds = Number(roundsArgument ?? 3);
const serveTool = fileURLToPath(new URL('../../web/tools/serve', import.meta.url));
const Goals = { renderer: 150, voice: 50 };

// The PSS and the private memory (USS), in MB, of every renderer process
// below the browser. PSS shares the libraries' pages among every process
// that maps them, the other browsers on the machine included; USS does not.
function rendererPss(root) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (error) {
      // gone
    }
  }
  const below = (pid) => {
    for (let parent = parents.get(pid); parent; parent = parents.get(parent)) if (parent === root) return true;
    return false;
  };
  const sizes = [];
  for (const pid of parents.keys()) {
    if (!below(pid)) continue;
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const kB = (field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(rollup)?.[1] ?? 0);
      sizes.push({ pss: kB('Pss') / 1024, uss: (kB('Private_Clean') + kB('Private_Dirty')) / 1024 });
    } catch (error) {
      // gone
    }
  }
  return sizes;
}

const settle = (browser) => browser.evaluate('new Promise((resolve) => setTimeout(resolve, 2000))');

async function emptyPage() {
  const browser = await Browser.launch();
  try {
    await browser.navigate('data:text/html,<title>empty</title>');
    await settle(browser);
    const sizes = rendererPss(browser.child.pid);
    return { pss: Math.max(...sizes.map((size) => size.pss)), uss: Math.max(...sizes.map((size) => size.uss)) };
  } finally {
    await browser.close();
  }
}

// Taps the kanji of `indexes` in turn; returns the time from each tap to its voice.
const tapAll = (indexes) => `(async () => {
  const buttons = [...document.querySelectorAll('.kanji')];
  const latencies = [];
  for (const index of ${JSON.stringify(indexes)}) {
    const heard = window.benchStarts.length;
    const tapped = performance.now();
    buttons[index].click();
    const until = tapped + 1500;
    while ((window.benchStarts.length === heard || window.suminosuke.busy()) && performance.now() < until) {
      await new Promise((resolve) => setTimeout(resolve, 2));
    }
    if (window.benchStarts.length > heard) latencies.push(window.benchStarts[heard] - tapped);
  }
  return latencies;
})()`;

async function visit(address) {
  const browser = await Browser.launch();
  try {
    await browser.navigate(address);
    await browser.until("document.documentElement.dataset.ready === 'yes'", 'the page ready');
    await browser.evaluate(`localStorage.setItem('speed.dat', ' 1 \\r\\n');
      window.benchStarts = [];
      const start = AudioBufferSourceNode.prototype.start;
      // A voice starts once it has been started and its context runs: a
      // context that rests between voices is woken at the tap.
      AudioBufferSourceNode.prototype.start = function (...args) {
        if (this.buffer && this.buffer.length > 1) {
          const context = this.context;
          const heard = () => window.benchStarts.push(performance.now());
          if (context.state === 'running') heard();
          else context.addEventListener('statechange', function running() {
            if (context.state !== 'running') return;
            context.removeEventListener('statechange', running);
            heard();
          });
        }
        return start.apply(this, args);
      };`);
    await browser.tap('#begin');
    await browser.evaluate(`navigator.serviceWorker.ready.then((registration) =>
      registration.active.state === 'activated' || new Promise((resolve) =>
        registration.active.addEventListener('statechange', resolve)))`);
    await browser.evaluate('new Promise((resolve) => setTimeout(resolve, 3000))');
    const first = await browser.evaluate(tapAll([...Array(160).keys()]));
    const again = await browser.evaluate(tapAll([...Array(10).keys()]));
    await settle(browser);
    const sizes = rendererPss(browser.child.pid);
    const page = sizes.reduce((largest, size) => (size.pss > largest.pss ? size : largest));
    return { page: page.pss, pageUss: page.uss, all: sizes.reduce((sum, size) => sum + size.pss, 0), first, again };
  } finally {
    await browser.close();
  }
}

const sites = [['this site', site], ...(otherSite ? [['other site', otherSite]] : [])];
const servers = await Promise.all(sites.map(([, folder]) => serve(serveTool, folder)));
const results = sites.map(() => ({ page: [], pageUss: [], all: [], first: [], again: [], heard: [] }));
const floor = [];
const floorUss = [];
try {
  for (let round = 0; round < rounds; ++round) {
    const empty = await emptyPage();
    floor.push(empty.pss);
    floorUss.push(empty.uss);
    for (let index = 0; index < sites.length; ++index) {
      const r = await visit(servers[index].address);
      const into = results[index];
      into.page.push(r.page);
      into.pageUss.push(r.pageUss);
      into.all.push(r.all);
      into.first.push(median(r.first), Math.max(...r.first));
      into.again.push(median(r.again), Math.max(...r.again));
      into.heard.push(r.first.length);
    }
  }
} finally {
  await Promise.all(servers.map((server) => server.stop()));
}

console.log(`${rounds} rounds in turns, each in a fresh browser; min / median / max over the rounds`);
console.log(`empty page's renderer (floor): ${spread(floor, 1)} MB PSS, ${spread(floorUss, 1)} MB USS`);
sites.forEach(([name, folder], index) => {
  const r = results[index];
  const medians = (values) => values.filter((_, i) => i % 2 === 0);
  const slowest = (values) => values.filter((_, i) => i % 2 === 1);
  console.log(`${name} (${folder}), after 160 kanji:`);
  console.log(`  the page's renderer: ${spread(r.page, 1)} MB PSS (goal <= ${Goals.renderer} MB)${missed(median(r.page) <= Goals.renderer)}; ${(median(r.page) / median(floor)).toFixed(2)} x the floor`);
  console.log(`  the page's renderer, private: ${spread(r.pageUss, 1)} MB USS; ${(median(r.pageUss) / median(floorUss)).toFixed(2)} x the floor`);
  console.log(`  all renderers: ${spread(r.all, 1)} MB PSS`);
  console.log(`  voices started: ${spread(r.heard)} of 160`);
  console.log(`  tap to voice, first time: median ${spread(medians(r.first), 1)} ms, slowest ${spread(slowest(r.first), 1)} ms (goal <= ${Goals.voice} ms)${missed(median(slowest(r.first)) <= Goals.voice)}`);
  console.log(`  tap to voice, heard before: median ${spread(medians(r.again), 1)} ms, slowest ${spread(slowest(r.again), 1)} ms (goal <= ${Goals.voice} ms)${missed(median(slowest(r.again)) <= Goals.voice)}`);
});
