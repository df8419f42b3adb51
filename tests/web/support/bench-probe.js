// Put into the play page before its own scripts (Playwright's addInitScript)
// by bench-page.js: it watches every WebSocket to /api/ws that the page opens
// (the bytes, the highlighted row of each frame, the replies) and the page's
// key events, all on the page's own clock, and can open a client of its own
// that speaks the protocol directly. Figures, not tests.
(() => {
  const Native = window.WebSocket;
  const encoder = new TextEncoder();
  const isHighlight = (line) => line.r === 246 && line.g === 156 && line.b === 8;
  // A row is its text and its place: two items of one name are still two rows.
  const highlighted = (lines) => {
    const line = lines.find(isHighlight);
    return line ? `${line.text}@${line.py}` : null;
  };

  const bench = { sockets: [], keys: [], samples: null };

  function watch(socket) {
    const seen = {
      socket,
      bytes: 0,
      lines: [],
      row: null,
      changes: [],
      pending: new Map(),
      nextId: 0,
    };
    socket.addEventListener('message', (event) => {
      const at = performance.now();
      seen.bytes += encoder.encode(event.data).length;
      const message = JSON.parse(event.data);
      if ((message.type === 'frame' || message.type === 'delta') && message.state.lines) {
        seen.lines = message.state.lines;
        const row = highlighted(seen.lines);
        if (row !== seen.row) seen.changes.push({ at, row });
        seen.row = row;
      } else if (message.type === 'reply' && seen.pending.has(message.id)) {
        seen.pending.get(message.id)(message);
        seen.pending.delete(message.id);
      }
    });
    bench.sockets.push(seen);
  }

  window.WebSocket = class extends Native {
    constructor(...args) {
      super(...args);
      if (String(args[0]).includes('/api/ws')) watch(this);
    }
  };
  // Before any of the page's own listeners: the moment the key event was made.
  addEventListener('keydown', (event) => bench.keys.push(event.timeStamp), true);

  // The socket the page itself reads its frames from, if it has one open.
  bench.pageSocket = () =>
    bench.sockets.findLast((seen) => !seen.own && seen.socket.readyState === Native.OPEN);

  // A client of our own: opened, and its index in bench.sockets.
  bench.connect = (query = '') =>
    new Promise((resolve, reject) => {
      const socket = new window.WebSocket(`ws://${location.host}/api/ws${query}`);
      const seen = bench.sockets.at(-1);
      seen.own = true;
      socket.addEventListener('open', () => resolve(bench.sockets.indexOf(seen)));
      socket.addEventListener('error', () => reject(new Error('the WebSocket did not open')));
    });

  bench.request = (index, method, path, body) =>
    new Promise((resolve) => {
      const seen = bench.sockets[index];
      const id = ++seen.nextId;
      seen.pending.set(id, resolve);
      seen.socket.send(
        JSON.stringify(body === undefined ? { id, method, path } : { id, method, path, body }),
      );
    });

  // The page's key events sent on our client as the page would send them,
  // stamped with the event's own time; the browser's default action is left out.
  bench.forwardKeys = (index) => {
    for (const type of ['keydown', 'keyup']) {
      document.addEventListener(type, (event) => {
        event.preventDefault();
        bench.request(index, 'POST', '/api/key', {
          type,
          code: event.code,
          key: event.key,
          repeat: event.repeat,
          altKey: event.altKey,
          t: event.timeStamp,
        });
      });
    }
  };

  // Asks for the state over and over (a request at most every 4 ms, one at a
  // time) and keeps [when the answer came, its frame number].
  bench.startSampling = async (index) => {
    const samples = [];
    bench.samples = samples;
    while (bench.samples === samples) {
      const sent = performance.now();
      const reply = await bench.request(index, 'GET', '/api/state');
      samples.push([performance.now(), reply.body.frame]);
      const left = 4 - (performance.now() - sent);
      if (left > 0) await new Promise((wake) => setTimeout(wake, left));
    }
  };
  bench.stopSampling = () => {
    const samples = bench.samples;
    bench.samples = null;
    return samples;
  };

  window.__bench = bench;
})();
