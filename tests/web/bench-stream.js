// Figures for the play page, not a test: the event stream's bytes a second
// over 5 s of real time (menus closed, then an item list open, then with the
// native calls a developer asks for), and how long the page takes to load.
// Prints Markdown for BENCHMARKS.md. Usage: node bench-stream.js [TROVELYN_WEB]
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const repoRoot = new URL('../..', import.meta.url).pathname;
const server = process.argv[2] || join(repoRoot, 'build/linux/play/trovelyn-web');
const seconds = 5;
const sleep = (ms) => new Promise((wake) => setTimeout(wake, ms));

function start(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn(server, ['--port', '0', '--dir', dir], { stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    child.stdout.setEncoding('utf8').on('data', (chunk) => {
      output += chunk;
      const found = /running at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (found) resolve({ child, url: found[1] });
    });
    child.on('exit', (code) => reject(new Error(`${server} exited (${code})`)));
  });
}

// Bytes a second that one tab's stream carries over `seconds` of real time.
async function streamRate(url, query = '') {
  const controller = new AbortController();
  const response = await fetch(`${url}api/events${query}`, { signal: controller.signal });
  const reader = response.body.getReader();
  let bytes = 0;
  let counting = false;
  const reading = (async () => {
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) return;
        if (counting) bytes += value.length;
      }
    } catch { /* aborted */ }
  })();
  await sleep(500); // the whole state comes first, once: not what a second costs
  counting = true;
  await sleep(seconds * 1000);
  counting = false;
  controller.abort();
  await reading;
  return bytes / seconds;
}

async function tap(url, code) {
  const post = (type) => fetch(`${url}api/key`, { method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ type, code }) });
  await post('keydown');
  await sleep(60);
  await post('keyup');
  await sleep(250);
}

// The page's load event and first paint, the best of a few loads.
async function pageLoad(url) {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update'] });
  const runs = [];
  for (let k = 0; k < 5; ++k) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(url, { waitUntil: 'load' });
    runs.push(await page.evaluate(() => {
      const [navigation] = performance.getEntriesByType('navigation');
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      return { load: navigation.loadEventEnd, paint: paint ? paint.startTime : NaN };
    }));
    await page.close();
  }
  await browser.close();
  const median = (values) => {
    const known = values.filter(Number.isFinite).sort((a, b) => a - b);
    return known.length ? known[Math.floor(known.length / 2)] : NaN;
  };
  return { load: median(runs.map((run) => run.load)), paint: median(runs.map((run) => run.paint)) };
}

const dir = mkdtempSync(join(tmpdir(), 'trovelyn-bench-'));
copyFileSync(join(repoRoot, 'trovelyn.ini'), join(dir, 'trovelyn.ini'));
const { child, url } = await start(dir);
try {
  await sleep(500);
  const closed = await streamRate(url);
  for (const code of ['F5', 'Numpad5', ...Array(9).fill('Numpad2'), 'Numpad5']) await tap(url, code);
  const state = await (await fetch(`${url}api/state`)).json();
  const title = state.lines.find((line) => line.font !== 0)?.text;
  const list = await streamRate(url);
  const withCalls = await streamRate(url, '?calls=1');
  const { load, paint } = await pageLoad(url);
  const kb = (rate) => (rate / 1024).toFixed(2);
  console.log(`| Menus closed | ${kb(closed)} KB/s | at most 5 KB/s |`);
  console.log(`| An item list open (${title}) | ${kb(list)} KB/s | at most 150 KB/s |`);
  console.log(`| The same, with the developer section's native calls | ${kb(withCalls)} KB/s | |`);
  console.log('');
  console.log(`The page's load event at 1280x800 on loopback: **${load.toFixed(0)} ms** (first paint ${paint.toFixed(0)} ms; the median of 5 loads; target under 1 s; load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores).`);
} finally {
  child.kill('SIGTERM');
  rmSync(dir, { recursive: true, force: true });
}
