// The tab's socket: requests answered by id, and none left waiting when it goes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { installDom } from './dom.js';
import { createChannel } from '../../../play/page/api.js';

// A channel on a stand-in socket whose replies the test gives itself.
function channelOn() {
  const dom = installDom({ html: '' });
  const channel = createChannel();
  const seen = [];
  const events = [];
  channel.open('/api/ws', {
    onOpen: () => events.push('open'),
    onClose: () => events.push('close'),
    onMessage: (message) => seen.push(message),
  });
  const socket = dom.sockets.at(-1);
  socket.holdReplies = true;
  return { dom, channel, socket, seen, events };
}

test('each reply resolves the request of its id, in whatever order the replies come', async () => {
  const { channel, socket, seen } = channelOn();
  assert.equal(socket.url, 'ws://127.0.0.1:8000/api/ws', "the page's own host");
  const early = channel.request('POST', '/api/key', { type: 'keydown', code: 'F5' });
  socket.accept();
  const step = channel.request('POST', '/api/step', { frames: 1 });
  const unmark = channel.request('DELETE', '/api/marker');
  const save = channel.request('PUT', '/api/settings', 'OPEN=VK_F6\r\n');
  assert.deepEqual(
    socket.sent,
    [
      { id: 1, method: 'POST', path: '/api/key', body: { type: 'keydown', code: 'F5' } },
      { id: 2, method: 'POST', path: '/api/step', body: { frames: 1 } },
      { id: 3, method: 'DELETE', path: '/api/marker' },
      { id: 4, method: 'PUT', path: '/api/settings', body: 'OPEN=VK_F6\r\n' },
    ],
    'the one sent while the socket connected went first',
  );

  socket.receive({
    type: 'reply',
    id: 3,
    status: 400,
    body: { error: 'there is no marker to remove' },
  });
  socket.receive({ type: 'reply', id: 99, status: 200, body: { stray: true } });
  socket.receive({ type: 'frame', state: { frame: 7 } });
  socket.receive({ type: 'reply', id: 2, status: 200, body: { frame: 8 } });
  socket.receive({ type: 'reply', id: 4, status: 500, body: null });
  socket.receive({ type: 'reply', id: 1, status: 200, body: { vk: 116 } });
  assert.deepEqual(await Promise.all([early, step, unmark, save]), [
    { ok: true, data: { vk: 116 } },
    { ok: true, data: { frame: 8 } },
    { ok: false, status: 400, error: 'there is no marker to remove' },
    { ok: false, status: 500, error: 'PUT /api/settings failed (500).' },
  ]);
  assert.deepEqual(
    seen,
    [{ type: 'frame', state: { frame: 7 } }],
    "replies are the requests' alone",
  );
});

test('a socket that closes under a request resolves it with an error; with none open, a request fails at once', async () => {
  const { channel, socket, events } = channelOn();
  const never = channel.request('POST', '/api/key', { type: 'keydown', code: 'F5' }); // sent once it opens
  socket.accept();
  const pending = channel.request('POST', '/api/step', { frames: 1 });
  socket.drop();
  assert.deepEqual(
    await Promise.all([never, pending]),
    Array(2).fill({
      ok: false,
      error: "The connection to the game's server was lost before it answered.",
    }),
  );
  assert.deepEqual(events, ['open', 'close']);
  assert.deepEqual(await channel.request('POST', '/api/pause', { paused: true }), {
    ok: false,
    error: "The game's server does not answer.",
  });

  const { channel: other, socket: connecting } = channelOn();
  const waiting = other.request('POST', '/api/pause', { paused: true });
  connecting.drop(); // the server never took it
  assert.deepEqual(await waiting, { ok: false, error: "The game's server does not answer." });
});

test('a socket given up on for another still gets its replies, then closes, and its frames are no longer shown', async () => {
  const { dom, channel, socket, seen, events } = channelOn();
  socket.accept();
  const key = channel.request('POST', '/api/key', { type: 'keyup', code: 'F5' });
  channel.open('/api/ws?calls=1', {
    onOpen: () => events.push('open again'),
    onClose: () => events.push('close'),
    onMessage: (message) => seen.push(message),
  });
  const next = dom.sockets.at(-1);
  next.holdReplies = true;
  assert.equal(next.url, 'ws://127.0.0.1:8000/api/ws?calls=1');
  const step = channel.request('POST', '/api/step', { frames: 1 });
  next.accept();
  socket.receive({ type: 'frame', state: { frame: 1 } });
  assert.equal(socket.readyState, WebSocket.OPEN, 'open while it owes a reply');
  socket.receive({ type: 'reply', id: 1, status: 200, body: { vk: 116 } });
  assert.deepEqual(await key, { ok: true, data: { vk: 116 } });
  assert.equal(socket.readyState, WebSocket.CLOSING, 'closed once it owes none');
  assert.deepEqual(
    next.sent.map((message) => message.path),
    ['/api/step'],
    'the new request went on the new socket',
  );
  next.receive({ type: 'reply', id: 2, status: 200, body: { frame: 2 } });
  assert.deepEqual(await step, { ok: true, data: { frame: 2 } });
  assert.deepEqual(seen, [], "the old socket's frame was not shown");
  await new Promise((wake) => setTimeout(wake, 5));
  assert.equal(socket.readyState, WebSocket.CLOSED);
  assert.deepEqual(events, ['open', 'open again'], "the old socket's close is no drop");
  channel.request('POST', '/api/step', { frames: 1 });
  assert.equal(next.sent.length, 2, 'the new socket still takes requests');
});
