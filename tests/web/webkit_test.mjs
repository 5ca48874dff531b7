// SPDX-License-Identifier: MIT
// The site in WebKitGTK, the engine of Safari on the iPads:
//   node webkit_test.mjs SITE SERVE COMPARE STROKES OUT
// (the same arguments as browser_test.mjs). Drives WebKitGTK's MiniBrowser
// through WebKitWebDriver (Debian's webkit2gtk-driver) on the X server of
// DISPLAY, or on an Xvfb of its own when there is none: the start screen,
// 曜 against the desktop's board, its voice decoded, the sound resting
// between voices and woken by the next tap, the offline cache in
// charge, and a reload with the server stopped. Without WebKitWebDriver it
// says so and ends with 77, which CTest counts as skipped.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { serve } from './chromium.mjs';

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
