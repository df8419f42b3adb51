// Requests to the game's server. Every answer of /api/ is JSON; an error
// answer carries {"error": sentence}, which callers show as it is.
//
// What drives the game (keys, controls, the settings' save and check) goes
// over the tab's WebSocket, in one order with the frames it brings; reads of
// files and tables (the settings, the log, the catalogue) stay plain HTTP.

const NO_SERVER = "The game's server does not answer.";
const CUT_OFF = "The connection to the game's server was lost before it answered.";

function answerOf(method, path, status, data) {
  if (status >= 200 && status < 300) return { ok: true, data };
  const error =
    data && typeof data.error === 'string' ? data.error : `${method} ${path} failed (${status}).`;
  return { ok: false, error, status };
}

export async function getJson(path) {
  let response;
  try {
    response = await fetch(path);
  } catch {
    return { ok: false, error: NO_SERVER };
  }
  let data = null;
  try {
    data = await response.json();
  } catch {
    data = null;
  }
  return answerOf('GET', path, response.status, data);
}

// The tab's one socket. Each request carries an id and gets a promise that
// its reply resolves; a socket that closes first resolves its requests with
// an error, so nothing waits for an answer that cannot come. Requests made
// while a socket connects wait for it; while there is none, they fail at once.
export function createChannel() {
  let socket = null;
  let handlers = {};
  let nextId = 0;
  const pending = new Map(); // id -> {socket, resolve, method, path}
  const waiting = []; // requests made while the socket connects

  function settleAll(which, answer) {
    for (const [id, entry] of pending) {
      if (entry.socket === which) {
        pending.delete(id);
        entry.resolve(answer);
      }
    }
  }

  function transmit(to, { resolve, method, path, body }) {
    const id = ++nextId;
    pending.set(id, { socket: to, resolve, method, path });
    const message = { id, method, path };
    if (body !== undefined) message.body = body;
    to.send(JSON.stringify(message));
  }

  // A socket given up on (the developer section asks for another) still gets
  // the replies it owes, then closes; its frames are no longer shown.
  function retire(old) {
    const owes = () => [...pending.values()].some((entry) => entry.socket === old);
    if (!owes()) old.close();
    else
      old.addEventListener('message', () => {
        if (!owes()) old.close();
      });
  }

  function open(url, next) {
    handlers = next;
    if (socket) retire(socket);
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    const made = new WebSocket(`${scheme}//${location.host}${url}`);
    socket = made;
    made.addEventListener('open', () => {
      if (made !== socket) return;
      for (const entry of waiting.splice(0)) transmit(made, entry);
      handlers.onOpen?.();
    });
    made.addEventListener('message', (event) => {
      let message;
      try {
        message = JSON.parse(event.data);
      } catch (error) {
        // A broken message is skipped (the next frame replaces it), but not hidden.
        console.error('message not read:', error);
        return;
      }
      if (message && message.type === 'reply') {
        const entry = pending.get(message.id);
        if (!entry || entry.socket !== made) return;
        pending.delete(message.id);
        entry.resolve(answerOf(entry.method, entry.path, message.status, message.body));
      } else if (made === socket) {
        handlers.onMessage?.(message);
      }
    });
    made.addEventListener('close', () => {
      settleAll(made, { ok: false, error: CUT_OFF });
      if (made !== socket) return;
      socket = null;
      for (const entry of waiting.splice(0)) entry.resolve({ ok: false, error: NO_SERVER });
      handlers.onClose?.();
    });
  }

  function request(method, path, body) {
    return new Promise((resolve) => {
      if (socket && socket.readyState === WebSocket.OPEN)
        transmit(socket, { resolve, method, path, body });
      else if (socket && socket.readyState === WebSocket.CONNECTING)
        waiting.push({ resolve, method, path, body });
      else resolve({ ok: false, error: NO_SERVER });
    });
  }

  return { open, request };
}

export const channel = createChannel();
export const postJson = (path, body) => channel.request('POST', path, body);
export const deleteJson = (path) => channel.request('DELETE', path);
// The file's text goes as a JSON string: the server writes it as it is.
export const putText = (path, text) => channel.request('PUT', path, text);
