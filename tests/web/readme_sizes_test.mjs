// SPDX-License-Identifier: MIT
// The sizes the README gives for the web site are those of the built site:
// each within a tenth of what it says ("about 1.1 MB"), so that a change of
// the voices, the core or the page that makes one untrue fails here.
//   node readme_sizes_test.mjs SITE README
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const [site, readme] = process.argv.slice(2);
if (!readme) {
  console.error('usage: node readme_sizes_test.mjs SITE README');
  process.exit(2);
}

const filesUnder = (folder) => readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
  entry.isDirectory() ? filesUnder(join(folder, entry.name)) : [join(folder, entry.name)]);
const bytes = (files) => files.reduce((sum, file) => sum + statSync(file).size, 0);

// The core (its WebAssembly and module) and the page's modules, without the
// service worker, as a server sends them gzipped.
const code = readdirSync(site).filter((name) => /\.(wasm|mjs|js)$/.test(name) && name !== 'sw.js');
const gzipped = code.reduce((sum, name) => sum + gzipSync(readFileSync(join(site, name))).length, 0);
const voices = filesUnder(join(site, 'voices')).filter((file) => file.endsWith('.m4a'));

const text = readFileSync(readme, 'utf8').replace(/\s+/g, ' ');
const cases = [
  ['the core and the page’s JavaScript', /JavaScript \(about (\d+) KB gzipped\)/, 1e3, gzipped],
  ['the voices', /\(`\.m4a`, about ([\d.]+) MB for all (\d+),/, 1e6, bytes(voices)],
  ['the whole site', /a service worker: about ([\d.]+) MB\./, 1e6, bytes(filesUnder(site))],
];
let failures = 0;
for (const [what, pattern, unit, actual] of cases) {
  const found = text.match(pattern);
  if (!found) {
    console.log(`FAIL  ${what}: the README has no "${pattern.source}"`);
    ++failures;
    continue;
  }
  const said = Number(found[1]) * unit;
  const ok = Math.abs(said - actual) <= actual / 10;
  console.log(`${ok ? 'ok  ' : 'FAIL'}  ${what}: the README says ${found[1]}, the site has ${(actual / unit).toFixed(2)}`);
  failures += ok ? 0 : 1;
  if (found[2] && Number(found[2]) !== voices.length) {
    console.log(`FAIL  the README counts ${found[2]} voices, the site has ${voices.length}`);
    ++failures;
  }
}
process.exit(failures ? 1 : 0);
