// The play page as a whole on a stand-in page: what the event stream's frames,
// deltas, restarts and failures make of it, and the page's own keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { installDom, makeEvent, settle } from './dom.js';

const keys = { open: ['VK_F5', 116], up: ['VK_NUMPAD8', 104], down: ['VK_NUMPAD2', 98], select: ['VK_NUMPAD5', 101],
  back: ['VK_NUMPAD0', 96], back2: ['VK_BACK', 8], log: ['VK_F7', 118] };
const bindingsOf = (started) => Object.fromEntries(Object.entries(keys)
  .map(([role, [name, code]]) => [role, started ? { name, code } : { name: '', code: 0 }]));

// A frame's state as the server sends it: before the plugin has started
// (frame 0) its bindings are all unset.
const frame = (n, over = {}) => ({
  frame: n, tick: n * 16, lines: [], screen: { width: 1280, height: 720, resolution: '720p' },
  player: { x: 0, y: 0, z: 0, heading: 0, inVehicle: false }, marker: null, blips: [], ground: 'flat',
  logCount: 0, logLast: null, calls: [], bindings: bindingsOf(n > 0), logEnabled: 0,
  paused: false, stepped: true, host: 'linux', ...over,
});
const menu = [{ text: 'Trovelyn', x: 0.03, y: 0.03, px: 40, py: 20, font: 1, scale: 0.9, r: 255, g: 255, b: 255, a: 255 }];

let loads = 0;
async function playPage() {
  const dom = installDom();
  const server = { state: frame(0), log: [], asked: [], keys: 'refused' };
  dom.answer((request) => {
    server.asked.push(`${request.method} ${request.path}`);
    if (request.path === '/api/state') return { body: server.state };
    if (request.path === '/api/settings') return { body: { text: '[CONTROLS]\nOPEN=VK_F5\n', effective: {} } };
    if (request.path === '/api/settings/check') return { body: { notes: [] } };
    if (request.path === '/api/catalogue') return { body: { categories: [{ title: 'Rocks', items: [{ name: 'Rock', x: 0, y: 0 }] }] } };
    if (request.path === '/api/log') return { body: { lines: server.log } };
    if (request.path === '/api/key') return server.keys;
    if (request.path === '/api/marker') return { body: server.state };
    return { status: 404, body: { error: 'nothing here' } };
  });
  // A fresh copy of the page's script for each page.
  await import(`../page/main.js?page=${++loads}`);
  const { $ } = dom;
  const stream = () => dom.streams.at(-1);
  const text = (id) => $(id).textContent;
  const frameShown = (n) => settle(() => text('frame-info').startsWith(`frame ${n}`), `frame ${n} on the page`);
  async function open() {
    const streams = dom.streams.length;
    await settle(() => dom.streams.length >= streams, 'a stream');
    stream().emit('open');
    await frameShown(server.state.frame);
  }
  const send = (type, data) => stream().emit(type, data);
  return { dom, $, server, stream, text, frameShown, open, send, offline: () => dom.document.body.classList.contains('offline') };
}

test('frames draw the page: the first-run hint, the keys, the host, the frame; an older frame is skipped, a delta keeps the rest', async () => {
  const page = await playPage();
  const { $, text, send, frameShown } = page;
  await page.open();
  assert.equal(text('screen-hint'), 'The plugin starts with the game\'s first frame.');
  assert.equal(text('legend'), 'The keys show once the plugin has started.');
  assert.equal($('host').textContent, 'Playing the plugin built for Linux.');
  assert.deepEqual(page.dom.document.querySelectorAll('.pad-key kbd').map((kbd) => kbd.textContent),
    ['no key', 'no key', 'no key', 'no key', 'no key', 'no key'], 'the pad names no key before the plugin has read them');

  send('frame', frame(5, { host: 'wine', paused: true }));
  await frameShown(5);
  assert.equal(text('frame-info'), 'frame 5, stepped, paused');
  assert.equal(text('host'), 'Playing the shipped trovelyn.asi, under Wine.');
  assert.equal(text('screen-hint'), 'Press F5 or the Open button below to open the menu.');
  assert.equal($('screen-hint').querySelector('kbd').textContent, 'F5');
  assert.match(text('legend'), /^F5 Open \/ close the menu/);

  send('frame', frame(4, { player: { x: 999, y: 0, z: 0, heading: 0, inVehicle: false } }));
  send('delta', { frame: 6, tick: 96, lines: menu });
  await frameShown(6);
  assert.equal($('map-player').getAttribute('data-x'), '0', 'the older frame was not drawn');
  assert.equal(text('frame-info'), 'frame 6, stepped, paused', 'the delta kept what it left out');
  assert.equal(text('host'), 'Playing the shipped trovelyn.asi, under Wine.');
  assert.equal(text('screen-hint'), '', 'no hint over a drawn menu');

  send('delta', { frame: 7, tick: 112, lines: [], paused: false, bindings: { ...bindingsOf(true), open: { name: '', code: 0 } } });
  await frameShown(7);
  assert.equal(text('frame-info'), 'frame 7, stepped');
  assert.equal(text('screen-hint'), 'No key opens the menu: set OPEN in the settings below.', 'the hint is back, with no key to name');
});

test('a second failed try says the server is gone: dimmed, nothing to press, an alert; once back all of that is undone', async () => {
  const page = await playPage();
  const { $, text, send, dom } = page;
  page.server.state = frame(3);
  await page.open();
  const controls = () => [$('vehicle'), $('pause'), $('settings-apply'), ...dom.document.querySelectorAll('.pad-key')];

  for (let round = 0; round < 2; ++round) {
    send('error');
    assert.equal(text('connection'), 'reconnecting');
    assert.equal(page.offline(), false, 'one failed try is no outage');
    await settle(() => dom.streams.length === 2 + 2 * round, 'a second try');
    send('error');
    assert.equal(page.offline(), true, 'the second failed try says the server is gone');
    assert.equal(text('alert'), 'The game\'s server is not answering. Trying again…');
    assert.ok(controls().every((control) => control.disabled), 'nothing to press');
    await settle(() => dom.streams.length === 3 + 2 * round, 'a third try');
    await page.open();
    assert.equal(text('connection'), 'connected');
    assert.equal(page.offline(), false);
    assert.equal(text('alert'), '');
    assert.ok(controls().every((control) => !control.disabled), 'the controls back');
  }
  assert.equal(page.server.asked.filter((asked) => asked === 'GET /api/catalogue').length, 1, 'the catalogue read once');
});

test('a restart: the new game\'s frames from 0 are shown, a dropped stream and failed keys meanwhile raise no alarm, and it ends once the plugin is back', async () => {
  const page = await playPage();
  const { $, text, send, dom, server } = page;
  server.state = frame(40);
  await page.open();
  send('restart');
  assert.equal(text('connection'), 'restarting');
  assert.equal(text('settings-message'), 'Restarting the plugin…');
  send('frame', frame(0));
  await page.frameShown(0); // the new game's first frame, on the same stream
  $('screen-frame').dispatchEvent(makeEvent('keydown', { target: $('screen-frame'), code: 'KeyQ', key: 'q' }));
  send('error');
  await settle(() => dom.streams.length === 2, 'a second try');
  send('error');
  assert.equal(text('connection'), 'restarting');
  assert.equal(page.offline(), false, 'the server is expected to be away for a moment');
  await settle(() => dom.streams.length === 3, 'a third try');
  server.state = frame(0);
  await page.open();
  assert.equal(text('alert'), '', 'no error at any moment of the restart');
  send('frame', frame(1));
  await settle(() => text('connection') === 'connected', 'the restart over');
  assert.equal(text('settings-message'), 'Saved. The plugin has restarted with the new trovelyn.ini.');

  $('screen-frame').dispatchEvent(makeEvent('keydown', { target: $('screen-frame'), code: 'KeyW', key: 'w' }));
  await settle(() => text('alert') !== '', 'the failed key told');
  assert.equal(text('alert'), 'The game\'s server does not answer.');
  server.keys = { body: { vk: 87 } };
  $('screen-frame').dispatchEvent(makeEvent('keyup', { target: $('screen-frame'), code: 'KeyW', key: 'w' }));
  await settle(() => text('alert') === '', 'the error gone once a key goes through');
});

test('the position log is read when its count changes, and only then', async () => {
  const page = await playPage();
  const { send, server, frameShown, dom } = page;
  server.state = frame(2);
  await page.open();
  const reads = () => server.asked.filter((asked) => asked === 'GET /api/log').length;
  const shown = () => dom.$('log-lines').querySelectorAll('li').map((li) => li.textContent);
  server.log = ['1, 10f, 20f, 0f, 0f'];
  send('delta', { frame: 3, tick: 48, logCount: 1 });
  await settle(() => shown().length === 1, 'the line shown');
  send('delta', { frame: 4, tick: 64 });
  await frameShown(4);
  server.log = ['1, 10f, 20f, 0f, 0f', '2, 30f, 40f, 0f, 0f'];
  send('delta', { frame: 5, tick: 80, logCount: 2 });
  await settle(() => shown().length === 2, 'the second line shown');
  assert.deepEqual(shown(), server.log);
  assert.equal(reads(), 3, 'at the start, then once a new count');
});

test('F goes full screen, unless a binding uses it, it repeats or it is typed; the keys hint follows the settings editor', async () => {
  const page = await playPage();
  const { $, send, dom, frameShown } = page;
  page.server.state = frame(2);
  await page.open();
  let asked = 0;
  $('stage').requestFullscreen = () => { asked += 1; return Promise.resolve(); };
  const f = (target, extra = {}) => dom.document.dispatchEvent(makeEvent('keydown', { target, code: 'KeyF', key: 'f', ...extra }));
  f($('screen-frame'));
  assert.equal(asked, 1, 'F on the game screen');
  f($('screen-frame'), { repeat: true });
  f($('marker-x'));
  f($('settings-editor'));
  assert.equal(asked, 1, 'not a held F, nor one typed into a field');
  send('delta', { frame: 3, tick: 48, bindings: { ...bindingsOf(true), log: { name: 'F', code: 0x46 } } });
  await frameShown(3);
  f($('screen-frame'));
  assert.equal(asked, 1, 'not while F writes the position');

  dom.document.fullscreenElement = $('stage');
  dom.document.dispatchEvent(makeEvent('fullscreenchange'));
  assert.equal($('fullscreen').getAttribute('aria-pressed'), 'true');
  dom.document.fullscreenElement = null;
  dom.document.dispatchEvent(makeEvent('fullscreenchange'));
  assert.equal($('fullscreen').getAttribute('aria-pressed'), 'false');

  const played = $('keys-hint').textContent;
  $('settings-editor').focus();
  assert.equal($('keys-hint').textContent, 'Keys go to the settings editor now; click outside it to play.');
  $('screen-frame').focus();
  assert.equal($('keys-hint').textContent, played);
});

test('the marker form sets the marker it names; the developer section brings the native calls', async () => {
  const page = await playPage();
  const { $, dom } = page;
  page.server.state = frame(2);
  await page.open();
  $('marker-x').value = '250';
  $('marker-y').value = '-420.5';
  const submitted = makeEvent('submit');
  $('marker-form').dispatchEvent(submitted);
  assert.equal(submitted.defaultPrevented, true, 'the form does not load a page');
  await settle(() => page.server.asked.includes('POST /api/marker'));
  const posted = dom.requests.find((request) => request.path === '/api/marker');
  assert.deepEqual(JSON.parse(posted.body), { x: 250, y: -420.5 });

  assert.equal(page.stream().url, '/api/events');
  $('developer').open = true;
  $('developer').dispatchEvent(makeEvent('toggle', { bubbles: false }));
  assert.equal(page.stream().url, '/api/events?calls=1');
  assert.equal(dom.streams.at(-2).closed, true, 'the stream without calls closed');
});
