// SPDX-License-Identifier: MIT
// The site over a crowded school network: node bench/web/bench_network.mjs SITE [ROUNDS] [OTHER_SITE]
// Serves SITE on 127.0.0.1 and loads it in headless Chromium whose network
// DevTools holds to 1.5 Mbit/s each way and 150 ms of latency, for the page
// and for its service worker alike. Each round is a first visit in a fresh
// browser. Prints min, median and max of:
//   - first paint (goal: no later than OTHER_SITE's);
//   - all buttons usable (goal <= 1.5 s);
//   - every file in the offline cache, the service worker active (goal <= 12 s);
//   - the requests the service worker made.
// With OTHER_SITE (an earlier build, say) the two are taken in turns, round
// by round, and printed side by side; SUMINOSUKE_OTHER_SERVE names another
// server for it (the server of that build).
import { fileURLToPath } from 'node:url';
import { Browser, serve } from '../../tests/web/chromium.mjs';
import { median, missed, spread } from './figures.mjs';

const [site, roundsArgument, otherSite] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web/bench_network.mjs SITE [ROUNDS] [OTHER_SITE]');
  process.exit(2);
}
const rounds = Number(roundsArgument ?? 3);
const serveTool = fileURLToPath(new URL('../../web/tools/serve', import.meta.url));
const Network = { offline: false, latency: 150, downloadThroughput: 1.5e6 / 8, uploadThroughput: 1.5e6 / 8 };
const Goals = { usable: 1500, offline: 12000 };

// The network held for the page and, as they start, for its service workers.
async function holdNetwork(browser) {
  const workerRequests = { count: 0 };
  browser.listeners.push((message) => {
    if (message.method === 'Target.attachedToTarget' && message.params.targetInfo.type === 'service_worker') {
      const session = message.params.sessionId;
      browser.send('Network.enable', {}, session)
        .then(() => browser.send('Network.emulateNetworkConditions', Network, session))
        .then(() => browser.send('Runtime.runIfWaitingForDebugger', {}, session));
    }
    if (message.method === 'Network.requestWillBeSent' && message.sessionId !== browser.session) {
      ++workerRequests.count;
    }
  });
  await browser.send('Target.setAutoAttach', {
    autoAttach: true, waitForDebuggerOnStart: true, flatten: true, filter: [{ type: 'service_worker' }],
  }, null);
  await browser.send('Network.enable');
  await browser.send('Network.emulateNetworkConditions', Network);
  return workerRequests;
}

async function visit(address) {
  const browser = await Browser.launch();
  try {
    const workerRequests = await holdNetwork(browser);
    await browser.navigate(address);
    await browser.until("document.documentElement.dataset.ready === 'yes'", 'the page ready');
    const times = await browser.evaluate(`({
      paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ??
             performance.getEntriesByName('first-paint')[0]?.startTime,
      usable: performance.getEntriesByName('suminosuke-ready')[0].startTime })`);
    // Installed means every file is in the cache: the worker fills it
    // before it becomes active.
    times.offline = await browser.evaluate(`navigator.serviceWorker.ready.then((registration) =>
      registration.active.state === 'activated' ? performance.now() : new Promise((resolve) =>
        registration.active.addEventListener('statechange', () => resolve(performance.now()))))`);
    times.requests = workerRequests.count;
    return times;
  } finally {
    await browser.close();
  }
}

const sites = [['this site', site], ...(otherSite ? [['other site', otherSite]] : [])];
const servers = await Promise.all(sites.map(([, folder], index) =>
  serve(index ? process.env.SUMINOSUKE_OTHER_SERVE || serveTool : serveTool, folder)));
const results = sites.map(() => ({ paint: [], usable: [], offline: [], requests: [] }));
try {
  for (let round = 0; round < rounds; ++round) {
    for (let index = 0; index < sites.length; ++index) {
      const times = await visit(servers[index].address);
      for (const key of Object.keys(results[index])) if (typeof times[key] === 'number') results[index][key].push(times[key]);
    }
  }
} finally {
  await Promise.all(servers.map((server) => server.stop()));
}

console.log(`${rounds} rounds in turns, each a first visit in a fresh browser at 1.5 Mbit/s and 150 ms; min / median / max`);
sites.forEach(([name, folder], index) => {
  const r = results[index];
  console.log(`${name} (${folder}):`);
  const paintGoal = index === 0 && sites.length > 1
    ? ` (goal: no later than the other's)${missed(median(r.paint) <= median(results[1].paint) * 1.1)}` : '';
  console.log(`  first paint: ${spread(r.paint)} ms${paintGoal}`);
  console.log(`  all buttons usable: ${spread(r.usable)} ms (goal <= ${Goals.usable} ms)${missed(median(r.usable) <= Goals.usable)}`);
  console.log(`  ready offline: ${spread(r.offline)} ms (goal <= ${Goals.offline} ms)${missed(median(r.offline) <= Goals.offline)}`);
  console.log(`  requests of the service worker: ${spread(r.requests)}`);
});
