// SPDX-License-Identifier: MIT
// Headless Chromium from Debian, driven over its DevTools pipe: a fresh
// profile each time, no network but the site's. For the browser test and the
// benchmark.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Points of 刀's centre lines, strokes 1 and 2 in their writing direction,
// as the desktop window's pixels at factor 1 (the board's drawing area from
// 233, 81): both browsers' tests write 刀 through them.
export const KatanaFirst = [[264, 117], [285, 115], [301, 113], [325, 110], [333, 116], [331, 128], [327, 146],
  [322, 164], [316, 177], [309, 182], [303, 177]];
export const KatanaSecond = [[292, 118], [293, 124], [289, 139], [281, 154], [274, 164], [264, 174], [257, 180]];

// The page's script that measures the board, for StrokePath: the canvas's
// place on the page, its device pixels per page pixel, and the board's own
// ratio and border.
export const BoardBoxScript = `const canvas = document.getElementById('Picture1');
  const r = canvas.getBoundingClientRect();
  return { left: r.left, top: r.top, scale: canvas.width / r.width, ratio: window.suminosuke.boardRatio(),
    border: window.suminosuke.boardBorder() };`;

// The page points of a stroke through desktop pixels (KatanaFirst's kind),
// a point every 4 of the page's pixels. A desktop pixel is (x - 233.5) * 15
// twips into the drawing area, (y - 81.5) * 15 down; then the canvas's device
// pixels, then the page's.
export function StrokePath(box, points) {
  const page = ([x, y]) => {
    const at = (v, area, origin) => origin + (box.border + (v - area) * box.ratio) / box.scale;
    return { x: at(x, 233, box.left), y: at(y, 81, box.top) };
  };
  const path = [];
  for (let i = 0; i + 1 < points.length; ++i) {
    const a = page(points[i]), b = page(points[i + 1]);
    const steps = Math.max(1, Math.ceil(Math.hypot(b.x - a.x, b.y - a.y) / 4));
    for (let s = i ? 1 : 0; s <= steps; ++s) path.push({ x: a.x + ((b.x - a.x) * s) / steps, y: a.y + ((b.y - a.y) * s) / steps });
  }
  return path;
}

export const ChromiumPath = process.env.SUMINOSUKE_CHROMIUM || '/usr/bin/chromium';

// How long Chromium may take to answer its first command: it answers within
// a second where it runs at all.
const LaunchSeconds = 30;

// Children that must not outlive this process, however it ends: a server or
// a browser left behind keeps the test's output open, and CTest waits on it.
const children = new Set();
function track(child) {
  children.add(child);
  child.on('exit', () => children.delete(child));
  return child;
}
process.on('exit', () => {
  for (const child of children) child.kill('SIGKILL');
});
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, () => {
    for (const child of children) child.kill('SIGKILL');
    process.exit(128 + ({ SIGHUP: 1, SIGINT: 2, SIGTERM: 15 })[signal]);
  });
}

// A school's browser is set up in Japanese and never offers to translate the
// site. Debian's Chromium speaks English only without its language packs, and
// while it offers to translate a Japanese page, its display compositor draws
// two more render passes at every frame of a drawing: the profile turns the
// offer off.
const SchoolPreferences = { translate: { enabled: false } };

export class Browser {
  static async launch({ width = 1024, height = 768, extraArguments = [] } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'suminosuke-chromium-'));
    mkdirSync(join(profile, 'Default'));
    writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify(SchoolPreferences));
    const args = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
      `--window-size=${width},${height}`, '--autoplay-policy=no-user-gesture-required', '--mute-audio',
      ...extraArguments,
    ];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    const child = track(spawn(ChromiumPath, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] }));
    const browser = new Browser(child, profile);
    try {
      await browser.withinLaunchTime(browser.attachToPage());
      // The viewport exactly as asked, whatever the headless window's frame takes.
      await browser.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
    } catch (error) {
      child.kill('SIGKILL');
      await browser.exited;
      rmSync(profile, { recursive: true, force: true });
      throw error;
    }
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = '';
    // What Chromium says on stderr, kept for the message when it ends; only
    // the end of it, it may say much while it runs.
    this.said = '';
    child.stderr.on('data', (chunk) => { this.said = (this.said + chunk).slice(-4000); });
    const stderrEnded = new Promise((resolve) => child.stderr.on('close', resolve));
    this.exited = new Promise((resolve) => {
      // Its last words may still be on their way when it has exited; a helper
      // process that keeps the pipe open must not hold the message up.
      child.on('exit', (code, signal) => Promise.race([stderrEnded, new Promise((r) => setTimeout(r, 500))])
        .then(() => resolve({ code, signal })));
      // It could not be started at all (no such file).
      child.on('error', (error) => { this.failure = error; resolve({ code: null, signal: null }); });
    });
    this.exited.then(({ code, signal }) => {
      const error = this.endedError(code, signal);
      for (const { reject } of this.pending.values()) reject(error);
      this.pending.clear();
    });
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
    // A pipe that breaks because Chromium ended is told by its exit.
    child.stdio[3].on('error', () => {});
    child.stdio[4].on('error', () => {});
  }

  endedError(code, signal) {
    if (this.failure) return new Error(`Chromium (${ChromiumPath}) could not be started: ${this.failure.message}`);
    const how = signal ? `by ${signal}` : `with status ${code}`;
    const said = this.said.trim() ? `; it said:\n${this.said.trim()}` : ', saying nothing';
    return new Error(`Chromium (${ChromiumPath}) ended ${how}${said}`);
  }

  // The promise, or an error if Chromium does not answer in time.
  withinLaunchTime(promise) {
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`Chromium (${ChromiumPath}) did not answer within ${LaunchSeconds} s`
        + (this.said.trim() ? `; it said:\n${this.said.trim()}` : ''))), LaunchSeconds * 1000);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  receive(chunk) {
    this.buffer += chunk.toString('utf8');
    let end;
    while ((end = this.buffer.indexOf('\0')) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${message.error.message} (${JSON.stringify(message.error.data ?? '')})`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    }
  }

  // A DevTools command, to the page unless `session` is null.
  send(method, params = {}, session = this.session) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (session) message.sessionId = session;
    const answer = new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
    if (this.child.exitCode !== null || this.child.signalCode !== null || this.failure) {
      this.pending.get(id).reject(this.endedError(this.child.exitCode, this.child.signalCode));
      this.pending.delete(id);
    } else {
      this.child.stdio[3].write(`${JSON.stringify(message)}\0`);
    }
    return answer;
  }

  waitForEvent(method, predicate = () => true) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.method === method && predicate(message.params)) {
          this.listeners.splice(this.listeners.indexOf(listener), 1);
          resolve(message.params);
        }
      };
      this.listeners.push(listener);
    });
  }

  async attachToPage() {
    const { targetInfos } = await this.send('Target.getTargets', {}, null);
    const page = targetInfos.find((target) => target.type === 'page');
    const { sessionId } = await this.send('Target.attachToTarget', { targetId: page.targetId, flatten: true }, null);
    this.targetId = page.targetId;
    this.session = sessionId;
    await this.send('Page.enable');
    await this.send('Runtime.enable');
  }

  // Hides the page as a child does who opens another tab: a new, empty tab
  // comes in front of it. Returns that tab, for showAgain.
  async hideBehindTab() {
    const hidden = this.evaluate(`document.hidden || new Promise((resolve) =>
      document.addEventListener('visibilitychange', () => resolve(), { once: true }))`);
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' }, null);
    await hidden;
    return targetId;
  }

  // Brings the page to the front again and closes the tab that hid it.
  async showAgain(tab) {
    const shown = this.evaluate(`!document.hidden || new Promise((resolve) =>
      document.addEventListener('visibilitychange', () => resolve(), { once: true }))`);
    await this.send('Target.activateTarget', { targetId: this.targetId }, null);
    await shown;
    await this.send('Target.closeTarget', { targetId: tab }, null);
  }

  async navigate(url) {
    const loaded = this.waitForEvent('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = this.waitForEvent('Page.loadEventFired');
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  // Evaluates an expression in the page (awaiting a promise) and returns its value.
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) {
      throw new Error(`in the page: ${result.exceptionDetails.exception?.description ?? result.exceptionDetails.text}`);
    }
    return result.result.value;
  }

  // Waits, however long it takes, until the expression is true in the page.
  async until(expression, what) {
    for (let tries = 0; ; ++tries) {
      if (await this.evaluate(`Boolean(${expression})`)) return;
      if (tries > 3000) throw new Error(`never came: ${what ?? expression}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  // A tap with the mouse (or a finger, with touch) in the middle of the element.
  async tap(selector, { touch = false } = {}) {
    const box = await this.evaluate(`(() => {
      const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    })()`);
    if (touch) {
      const point = [{ x: box.x, y: box.y, id: 1 }];
      await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
      await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      return;
    }
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
    }
  }

  async key(key, code, keyCode) {
    for (const type of ['keyDown', 'keyUp']) {
      await this.send('Input.dispatchKeyEvent', {
        type, key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
        ...(type === 'keyDown' && (key.length === 1 || key === 'Enter') ? { text: key === 'Enter' ? '\r' : key } : {}),
      });
    }
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    try {
      await this.send('Browser.close', {}, null);
    } catch (error) {
      // already gone
    }
    await this.exited;
    rmSync(this.profile, { recursive: true, force: true });
  }
}

// The site's server (web/tools/serve) on a free port of 127.0.0.1, or on
// `port`; `options` are the server's (--prefix, --answer...).
export async function serve(serveTool, siteDir, options = [], port = 0) {
  const child = track(spawn(serveTool, [...options, siteDir, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] }));
  const exited = new Promise((resolve) => { child.on('exit', resolve); child.on('error', resolve); });
  const address = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const line = text.split('\n')[0];
      if (text.includes('\n')) resolve(line.trim());
    });
    child.on('exit', () => reject(new Error('the server did not start')));
    child.on('error', (error) => reject(new Error(`the server did not start: ${error.message}`)));
  });
  return {
    address,
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) child.kill();
      await exited;
    },
  };
}
