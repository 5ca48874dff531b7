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

// Sound: the voices are fetched and decoded on first use and kept; a new
// sound cuts off the one still playing, as the desktop's does. A voice that
// cannot be had plays nothing.
export class Sound {
  constructor(folder) {
    this.folder = folder;
    this.context = null;
    this.buffers = new Map();
    this.playing = null;
    this.requests = 0;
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

  // Starts the named sound ("活.wav") and returns at once.
  play(wavName) {
    if (!this.context) return;
    const name = wavName.replace(/\.wav$/, '.m4a');
    const request = ++this.requests;
    this.load(name).then((buffer) => {
      if (!buffer || request !== this.requests) return;
      if (this.playing) {
        try { this.playing.stop(); } catch (error) { /* ended already */ }
      }
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.connect(this.context.destination);
      source.start();
      this.playing = source;
    });
  }

  load(name) {
    if (!this.buffers.has(name)) {
      const loading = fetch(this.folder + encodeURIComponent(name))
        .then((response) => (response.ok ? response.arrayBuffer() : null))
        .then((bytes) => (bytes ? new Promise((resolve, reject) =>
          this.context.decodeAudioData(bytes, resolve, reject)) : null))
        .catch(() => null);
      this.buffers.set(name, loading);
    }
    return this.buffers.get(name);
  }
}

// The program's stored files ("speed.dat") as their bytes, one character per
// byte, in the page's local storage. Storage that is off or full reads as
// nothing and refuses writes.
export const storedFiles = {
  read(name) {
    try {
      return localStorage.getItem(name);
    } catch (error) {
      return null;
    }
  },
  write(name, bytes) {
    try {
      localStorage.setItem(name, bytes);
      return true;
    } catch (error) {
      return false;
    }
  },
};

// Fetches one of the site's files: {bytes} or, when it cannot be had,
// {status} with the server's answer (404) or 0 when there was none.
export async function fetchBytes(url) {
  try {
    const response = await fetch(url);
    if (!response.ok) return { bytes: null, status: response.status };
    return { bytes: new Uint8Array(await response.arrayBuffer()), status: response.status };
  } catch (error) {
    return { bytes: null, status: 0 };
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
