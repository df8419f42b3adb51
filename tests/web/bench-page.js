// Figures for the play page in real time, not a test (scripts/bench.sh runs
// it once per build): the time from a key event on the page to the first
// frame on its WebSocket that shows the effect, frames per second, the page's
// load, the WebSocket's bytes a second, and the session: its bytes per hour,
// 8 hours of it (stepped while paused), the server's resident size, its
// download's time and whether the frames hold during the download. Prints
// one figure a line, "name value load", load being the load average when it
// was measured. TROVELYN_WEB and TROVELYN_WEB_WINE=1 as for the journeys.
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import {
  chromiumArgs,
  chromiumPath,
  keyboardKey,
  repoRoot,
  startServer,
  stopServer,
} from './support/game.js';

const probe = join(repoRoot, 'tests/web/support/bench-probe.js');
const keySamples = 200;
const windowSeconds = 4;
const windows = 3;
const sessionHours = 8;

const sleep = (ms) => new Promise((wake) => setTimeout(wake, ms));
const medianOf = async (measure) => {
  const values = [];
  for (let k = 0; k < windows; ++k) values.push(await measure());
  return median(values);
};
// Of the values measured: a load may have no first paint.
const median = (values) => {
  const known = values.filter(Number.isFinite).sort((a, b) => a - b);
  return known.length ? known[Math.floor(known.length / 2)] : NaN;
};
const percentile = (values, p) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

function figure(name, value) {
  console.log(`${name} ${value} ${loadavg()[0].toFixed(2)}`);
}

function residentKb(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/^VmRSS:\s+(\d+)/m.exec(status)[1]);
}

async function post(url, path, body) {
  const answer = await fetch(url + path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!answer.ok) throw new Error(`${path} answered ${answer.status}: ${await answer.text()}`);
  return answer.json();
}

const state = async (url) => (await fetch(url + 'api/state')).json();
// The open menu's title: the one line not in the plain font.
const listTitle = async (url) => (await state(url)).lines.find((line) => line.font !== 0)?.text;

async function sessionBytes(url) {
  return (await (await fetch(url + 'api/session')).arrayBuffer()).byteLength;
}

// The page's load event and first paint, the medians of five loads. The
// first paint may come after the load event (the page draws little until the
// game's first frame is there, later under Wine): it is waited for, 5 s at most.
async function pageLoad(browser, url) {
  const loads = [],
    paints = [];
  for (let k = 0; k < 5; ++k) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(url, { waitUntil: 'load' });
    const { load, paint } = await page.evaluate(async () => ({
      load: performance.getEntriesByType('navigation')[0].loadEventEnd,
      paint: await new Promise((done) => {
        new PerformanceObserver((list) => {
          const entry = list.getEntriesByName('first-contentful-paint')[0];
          if (entry) done(entry.startTime);
        }).observe({ type: 'paint', buffered: true });
        setTimeout(() => done(NaN), 5000);
      }),
    }));
    loads.push(load);
    paints.push(paint);
    await page.close();
  }
  figure('load_ms', median(loads).toFixed(0));
  figure('paint_ms', median(paints).toFixed(0));
}

// The page itself when it holds a WebSocket; otherwise another document of
// the server's whose own client sends the key events as the page would.
async function measuringPage(browser, url) {
  const page = await browser.newPage();
  await page.addInitScript({ path: probe });
  await page.goto(url);
  const holds = await page
    .waitForFunction(() => window.__bench.pageSocket() !== undefined, null, { timeout: 5000 })
    .then(
      () => true,
      () => false,
    );
  if (holds) {
    const socket = await page.evaluate(() =>
      window.__bench.sockets.indexOf(window.__bench.pageSocket()),
    );
    return { page, socket, client: 'page' };
  }
  // A document of the server's own (Chromium lets only such a page reach loopback).
  await page.goto(url + 'api/state');
  const socket = await page.evaluate(async () => {
    const index = await window.__bench.connect();
    window.__bench.forwardKeys(index);
    return index;
  });
  return { page, socket, client: 'own' };
}

async function tap(page, key) {
  await keyboardKey(page, 'keydown', key);
  await sleep(80);
  await keyboardKey(page, 'keyup', key);
  await sleep(400);
}

// Bytes a second the socket carries over one window, while during() runs.
async function socketRate(page, socket, during = async () => sleep(windowSeconds * 1000)) {
  const before = await page.evaluate((index) => window.__bench.sockets[index].bytes, socket);
  const start = Date.now();
  await during();
  const after = await page.evaluate((index) => window.__bench.sockets[index].bytes, socket);
  return (after - before) / ((Date.now() - start) / 1000);
}

// Down held as a keyboard holds it, repeating 30 times a second: the list scrolls.
async function holdDown(page, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    await keyboardKey(page, 'keydown', 'Numpad2');
    await sleep(33);
  }
  await keyboardKey(page, 'keyup', 'Numpad2');
}

// Key-down of Down to the first frame whose highlighted row moved, each press
// at a moment spread over the frame.
async function keyLatencies(page, socket) {
  const latencies = [];
  for (let k = 0; k < keySamples; ++k) {
    await sleep(250 + Math.random() * 200);
    await keyboardKey(page, 'keydown', 'Numpad2');
    const latency = await page.waitForFunction(
      (index) => {
        const bench = window.__bench;
        const pressed = bench.keys.at(-1);
        const moved = bench.sockets[index].changes.find((change) => change.at > pressed);
        return moved ? moved.at - pressed : false;
      },
      socket,
      { timeout: 2000, polling: 5 },
    );
    latencies.push(await latency.jsonValue());
    await keyboardKey(page, 'keyup', 'Numpad2');
  }
  return latencies;
}

// Samples the frame number on a socket of its own while during() runs: the
// frames per second, and the longest wait between two new frame numbers.
async function frameSamples(page, during) {
  const socket = await page.evaluate(() => window.__bench.connect());
  page.evaluate((index) => {
    window.__bench.startSampling(index);
  }, socket);
  await sleep(200);
  await during();
  const samples = await page.evaluate((index) => {
    window.__bench.sockets[index].socket.close();
    return window.__bench.stopSampling();
  }, socket);
  const [first, last] = [samples[0], samples.at(-1)];
  // How many frames the longest wait brought tells a late game (one) from a
  // late answer (as many as the wait was long).
  let longest = 0,
    across = 0,
    since = first;
  for (let k = 1; k < samples.length; ++k) {
    if (samples[k][1] === samples[k - 1][1]) continue;
    if (samples[k][0] - since[0] > longest)
      [longest, across] = [samples[k][0] - since[0], samples[k][1] - since[1]];
    since = samples[k];
  }
  return { fps: (last[1] - first[1]) / ((last[0] - first[0]) / 1000), longest, across };
}

// A fresh server in real time on a fresh game folder, for body(url, child).
async function withServer(body) {
  const dir = mkdtempSync(join(tmpdir(), 'trovelyn-bench-'));
  copyFileSync(join(repoRoot, 'trovelyn.ini'), join(dir, 'trovelyn.ini'));
  const server = await startServer(dir, { stepped: false });
  try {
    await body(server.url, server.child);
  } finally {
    await stopServer(server.child);
    rmSync(dir, { recursive: true, force: true });
  }
}

// From the root menu to the largest item list; the menus remember their
// rows, so once there the open key and two selects come back to it.
const toTheList = ['Numpad5', ...Array(9).fill('Numpad2'), 'Numpad5'];

// Keys, frames and the WebSocket's bytes.
async function playing(browser, url) {
  await pageLoad(browser, url);
  const { page, socket, client } = await measuringPage(browser, url);
  figure('client', client);

  await tap(page, 'F5');
  figure('idle_menu_bps', (await medianOf(() => socketRate(page, socket))).toFixed(0));

  for (const key of toTheList) await tap(page, key);
  figure('list_title', await listTitle(url));
  figure('list_lines', (await state(url)).lines.length);
  figure(
    'fps',
    (
      await medianOf(async () => (await frameSamples(page, () => sleep(windowSeconds * 1000))).fps)
    ).toFixed(1),
  );

  const scrolling = [],
    perHour = [],
    perMove = [];
  for (let k = 0; k < windows; ++k) {
    const moves = () =>
      page.evaluate((index) => window.__bench.sockets[index].changes.length, socket);
    const [bytes, moved, start] = [await sessionBytes(url), await moves(), Date.now()];
    scrolling.push(await socketRate(page, socket, () => holdDown(page, windowSeconds * 1000)));
    const grown = (await sessionBytes(url)) - bytes;
    perHour.push(grown / ((Date.now() - start) / 3600e3));
    perMove.push(grown / ((await moves()) - moved));
    await sleep(400);
  }
  figure('scrolling_bps', median(scrolling).toFixed(0));
  figure('scrolling_session_per_hour', median(perHour).toFixed(0));
  figure('session_per_move', median(perMove).toFixed(0));

  const latencies = await keyLatencies(page, socket);
  figure('key_p50_ms', percentile(latencies, 0.5).toFixed(1));
  figure('key_p95_ms', percentile(latencies, 0.95).toFixed(1));
  figure('key_max_ms', Math.max(...latencies).toFixed(1));
  figure('key_samples', latencies.length);
  await page.close();
}

// Hours of play with the menus closed (a frame of the open list costs the
// two processes ten times as much), stepped while paused: the same frames of
// 16 and 17 ms as --stepped, in a server that then runs on in real time,
// with the list open again, while the session is downloaded.
async function eightHours(browser, url, child) {
  const { page } = await measuringPage(browser, url);
  for (const key of ['F5', ...toTheList, 'F5']) await tap(page, key);
  if ((await state(url)).lines.length !== 0)
    throw new Error('the open key did not close the menus');
  await post(url, 'api/pause', { paused: true });
  const startBytes = await sessionBytes(url);
  figure('resident_before_kb', residentKb(child.pid));
  const stepping = performance.now();
  for (let k = 0; k < sessionHours * 6; ++k) await post(url, 'api/step', { ms: 600000 });
  figure(
    'stepped_fps',
    ((sessionHours * 216000) / ((performance.now() - stepping) / 1000)).toFixed(0),
  );
  const hourBytes = await sessionBytes(url);
  figure('session_bytes', hourBytes);
  figure('session_per_hour', ((hourBytes - startBytes) / sessionHours).toFixed(0));
  figure('resident_after_kb', residentKb(child.pid));
  await post(url, 'api/pause', { paused: false });
  for (const key of ['F5', 'Numpad5', 'Numpad5']) await tap(page, key);
  if ((await state(url)).lines.length < 3) throw new Error('the list did not open again');

  const quiet = await frameSamples(page, () => sleep(windowSeconds * 1000));
  figure('quiet_fps', quiet.fps.toFixed(1));
  figure('quiet_gap_ms', quiet.longest.toFixed(1));
  figure('quiet_gap_frames', quiet.across);
  const times = [];
  const during = await frameSamples(page, async () => {
    const until = performance.now() + windowSeconds * 1000;
    while (performance.now() < until) {
      const start = performance.now();
      await sessionBytes(url);
      times.push(performance.now() - start);
    }
  });
  figure('download_ms', median(times).toFixed(0));
  figure('downloads', times.length);
  figure('download_fps', during.fps.toFixed(1));
  figure('download_gap_ms', during.longest.toFixed(1));
  figure('download_gap_frames', during.across);
  figure('resident_downloaded_kb', residentKb(child.pid));
  await page.close();
}

const browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
try {
  await withServer((url) => playing(browser, url));
  await withServer((url, child) => eightHours(browser, url, child));
} finally {
  await browser.close();
}
