// Starts trovelyn-web in stepped mode on a fresh game folder, opens the play
// page in headless Chromium, and drives it as a person would: keys pressed on
// the page, the clock moved only between key events, so a busy machine cannot
// race the browser.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chromium } from 'playwright-core';
import { mirrorLines } from '../../../play/page/mirror.js';

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const serverPath = process.env.TROVELYN_WEB || join(repoRoot, 'build/linux/play/trovelyn-web');
export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
export const artifactDir = join(repoRoot, 'build/web-artifacts');
// TROVELYN_WEB_WINE=1: the page plays the shipped trovelyn.asi under Wine.
export const wine = process.env.TROVELYN_WEB_WINE === '1';
// TROVELYN_KEEP_SESSIONS=1: each journey's session also goes to tests/sessions/
// (but for a journey given keep: false, which plays another's game again).
const keepSessions = process.env.TROVELYN_KEEP_SESSIONS === '1';

// Without the background-networking flags Chromium tries to reach the
// network at start, and this machine refuses it.
export const chromiumArgs = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

const addressLine = /^Trovelyn is running at (http:\/\/127\.0\.0\.1:\d+\/)$/m;

// Time one press lasts: down long enough for an idle menu to read it, then
// longer than any menu's wait period, so the menu is idle again.
const downMs = 50;
const settleMs = 300;

const parse = (text) => {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
};

// The requests a tab sends over its WebSocket and the server's replies, as
// Playwright sees the socket's messages. answered(test) is the next request
// that test picks to be answered, with its reply: {method, path, body, status,
// reply}; asked lists every request sent.
export function watchSocket(page) {
  const asked = [];
  const waiters = new Set();
  page.on('websocket', (socket) => {
    const open = new Map();
    socket.on('framesent', ({ payload }) => {
      const message = parse(payload);
      if (!message || message.id === undefined) return;
      open.set(message.id, message);
      asked.push(message);
    });
    socket.on('framereceived', ({ payload }) => {
      if (typeof payload !== 'string' || !payload.includes('"reply"')) return;
      const message = parse(payload);
      const request = message && message.type === 'reply' && open.get(message.id);
      if (!request) return;
      open.delete(message.id);
      for (const waiter of [...waiters]) {
        if (!waiter.test(request)) continue;
        waiters.delete(waiter);
        waiter.resolve({ ...request, status: message.status, reply: message.body });
      }
    });
  });
  function answered(test, what = 'a request', timeout = 10000) {
    return new Promise((resolve, reject) => {
      const waiter = { test, resolve };
      waiters.add(waiter);
      setTimeout(() => {
        if (waiters.delete(waiter)) reject(new Error(`no reply to ${what} within ${timeout} ms`));
      }, timeout).unref();
    });
  }
  return { asked, answered };
}

// A key event through the browser's input, as the keyboard sends it: name is
// a key of Playwright's keyboard, or a keypad key's {code, key}. Playwright's
// keyboard has the keypad with Num Lock off (its Numpad8 is the key ArrowUp),
// so a keypad digit by name, 'Numpad8', goes as a player's keypad has it,
// with Num Lock on: {code: 'Numpad8', key: '8'}. A key-down of a key already
// down is the keyboard's repeat.
const keypads = new WeakMap(); // page -> {devtools, down: the keypad's codes held}
export async function keyboardKey(page, type, name) {
  const digit = typeof name === 'string' && /^Numpad([0-9])$/.exec(name);
  const event = digit ? { code: name, key: digit[1] } : name;
  if (typeof event === 'string')
    return type === 'keydown' ? page.keyboard.down(name) : page.keyboard.up(name);
  if (!keypads.has(page))
    keypads.set(page, { devtools: await page.context().newCDPSession(page), down: new Set() });
  const { devtools, down } = keypads.get(page);
  const autoRepeat = type === 'keydown' && down.has(event.code);
  if (type === 'keydown') down.add(event.code);
  else down.delete(event.code);
  await devtools.send('Input.dispatchKeyEvent', {
    type: type === 'keydown' ? 'rawKeyDown' : 'keyUp',
    code: event.code,
    key: event.key,
    location: 3,
    autoRepeat,
  });
}

// A tab on the page, once its socket is open.
export async function openTab(context, url) {
  const tab = await context.newPage();
  const socket = watchSocket(tab);
  await tab.goto(url);
  await tab.locator('#connection', { hasText: 'connected' }).waitFor({ timeout: 10000 });
  return { tab, socket };
}

// stepped: false runs the game in real time (the benchmarks).
export function startServer(dir, { stepped = true } = {}) {
  return new Promise((resolveStart, rejectStart) => {
    const child = spawn(
      serverPath,
      [...(stepped ? ['--stepped'] : []), '--port', '0', '--dir', dir, ...(wine ? ['--wine'] : [])],
      { stdio: ['ignore', 'pipe', 'pipe'] },
    );
    let output = '';
    const timer = setTimeout(
      () => rejectStart(new Error(`no address line from ${serverPath}:\n${output}`)),
      20000,
    );
    const collect = (chunk) => {
      output += chunk;
      const found = addressLine.exec(output);
      if (found) {
        clearTimeout(timer);
        resolveStart({ child, url: found[1], output: () => output });
      }
    };
    child.stdout.setEncoding('utf8').on('data', collect);
    child.stderr.setEncoding('utf8').on('data', (chunk) => {
      output += chunk;
    });
    child.on('error', (error) => {
      clearTimeout(timer);
      rejectStart(error);
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      rejectStart(new Error(`server exited (${code}):\n${output}`));
    });
    // A journey cut short by the runner's timeout leaves no server behind.
    process.on('exit', () => child.kill('SIGKILL'));
  });
}

export function stopServer(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    child.on('exit', done);
    child.kill('SIGTERM');
    setTimeout(() => child.kill('SIGKILL'), 5000).unref();
  });
}

async function launch({ ini, viewport = { width: 1400, height: 1000 } } = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'trovelyn-web-'));
  if (ini !== undefined) writeFileSync(join(dir, 'trovelyn.ini'), ini);
  const server = await startServer(dir);
  let browser = null;
  try {
    browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
    const page = await (await browser.newContext({ viewport })).newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console: ${message.text()}`);
    });
    const socket = watchSocket(page);
    await page.goto(server.url);
    await page.locator('#connection', { hasText: 'connected' }).waitFor({ timeout: 10000 });
    // The page says which plugin it plays.
    await page
      .locator('#host', {
        hasText: wine ? 'the shipped trovelyn.asi, under Wine' : 'the plugin built for Linux',
      })
      .waitFor({ state: 'attached', timeout: 10000 });
    return { dir, server, browser, page, socket, problems };
  } catch (error) {
    await browser?.close();
    await stopServer(server.child);
    throw new Error(`${error.message}\nserver output:\n${server.output()}`);
  }
}

export function createGame(session) {
  const { server, page, socket } = session;
  const api = (path) => server.url + 'api/' + path;

  // The page's lines, markers and blips, as a person sees them.
  const seen = () =>
    page.evaluate(() => {
      const number = (element, name) => (element ? Number(element.getAttribute(name)) : null);
      const player = document.querySelector('#map-player');
      const marker = document.querySelector('#map-marker');
      return {
        lines: [...document.querySelectorAll('#screen-lines li')].map((li) => ({
          text: li.textContent,
          highlight: li.dataset.highlight === 'true',
        })),
        player: {
          x: number(player, 'data-x'),
          y: number(player, 'data-y'),
          z: number(player, 'data-z'),
        },
        marker: marker ? { x: number(marker, 'data-x'), y: number(marker, 'data-y') } : null,
        blips: [...document.querySelectorAll('.map-blip')].map((blip) => ({
          number: Number(blip.dataset.number),
          colour: Number(blip.dataset.colour),
        })),
        log: [...document.querySelectorAll('#log-lines li')].map((li) => li.textContent),
      };
    });

  // Waits (briefly) until the page shows the frame the server answered with
  // (each line's text and colour, so the highlight too); the journeys then
  // assert on the page itself.
  async function caughtUp(state) {
    await page
      .waitForFunction(
        (want) => {
          const lines = [...document.querySelectorAll('#screen-lines li')].map(
            (li) => `${li.textContent} ${li.dataset.colour}`,
          );
          const player = document.querySelector('#map-player');
          return (
            lines.join('\n') === want.lines.join('\n') &&
            player &&
            Math.abs(Number(player.dataset.x) - want.x) < 0.01 &&
            Math.abs(Number(player.dataset.y) - want.y) < 0.01 &&
            document.querySelectorAll('.map-blip').length === want.blips &&
            (document.querySelector('#map-marker') !== null) === want.marker &&
            document.querySelectorAll('#log-lines li').length === want.log
          );
        },
        {
          lines: mirrorLines(state.lines).map(
            ({ line }) => `${line.text} ${line.r},${line.g},${line.b},${line.a}`,
          ),
          x: state.player.x,
          y: state.player.y,
          blips: state.blips.length,
          marker: state.marker !== null,
          log: state.logCount,
        },
        { timeout: 5000 },
      )
      .catch(() => {});
  }

  async function step(ms) {
    const answer = await page.request.post(api('step'), { data: { ms } });
    if (!answer.ok()) throw new Error(`step answered ${answer.status()}: ${await answer.text()}`);
    const state = await answer.json();
    await caughtUp(state);
    return state;
  }

  // The next request to path the page sends (and, given, that test picks by its body and method), once answered.
  const answered = (path, test = () => true) =>
    socket.answered(
      (request) => request.path === `/api/${path}` && test(request.body, request.method),
      path,
    );

  // One key event through the page (keyboardKey), waited for until the
  // server has it, so that the next step runs after it.
  async function key(type, name) {
    const done = answered('key', (body) => body.type === type);
    await keyboardKey(page, type, name);
    const { status, reply } = await done;
    if (status !== 200)
      throw new Error(
        `${type} ${JSON.stringify(name)} answered ${status}: ${JSON.stringify(reply)}`,
      );
  }

  // A press as the menus want it: held past one key reading, then let go
  // until the menu reads the keys again.
  async function press(name, times = 1) {
    for (let k = 0; k < times; ++k) {
      await key('keydown', name);
      await step(downMs);
      await key('keyup', name);
      await step(settleMs);
    }
  }

  // The same press with the mouse on the on-screen pad's button for action.
  async function padPress(action, times = 1) {
    const button = page.locator(`.pad [data-action="${action}"]`);
    const box = await button.boundingBox();
    if (!box) throw new Error(`no pad button for ${action}`);
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    for (let k = 0; k < times; ++k) {
      for (const [type, act, ms] of [
        ['keydown', () => page.mouse.down(), downMs],
        ['keyup', () => page.mouse.up(), settleMs],
      ]) {
        const done = answered('key', (body) => body.type === type);
        await act();
        const { status } = await done;
        if (status !== 200) throw new Error(`pad ${action} ${type} answered ${status}`);
        await step(ms);
      }
    }
  }

  // axe-core's serious and critical findings on the page as it is now.
  async function accessibilityProblems() {
    // Evaluated, not added as a script tag: the page's policy takes no inline script.
    await page.evaluate(
      readFileSync(join(repoRoot, 'tests/web/node_modules/axe-core/axe.min.js'), 'utf8'),
    );
    const result = await page.evaluate(() =>
      window.axe.run(document, { resultTypes: ['violations'] }),
    );
    return result.violations
      .filter((violation) => ['serious', 'critical'].includes(violation.impact))
      .map(
        (violation) =>
          `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`,
      );
  }

  // After a settings change: whether the fresh process answers, at frame 0.
  async function restarted() {
    for (let tries = 0; tries < 100; ++tries) {
      const answer = await page.request.get(api('state')).catch(() => null);
      if (answer && answer.ok() && (await answer.json()).frame === 0) return true;
      await new Promise((wake) => setTimeout(wake, 100));
    }
    return false;
  }

  return {
    ...session,
    restarted,
    answered,
    padPress,
    accessibilityProblems,
    api,
    seen,
    step,
    press,
    state: async () => (await page.request.get(api('state'))).json(),
    catalogue: async () => (await page.request.get(api('catalogue'))).json(),
    texts: async () => (await seen()).lines.map((line) => line.text),
    highlighted: async () =>
      (await seen()).lines.filter((line) => line.highlight).map((line) => line.text),
  };
}

// A file written whole or not at all: to a temporary name, then renamed.
function writeWhole(path, text) {
  writeFileSync(`${path}.part`, text);
  renameSync(`${path}.part`, path);
}

// The journey's session, as GET /api/session gives it, kept for replays.
async function keepSession(session, name, keep) {
  const { child } = session.server;
  if (child.exitCode !== null || child.signalCode !== null) return; // a journey that stopped its server
  const answer = await session.page.request.get(session.server.url + 'api/session');
  if (!answer.ok()) throw new Error(`the session answered ${answer.status()}`);
  const text = await answer.text();
  const dir = join(artifactDir, 'sessions');
  mkdirSync(dir, { recursive: true });
  writeWhole(join(dir, `${name}${wine ? '.wine' : ''}.json`), text);
  if (!keepSessions || wine || !keep) return;
  // A session of no frames replays identically whatever the plugin draws.
  if (!(JSON.parse(text).frameCount > 0))
    throw new Error(`the session of "${name}" runs no frames: step the game in the journey`);
  writeWhole(join(repoRoot, 'tests/sessions', `${name}.json`), text);
}

async function finish(session, name, keep) {
  mkdirSync(artifactDir, { recursive: true });
  try {
    await keepSession(session, name, keep);
    await session.page.screenshot({ path: join(artifactDir, `${name}.png`), fullPage: true });
  } finally {
    await session.browser.close();
    await stopServer(session.server.child);
    writeFileSync(
      join(artifactDir, `${name}.log`),
      [session.server.output(), ...session.problems].join('\n'),
    );
    rmSync(session.dir, { recursive: true, force: true });
  }
}

// One journey: a fresh server, folder and browser; its screenshot and the
// server's output are kept under build/web-artifacts/ as name.png and name.log.
export function journey(name, options, body) {
  if (typeof options === 'function') [options, body] = [{}, options];
  test(name, async () => {
    const session = await launch(options);
    const slug = name
      .toLowerCase()
      .replace(/[^a-z0-9]+/g, '-')
      .replace(/^-|-$/g, '');
    try {
      await body(createGame(session));
      const thrown = session.problems.filter((problem) => problem.startsWith('page error'));
      assert.deepEqual(thrown, [], 'the page threw no error');
    } finally {
      await finish(session, slug, options.keep !== false);
    }
  });
}

// Whether a box (a locator's boundingBox) stands wholly in a window of size.
export const inView = (box, size) =>
  box.x >= 0 && box.y >= 0 && box.x + box.width <= size.width && box.y + box.height <= size.height;

// Key events the page has sent so far, as the server got them.
export const keysSent = (game) =>
  game.socket.asked.filter((request) => request.path === '/api/key').map((request) => request.body);

// The catalogue's category by its title.
export function category(catalogue, title) {
  const found = catalogue.categories.find((entry) => entry.title === title);
  if (!found) throw new Error(`no category "${title}" in the catalogue`);
  return found;
}
