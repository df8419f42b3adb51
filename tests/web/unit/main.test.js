// The play page as a whole on a stand-in page: what the event stream's frames,
// deltas, restarts and failures make of it, and the page's own keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { installDom, makeEvent, settle } from './dom.js';

const keys = {
  open: ['VK_F5', 116],
  up: ['VK_NUMPAD8', 104],
  down: ['VK_NUMPAD2', 98],
  select: ['VK_NUMPAD5', 101],
  back: ['VK_NUMPAD0', 96],
  back2: ['VK_BACK', 8],
  log: ['VK_F7', 118],
};
const bindingsOf = (started) =>
  Object.fromEntries(
    Object.entries(keys).map(([role, [name, code]]) => [
      role,
      started ? { name, code } : { name: '', code: 0 },
    ]),
  );

// A frame's state as the server sends it: before the plugin has started
// (frame 0) its bindings are all unset.
const frame = (n, over = {}) => ({
  game: 1,
  frame: n,
  tick: n * 16,
  lines: [],
  screen: { width: 1280, height: 720, resolution: '720p' },
  player: { x: 0, y: 0, z: 0, heading: 0, inVehicle: false },
  marker: null,
  blips: [],
  ground: 'flat',
  logCount: 0,
  logLast: null,
  calls: [],
  bindings: bindingsOf(n > 0),
  logEnabled: 0,
  paused: false,
  stepped: true,
  host: 'linux',
  ...over,
});
const menu = [
  {
    text: 'Trovelyn',
    x: 0.03,
    y: 0.03,
    px: 40,
    py: 20,
    font: 1,
    scale: 0.9,
    r: 255,
    g: 255,
    b: 255,
    a: 255,
  },
];

let loads = 0;
// keysChosen: what an earlier visit answered to the keyboard question.
async function playPage({ keysChosen = 'keypad' } = {}) {
  const dom = installDom();
  if (keysChosen) dom.window.localStorage.setItem('trovelyn-keys', keysChosen);
  const server = {
    state: frame(0),
    log: [],
    asked: [],
    keys: { body: { vk: 1 } },
    save: { body: { restarting: true } },
    file: '[CONTROLS]\nOPEN=VK_F5\n',
  };
  dom.answer((request) => {
    server.asked.push(`${request.method} ${request.path}`);
    if (request.path === '/api/settings' && request.method === 'PUT') {
      server.saved = request.body;
      return server.save;
    }
    if (request.path === '/api/settings') return { body: { text: server.file, effective: {} } };
    if (request.path === '/api/settings/check') return { body: { notes: [] } };
    if (request.path === '/api/catalogue')
      return { body: { categories: [{ title: 'Rocks', items: [{ name: 'Rock', x: 0, y: 0 }] }] } };
    if (request.path === '/api/log') return { body: { lines: server.log } };
    if (request.path === '/api/key') return server.keys;
    if (request.path === '/api/marker') return { body: server.state };
    return { status: 404, body: { error: 'nothing here' } };
  });
  // A fresh copy of the page's script for each page.
  await import(`../../../play/page/main.js?page=${++loads}`);
  const { $ } = dom;
  const socket = () => dom.sockets.at(-1);
  const text = (id) => $(id).textContent;
  const frameShown = (n) =>
    settle(() => text('frame-info').startsWith(`frame ${n}`), `frame ${n} on the page`);
  // The server takes the page's socket and sends the whole frame first.
  async function open() {
    await settle(() => socket() && socket().readyState === 0, 'a socket');
    socket().accept();
    socket().receive({ type: 'frame', state: server.state });
    await frameShown(server.state.frame);
  }
  const send = (type, state) => socket().receive({ type, state });
  const tell = (message) => socket().receive(message);
  const key = (type, code) =>
    $('screen-frame').dispatchEvent(
      makeEvent(type, { target: $('screen-frame'), code, key: code }),
    );
  return {
    dom,
    $,
    server,
    socket,
    text,
    frameShown,
    open,
    send,
    tell,
    key,
    offline: () => dom.document.body.classList.contains('offline'),
  };
}

test('frames draw the page: the first-run hint, the keys, the host, the frame; an older frame is skipped, a delta keeps the rest', async () => {
  const page = await playPage();
  const { $, text, send, frameShown } = page;
  await page.open();
  assert.equal(text('screen-hint'), "The plugin starts with the game's first frame.");
  assert.equal(text('legend'), 'The keys show once the plugin has started.');
  assert.equal($('host').textContent, 'Playing the plugin built for Linux.');
  assert.deepEqual(
    [...page.dom.document.querySelectorAll('.pad-key kbd')].map((kbd) => kbd.textContent),
    ['no key', 'no key', 'no key', 'no key', 'no key', 'no key'],
    'the pad names no key before the plugin has read them',
  );

  send('frame', frame(5, { host: 'wine', paused: true }));
  await frameShown(5);
  assert.equal(text('frame-info'), 'frame 5, stepped, paused');
  assert.equal(text('host'), 'Playing the shipped trovelyn.asi, under Wine.');
  assert.equal(text('screen-hint'), 'Press F5 or the Open button below to open the menu.');
  assert.equal($('screen-hint').querySelector('kbd').textContent, 'F5');
  assert.match(text('legend'), /^F5 Open \/ close the menu/);

  send('frame', frame(4, { player: { x: 999, y: 0, z: 0, heading: 0, inVehicle: false } }));
  send('delta', { game: 1, frame: 6, tick: 96, lines: menu });
  await frameShown(6);
  assert.equal($('map-player').getAttribute('data-x'), '0', 'the older frame was not drawn');
  assert.equal(text('frame-info'), 'frame 6, stepped, paused', 'the delta kept what it left out');
  assert.equal(text('host'), 'Playing the shipped trovelyn.asi, under Wine.');
  assert.equal(text('screen-hint'), '', 'no hint over a drawn menu');

  send('delta', {
    game: 1,
    frame: 7,
    tick: 112,
    lines: [],
    paused: false,
    bindings: { ...bindingsOf(true), open: { name: '', code: 0 } },
  });
  await frameShown(7);
  assert.equal(text('frame-info'), 'frame 7, stepped');
  assert.equal(
    text('screen-hint'),
    'No key opens the menu: set OPEN in the settings below.',
    'the hint is back, with no key to name',
  );
});

test('a second failed try says the server is gone: dimmed, nothing to press, an alert; once back all of that is undone', async () => {
  const page = await playPage();
  const { $, text, dom } = page;
  page.server.state = frame(3);
  await page.open();
  const controls = () => [
    $('vehicle'),
    $('pause'),
    $('settings-apply'),
    ...dom.document.querySelectorAll('.pad-key'),
  ];

  for (let round = 0; round < 2; ++round) {
    page.socket().drop();
    assert.equal(text('connection'), 'reconnecting');
    assert.equal(page.offline(), false, 'one failed try is no outage');
    await settle(() => dom.sockets.length === 2 + 2 * round, 'a second try');
    page.socket().drop();
    assert.equal(page.offline(), true, 'the second failed try says the server is gone');
    assert.equal(text('alert'), "The game's server is not answering. Trying again…");
    assert.ok(
      controls().every((control) => control.disabled),
      'nothing to press',
    );
    await settle(() => dom.sockets.length === 3 + 2 * round, 'a third try');
    await page.open();
    assert.equal(text('connection'), 'connected');
    assert.equal(page.offline(), false);
    assert.equal(text('alert'), '');
    assert.ok(
      controls().every((control) => !control.disabled),
      'the controls back',
    );
  }
  assert.equal(
    page.server.asked.filter((asked) => asked === 'GET /api/catalogue').length,
    1,
    'the catalogue read once',
  );
});

test("another tab's save: no alarm meanwhile, the new game's frames shown at once from 0, the old game's dropped after them", async () => {
  const page = await playPage();
  const { $, text, send, tell, server, key } = page;
  server.state = frame(4000);
  await page.open();
  tell({
    type: 'restart',
    game: 2,
    why: 'save',
    message: 'The settings were saved; the game starts again with them.',
  });
  assert.equal(text('connection'), 'restarting');
  assert.equal(text('settings-message'), 'Restarting the plugin…');
  server.keys = { status: 503, body: { error: 'The game is starting again.' } };
  key('keydown', 'KeyQ');
  await settle(() => server.asked.includes('POST /api/key'), 'the key sent');
  send('frame', frame(4001)); // the old game's last frame, late
  send('frame', frame(0, { game: 2 }));
  await page.frameShown(0);
  assert.equal(text('connection'), 'connected');
  assert.equal(
    text('settings-message'),
    'Saved. The plugin has restarted with the new trovelyn.ini: menus closed and blips off the map, as at game start.',
  );
  assert.equal(text('alert'), '', 'no error at any moment of the restart');
  send('frame', frame(4002, { player: { x: 999, y: 0, z: 0, heading: 0, inVehicle: false } }));
  send('delta', { game: 1, frame: 4003, tick: 1, lines: menu });
  send('delta', { game: 2, frame: 1, tick: 16, bindings: bindingsOf(true) });
  await page.frameShown(1);
  assert.equal(
    $('map-player').getAttribute('data-x'),
    '0',
    "the old game's frame after the restart was dropped",
  );
  assert.equal(text('screen-lines'), '', 'and so was its delta');

  key('keyup', 'KeyQ');
  await settle(() => text('alert') !== '', 'the failed key told, now that the restart is over');
  assert.equal(text('alert'), 'The game is starting again.');
});

test("this tab's save ends its restart once it has both the reply and a frame of the new game, whichever comes first", async () => {
  const orders = [
    ['the restart, then the reply', ['restart', 'frame', 'reply']],
    ['the reply, then the restart', ['reply', 'restart', 'frame']],
    ['the reply, then a frame of the new game with no restart before it', ['reply', 'frame']],
  ];
  for (const [what, order] of orders) {
    const page = await playPage();
    const { $, text, send, tell, server, socket } = page;
    server.state = frame(50);
    await page.open();
    socket().holdReplies = true;
    $('settings-apply').click();
    await settle(() => socket().held.some((message) => message.method === 'PUT'), 'the save sent');
    assert.equal(text('connection'), 'restarting', what);
    const steps = {
      restart: () =>
        tell({ type: 'restart', game: 2, why: 'save', message: 'The settings were saved.' }),
      frame: () => send('frame', frame(0, { game: 2 })),
      reply: () => socket().reply(socket().held[0], { status: 200, body: { restarting: true } }),
    };
    for (const [k, name] of order.entries()) {
      await steps[name]();
      await settle(null);
      if (k === order.length - 1) break;
      assert.equal(text('connection'), 'restarting', `${what}: not over after the ${name}`);
      assert.equal(
        text('settings-message'),
        'Restarting the plugin…',
        `${what}: after the ${name}`,
      );
    }
    assert.equal(text('connection'), 'connected', what);
    assert.equal(
      text('settings-message'),
      'Saved. The plugin has restarted with the new trovelyn.ini: menus closed and blips off the map, as at game start.',
      what,
    );
    assert.equal(text('frame-info'), 'frame 0, stepped', `${what}: the new game's frame shown`);
  }
});

test('a save refused, or one whose socket closes, ends the restart with the reason; a restart that outlives the socket ends with the next frame', async () => {
  const page = await playPage();
  const { $, text, tell, server, socket, dom } = page;
  server.state = frame(50);
  await page.open();
  server.save = { status: 500, body: { error: 'trovelyn.ini was not changed: the disk is full' } };
  $('settings-apply').click();
  await settle(() => text('settings-error') !== '', 'the refusal shown');
  assert.equal(text('settings-error'), 'trovelyn.ini was not changed: the disk is full');
  assert.equal(text('connection'), 'connected');

  socket().holdReplies = true;
  $('settings-apply').click();
  await settle(() => socket().held.length === 1, 'the save sent');
  tell({ type: 'restart', game: 2, why: 'save', message: 'The settings were saved.' });
  socket().drop();
  await settle(() => text('settings-error') !== '', 'the lost reply told');
  assert.equal(
    text('settings-error'),
    "The connection to the game's server was lost before it answered.",
  );

  // Another tab's restart, and the server itself started again meanwhile: its games count from 1 again.
  await settle(() => dom.sockets.length === 2, 'a second try');
  server.state = frame(9);
  await page.open();
  tell({ type: 'restart', game: 2, why: 'save', message: 'The settings were saved.' });
  socket().drop();
  await settle(() => dom.sockets.length === 3, 'a third try');
  server.state = frame(3);
  await page.open();
  assert.equal(
    text('connection'),
    'connected',
    'the frame of the server as it is now ends the restart',
  );
});

test('a game that died: the page says so until the next key; one the server gave up on dims the page until a newer game plays', async () => {
  const page = await playPage();
  const { text, send, tell, server, key } = page;
  server.state = frame(600);
  await page.open();
  const words = 'The game stopped unexpectedly and was started again where you were.';
  tell({ type: 'restart', game: 2, why: 'stopped', message: words });
  send('frame', frame(0, { game: 2 }));
  await page.frameShown(0);
  assert.equal(text('game-news'), words);
  assert.equal(text('connection'), 'connected');
  assert.equal(text('settings-message'), '', 'no save to speak of');
  assert.equal(text('alert'), '');
  key('keydown', 'F5');
  assert.equal(text('game-news'), '', 'gone with the next key');

  tell({ type: 'down', message: 'The game keeps stopping, so it is not started again.' });
  assert.equal(text('alert'), 'The game keeps stopping, so it is not started again.');
  assert.equal(page.offline(), true);
  send('frame', frame(1, { game: 2 }));
  await page.frameShown(1);
  assert.equal(page.offline(), true, 'not by a frame of the game that stopped');
  send('frame', frame(0, { game: 3 }));
  await page.frameShown(0);
  assert.equal(page.offline(), false, 'a newer game plays');
  assert.equal(text('alert'), '');
});

test('the news that the game stopped goes by itself after 20 s when no key comes', async (t) => {
  const page = await playPage();
  const { text, tell, server } = page;
  server.state = frame(600);
  await page.open();
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const words = 'The game stopped unexpectedly and was started again where you were.';
  tell({ type: 'restart', game: 2, why: 'stopped', message: words });
  t.mock.timers.tick(19999);
  assert.equal(text('game-news'), words);
  t.mock.timers.tick(1);
  assert.equal(text('game-news'), '');
});

test('the position log is read when its count changes, and only then', async () => {
  const page = await playPage();
  const { send, server, frameShown, dom } = page;
  server.state = frame(2);
  await page.open();
  const reads = () => server.asked.filter((asked) => asked === 'GET /api/log').length;
  const shown = () => [...dom.$('log-lines').querySelectorAll('li')].map((li) => li.textContent);
  server.log = ['1, 10f, 20f, 0f, 0f'];
  send('delta', { game: 1, frame: 3, tick: 48, logCount: 1 });
  await settle(() => shown().length === 1, 'the line shown');
  send('delta', { game: 1, frame: 4, tick: 64 });
  await frameShown(4);
  server.log = ['1, 10f, 20f, 0f, 0f', '2, 30f, 40f, 0f, 0f'];
  send('delta', { game: 1, frame: 5, tick: 80, logCount: 2 });
  await settle(() => shown().length === 2, 'the second line shown');
  assert.deepEqual(shown(), server.log);
  assert.equal(reads(), 3, 'at the start, then once a new count');
});

test('the keys in effect are drawn when the bindings change, not at every frame', async () => {
  const page = await playPage();
  const { send, server, frameShown, dom } = page;
  server.state = frame(2);
  await page.open();
  const row = dom.$('help-keys').querySelector('tr');
  const hint = dom.$('keys-hint').firstChild;
  assert.ok(row && hint);
  send('delta', { game: 1, frame: 3, tick: 48 });
  await frameShown(3);
  assert.equal(dom.$('help-keys').querySelector('tr'), row, 'the same table');
  assert.equal(dom.$('keys-hint').firstChild, hint, 'the same hint');
  send('delta', {
    game: 1,
    frame: 4,
    tick: 64,
    bindings: { ...frame(2).bindings, open: { name: 'VK_F6', code: 0x75 } },
  });
  await frameShown(4);
  assert.match(dom.$('help-keys').textContent, /F6/, 'a new binding is shown');
});

test('F goes full screen, unless a binding uses it, it repeats or it is typed; the keys hint follows the settings editor', async () => {
  const page = await playPage();
  const { $, send, dom, frameShown } = page;
  page.server.state = frame(2);
  await page.open();
  let asked = 0;
  $('stage').requestFullscreen = () => {
    asked += 1;
    return Promise.resolve();
  };
  const f = (target, extra = {}) =>
    dom.document.dispatchEvent(makeEvent('keydown', { target, code: 'KeyF', key: 'f', ...extra }));
  f($('screen-frame'));
  assert.equal(asked, 1, 'F on the game screen');
  f($('screen-frame'), { repeat: true });
  f($('marker-x'));
  f($('settings-editor'));
  assert.equal(asked, 1, 'not a held F, nor one typed into a field');
  send('delta', {
    game: 1,
    frame: 3,
    tick: 48,
    bindings: { ...bindingsOf(true), log: { name: 'F', code: 0x46 } },
  });
  await frameShown(3);
  f($('screen-frame'));
  assert.equal(asked, 1, 'not while F writes the position');

  dom.document.fullscreenElement = $('stage');
  dom.document.dispatchEvent(makeEvent('fullscreenchange'));
  assert.equal($('fullscreen').getAttribute('aria-pressed'), 'true');
  assert.match($('fullscreen').textContent, /^Leave full screen/, 'the button says how to leave');
  dom.document.fullscreenElement = null;
  dom.document.dispatchEvent(makeEvent('fullscreenchange'));
  assert.equal($('fullscreen').getAttribute('aria-pressed'), 'false');
  assert.match($('fullscreen').textContent, /^Full screen/);

  const played = $('keys-hint').textContent;
  $('settings-editor').focus();
  assert.equal(
    $('keys-hint').textContent,
    'Keys go to the settings editor now; press Esc or click the screen to play.',
  );
  $('screen-frame').focus();
  assert.equal($('keys-hint').textContent, played);
});

test("Num Lock off while the menu keys are the keypad's: a note under the screen, gone once the keypad is the menu's again", async () => {
  const page = await playPage();
  const { $, text, send, dom, frameShown } = page;
  page.server.state = frame(2);
  await page.open();
  const keypad = (code, key, target = $('screen-frame')) =>
    dom.document.dispatchEvent(makeEvent('keydown', { target, code, key }));
  const note = () => text('numlock-note');
  assert.equal($('numlock-note').getAttribute('role'), 'status');

  keypad('Numpad8', '8');
  assert.equal(note(), '', 'Num Lock on');
  keypad('Numpad2', 'ArrowDown', $('settings-editor'));
  assert.equal(note(), '', 'nothing to say of keys typed into the editor');
  keypad('Numpad8', 'ArrowUp');
  assert.match(note(), /^Num Lock is off: the keypad sends arrow keys/);
  assert.ok(
    note().includes(`choose ${$('settings-laptop').textContent} in ${text('settings-heading')}`),
    'it names the button as it is labelled',
  );
  keypad('F5', 'F5');
  assert.notEqual(note(), '', 'another key leaves it');
  keypad('Numpad5', '5');
  assert.equal(note(), '', 'gone with a keypad key with Num Lock on');
  keypad('NumpadDecimal', 'Delete');
  assert.notEqual(note(), '', 'the point with Num Lock off');
  keypad('NumLock', 'NumLock');
  assert.equal(note(), '', 'gone once Num Lock is pressed');

  // Laptop keys saved: the menu keys are the arrows, which the keypad sends.
  keypad('Numpad2', 'ArrowDown');
  const laptop = {
    ...bindingsOf(true),
    up: { name: 'VK_UP', code: 0x26 },
    down: { name: 'VK_DOWN', code: 0x28 },
    select: { name: 'VK_RETURN', code: 0x0d },
    back: { name: 'VK_BACK', code: 0x08 },
    back2: { name: 'VK_LEFT', code: 0x25 },
  };
  send('frame', frame(0, { game: 2 }));
  send('frame', frame(1, { game: 2, bindings: laptop }));
  await frameShown(1);
  assert.equal(note(), '', 'gone with the keypad bindings');
  keypad('Numpad2', 'ArrowDown');
  assert.equal(note(), '', "and not back while the menu keys are not the keypad's");
  send(
    'frame',
    frame(2, { game: 2, bindings: { ...laptop, select: { name: 'VK_NUMPAD5', code: 0x65 } } }),
  );
  await frameShown(2);
  assert.notEqual(note(), '', "back once a menu key is the keypad's again, Num Lock still off");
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
  assert.deepEqual([posted.via, posted.body], ['socket', { x: 250, y: -420.5 }]);

  assert.equal(page.socket().url, 'ws://127.0.0.1:8000/api/ws');
  $('developer').open = true;
  $('developer').dispatchEvent(makeEvent('toggle', { bubbles: false }));
  assert.equal(page.socket().url, 'ws://127.0.0.1:8000/api/ws?calls=1');
  assert.notEqual(dom.sockets.at(-2).readyState, WebSocket.OPEN, 'the socket without calls closed');
});

test('over the screen: a teleport named by the item stood on, a line written, the log off when its key goes, paused', async () => {
  const page = await playPage();
  const { $, text, send, frameShown, key, server, dom } = page;
  server.state = frame(2);
  await page.open();
  await settle(() => server.asked.includes('GET /api/catalogue'));
  await new Promise((wake) => setTimeout(wake, 20));
  const at = (x, y) => ({ player: { x, y, z: 0, heading: 0, inVehicle: false } });
  send('delta', { game: 1, frame: 3, tick: 48, ...at(40, 0) });
  send('delta', { game: 1, frame: 4, tick: 52, ...at(80, 0) });
  await frameShown(4);
  assert.equal(text('screen-news'), '', 'a walk of 40 m a frame is no teleport');
  send('delta', { game: 1, frame: 4, tick: 64, ...at(1.5, -1) });
  await frameShown(4);
  assert.equal(text('screen-news'), 'Teleported to Rock');

  key('keydown', 'F7');
  assert.match(text('screen-news'), /^The position log is off: switch on "Position log"/);
  assert.ok($('log-switch').checked === false);
  assert.ok(dom.document.querySelector('.pad [data-action="log"]').classList.contains('off'));

  server.log = ['1, 1.5f, -1f, 0f, 0f'];
  send('delta', { game: 1, frame: 5, tick: 80, logCount: 1, logEnabled: 1 });
  await frameShown(5);
  assert.equal(text('screen-news'), 'Line 1 written to coordinates.txt');
  assert.equal($('log-switch').checked, true);
  key('keydown', 'F7');
  assert.equal(
    text('screen-news'),
    'Line 1 written to coordinates.txt',
    'no word of the log being off',
  );

  assert.equal(text('screen-paused'), '');
  send('delta', { game: 1, frame: 6, tick: 96, paused: true });
  await frameShown(6);
  assert.match(text('screen-paused'), /^Paused/);
  assert.equal(text('pause'), 'Resume');
});

test('a first visit asks for the keyboard; the laptop answer saves the laptop keys and is kept, so a later visit asks no more', async () => {
  const page = await playPage({ keysChosen: null });
  const { $, server, dom } = page;
  server.state = frame(2);
  await page.open();
  assert.equal($('keys-choice').hidden, false, 'asked');
  assert.equal($('keys-hint').hidden, true);
  $('keys-laptop').click();
  await settle(() => server.saved, 'the laptop keys saved');
  assert.match(server.saved, /^OPEN=M$/m);
  assert.match(server.saved, /^DOWN=VK_DOWN$/m);
  assert.equal(dom.window.localStorage.getItem('trovelyn-keys'), 'laptop');
  assert.equal($('keys-choice').hidden, true);
  assert.equal(dom.document.activeElement, $('screen-frame'), 'the keys go to the game');

  // The keypad answer on a file that has the keypad keys: nothing to save.
  const again = await playPage({ keysChosen: null });
  again.server.file =
    '[CONTROLS]\nOPEN=VK_F5\nENTER=VK_NUMPAD5\nBACK=VK_NUMPAD0\nBACK2=VK_BACK\nUP=VK_NUMPAD8\nDOWN=VK_NUMPAD2\nWRITE_COORDS=VK_F7\n';
  again.server.state = frame(2);
  await again.open();
  await settle(() => again.$('settings-editor').dataset.loaded === 'true');
  again.$('keys-keypad').click();
  await new Promise((wake) => setTimeout(wake, 50));
  assert.equal(again.server.saved, undefined, 'no save, no restart');
  assert.equal(again.$('keys-choice').hidden, true);

  const later = await playPage({ keysChosen: 'laptop' });
  assert.equal(later.$('keys-choice').hidden, true, 'a later visit asks no more');
  assert.equal(later.$('keys-hint').hidden, false);
});

test('the page keeps its own keys: Escape gives the screen the focus, Enter on a button is the button’s, ? shows the keys and holds the game’s', async () => {
  const page = await playPage();
  const { $, server, dom } = page;
  server.state = frame(2);
  await page.open();
  const sent = () =>
    dom.requests
      .filter((request) => request.path === '/api/key')
      .map((request) => request.body.code);
  const press = (target, code, key = code) => {
    for (const type of ['keydown', 'keyup'])
      target.dispatchEvent(makeEvent(type, { target, code, key }));
  };
  $('map-follow').focus();
  press($('map-follow'), 'Escape');
  assert.equal(dom.document.activeElement, $('screen-frame'));
  press($('pause'), 'Enter');
  press($('session-download'), 'Space', ' ');
  press($('screen-frame'), 'Escape');
  await settle(() => sent().length >= 2, 'the keys sent');
  assert.deepEqual(
    sent(),
    ['Escape', 'Escape'],
    "on the screen Escape (down, up) is the game's, and only it",
  );
  press($('screen-frame'), 'Slash', '?');
  assert.equal($('help').open, true);
  assert.match($('help-keys').textContent, /Open \/ close the menuF5/);
  press($('screen-frame'), 'F5');
  $('help-close').click();
  assert.equal($('help').open, false);
  press($('screen-frame'), 'F6');
  await settle(() => sent().length >= 4, 'the key after the help');
  assert.deepEqual(
    sent(),
    ['Escape', 'Escape', 'F6', 'F6'],
    'no key reached the game while the keys showed',
  );
});
