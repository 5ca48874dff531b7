// SPDX-License-Identifier: MIT
// Lighthouse on the site, on its mobile preset, in Debian's Chromium:
//   node bench/web/lighthouse.mjs LIGHTHOUSE SITE... [--rounds N]
//   LIGHTHOUSE  the folder where npm installed lighthouse
//               (npm install --prefix DIR lighthouse; not part of the tests)
//   SITE        a built site (build-web/site); several are measured in turns
// Prints, for each site, min, median and max of the accessibility, best
// practices, performance and SEO scores and of the layout shift, with
// "missed" beside a goal a median misses (100, 100, -, -, < 0.1).
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { median } from './figures.mjs';

const args = process.argv.slice(2);
let rounds = 3;
const at = args.indexOf('--rounds');
if (at >= 0) {
  rounds = Number(args[at + 1]);
  args.splice(at, 2);
}
const [lighthouseDir, ...sites] = args;
if (!lighthouseDir || sites.length === 0 || !(rounds >= 1)) {
  console.error('usage: node bench/web/lighthouse.mjs LIGHTHOUSE SITE... [--rounds N]');
  process.exit(2);
}
const serveTool = join(dirname(fileURLToPath(import.meta.url)), '../../web/tools/serve');
const lighthouse = join(lighthouseDir, 'node_modules/.bin/lighthouse');

function serve(site) {
  const child = spawn(serveTool, [site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve) => {
    createInterface({ input: child.stdout }).once('line', (address) => resolve({ address: address.trim(), child }));
  });
}

const Measures = [
  ['accessibility', (r) => r.categories.accessibility.score * 100, (v) => v >= 100, '100'],
  ['best practices', (r) => r.categories['best-practices'].score * 100, (v) => v >= 100, '100'],
  ['performance', (r) => r.categories.performance.score * 100, null, ''],
  ['SEO', (r) => r.categories.seo.score * 100, null, ''],
  ['layout shift', (r) => r.audits['cumulative-layout-shift'].numericValue, (v) => v < 0.1, '< 0.1'],
];

const results = sites.map(() => Measures.map(() => []));
const failures = sites.map(() => new Map());
const servers = await Promise.all(sites.map(serve));
const out = mkdtempSync(join(tmpdir(), 'suminosuke-lighthouse-'));
try {
  for (let round = 0; round < rounds; ++round) {
    for (const [i, server] of servers.entries()) {
      const file = join(out, `report-${i}-${round}.json`);
      execFileSync(lighthouse, [server.address,
        '--only-categories=accessibility,best-practices,performance,seo', '--output=json', `--output-path=${file}`,
        '--quiet', `--chrome-flags=--headless=new${process.getuid?.() === 0 ? ' --no-sandbox' : ''}`],
      { env: { ...process.env, CHROME_PATH: process.env.CHROME_PATH ?? '/usr/bin/chromium' }, stdio: 'inherit' });
      const report = JSON.parse(readFileSync(file, 'utf8'));
      for (const [m, [, value]] of Measures.entries()) results[i][m].push(value(report));
      // What lost points, once per site.
      for (const audit of Object.values(report.audits)) {
        if (audit.score !== null && audit.score < 1 && audit.scoreDisplayMode === 'binary') {
          failures[i].set(audit.id, audit.title);
        }
      }
    }
  }
} finally {
  for (const server of servers) server.child.kill();
  rmSync(out, { recursive: true, force: true });
}

for (const [i, site] of sites.entries()) {
  console.log(`${site} (${rounds} rounds, mobile preset):`);
  for (const [m, [name, , goal, goalText]] of Measures.entries()) {
    const values = results[i][m];
    const spread = [Math.min(...values), median(values), Math.max(...values)]
      .map((v) => (name === 'layout shift' ? v.toFixed(3) : v.toFixed(0))).join(' / ');
    const verdict = goal ? ` (goal ${goalText})${goal(median(values)) ? '' : ' missed'}` : '';
    console.log(`  ${name}: ${spread}${verdict}`);
  }
  for (const [id, title] of failures[i]) console.log(`  failed audit: ${id}: ${title}`);
}
