// The browser for the page's modules under node: happy-dom's window and
// document, the page's own index.html read into it, and what a browser has
// that happy-dom does not (a canvas that records what is drawn, the map's
// screen coordinates, box sizes a test sets), and a server answered by the
// test (fetch and WebSocket).
import { readFileSync } from 'node:fs';
import { Window } from 'happy-dom';

let window = null;

// An event of the page's window, with whatever fields the test gives it
// (target and timeStamp too, which the page reads as a browser sets them).
export function makeEvent(type, props = {}) {
  const { bubbles = true, ...fields } = props;
  const event = new window.Event(type, { bubbles, cancelable: true });
  const defaults = { detail: 0, button: 0, pointerId: 1 };
  for (const [key, value] of Object.entries({ ...defaults, ...fields })) {
    Object.defineProperty(event, key, { value, writable: true, configurable: true });
  }
  return event;
}

// What a canvas's 2D context was asked to draw since the last clearRect.
function makeContext(canvas) {
  const state = {
    font: '',
    textAlign: 'start',
    textBaseline: 'alphabetic',
    fillStyle: '#000',
    strokeStyle: '#000',
    lineWidth: 1,
    shadowColor: 'transparent',
    shadowOffsetX: 0,
    shadowOffsetY: 0,
  };
  const saved = [];
  const ctx = { ...state, drawn: [] };
  const snapshot = () => Object.fromEntries(Object.keys(state).map((key) => [key, ctx[key]]));
  ctx.save = () => saved.push(snapshot());
  ctx.restore = () => Object.assign(ctx, saved.pop());
  ctx.clearRect = (x, y, w, h) => {
    if (x === 0 && y === 0 && w >= canvas.width && h >= canvas.height) ctx.drawn = [];
  };
  ctx.fillText = (text, x, y) => ctx.drawn.push({ op: 'fill', text, x, y, ...snapshot() });
  ctx.strokeText = (text, x, y) => ctx.drawn.push({ op: 'stroke', text, x, y, ...snapshot() });
  return ctx;
}

const contexts = new WeakMap();
const sizes = new WeakMap();

// What happy-dom leaves out, on its own element classes: the canvas's
// context (its drawing forgotten when it is resized, as a canvas's is), the
// box sizes and scroll a test sets, the map's viewBox drawn into its box
// (clientWidth by clientHeight at the page's origin, centred, as an SVG's is).
function extend(win) {
  const canvas = win.HTMLCanvasElement.prototype;
  canvas.getContext = function getContext() {
    if (!contexts.has(this)) contexts.set(this, makeContext(this));
    return contexts.get(this);
  };
  for (const [name, fallback] of [
    ['width', 300],
    ['height', 150],
  ]) {
    Object.defineProperty(canvas, name, {
      configurable: true,
      get() {
        return Number(this.getAttribute(name) ?? fallback);
      },
      set(value) {
        this.setAttribute(name, String(value));
        if (contexts.has(this)) contexts.get(this).drawn = [];
      },
    });
  }
  for (const name of ['clientWidth', 'clientHeight', 'scrollHeight', 'scrollTop']) {
    for (const owner of [win.Element, win.HTMLElement, win.SVGElement])
      Object.defineProperty(owner.prototype, name, {
        configurable: true,
        get() {
          return sizes.get(this)?.[name] ?? 0;
        },
        set(value) {
          if (!sizes.has(this)) sizes.set(this, {});
          sizes.get(this)[name] = Number(value);
        },
      });
  }
  // A textarea keeps its line ends as LF, whatever it is given.
  const textarea = win.HTMLTextAreaElement.prototype;
  const value = Object.getOwnPropertyDescriptor(textarea, 'value');
  Object.defineProperty(textarea, 'value', {
    configurable: true,
    get: value.get,
    set(text) {
      value.set.call(this, String(text).replace(/\r\n?/g, '\n'));
    },
  });
  win.SVGSVGElement.prototype.getScreenCTM = function getScreenCTM() {
    const [x, y, w, h] = (this.getAttribute('viewBox') || '0 0 1 1').split(' ').map(Number);
    const scale = Math.min(this.clientWidth / w, this.clientHeight / h);
    return new win.DOMMatrix([
      scale,
      0,
      0,
      scale,
      (this.clientWidth - w * scale) / 2 - x * scale,
      (this.clientHeight - h * scale) / 2 - y * scale,
    ]);
  };
}

// A fresh document (the page's own when html is not given) and window, set
// as the globals the page's modules use. Returns them with a stand-in
// server: answer(handler) sets what fetch and the socket's requests get
// back, requests lists what the page asked (by either), and sockets lists the
// WebSockets it opened.
export function installDom({ html } = {}) {
  window?.happyDOM.abort();
  window = new Window({ url: 'http://127.0.0.1:8000/' });
  extend(window);
  const doc = window.document;
  if (html === undefined) {
    const page = readFileSync(new URL('../../../play/page/index.html', import.meta.url), 'utf8');
    doc.body.innerHTML = /<body>([\s\S]*)<\/body>/.exec(page)[1];
  } else {
    doc.body.innerHTML = html;
  }
  let fullscreen = null;
  Object.defineProperty(doc, 'fullscreenElement', {
    configurable: true,
    get: () => fullscreen,
    set: (e) => {
      fullscreen = e;
    },
  });
  doc.exitFullscreen = () => {
    fullscreen = null;
    return Promise.resolve();
  };
  Object.defineProperty(doc, 'fonts', {
    configurable: true,
    value: {
      added: [],
      add(face) {
        this.added.push(face);
      },
    },
  });

  const requests = [];
  const sockets = [];
  let handler = () => ({ status: 404, body: { error: 'no such thing here' } });
  const fetch = async (path, init = {}) => {
    const request = {
      method: init.method || 'GET',
      path,
      type: init.headers?.['Content-Type'],
      body: init.body,
    };
    requests.push(request);
    const answer = await handler(request);
    if (answer === 'refused') throw new TypeError('Failed to fetch');
    const status = answer.status ?? 200;
    return {
      ok: status >= 200 && status < 300,
      status,
      json: async () =>
        typeof answer.body === 'string' ? JSON.parse(answer.body) : (answer.body ?? JSON.parse('')),
    };
  };
  // A socket opens when the test accepts it. Each request sent on it is
  // answered through the same handler as fetch, unless the test holds the
  // replies (holdReplies) to give them itself, in its own order (reply).
  class WebSocket extends window.EventTarget {
    static CONNECTING = 0;
    static OPEN = 1;
    static CLOSING = 2;
    static CLOSED = 3;
    constructor(url) {
      super();
      Object.assign(this, { url, readyState: 0, sent: [], held: [], holdReplies: false });
      sockets.push(this);
    }
    fire(type, fields = {}) {
      const event = new window.Event(type);
      for (const [key, value] of Object.entries(fields))
        Object.defineProperty(event, key, { value });
      this.dispatchEvent(event);
    }
    send(text) {
      if (this.readyState === 0)
        throw new Error('InvalidStateError: the socket is still connecting');
      if (this.readyState !== 1) return;
      const message = JSON.parse(text);
      this.sent.push(message);
      requests.push({ ...message, via: 'socket' });
      if (this.holdReplies) this.held.push(message);
      else this.reply(message);
    }
    close() {
      if (this.readyState >= 2) return;
      this.readyState = 2;
      setTimeout(() => this.drop(), 0);
    }
    // The test's side: the server takes the socket, sends a message, answers
    // a request (with the handler's answer unless given one), or goes away.
    accept() {
      this.readyState = 1;
      this.fire('open');
    }
    receive(message) {
      this.fire('message', {
        data: typeof message === 'string' ? message : JSON.stringify(message),
      });
    }
    async reply(message, given) {
      const answer = given ?? (await handler({ ...message, via: 'socket' }));
      if (this.readyState === 1)
        this.receive({
          type: 'reply',
          id: message.id,
          status: answer.status ?? 200,
          body: answer.body ?? null,
        });
    }
    drop() {
      if (this.readyState === 3) return;
      this.readyState = 3;
      this.fire('error');
      this.fire('close');
    }
  }
  class FontFace {
    constructor(family, source) {
      this.family = family;
      this.source = source;
    }
    load() {
      return new Promise(() => {});
    } // fonts never arrive: the fallback draws
  }
  Object.assign(globalThis, {
    window,
    document: doc,
    Element: window.Element,
    DOMPoint: window.DOMPoint,
    ResizeObserver: window.ResizeObserver,
    FontFace,
    WebSocket,
    fetch,
    location: window.location,
    Option: function Option(text, value) {
      const option = doc.createElement('option');
      option.textContent = text;
      option.setAttribute('value', value);
      return option;
    },
    getComputedStyle: () => ({ lineHeight: '18px', paddingTop: '4px' }),
  });
  window.fetch = fetch;
  window.WebSocket = WebSocket;
  return {
    window,
    document: doc,
    requests,
    sockets,
    answer(next) {
      handler = next;
    },
    $: (id) => doc.getElementById(id),
  };
}

// Lets every pending promise and timer of the page's code run: waits until
// check() holds (or is not given), a generous while at most.
export async function settle(check, what = 'the page to catch up') {
  for (let k = 0; k < 2000; ++k) {
    await new Promise((wake) => setTimeout(wake, 5));
    if (!check || check()) return;
  }
  throw new Error(`gave up waiting for ${what}`);
}

// The page's socket open, for the modules that use it tested without main.js.
export async function openChannel(dom) {
  const { channel } = await import('../../../play/page/api.js');
  channel.open('/api/ws', {});
  dom.sockets.at(-1).accept();
  return channel;
}
