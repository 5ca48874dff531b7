// SPDX-License-Identifier: MIT
// The site in WebKitGTK, the engine of Safari on the iPads:
//   node webkit_test.mjs SITE SERVE COMPARE STROKES OUT
// (the same arguments as browser_test.mjs). Drives WebKitGTK's MiniBrowser
// through WebKitWebDriver (Debian's webkit2gtk-driver) on the X server of
// DISPLAY, or on an Xvfb of its own when there is none: the start screen,
// 曜 against the desktop's board, its voice decoded, the sound resting
// between voices and woken by the next tap, 刀 written through the page's
// Pointer Events (right to the flower circle, then with a stroke reversed),
// the offline cache in charge, and a reload with the server stopped. Without
// WebKitWebDriver it says so and ends with 77, which CTest counts as skipped.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { BoardBoxScript, KatanaFirst, KatanaSecond, StrokePath, serve } from './chromium.mjs';

const [site, serveTool, compareTool, strokes, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node webkit_test.mjs SITE SERVE COMPARE STROKES OUT');
  process.exit(2);
}
const Driver = '/usr/bin/WebKitWebDriver';
const MiniBrowser = ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']
  .map((folder) => `${folder}/webkit2gtk-4.1/MiniBrowser`).find((path) => existsSync(path));
if (!existsSync(Driver) || !MiniBrowser) {
  console.log('skipped: WebKitWebDriver or MiniBrowser is not installed (package webkit2gtk-driver)');
  process.exit(77);
}
mkdirSync(out, { recursive: true });

const children = [];
function stopChildren() {
  for (const child of children.reverse()) if (child.exitCode === null) child.kill();
}
process.on('exit', stopChildren);

// An X server of the test's own when there is none; Xvfb picks a free display.
async function display() {
  if (process.env.DISPLAY) return process.env.DISPLAY;
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  children.push(xvfb);
  const number = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    xvfb.on('exit', () => reject(new Error('Xvfb did not start')));
  });
  return `:${number}`;
}

const freePort = () => new Promise((resolve) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// A W3C WebDriver session over HTTP.
class Session {
  static async start(environment) {
    const port = await freePort();
    const driver = spawn(Driver, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'], env: environment });
    children.push(driver);
    driver.stderr.on('data', () => {});
    const base = `http://127.0.0.1:${port}`;
    for (let tries = 0; ; ++tries) {
      try {
        if ((await (await fetch(`${base}/status`)).json()).value.ready) break;
      } catch (error) {
        if (tries > 100) throw new Error(`WebKitWebDriver did not start: ${error}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const created = await Session.call(base, 'POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: MiniBrowser, args: ['--automation'] } } },
    });
    return new Session(base, created.sessionId);
  }

  static async call(base, method, path, body) {
    const response = await fetch(base + path, {
      method, headers: { 'Content-Type': 'application/json' }, body: body ? JSON.stringify(body) : undefined,
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`);
    return answer.value;
  }

  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  call(method, path, body) { return Session.call(this.base, method, `/session/${this.id}${path}`, body); }
  navigate(url) { return this.call('POST', '/url', { url }); }
  // Runs a function body in the page (a promise it returns is awaited).
  run(script) { return this.call('POST', '/execute/sync', { script, args: [] }); }

  async until(expression, what) {
    for (let tries = 0; ; ++tries) {
      if (await this.run(`return Boolean(${expression});`).catch(() => false)) return;
      if (tries > 1500) throw new Error(`never came: ${what ?? expression}`);
      await new Promise((resolve) => setTimeout(resolve, 40));
    }
  }

  // A click as the user's: the browser's own input, which lets the page play sound.
  async click(selector) {
    const element = await this.call('POST', '/element', { using: 'css selector', value: selector });
    await this.call('POST', `/element/${Object.values(element)[0]}/click`, {});
  }

  // A press of the mouse in the middle of the element, scrolled to the
  // bottom of the page first: WebDriver's own scrolling for a click leaves
  // a kanji button of the first rows under the board's part.
  async tap(selector) {
    const { x, y } = await this.run(`const element = document.querySelector(${JSON.stringify(selector)});
      element.scrollIntoView({ block: 'end' });
      const r = element.getBoundingClientRect();
      return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`);
    await this.call('POST', '/actions', { actions: [{ type: 'pointer', id: 'tapper', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', x, y, origin: 'viewport', duration: 0 }, { type: 'pointerDown', button: 0 },
        { type: 'pointerUp', button: 0 }] }] });
    await this.call('DELETE', '/actions');
  }

  async screenshot(file) {
    writeFileSync(file, Buffer.from(await this.call('GET', '/screenshot'), 'base64'));
  }

  close() { return this.call('DELETE', '').catch(() => {}); }
}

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

async function start(session, address) {
  await session.navigate(address);
  await session.until("document.documentElement.dataset.ready === 'yes'", 'the page ready');
}

async function drawKanji(session, kanji) {
  const id = await session.run(`return [...document.querySelectorAll('.kanji')]
    .find((button) => button.textContent === ${JSON.stringify(kanji)}).id;`);
  await session.click(`#${id}`);
  await session.until('!window.suminosuke.busy()', `the drawing of ${kanji}`);
}

async function compareBoard(session, kanji, tag) {
  const picture = await session.run('return window.suminosuke.boardPicture();');
  const ratio = await session.run('return window.suminosuke.boardRatio();');
  const file = join(out, `webkit-board-${tag}.png`);
  writeFileSync(file, Buffer.from(picture.split(',')[1], 'base64'));
  try {
    const report = execFileSync(compareTool, [file, join(strokes, `${kanji}.mem`), String(ratio)], { encoding: 'utf8' });
    console.log(`      ${report.trim().split('\n').join('\n      ')}`);
  } catch (error) {
    throw new Error(`${kanji}: the board differs from the desktop's\n${error.stdout}${error.stderr}`);
  }
}

// A stroke through the points (KatanaFirst's kind) with WebDriver's pointer
// actions of the given type: down, a move every 4 of the page's pixels, up.
async function writeStroke(session, points, pointerType) {
  const path = StrokePath(await session.run(BoardBoxScript), points);
  const move = ({ x, y }) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 });
  const actions = [move(path[0]), { type: 'pointerDown', button: 0 }, ...path.slice(1).map(move),
    { type: 'pointerUp', button: 0 }];
  await session.call('POST', '/actions', { actions: [{ type: 'pointer', id: 'writer', parameters: { pointerType }, actions }] });
  await session.call('DELETE', '/actions');
}

// How many pixels of the board's canvas have the colour.
const boardPixels = (session, [r, g, b]) => session.run(`const canvas = document.getElementById('Picture1');
  const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  let count = 0;
  for (let i = 0; i < data.length; i += 4) count += data[i] === ${r} && data[i + 1] === ${g} && data[i + 2] === ${b};
  return count;`);

const environment = { ...process.env, DISPLAY: await display() };
const server = await serve(serveTool, site);
const session = await Session.start(environment);
try {
  await check('WebKit: the start screen, 曜 as the desktop draws it, and its voice decoded', async () => {
    await start(session, server.address);
    await session.run("localStorage.setItem('speed.dat', ' 1 \\r\\n');");
    await session.screenshot(join(out, 'webkit-start.png'));
    await session.click('#begin');
    await session.until("document.getElementById('start').hidden", 'the start screen gone');
    await drawKanji(session, '曜');
    await compareBoard(session, '曜', '曜');
    await session.until("window.suminosuke.voicesStarted().some(([name]) => name === '曜.m4a')", 'the voice of 曜');
    await session.screenshot(join(out, 'webkit-drawn.png'));
  });

  await check('WebKit: between voices the sound rests, and the next tap wakes it for its voice', async () => {
    await session.until("window.suminosuke.audioState() === 'suspended'", 'the sound resting after 曜');
    await session.run('window.suminosuke.voicesStarted().length = 0;');
    await drawKanji(session, '曜');
    await session.until("window.suminosuke.voicesStarted().some(([name]) => name === '曜.m4a')", 'the voice of 曜');
    await session.until("window.suminosuke.audioState() === 'suspended'", 'the sound resting after 曜 again');
  });

  await check('WebKit: 刀 written through Pointer Events, right to the flower circle, then with a stroke reversed', async () => {
    await session.run("localStorage.removeItem('written.dat');");
    const katana = await session.run(`return [...document.querySelectorAll('.kanji')]
      .find((button) => button.textContent === '刀').id;`);
    await session.tap(`#${katana}`);
    await session.until('!window.suminosuke.busy()', 'the drawing of 刀');
    await session.click('#watchButton');
    await session.click('#writeButton');
    assert.equal(await session.run('return window.suminosuke.writing();'), 1);
    // The first pointer type of WebDriver's that reaches the board: the
    // first stroke, right, turns into the model's black stroke. What the page
    // saw is said too: WebKitGTK may hand a touch on as the mouse.
    await session.run(`window.pointerTypesSeen = new Set();
      document.getElementById('Picture1').addEventListener('pointerdown',
        (event) => window.pointerTypesSeen.add(event.pointerType));`);
    let pointerType;
    for (const type of ['touch', 'pen', 'mouse']) {
      try {
        await writeStroke(session, KatanaFirst, type);
      } catch (error) {
        console.log(`      pointer type ${type}: ${error.message}`);
        continue;
      }
      if (await boardPixels(session, [0, 0, 0]) > 100) {
        pointerType = type;
        break;
      }
      console.log(`      pointer type ${type}: the board took no stroke`);
      await session.run("document.getElementById('writeAgainButton').click();");
    }
    assert.ok(pointerType, 'no pointer type of WebDriver wrote on the board');
    console.log(`      written with WebDriver's pointer type ${pointerType}; the page's pointerdown had pointerType ${
      await session.run("return [...window.pointerTypesSeen].join(', ');")}`);
    assert.equal(await session.run('return window.suminosuke.writingSentence();'), '');
    await writeStroke(session, KatanaSecond, pointerType);
    assert.equal(await session.run('return window.suminosuke.writingSentence();'), 'よくできました');
    assert.equal(await session.run('return window.suminosuke.writing();'), 2);
    assert.ok(await boardPixels(session, [0xff, 0x55, 0x55]) > 200, 'the flower circle');
    assert.equal(await session.run("return localStorage.getItem('written.dat');"), '刀\n');
    await session.screenshot(join(out, 'webkit-writing-flower.png'));

    await session.click('#writeAgainButton');
    await writeStroke(session, KatanaFirst, pointerType);
    await writeStroke(session, [...KatanaSecond].reverse(), pointerType);
    assert.equal(await session.run('return window.suminosuke.writingSentence();'), 'むきが はんたい');
    const dot = await boardPixels(session, [0xaa, 0, 0]);
    assert.ok(dot > 20, `${dot} pixels of the dot at the reversed stroke's start`);
    await session.screenshot(join(out, 'webkit-writing-reversed.png'));
    await writeStroke(session, KatanaSecond, pointerType);
    assert.equal(await session.run('return window.suminosuke.writing();'), 3);
    assert.notEqual(await session.run('return window.suminosuke.writingSentence();'), 'よくできました');
  });

  await check('WebKit: the offline cache takes charge, and with the server stopped a reload still draws', async () => {
    await session.until("window.suminosuke.offline() === 'ready' && navigator.serviceWorker.controller",
      'the offline cache ready');
    assert.equal(await session.run("return document.getElementById('offline').textContent;"), 'オフラインで つかえます');
    await server.stop();
    await start(session, server.address);
    await session.click('#begin');
    await drawKanji(session, '活');
    await compareBoard(session, '活', 'offline');
  });
} finally {
  await session.close();
  await server.stop().catch(() => {});
  stopChildren();
}

console.log(failures.length ? `${failures.length} failed: ${failures.join('; ')}` : 'all passed');
process.exit(failures.length ? 1 : 0);
