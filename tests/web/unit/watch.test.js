// Watching a session on a stand-in page: what the watch sends its socket,
// and what the server's messages make of the counter, the screen and the
// list of frames that differ.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { installDom, settle } from './dom.js';

const line = (text, py) => ({
  text,
  x: 0.05,
  y: py / 720,
  px: 64,
  py,
  scale: 0.45,
  font: 0,
  r: 255,
  g: 255,
  b: 255,
  a: 255,
});
const state = (texts) => ({
  frame: 0,
  screen: { width: 1280, height: 720 },
  lines: texts.map((text, k) => line(text, 20 + 20 * k)),
});
const session = (size = 100) => ({
  name: 'trovelyn-session.json',
  size,
  text: async () => '{"format":"trovelyn-session"}',
});

async function watchOnPage() {
  const dom = installDom();
  const { createWatch } = await import('../../../play/page/watch.js');
  const watch = createWatch();
  const drawn = () =>
    dom
      .$('watch-screen')
      .getContext('2d')
      .drawn.map((op) => op.text);
  return { dom, watch, drawn };
}

// A watch whose socket is open and has had its ready.
async function watchingThree() {
  const page = await watchOnPage();
  await page.watch.watchFile(session());
  const socket = page.dom.sockets.at(-1);
  socket.holdReplies = true;
  socket.accept();
  socket.receive({ type: 'ready', frames: 3, state: state(['Trovelyn']) });
  return { ...page, socket };
}

test('fieldWords and addDifference: the fields in words, frames in a row with the same fields as one stretch', async () => {
  const { fieldWords, addDifference } = await import('../../../play/page/watch.js');
  assert.equal(fieldWords(['lines']), 'the text on screen');
  assert.equal(
    fieldWords(['lines', 'logCount', 'logLast', 'player']),
    'the text on screen, the position log and the player',
  );
  const runs = [];
  for (const [n, fields] of [
    [4, ['lines']],
    [5, ['lines']],
    [6, ['lines', 'player']],
    [9, ['lines', 'player']],
  ])
    addDifference(runs, n, fields, `at ${n}`);
  assert.deepEqual(
    runs.map(({ from, to, difference }) => [from, to, difference]),
    [
      [4, 5, 'at 4'],
      [6, 6, 'at 6'],
      [9, 9, 'at 9'],
    ],
  );
});

test('a watched session: its text sent first, played at the chosen speed, paused, stepped; the counter and the screen follow', async () => {
  const { dom, socket, drawn } = await watchingThree();
  assert.match(socket.url, /^ws:\/\/127\.0\.0\.1:8000\/api\/watch$/);
  assert.deepEqual(socket.sent, [{ format: 'trovelyn-session' }, { do: 'play', speed: 1 }]);
  assert.equal(dom.$('watch-frame').textContent, 'frame 0 of 3');
  assert.deepEqual(drawn(), ['Trovelyn']);
  assert.equal(dom.$('watch-play').getAttribute('aria-pressed'), 'true');
  assert.equal(dom.$('watch-step').getAttribute('aria-disabled'), 'true', 'no step while playing');

  socket.receive({ type: 'frame', n: 1, differs: [], difference: '', state: state(['A', 'B']) });
  socket.receive({ type: 'frame', n: 2, differs: [], difference: '' });
  assert.equal(dom.$('watch-frame').textContent, 'frame 2 of 3');
  assert.deepEqual(drawn(), ['A', 'B'], 'a frame without a state shows what the one before did');
  assert.equal(dom.$('watch-first').textContent, 'No difference from the recording so far.');

  dom.$('watch-speed').value = '4';
  dom.$('watch-speed').dispatchEvent(new dom.window.Event('change'));
  dom.$('watch-play').click();
  assert.equal(dom.$('watch-play').getAttribute('aria-pressed'), 'false');
  dom.$('watch-step').click();
  dom.$('watch-speed').value = '2';
  dom.$('watch-speed').dispatchEvent(new dom.window.Event('change'));
  assert.deepEqual(socket.sent.slice(2), [
    { do: 'play', speed: 4 },
    { do: 'pause' },
    { do: 'step' },
  ]);

  socket.receive({ type: 'frame', n: 3, differs: [], difference: '' });
  socket.receive({ type: 'end', frames: 3 });
  assert.equal(dom.$('watch-status').textContent, 'All 3 frames were as recorded.');
  assert.equal(dom.$('watch-first').textContent, 'No frame differs from the recording.');
  assert.equal(dom.$('watch-play').getAttribute('aria-disabled'), 'true', 'nothing left to play');
});

test('the frames that differ: marked, listed as stretches in words, the first named', async () => {
  const { dom, socket } = await watchingThree();
  socket.receive({ type: 'frame', n: 1, differs: [], difference: '' });
  const said = 'lines[1].text: expected "B", found "C"';
  for (const n of [2, 3])
    socket.receive({ type: 'frame', n, differs: ['lines'], difference: said });
  const items = [...dom.$('watch-differences').children];
  assert.deepEqual(
    items.map((li) => [li.dataset.from, li.dataset.to, li.textContent]),
    [['2', '3', `Frames 2 to 3: the text on screen differs (${said})`]],
  );
  assert.equal(
    dom.$('watch-first').textContent,
    `First difference at frame 2: the text on screen (${said}).`,
  );
  const marks = [...dom.$('watch-marks').children];
  assert.deepEqual(
    marks.map((mark) => mark.dataset.from),
    ['2'],
  );
  assert.match(marks[0].style.left, /^33\.3/);
  socket.receive({ type: 'end', frames: 3, refused: 'after frame 3 the game refused {"do":"x"}' });
  assert.equal(dom.$('watch-differences').children.length, 2, 'a refused command is a difference');
  assert.match(dom.$('watch-status').textContent, /2 stretches of frames differ/);
});

test('what cannot be watched is said on the page: too big, refused by the server, cut off', async () => {
  const { dom, watch } = await watchOnPage();
  await watch.watchFile(session(3 * 1024 * 1024));
  assert.equal(dom.sockets.length, 0, 'a file over the limit is not sent');
  assert.match(dom.$('watch-error').textContent, /too big to watch: a session can be at most 2 MB/);

  const cases = [
    [
      (socket) => socket.receive({ type: 'refused', message: 'This file cannot be watched: x.' }),
      'This file cannot be watched: x.',
    ],
    [(socket) => socket.fire('close', { code: 1009 }), /too big to watch/],
    [(socket) => socket.fire('close', { code: 1006 }), /The watch was cut off/],
  ];
  for (const [happen, says] of cases) {
    await watch.watchFile(session());
    const socket = dom.sockets.at(-1);
    socket.holdReplies = true;
    socket.accept();
    happen(socket);
    if (typeof says === 'string') assert.equal(dom.$('watch-error').textContent, says);
    else assert.match(dom.$('watch-error').textContent, says);
  }
});

test('leaving the watch, or the tab going, closes its socket (and with it the game)', async () => {
  const { dom, socket, watch } = await watchingThree();
  dom.$('watch-leave').click();
  assert.ok(socket.readyState >= 2, 'the leave button closes it');
  await watch.watchFile(session());
  const second = dom.sockets.at(-1);
  second.holdReplies = true;
  second.accept();
  assert.ok(socket !== second);
  dom.window.dispatchEvent(new dom.window.Event('pagehide'));
  assert.ok(second.readyState >= 2, 'the tab going closes it');
  await settle(() => second.readyState === 3);
  assert.equal(dom.$('watch-error').textContent, '', 'leaving is no error');
});
