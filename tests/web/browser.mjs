// Headless Chromium for the web build's tests: a static server for the build folder, the
// browser on its DevTools protocol (Node's own WebSocket, no npm package), and the few
// commands the tests need: a viewport, touches, keys, screenshots, page values.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, existsSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, normalize } from 'node:path';

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

export function serve(folder) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(folder, path);
    if (!file.startsWith(folder) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const kKeyRepeatMs = 33;  // how often a held key repeats on a desktop
const kNamedKeys = {
  Enter: ['Enter', 13], Escape: ['Escape', 27], Tab: ['Tab', 9], Backspace: ['Backspace', 8], ' ': ['Space', 32],
  Shift: ['ShiftLeft', 16], ArrowLeft: ['ArrowLeft', 37], ArrowUp: ['ArrowUp', 38], ArrowRight: ['ArrowRight', 39],
  ArrowDown: ['ArrowDown', 40],
};

// The DOM `code` and the old `keyCode` of a key on a US layout; a key not known here is a
// mistake in the test, not something to send without its code.
function key_codes(key) {
  if (kNamedKeys[key]) return kNamedKeys[key];
  if (/^[a-zA-Z]$/.test(key)) return [`Key${key.toUpperCase()}`, key.toUpperCase().charCodeAt(0)];
  if (/^[0-9]$/.test(key)) return [`Digit${key}`, key.charCodeAt(0)];
  throw new Error(`no key code known for ${JSON.stringify(key)}: add it to kNamedKeys`);
}

function key_fields(key) {
  const [code, keyCode] = key_codes(key);
  return { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
}

export async function launch(chromium) {
  const profile = mkdtempSync(join(tmpdir(), 'hb-chromium-'));
  const child = spawn(chromium, [
    '--headless=new', '--no-sandbox', '--no-first-run', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    // WebGL2 without a GPU: Chromium's own software renderer.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=user-gesture-required', 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (d) => { errors += d; });
  const portFile = join(profile, 'DevToolsActivePort');
  for (let i = 0; i < 200 && !existsSync(portFile); i++) await sleep(50);
  if (!existsSync(portFile)) throw new Error(`chromium did not start: ${errors.slice(-500)}`);
  const [port, path] = readFileSync(portFile, 'utf8').trim().split('\n');
  const socket = new WebSocket(`ws://127.0.0.1:${port}${path}`);
  await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = reject; });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const browser = new Browser(socket, async () => {
    child.kill();
    await exited;
    // Chromium's helper processes may still be writing as its main one ends.
    for (let i = 0; i < 20; i++) {
      try {
        rmSync(profile, { recursive: true, force: true });
        return;
      } catch {
        await sleep(100);
      }
    }
  });
  return browser;
}

class Browser {
  constructor(socket, stop) {
    this.socket = socket;
    this.stop = stop;
    this.next = 1;
    this.waiting = new Map();
    this.console = [];
    socket.onmessage = (message) => {
      const m = JSON.parse(message.data);
      if (m.id && this.waiting.has(m.id)) {
        const { resolve, reject } = this.waiting.get(m.id);
        this.waiting.delete(m.id);
        if (m.error) reject(new Error(`${m.error.message} ${m.error.data || ''}`));
        else resolve(m.result);
      } else if (m.method === 'Runtime.consoleAPICalled') {
        this.console.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
      } else if (m.method === 'Runtime.exceptionThrown') {
        this.console.push('exception: ' + (m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text));
      }
    };
  }

  send(method, params = {}, sessionId = this.session) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }

  // A fresh tab of the given size; touch: the page sees a touch screen (a phone).
  async open(width, height, { touch = false } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' }, undefined);
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true }, undefined);
    this.session = sessionId;
    await this.send('Runtime.enable');
    await this.send('Page.enable');
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: touch });
    if (touch) await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  async goto(url) { await this.send('Page.navigate', { url }); }

  async value(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', { expression, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
    return result.value;
  }

  // Waits until the expression is true, or fails saying what it waited for.
  async until(expression, seconds, what) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      // While the page is still loading its globals may not exist yet.
      if (await this.value(expression).catch(() => false)) return;
      await sleep(100);
    }
    throw new Error(`waited ${seconds} s for ${what}; the page said:\n${this.console.slice(-15).join('\n')}`);
  }

  async tap(x, y) {
    const point = { x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 };
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await sleep(120);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(120);
  }

  async drag(from, to, ms) {
    const steps = Math.max(2, Math.round(ms / 50));
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from[0], y: from[1], id: 2 }] });
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      const p = { x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t, id: 2 };
      await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
      await sleep(50);
    }
    return async () => this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A key as a real keyboard sends it: emscripten's SDL takes the key's place from `code`
  // and drops an event without one, while the typed text (keypress) needs none; so a test
  // that left `code` out saw its text typed but its held keys do nothing.
  async key(type, key, text, autoRepeat = false) {
    await this.send('Input.dispatchKeyEvent', { type, text, autoRepeat, ...key_fields(key) });
  }

  async typeText(text) {
    for (const ch of text) {
      await this.key('keyDown', ch, ch);
      await this.key('keyUp', ch);
      await sleep(60);
    }
  }

  // Holds a key down for a while, with the repeats a held key sends, then lets it go.
  async hold(key, ms) {
    await this.key('rawKeyDown', key);
    const end = Date.now() + ms;
    while (Date.now() < end) {
      await sleep(Math.min(kKeyRepeatMs, Math.max(0, end - Date.now())));
      if (Date.now() < end) await this.key('rawKeyDown', key, undefined, true);
    }
    await this.key('keyUp', key);
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    try { this.socket.close(); } catch { /* already gone */ }
    await this.stop();
  }
}
