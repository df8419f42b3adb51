// A small stand-in for the browser, enough for the page's modules to run
// under node: elements with attributes, classes, data- fields, children and
// events, simple selectors, the page's own index.html read into it, a canvas
// that records what is drawn, the map's screen coordinates, and a server
// answered by the test (fetch and WebSocket).
import { readFileSync } from 'node:fs';

const SVG = 'http://www.w3.org/2000/svg';
const VOID = new Set(['meta', 'link', 'input', 'br', 'img', 'hr']);
const kebab = (key) => key.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);

export function makeEvent(type, props = {}) {
  return {
    type, bubbles: true, defaultPrevented: false, detail: 0, button: 0, pointerId: 1,
    preventDefault() { this.defaultPrevented = true; },
    ...props,
  };
}

class Listeners {
  constructor() { this.listeners = {}; }
  addEventListener(type, fn, options) {
    (this.listeners[type] ||= []).push({ fn, once: Boolean(options && options.once) });
  }
  removeEventListener(type, fn) {
    this.listeners[type] = (this.listeners[type] || []).filter((entry) => entry.fn !== fn);
  }
  fire(event) {
    for (const entry of [...(this.listeners[event.type] || [])]) {
      if (entry.once) this.removeEventListener(event.type, entry.fn);
      event.currentTarget = this;
      entry.fn.call(this, event);
    }
  }
}

class TextNode {
  constructor(data) { this.nodeType = 3; this.data = String(data); this.parentNode = null; }
  get textContent() { return this.data; }
}

// One matrix of the map's screen coordinates: scale and offset only.
class Matrix {
  constructor(a, d, e, f) { Object.assign(this, { a, b: 0, c: 0, d, e, f }); }
  inverse() { return new Matrix(1 / this.a, 1 / this.d, -this.e / this.a, -this.f / this.d); }
}

export class DOMPoint {
  constructor(x = 0, y = 0) { this.x = x; this.y = y; }
  matrixTransform(m) { return new DOMPoint(m.a * this.x + m.e, m.d * this.y + m.f); }
}

// What a canvas's 2D context was asked to draw since the last clearRect.
function makeContext(canvas) {
  const state = { font: '', textAlign: 'start', textBaseline: 'alphabetic', fillStyle: '#000', strokeStyle: '#000',
    lineWidth: 1, shadowColor: 'transparent', shadowOffsetX: 0, shadowOffsetY: 0 };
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

export class FakeElement extends Listeners {
  constructor(doc, tag, ns) {
    super();
    this.ownerDocument = doc;
    this.nodeType = 1;
    this.localName = tag;
    this.namespaceURI = ns || null;
    this.tagName = ns === SVG ? tag : tag.toUpperCase();
    this.attrs = new Map();
    this.childNodes = [];
    this.parentNode = null;
    this.style = {};
    this.hidden = false;
    this.disabled = false;
    this.checked = false;
    this.isContentEditable = false;
    this.scrollTop = 0;
    this.clientHeight = 0;
    this.clientWidth = 0;
    this.scrollHeight = 0;
    this.inputValue = '';
    this.dataset = new Proxy({}, {
      get: (_, key) => (typeof key === 'string' ? this.getAttribute(`data-${kebab(key)}`) ?? undefined : undefined),
      set: (_, key, value) => { this.setAttribute(`data-${kebab(key)}`, String(value)); return true; },
      has: (_, key) => this.hasAttribute(`data-${kebab(key)}`),
      deleteProperty: (_, key) => { this.removeAttribute(`data-${kebab(key)}`); return true; },
    });
  }

  getAttribute(name) { return this.attrs.has(name) ? this.attrs.get(name) : null; }
  setAttribute(name, value) { this.attrs.set(name, String(value)); }
  removeAttribute(name) { this.attrs.delete(name); }
  hasAttribute(name) { return this.attrs.has(name); }
  get id() { return this.getAttribute('id') || ''; }
  set id(value) { this.setAttribute('id', value); }
  get className() { return this.getAttribute('class') || ''; }
  set className(value) { this.setAttribute('class', value); }
  get type() { return this.getAttribute('type') || (this.localName === 'input' ? 'text' : this.localName === 'button' ? 'submit' : ''); }
  set type(value) { this.setAttribute('type', value); }
  get open() { return this.hasAttribute('open'); }
  set open(value) { if (value) this.setAttribute('open', ''); else this.removeAttribute('open'); }

  get classList() {
    const names = () => this.className.split(/\s+/).filter(Boolean);
    const write = (list) => { this.className = list.join(' '); };
    const classList = {
      add: (...add) => write([...new Set([...names(), ...add])]),
      remove: (...gone) => write(names().filter((name) => !gone.includes(name))),
      contains: (name) => names().includes(name),
      toggle: (name, force) => {
        const on = force === undefined ? !names().includes(name) : Boolean(force);
        if (on) classList.add(name); else classList.remove(name);
        return on;
      },
    };
    return classList;
  }

  get children() { return this.childNodes.filter((node) => node.nodeType === 1); }
  get textContent() { return this.childNodes.map((node) => node.textContent).join(''); }
  set textContent(text) { this.replaceChildren(...(text === '' || text == null ? [] : [String(text)])); }

  append(...nodes) {
    for (const node of nodes) {
      if (node && node.nodeType === 11) { this.append(...node.childNodes); continue; }
      const child = typeof node === 'object' && node !== null ? node : new TextNode(node);
      child.parentNode?.removeChild(child);
      child.parentNode = this;
      this.childNodes.push(child);
    }
  }
  removeChild(child) {
    this.childNodes = this.childNodes.filter((node) => node !== child);
    child.parentNode = null;
  }
  remove() { this.parentNode?.removeChild(this); }
  replaceChildren(...nodes) {
    for (const node of this.childNodes) node.parentNode = null;
    this.childNodes = [];
    this.append(...nodes);
  }

  descendants() {
    return this.children.flatMap((child) => [child, ...child.descendants()]);
  }
  querySelectorAll(selector) {
    const list = selector.split(',').map((one) => one.trim().split(/\s+/).map(parseCompound));
    return this.descendants().filter((element) => list.some((complex) => matchesComplex(element, complex)));
  }
  querySelector(selector) { return this.querySelectorAll(selector)[0] || null; }
  dispatchEvent(event) {
    if (!event.target) event.target = this;
    const path = [];
    for (let at = this; at; at = at.parentNode) path.push(at);
    if (path.at(-1) === this.ownerDocument && this.ownerDocument.defaultView) path.push(this.ownerDocument.defaultView);
    for (const node of event.bubbles ? path : [this]) node.fire(event);
    return !event.defaultPrevented;
  }
  focus() {
    const doc = this.ownerDocument;
    if (doc.activeElement === this) return;
    const before = doc.activeElement;
    doc.activeElement = this;
    before?.dispatchEvent(makeEvent('blur', { bubbles: false }));
    this.dispatchEvent(makeEvent('focus', { bubbles: false }));
  }
  blur() {
    const doc = this.ownerDocument;
    if (doc.activeElement !== this) return;
    doc.activeElement = doc.body;
    this.dispatchEvent(makeEvent('blur', { bubbles: false }));
  }
  click() { this.dispatchEvent(makeEvent('click')); }
  setPointerCapture() {}
  releasePointerCapture() {}

  // Form fields.
  get value() {
    if (this.localName === 'select') {
      // A value that no option has selects none.
      if (this.selected === undefined) return this.options[0]?.value ?? '';
      return this.options.some((option) => option.value === this.selected) ? this.selected : '';
    }
    if (this.localName === 'option') return this.getAttribute('value') ?? this.textContent;
    return this.inputValue;
  }
  set value(text) {
    if (this.localName === 'select') this.selected = String(text);
    else if (this.localName === 'textarea') this.inputValue = String(text).replace(/\r\n?/g, '\n'); // as a textarea keeps it
    else this.inputValue = String(text);
  }
  get options() { return this.querySelectorAll('option'); }
  add(option) { this.append(option); }
  setSelectionRange(start, end) { this.selectionStart = start; this.selectionEnd = end; }

  // The canvas.
  get width() { return Number(this.getAttribute('width') ?? 300); }
  set width(value) { this.setAttribute('width', value); this.context && (this.context.drawn = []); }
  get height() { return Number(this.getAttribute('height') ?? 150); }
  set height(value) { this.setAttribute('height', value); this.context && (this.context.drawn = []); }
  getContext() { return (this.context ||= makeContext(this)); }

  // The map: its viewBox drawn into its box (clientWidth by clientHeight at
  // the page's origin), centred, as an SVG's is.
  getScreenCTM() {
    const [x, y, w, h] = (this.getAttribute('viewBox') || '0 0 1 1').split(' ').map(Number);
    const scale = Math.min(this.clientWidth / w, this.clientHeight / h);
    return new Matrix(scale, scale, (this.clientWidth - w * scale) / 2 - x * scale, (this.clientHeight - h * scale) / 2 - y * scale);
  }
}

// Selectors as the page's modules use them: a tag, #id, .class and
// [name] or [name="value"], one after another, and descendants (a space).
function parseCompound(text) {
  const compound = { tag: null, id: null, classes: [], attrs: [] };
  for (const [part] of text.matchAll(/^[a-zA-Z][a-zA-Z0-9-]*|#[\w-]+|\.[\w-]+|\[[^\]]+\]/g)) {
    if (part[0] === '#') compound.id = part.slice(1);
    else if (part[0] === '.') compound.classes.push(part.slice(1));
    else if (part[0] === '[') {
      const [, name, value] = /^\[([^=\]]+)(?:="?([^"\]]*)"?)?\]$/.exec(part);
      compound.attrs.push([name, value ?? null]);
    } else compound.tag = part.toLowerCase();
  }
  return compound;
}

function matchesCompound(element, compound) {
  if (compound.tag && element.localName.toLowerCase() !== compound.tag) return false;
  if (compound.id && element.id !== compound.id) return false;
  if (!compound.classes.every((name) => element.classList.contains(name))) return false;
  return compound.attrs.every(([name, value]) => (value === null ? element.hasAttribute(name) : element.getAttribute(name) === value));
}

function matchesComplex(element, compounds) {
  if (!matchesCompound(element, compounds.at(-1))) return false;
  let k = compounds.length - 2;
  for (let at = element.parentNode; at && k >= 0; at = at.parentNode) {
    if (at.nodeType === 1 && at.localName !== '#document' && matchesCompound(at, compounds[k])) --k;
  }
  return k < 0;
}

// The page's index.html, or any other markup, as elements.
function parseInto(doc, parent, html) {
  const token = /<!--[\s\S]*?-->|<!doctype[^>]*>|<\/([a-zA-Z0-9-]+)\s*>|<([a-zA-Z0-9-]+)((?:\s+[^\s=>/]+(?:\s*=\s*(?:"[^"]*"|'[^']*'|[^\s>]+))?)*)\s*(\/?)>|([^<]+)/gi;
  const stack = [parent];
  let match;
  while ((match = token.exec(html))) {
    const [, closing, tag, attributes, selfClosing, text] = match;
    const top = stack.at(-1);
    if (text !== undefined) {
      if (text.trim()) top.append(text.replace(/&amp;/g, '&').replace(/&lt;/g, '<').replace(/&gt;/g, '>'));
      else if (text.length) top.append(' ');
    } else if (closing) {
      const at = stack.map((node) => node.localName).lastIndexOf(closing.toLowerCase());
      if (at > 0) stack.length = at;
    } else if (tag) {
      const name = tag.toLowerCase();
      const ns = name === 'svg' || top.namespaceURI === SVG ? SVG : null;
      const element = new FakeElement(doc, name, ns);
      for (const [, key, a, b, c] of (attributes || '').matchAll(/([^\s=]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))?/g)) {
        element.setAttribute(key, a ?? b ?? c ?? '');
      }
      if (element.hasAttribute('hidden')) element.hidden = true;
      if (element.hasAttribute('checked')) element.checked = true;
      top.append(element);
      if (!VOID.has(name) && !selfClosing) stack.push(element);
    }
  }
}

// A fresh document (the page's own when html is not given) and window, set
// as the globals the page's modules use. Returns them with a stand-in
// server: answer(handler) sets what fetch and the socket's requests get
// back, requests lists what the page asked (by either), and sockets lists the
// WebSockets it opened.
export function installDom({ html } = {}) {
  const window = new Listeners();
  window.dispatchEvent = (event) => {
    event.target ??= window;
    window.fire(event);
    return !event.defaultPrevented;
  };
  const doc = new FakeElement(null, '#document');
  doc.ownerDocument = doc;
  doc.defaultView = window;
  doc.documentElement = new FakeElement(doc, 'html');
  doc.append(doc.documentElement);
  doc.head = new FakeElement(doc, 'head');
  doc.body = new FakeElement(doc, 'body');
  doc.documentElement.append(doc.head, doc.body);
  doc.activeElement = doc.body;
  doc.readyState = 'complete';
  doc.hidden = false;
  doc.fullscreenElement = null;
  doc.fonts = { added: [], add(face) { this.added.push(face); } };
  doc.exitFullscreen = () => { doc.fullscreenElement = null; return Promise.resolve(); };
  doc.createElement = (tag) => new FakeElement(doc, tag.toLowerCase());
  doc.createElementNS = (ns, tag) => new FakeElement(doc, tag, ns);
  doc.createTextNode = (text) => new TextNode(text);
  doc.createDocumentFragment = () => {
    const fragment = new FakeElement(doc, '#fragment');
    fragment.nodeType = 11;
    return fragment;
  };
  doc.getElementById = (id) => doc.descendants().find((element) => element.id === id) || null;

  if (html === undefined) {
    const page = readFileSync(new URL('../../../play/page/index.html', import.meta.url), 'utf8');
    const body = /<body>([\s\S]*)<\/body>/.exec(page)[1];
    parseInto(doc, doc.body, body);
  } else {
    parseInto(doc, doc.body, html);
  }

  const requests = [];
  const sockets = [];
  let handler = () => ({ status: 404, body: { error: 'no such thing here' } });
  const fetch = async (path, init = {}) => {
    const request = { method: init.method || 'GET', path, type: init.headers?.['Content-Type'], body: init.body };
    requests.push(request);
    const answer = await handler(request);
    if (answer === 'refused') throw new TypeError('Failed to fetch');
    const status = answer.status ?? 200;
    return {
      ok: status >= 200 && status < 300, status,
      json: async () => (typeof answer.body === 'string' ? JSON.parse(answer.body) : answer.body ?? JSON.parse('')),
    };
  };
  // A socket opens when the test accepts it. Each request sent on it is
  // answered through the same handler as fetch, unless the test holds the
  // replies (holdReplies) to give them itself, in its own order (reply).
  class WebSocket extends Listeners {
    static CONNECTING = 0;
    static OPEN = 1;
    static CLOSING = 2;
    static CLOSED = 3;
    constructor(url) {
      super();
      Object.assign(this, { url, readyState: 0, sent: [], held: [], holdReplies: false });
      sockets.push(this);
    }
    send(text) {
      if (this.readyState === 0) throw new Error('InvalidStateError: the socket is still connecting');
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
    accept() { this.readyState = 1; this.fire({ type: 'open' }); }
    receive(message) { this.fire({ type: 'message', data: typeof message === 'string' ? message : JSON.stringify(message) }); }
    async reply(message, given) {
      const answer = given ?? await handler({ ...message, via: 'socket' });
      if (this.readyState === 1) this.receive({ type: 'reply', id: message.id, status: answer.status ?? 200, body: answer.body ?? null });
    }
    drop() {
      if (this.readyState === 3) return;
      this.readyState = 3;
      this.fire({ type: 'error' });
      this.fire({ type: 'close' });
    }
  }
  class ResizeObserver { observe() {} unobserve() {} disconnect() {} }
  class FontFace {
    constructor(family, source) { this.family = family; this.source = source; }
    load() { return new Promise(() => {}); } // fonts never arrive: the fallback draws
  }
  Object.assign(globalThis, {
    window, document: doc, Element: FakeElement, DOMPoint, ResizeObserver, FontFace, WebSocket, fetch,
    location: { protocol: 'http:', host: '127.0.0.1:8000' },
    Option: function Option(text, value) {
      const option = doc.createElement('option');
      option.textContent = text;
      option.setAttribute('value', value);
      return option;
    },
    getComputedStyle: () => ({ lineHeight: '18px', paddingTop: '4px' }),
  });
  return {
    window, document: doc, requests, sockets,
    answer(next) { handler = next; },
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
