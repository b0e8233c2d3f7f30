// Plays the page in headless Chromium over its DevTools protocol, as a
// player would: waits for the main menu and compares it with the desktop's,
// walks into a match with key presses, plays 200 frames, turns an option
// off, reloads and finds it kept.  Any error the page logs fails the run.
//
//   node drive.js <devtools port> <page url> <folder of the desktop's main-menu.bmp
//                 and new-game.bmp> <folder for screenshots>
//
// Prints one line per step and the page's frame time; exits 1 on a failure.
'use strict';
const fs = require('fs');
const path = require('path');
const WebSocket = require('ws');

const [devtoolsPort, pageUrl, referenceFolder, shotFolder] = process.argv.slice(2);
const STEP_TIMEOUT_MS = 60000;
const STATE = { mainMenu: 1, newGame: 2, match: 8, statistics: 16, options: 32, network: 2048 };
// Windows virtual-key codes, which Chromium passes on as the DOM keyCode.
const KEYS = {
  Enter: { vk: 13, code: 'Enter', key: 'Enter' },
  Escape: { vk: 27, code: 'Escape', key: 'Escape' },
  ArrowUp: { vk: 38, code: 'ArrowUp', key: 'ArrowUp' },
  ArrowDown: { vk: 40, code: 'ArrowDown', key: 'ArrowDown' },
  ArrowRight: { vk: 39, code: 'ArrowRight', key: 'ArrowRight' },
  W: { vk: 87, code: 'KeyW', key: 'w' },
  F5: { vk: 116, code: 'F5', key: 'F5' },
};

const errors = [];
let failed = false;

function fail(message) {
  console.error('FAIL: ' + message);
  failed = true;
}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// A DevTools session on one page target.
class Page {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    socket.on('message', (data) => this.onMessage(JSON.parse(data)));
  }

  static async open(port) {
    const response = await fetch(`http://127.0.0.1:${port}/json/new?about:blank`, { method: 'PUT' });
    const target = await response.json();
    const socket = new WebSocket(target.webSocketDebuggerUrl);
    await new Promise((resolve, reject) => { socket.on('open', resolve); socket.on('error', reject); });
    return new Page(socket);
  }

  onMessage(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
      return;
    }
    if (message.method === 'Runtime.exceptionThrown') {
      errors.push('exception: ' + JSON.stringify(message.params.exceptionDetails.exception?.description ?? message.params.exceptionDetails.text));
    } else if (message.method === 'Runtime.consoleAPICalled' && message.params.type === 'error') {
      errors.push('console.error: ' + message.params.args.map((a) => a.value ?? a.description).join(' '));
    } else if (message.method === 'Log.entryAdded' && message.params.entry.level === 'error') {
      errors.push('log: ' + message.params.entry.text + ' ' + (message.params.entry.url || ''));
    }
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) throw new Error(expression + ': ' + result.exceptionDetails.text);
    return result.result.value;
  }

  async status() {
    const text = await this.evaluate(
      "typeof Module !== 'undefined' && Module.calledRun ? UTF8ToString(Module._kb_status()) : '{}'");
    return JSON.parse(text);
  }

  async waitFor(what, predicate) {
    const deadline = Date.now() + STEP_TIMEOUT_MS;
    for (;;) {
      const status = await this.status();
      if (status.state !== undefined && predicate(status)) return status;
      if (Date.now() > deadline) throw new Error('timed out waiting for ' + what + ': ' + JSON.stringify(status));
      await sleep(100);
    }
  }

  async press(name, holdMs = 60) {
    const k = KEYS[name];
    const common = { windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk, code: k.code, key: k.key };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...common });
    await sleep(holdMs);
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
    await sleep(80);  // a few game frames
  }

  async load(url) {
    await this.send('Page.navigate', { url });
    return this.waitFor('the main menu', (s) => s.state === STATE.mainMenu && s.timerFrames > 10);
  }

  async screenshot(name) {
    const shot = await this.send('Page.captureScreenshot', { format: 'png' });
    const file = path.join(shotFolder, name + '.png');
    fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
    console.log('  screenshot ' + file);
  }

  // The canvas's pixels reduced to the game's 5-6-5 colours, row by row.
  async canvas565() {
    const base64 = await this.evaluate(`(() => {
      const c = document.getElementById('canvas');
      const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const out = new Uint16Array(c.width * c.height);
      for (let i = 0; i < out.length; ++i)
        out[i] = ((rgba[4 * i] >> 3) << 11) | ((rgba[4 * i + 1] >> 2) << 5) | (rgba[4 * i + 2] >> 3);
      let s = '';
      const bytes = new Uint8Array(out.buffer);
      for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return JSON.stringify({ width: c.width, height: c.height, data: btoa(s) });
    })()`);
    const { width, height, data } = JSON.parse(base64);
    const bytes = Buffer.from(data, 'base64');
    return { width, height, pixels: new Uint16Array(bytes.buffer, bytes.byteOffset, width * height) };
  }
}

// A bottom-up 24-bit BMP (what the game's screenshots are) in 5-6-5.
function readBmp565(file) {
  const b = fs.readFileSync(file);
  const offset = b.readUInt32LE(10), width = b.readInt32LE(18), height = b.readInt32LE(22);
  const rowBytes = Math.ceil((width * 3) / 4) * 4;
  const pixels = new Uint16Array(width * height);
  for (let y = 0; y < height; ++y) {
    const row = offset + (height - 1 - y) * rowBytes;
    for (let x = 0; x < width; ++x) {
      const blue = b[row + 3 * x], green = b[row + 3 * x + 1], red = b[row + 3 * x + 2];
      pixels[y * width + x] = ((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3);
    }
  }
  return { width, height, pixels };
}

function compareWithDesktop(page, screen) {
  const desktop = readBmp565(path.join(referenceFolder, screen + '.bmp'));
  if (page.width !== desktop.width || page.height !== desktop.height) {
    fail(`canvas ${page.width}x${page.height}, desktop ${desktop.width}x${desktop.height}`);
    return;
  }
  let differing = 0, first = -1, lit = 0;
  for (let i = 0; i < page.pixels.length; ++i) {
    if (page.pixels[i] !== desktop.pixels[i]) { if (first < 0) first = i; ++differing; }
    if (desktop.pixels[i] !== 0) ++lit;
  }
  if (lit === 0) fail(`the desktop's ${screen} is black`);
  if (differing) fail(`${differing} pixels differ from the desktop's ${screen}, first at ` +
                      `(${first % page.width}, ${Math.floor(first / page.width)})`);
  else console.log(`  ${screen} matches the desktop's pixel for pixel (${lit} lit pixels)`);
}

// Milliseconds a timer frame between two statuses: the whole frame, the
// frame without presenting, presenting.
function frameTimes(from, to) {
  const frames = to.timerFrames - from.timerFrames;
  const whole = (to.timerMs - from.timerMs) / frames, present = (to.presentMs - from.presentMs) / frames;
  return `${whole.toFixed(3)} ms, of which drawing ${(whole - present).toFixed(3)} ms and ` +
         `presenting ${present.toFixed(3)} ms (${frames} frames)`;
}

async function title(page) { return page.evaluate('document.title'); }

async function main() {
  const page = await Page.open(devtoolsPort);
  await Promise.all([page.send('Runtime.enable'), page.send('Log.enable'), page.send('Page.enable')]);
  await page.send('Emulation.setDeviceMetricsOverride',
                  { width: 1280, height: 1024, deviceScaleFactor: 1, mobile: false });

  console.log('step: the main menu');
  await page.load(pageUrl);
  await sleep(500);
  compareWithDesktop(await page.canvas565(), 'main-menu');
  await page.screenshot('main-menu');
  const menuA = await page.status();
  await sleep(1000);
  const menuB = await page.status();
  console.log('  page frame time, main menu: ' + frameTimes(menuA, menuB));
  const firstTitle = await title(page);
  if (!/fps:/.test(firstTitle)) fail('the shipped settings show the frame rate, the title is ' + JSON.stringify(firstTitle));

  console.log('step: the network screen, which has no network in a page');
  await page.press('ArrowDown');
  await page.press('Enter');
  await page.waitFor('the network screen', (s) => s.state === STATE.network);
  for (let n = 0; n < 3; ++n) await page.press('ArrowDown');
  await page.press('Enter');  // "create a game": refused, with the reason
  await page.screenshot('network');
  await page.press('Escape');
  await page.waitFor('the main menu again', (s) => s.state === STATE.mainMenu);
  await page.press('ArrowUp');

  console.log('step: into a match and 200 frames');
  await page.press('Enter');
  await page.waitFor('the new game menu', (s) => s.state === STATE.newGame);
  await sleep(300);
  compareWithDesktop(await page.canvas565(), 'new-game');
  await page.press('ArrowUp');  // from the map row round to "start"
  await page.press('Enter');
  const start = await page.waitFor('the match', (s) => s.state === STATE.match);
  const startedAt = Date.now();
  await page.press('W', 1500);  // player 1 walks
  const played = await page.waitFor('200 match frames', (s) => s.matchFrames >= start.matchFrames + 200);
  const seconds = (Date.now() - startedAt) / 1000;
  const rate = (played.timerFrames - start.timerFrames) / seconds;
  console.log(`  ${played.matchFrames} match frames, ${rate.toFixed(1)} frames a second`);
  // The timer runs at the game's 25 ms step, never faster (no busy loop).
  if (rate > 42) fail(`the timer ran ${rate.toFixed(1)} frames a second, faster than the 25 ms step`);
  if (rate < 10) fail(`the timer ran only ${rate.toFixed(1)} frames a second`);
  const matchTimes = frameTimes(start, played);
  console.log('  page frame time, match: ' + matchTimes);
  await page.screenshot('match');

  console.log('step: F5, a screenshot offered as a download');
  await page.evaluate(`window.kbOffered = []; (() => { const offer = Module.kbOfferDownload;
    Module.kbOfferDownload = (p) => { kbOffered.push(p); offer(p); }; })()`);
  await page.press('F5');
  await sleep(300);
  const offered = await page.evaluate('kbOffered.map((p) => [p, FS.stat(p).size])');
  if (offered.length !== 1 || !/\.bmp$/.test(offered[0][0]) || offered[0][1] !== 54 + 640 * 480 * 3)
    fail('F5 offered ' + JSON.stringify(offered));
  else console.log('  offered ' + offered[0][0]);
  await page.press('Escape');
  await page.waitFor('the main menu after Esc', (s) => s.state === STATE.mainMenu);

  console.log('step: an option changed, the page reloaded');
  await page.load(pageUrl);
  for (let n = 0; n < 3; ++n) await page.press('ArrowDown');
  await page.press('Enter');
  await page.waitFor('the options', (s) => s.state === STATE.options);
  await page.press('ArrowRight');  // "показывать fps": нет
  await page.screenshot('options');
  const changed = await page.status();
  await page.waitFor('the settings saved', (s) => s.timerFrames > changed.timerFrames + 80);
  await sleep(500);  // the store to IndexedDB
  await page.load(pageUrl);
  const kept = await title(page);
  const config = await page.evaluate(
    "new TextDecoder().decode(FS.readFile('/home/klatsboy/config.cfg'))");
  if (/fps:/.test(kept)) fail('the frame rate is shown again after the reload: ' + JSON.stringify(kept));
  if (!/showfps 0/.test(config)) fail('config.cfg after the reload does not say showfps 0');
  else console.log('  kept: ' + JSON.stringify(kept) + ', config.cfg says showfps 0');

  console.log('step: a demo dropped on the page plays');
  await page.evaluate(`kbPlayDroppedDemo(new File([FS.readFile('/baseru/demos/arenabot.kdm')],
                                                  'dropped.kdm'))`);
  const replay = await page.waitFor('the dropped demo', (s) => s.state === STATE.match && s.matchFrames > 40);
  const stored = await page.evaluate("FS.readdir('/home/klatsboy/demos')");
  if (!stored.includes('dropped.kdm')) fail('the dropped demo is not in the home folder: ' + stored);
  else console.log(`  replaying, frame ${replay.matchFrames}`);
  await page.screenshot('dropped-demo');

  if (errors.length) fail('the page logged errors:\n    ' + errors.join('\n    '));
  console.log('frame time in the page (match): ' + matchTimes);
  page.socket.close();
}

main().then(() => process.exit(failed ? 1 : 0), (e) => { fail(e.stack || String(e)); process.exit(1); });
