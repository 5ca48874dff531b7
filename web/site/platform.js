// SPDX-License-Identifier: MIT
// The page's platform layer under the core: its clock and frames, sound,
// stored bytes, fetched files and the message box. The core calls these
// through Module.platform (web/core); none of them knows a rule of the program.

// Time that runs only while the page is shown, in milliseconds: a drawing
// that the child leaves in a hidden tab goes on from where it was.
export class ShownTime {
  constructor() {
    this.hiddenTotal = 0;
    this.hiddenSince = document.hidden ? performance.now() : null;
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) {
        if (this.hiddenSince === null) this.hiddenSince = performance.now();
      } else if (this.hiddenSince !== null) {
        this.hiddenTotal += performance.now() - this.hiddenSince;
        this.hiddenSince = null;
      }
    });
  }

  now() {
    return (this.hiddenSince ?? performance.now()) - this.hiddenTotal;
  }
}

// Calls `frame` at every animation frame for as long as it returns true;
// wake starts it again. A hidden page gets no frames, so a drawing stops
// there and goes on where it was when the page is shown again.
export class FrameLoop {
  constructor(frame) {
    this.frame = frame;
    this.pending = false;
  }

  wake() {
    if (this.pending) return;
    this.pending = true;
    requestAnimationFrame(() => {
      this.pending = false;
      if (this.frame()) this.wake();
    });
  }
}

// Sound: a new sound cuts off the one still playing, as the desktop's does,
// and a voice that comes late never plays over a newer one. The voices'
// files are kept as they came (about 1.6 MB for all), but only the last few
// decoded ones: decoded, each is a few hundred kilobytes of samples, and a
// tablet closes a tab that holds much memory. Decoding a short voice takes
// a few milliseconds. A voice that cannot be had or decoded plays nothing.
export class Sound {
  constructor(folder, decodedKept = 4) {
    this.folder = folder;
    this.decodedKept = decodedKept;
    this.context = null;
    this.files = new Map();
    this.decoded = new Map();
    this.playing = null;
    this.requests = 0;
    this.turns = Promise.resolve();
    // What was started, for the browser test: [name, milliseconds from the request].
    this.started = [];
  }

  // Must run inside a tap: browsers allow sound only from then on.
  unlock() {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    if (!this.context) this.context = new AudioContext();
    if (this.context.state === 'suspended') this.context.resume();
    // Safari unlocks only once something has been started inside the tap.
    const silence = this.context.createBufferSource();
    silence.buffer = this.context.createBuffer(1, 1, 22050);
    silence.connect(this.context.destination);
    silence.start();
  }

  // Starts the named sound ("活.wav") and returns at once. Between sounds the
  // context rests (a running one costs about a hundredth of a core); it is
  // woken here, at the tap, while the voice is fetched and decoded.
  play(wavName) {
    if (!this.context) return;
    const name = wavName.replace(/\.wav$/, '.m4a');
    const request = ++this.requests;
    const asked = performance.now();
    this.stop();
    const awake = this.turn(() => this.context.resume());
    this.buffer(name).then((buffer) => {
      if (request !== this.requests) return;
      if (!buffer) {
        this.rest();
        return;
      }
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.connect(this.context.destination);
      source.onended = () => {
        if (this.playing !== source) return;
        this.playing = null;
        this.rest();
      };
      source.start();
      this.playing = source;
      awake.then(() => this.started.push([name, performance.now() - asked]));
    });
  }

  // Resting and waking take turns: a context told to rest while it still
  // wakes can be left saying that it runs while its time stands still.
  turn(change) {
    this.turns = this.turns.then(change).catch(() => {});
    return this.turns;
  }

  // Once nothing plays and no sound is on its way.
  rest() {
    const request = this.requests;
    this.turn(() => (this.playing || request !== this.requests ? null : this.context.suspend()));
  }

  stop() {
    if (!this.playing) return;
    try { this.playing.stop(); } catch (error) { /* ended already */ }
    this.playing = null;
  }

  async buffer(name) {
    if (this.decoded.has(name)) {
      const buffer = this.decoded.get(name);
      // The most recently used last.
      this.decoded.delete(name);
      this.decoded.set(name, buffer);
      return buffer;
    }
    const bytes = await this.file(name);
    if (!bytes) return null;
    const buffer = await this.decode(bytes.slice(0));
    if (!buffer) return null;
    this.decoded.set(name, buffer);
    while (this.decoded.size > this.decodedKept) this.decoded.delete(this.decoded.keys().next().value);
    return buffer;
  }

  // Fetches the files of the named sounds ("活.wav") one after the other,
  // while nothing else is going on: from the offline cache, a voice then
  // starts a few milliseconds after its tap, not a few tens.
  // `busy` holds them back while a drawing goes on or a new version waits.
  async warm(wavNames, busy = () => false) {
    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    for (const wavName of wavNames) {
      await pause(20);
      while (busy()) await pause(250);
      await this.file(wavName.replace(/\.wav$/, '.m4a'));
    }
  }

  file(name) {
    if (!this.files.has(name)) {
      const loading = fetchBytes(this.folder + encodeURIComponent(name)).then(({ bytes }) => {
        if (!bytes) this.files.delete(name);
        return bytes && bytes.buffer;
      });
      this.files.set(name, loading);
    }
    return this.files.get(name);
  }

  // decodeAudioData both calls back and returns a promise; old Safari only
  // calls back. A file that cannot be decoded must not leave an error unhandled.
  decode(bytes) {
    return new Promise((resolve) => {
      try {
        const promise = this.context.decodeAudioData(bytes, resolve, () => resolve(null));
        if (promise) promise.then(resolve, () => resolve(null));
      } catch (error) {
        resolve(null);
      }
    });
  }
}

// The program's stored files ("speed.dat") as their bytes, one character per
// byte, in the page's local storage. read gives {bytes} (null when nothing is
// stored) or {off: true} when the browser keeps no storage for the page;
// write says 'ok', 'full' or 'off'. A stored character that is not a byte
// (storage is the site's, anything may have put it there) reads as 0xFF,
// which no text has, so that it is shown as a character that cannot be shown.
export const storedFiles = {
  read(name) {
    let stored;
    try {
      stored = localStorage.getItem(name);
    } catch (error) {
      return { off: true };
    }
    if (stored === null) return { bytes: null };
    return { bytes: Uint8Array.from(stored, (character) => {
      const code = character.codePointAt(0);
      return code <= 0xff ? code : 0xff;
    }) };
  },
  // A stored text as it is: {text} (null when nothing is stored) or {off}.
  readText(name) {
    try {
      return { text: localStorage.getItem(name) };
    } catch (error) {
      return { off: true };
    }
  },
  write(name, bytes) {
    try {
      localStorage.setItem(name, bytes);
      return 'ok';
    } catch (error) {
      // Storage that is switched off refuses to be reached at all.
      return error && error.name === 'QuotaExceededError' ? 'full' : 'off';
    }
  },
};

// How long a file may take to come, trickling included, before the page
// gives up on it and says so.
export const FetchTimeLimit = 10000;

// Fetches one of the site's files: {bytes} or, when it cannot be had,
// {status}: the server's answer (404, 500), 0 when no server answered, -2
// when the file did not come within the time limit and -3 when the device
// is offline.
export async function fetchBytes(url, timeLimit = FetchTimeLimit) {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), timeLimit);
  try {
    const response = await fetch(url, { signal: abort.signal });
    if (!response.ok) return { bytes: null, status: response.status };
    return { bytes: new Uint8Array(await response.arrayBuffer()), status: response.status };
  } catch (error) {
    if (abort.signal.aborted) return { bytes: null, status: -2 };
    return { bytes: null, status: navigator.onLine === false ? -3 : 0 };
  } finally {
    clearTimeout(timer);
  }
}

// The message box: modal over the page, OK closes it. Messages queue up, one
// box at a time; the page goes on behind it.
export class MessageBox {
  constructor() {
    this.dialog = document.getElementById('message');
    this.text = document.getElementById('message-text');
    this.waiting = [];
    document.getElementById('message-ok').addEventListener('click', () => this.dialog.close());
    this.dialog.addEventListener('close', () => this.next());
  }

  show(text) {
    this.waiting.push(text);
    if (!this.dialog.open) this.next();
  }

  next() {
    const text = this.waiting.shift();
    if (text === undefined) return;
    this.text.textContent = text;
    this.dialog.showModal();
    document.getElementById('message-ok').focus();
  }
}

// The offline cache (sw.js) as the page sees it: it says how far the cache
// is, so that a teacher preparing tablets can see when one is ready, and it
// brings a new version in at a safe moment: at once while the start screen
// is still up or the tab is hidden, otherwise once the child taps
// 「あたらしくする」 on the notice 「あたらしい版が あります」; never during a
// drawing, which `busy` tells.
export class OfflineCache {
  constructor({ status, notice, button, busy, started }) {
    this.status = status;
    this.notice = notice;
    this.busy = busy;
    this.started = started;
    this.state = 'none';
    this.waiting = null;
    this.switching = false;
    button.addEventListener('click', () => this.switchWhenSafe());
    document.addEventListener('visibilitychange', () => this.offerUpdate());
  }

  async start(script) {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
      this.show('off', 'このブラウザーでは オフラインで つかえません（HTTPS の サーバーが ひつようです）');
      return;
    }
    const container = navigator.serviceWorker;
    let controlled = Boolean(container.controller);
    container.addEventListener('message', (event) => this.heard(event.data));
    container.addEventListener('controllerchange', () => {
      // The first version takes charge of the page it was installed from;
      // only a new version over an old one needs the page loaded again.
      if (controlled) this.reloadWhenSafe();
      controlled = true;
      if (this.registration) this.look();
    });
    let registration;
    try {
      registration = await container.register(script);
    } catch (error) {
      this.show('failed', 'オフラインで つかう じゅんびが できませんでした');
      return;
    }
    this.registration = registration;
    const watch = (worker) => {
      if (!worker) return;
      worker.addEventListener('statechange', () => this.look());
    };
    registration.addEventListener('updatefound', () => {
      watch(registration.installing);
      this.look();
    });
    watch(registration.installing);
    watch(registration.waiting);
    this.look();
  }

  // The state from the registration's workers, which every later message
  // refines. An active worker has every file of its version: the page works
  // offline while a new version is still being fetched beside it.
  look() {
    const registration = this.registration;
    if (registration.active) {
      this.show('ready', 'オフラインで つかえます');
      if (registration.waiting) {
        this.waiting = registration.waiting;
        this.offerUpdate();
      }
    } else if (registration.installing || registration.waiting) {
      if (this.state !== 'filling') this.show('filling', 'オフラインで つかう じゅんびを しています');
    }
  }

  heard(message) {
    if (!message || typeof message !== 'object') return;
    if (message.state === 'filling' && !(this.registration && this.registration.active)) {
      const share = message.total ? Math.floor((100 * message.done) / message.total) : 0;
      this.show('filling', `オフラインで つかう じゅんびを しています（${share}%）`);
    } else if (message.state === 'failed' && this.state !== 'ready') {
      this.show('failed', 'オフラインで つかう じゅんびが できませんでした（つぎに ひらいたときに やりなおします）');
    } else if (this.registration) {
      this.look();
    }
  }

  // Runs `then` once, when the cache holds every file and serves the page.
  whenReady(then) {
    this.ready = then;
  }

  show(state, text) {
    if (state === 'ready' && this.ready && navigator.serviceWorker.controller) {
      const ready = this.ready;
      this.ready = null;
      setTimeout(ready, 0);
    }
    this.state = state;
    this.status.textContent = text;
    this.status.dataset.state = state;
  }

  // While a new version waits, the page asks the old one for nothing it can
  // do without: Chromium lets the new version take over only once the old
  // one is idle, and requests at the moment of the switch were seen to hold
  // the new one back for half a minute.
  newVersionWaits() {
    return Boolean(this.waiting);
  }

  // A new version is ready beside the running one.
  offerUpdate() {
    if (!this.waiting || this.switching) return;
    if (!this.started() || document.hidden) this.switchWhenSafe();
    else this.notice.hidden = false;
  }

  switchWhenSafe() {
    this.switching = true;
    this.whenSafe(() => {
      const worker = this.waiting;
      if (!worker) return;
      // The new version in charge is the page's cue, whichever of the two
      // signs of it comes first.
      worker.addEventListener('statechange', () => {
        if (worker.state === 'activated') this.reloadWhenSafe();
      });
      worker.postMessage('switch');
    });
  }

  reloadWhenSafe() {
    if (this.reloading) return;
    this.reloading = true;
    this.whenSafe(() => location.reload());
  }

  // Runs `then` as soon as no drawing is going on.
  whenSafe(then) {
    if (!this.busy()) {
      then();
      return;
    }
    const look = () => (this.busy() ? setTimeout(look, 100) : then());
    setTimeout(look, 100);
  }
}
