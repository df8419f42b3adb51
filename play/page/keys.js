// The keyboard: every key-down and key-up goes to the server, which maps the
// physical key (KeyboardEvent.code) to the host's virtual-key code. The page
// keeps its own copy of that map to know, before the browser acts, which keys
// a binding in effect uses, so that their default action can be stopped. The
// keypad's code alone does not say what the host gets: that depends on Num
// Lock, and for the keypad the page sends the key the host would report.
import { postJson } from './api.js';

const NAMED = {
  Backspace: 0x08,
  Tab: 0x09,
  NumpadClear: 0x0c,
  Enter: 0x0d,
  NumpadEnter: 0x0d,
  ShiftLeft: 0xa0,
  ShiftRight: 0xa1,
  ControlLeft: 0xa2,
  ControlRight: 0xa3,
  AltLeft: 0xa4,
  AltRight: 0xa5,
  Pause: 0x13,
  CapsLock: 0x14,
  Escape: 0x1b,
  Space: 0x20,
  PageUp: 0x21,
  PageDown: 0x22,
  End: 0x23,
  Home: 0x24,
  ArrowLeft: 0x25,
  ArrowUp: 0x26,
  ArrowRight: 0x27,
  ArrowDown: 0x28,
  PrintScreen: 0x2c,
  Insert: 0x2d,
  Delete: 0x2e,
  Help: 0x2f,
  MetaLeft: 0x5b,
  MetaRight: 0x5c,
  ContextMenu: 0x5d,
  NumpadMultiply: 0x6a,
  NumpadAdd: 0x6b,
  NumpadComma: 0x6c,
  NumpadSubtract: 0x6d,
  NumpadDecimal: 0x6e,
  NumpadDivide: 0x6f,
  NumLock: 0x90,
  ScrollLock: 0x91,
  Semicolon: 0xba,
  Equal: 0xbb,
  Comma: 0xbc,
  Minus: 0xbd,
  Period: 0xbe,
  Slash: 0xbf,
  Backquote: 0xc0,
  BracketLeft: 0xdb,
  Backslash: 0xdc,
  BracketRight: 0xdd,
  Quote: 0xde,
  IntlBackslash: 0xe2,
};

// The virtual-key code of a KeyboardEvent.code, or 0 for a key we do not know.
export function virtualKey(code) {
  if (code in NAMED) return NAMED[code];
  let match;
  if ((match = /^Key([A-Z])$/.exec(code))) return match[1].charCodeAt(0);
  if ((match = /^Digit([0-9])$/.exec(code))) return 0x30 + Number(match[1]);
  if ((match = /^Numpad([0-9])$/.exec(code))) return 0x60 + Number(match[1]);
  if ((match = /^F([1-9]|1[0-9]|2[0-4])$/.exec(code))) return 0x6f + Number(match[1]);
  return 0;
}

// With Num Lock off the keypad's digits and point are the keys printed under
// them, and the host reports them as those keys (VK_UP for the 8, VK_CLEAR
// for the 5), which no keypad binding sees. KeyboardEvent.key tells: a digit
// (or the point) with Num Lock on, the key's name with it off.
const KEYPAD = /^(Numpad[0-9]|NumpadDecimal)$/;
const NUM_LOCK_OFF = {
  ArrowUp: 'ArrowUp',
  ArrowDown: 'ArrowDown',
  ArrowLeft: 'ArrowLeft',
  ArrowRight: 'ArrowRight',
  Clear: 'NumpadClear',
  Insert: 'Insert',
  Home: 'Home',
  End: 'End',
  PageUp: 'PageUp',
  PageDown: 'PageDown',
  Delete: 'Delete',
};

// For a keypad key, whether Num Lock was on or off when it came ('on' or
// 'off'); '' for any other key.
export function numLockOf(code, key) {
  if (!KEYPAD.test(code)) return '';
  return Object.hasOwn(NUM_LOCK_OFF, key) ? 'off' : 'on';
}

// The code whose virtual key the host reports for a key event: the keypad
// with Num Lock off as the key it stands for, every other key as itself.
export function sentCode(code, key) {
  return numLockOf(code, key) === 'off' ? NUM_LOCK_OFF[key] : code;
}

// The virtual-key codes that Num Lock takes from the keypad: VK_NUMPAD0 to 9 and VK_DECIMAL.
export const isKeypadKey = (vk) => (vk >= 0x60 && vk <= 0x69) || vk === 0x6e;

// The generic modifier bindings (VK_SHIFT, VK_CONTROL, VK_MENU) are met by either side's key.
const GENERIC = { 0xa0: 0x10, 0xa1: 0x10, 0xa2: 0x11, 0xa3: 0x11, 0xa4: 0x12, 0xa5: 0x12 };

export function isBound(code, boundCodes) {
  const vk = virtualKey(code);
  return vk !== 0 && (boundCodes.has(vk) || boundCodes.has(GENERIC[vk]));
}

// A person's name for a key name of trovelyn.ini.
export function keyLabel(name) {
  if (!name) return 'none';
  const special = {
    VK_BACK: 'Backspace',
    VK_RETURN: 'Enter',
    VK_ESCAPE: 'Esc',
    VK_SPACE: 'Space',
    VK_TAB: 'Tab',
    VK_PRIOR: 'Page Up',
    VK_NEXT: 'Page Down',
    VK_UP: '↑',
    VK_DOWN: '↓',
    VK_LEFT: '←',
    VK_RIGHT: '→',
    VK_MULTIPLY: 'Num *',
    VK_ADD: 'Num +',
    VK_SUBTRACT: 'Num -',
    VK_DECIMAL: 'Num .',
    VK_DIVIDE: 'Num /',
    VK_MENU: 'Alt',
    VK_LMENU: 'Left Alt',
    VK_RMENU: 'Right Alt',
    VK_CONTROL: 'Ctrl',
    VK_SHIFT: 'Shift',
  };
  if (special[name]) return special[name];
  let match;
  if ((match = /^VK_NUMPAD([0-9])$/.exec(name))) return `Num ${match[1]}`;
  if ((match = /^VK_(F[0-9]+)$/.exec(name))) return match[1];
  return name
    .replace(/^VK_/, '')
    .toLowerCase()
    .replace(/^./, (c) => c.toUpperCase());
}

// The name trovelyn.ini gives the key that the host reports for a key event
// (sentCode), or null for a key the file has no name for.
const INI_NAMES = {
  0x08: 'VK_BACK',
  0x09: 'VK_TAB',
  0x0c: 'VK_CLEAR',
  0x0d: 'VK_RETURN',
  0x13: 'VK_PAUSE',
  0x14: 'VK_CAPITAL',
  0x1b: 'VK_ESCAPE',
  0x20: 'VK_SPACE',
  0x21: 'VK_PRIOR',
  0x22: 'VK_NEXT',
  0x23: 'VK_END',
  0x24: 'VK_HOME',
  0x25: 'VK_LEFT',
  0x26: 'VK_UP',
  0x27: 'VK_RIGHT',
  0x28: 'VK_DOWN',
  0x2c: 'VK_SNAPSHOT',
  0x2d: 'VK_INSERT',
  0x2e: 'VK_DELETE',
  0x2f: 'VK_HELP',
  0x5b: 'VK_LWIN',
  0x5c: 'VK_RWIN',
  0x5d: 'VK_APPS',
  0x6a: 'VK_MULTIPLY',
  0x6b: 'VK_ADD',
  0x6c: 'VK_SEPARATOR',
  0x6d: 'VK_SUBTRACT',
  0x6e: 'VK_DECIMAL',
  0x6f: 'VK_DIVIDE',
  0x90: 'VK_NUMLOCK',
  0x91: 'VK_SCROLL',
  // Either side's modifier: the file names only the generic ones.
  0xa0: 'VK_SHIFT',
  0xa1: 'VK_SHIFT',
  0xa2: 'VK_CONTROL',
  0xa3: 'VK_CONTROL',
  0xa4: 'VK_MENU',
  0xa5: 'VK_MENU',
};
export function iniKeyName(code, key = '') {
  const vk = virtualKey(sentCode(code, key));
  if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5a)) return String.fromCharCode(vk);
  if (vk >= 0x60 && vk <= 0x69) return `VK_NUMPAD${vk - 0x60}`;
  if (vk >= 0x70 && vk <= 0x7f) return `VK_F${vk - 0x6f}`;
  return INI_NAMES[vk] ?? null;
}

// A KeyboardEvent.code that the server maps to virtual-key code vk (for the
// on-screen pad), or null.
export function codeForKey(vk) {
  const generic = { 0x10: 'ShiftLeft', 0x11: 'ControlLeft', 0x12: 'AltLeft' };
  if (generic[vk]) return generic[vk];
  if (vk >= 0x41 && vk <= 0x5a) return `Key${String.fromCharCode(vk)}`;
  if (vk >= 0x30 && vk <= 0x39) return `Digit${vk - 0x30}`;
  if (vk >= 0x60 && vk <= 0x69) return `Numpad${vk - 0x60}`;
  if (vk >= 0x70 && vk <= 0x87) return `F${vk - 0x6f}`;
  const named = Object.keys(NAMED).find((code) => NAMED[code] === vk);
  return named || null;
}

// Keys that scroll the page or move within a control.
const SCROLLING = new Set([
  'Space',
  'ArrowUp',
  'ArrowDown',
  'ArrowLeft',
  'ArrowRight',
  'PageUp',
  'PageDown',
  'Home',
  'End',
]);

// Text fields keep their keys; everywhere else the keys play the game.
export function typingInto(target) {
  if (!(target instanceof Element)) return false;
  if (target.isContentEditable || target.tagName === 'TEXTAREA') return true;
  return (
    target.tagName === 'INPUT' &&
    !['checkbox', 'radio', 'button', 'submit', 'reset', 'range'].includes(target.type)
  );
}

// A focused button, link, choice or box takes its own Enter and Space, as
// it does on any page: they activate it, not the game.
const ACTIVATION_KEYS = new Set(['Enter', 'NumpadEnter', 'Space']);
export function keptByControl(target, code) {
  if (!(target instanceof Element) || !ACTIVATION_KEYS.has(code)) return false;
  if (['BUTTON', 'SELECT', 'SUMMARY'].includes(target.tagName)) return true;
  if (target.tagName === 'A' && target.hasAttribute('href')) return true;
  return target.tagName === 'INPUT';
}

// Whether a key event goes to the game, and as which code (null: it does
// not). A press does unless it is typed into a text field; a release does
// exactly when its press did, so a key pressed in the settings editor and let
// go outside it is no tap, and one let go inside it is no longer held. A
// release lets go of the key its press sent, though Num Lock changed between
// them. held() lists the keys down in the game now.
export function keyRouter() {
  const down = new Map(); // code -> the code its press sent
  function forGame(type, code, typing, key = '') {
    if (type === 'keydown') {
      if (typing) return null;
      if (!down.has(code)) down.set(code, sentCode(code, key));
      return down.get(code);
    }
    const sent = down.get(code) ?? null;
    down.delete(code);
    return sent;
  }
  forGame.held = () => [...down.keys()];
  return forGame;
}

// What the page does with a key the browser would act on: a bound key never
// reaches a control or scrolls the page; on the game screen no key scrolls it.
export function keepFromBrowser(code, boundCodes, onScreen) {
  return isBound(code, boundCodes) || (onScreen && SCROLLING.has(code));
}

// One request at a time, so the server sees the keys in the order they were
// pressed; each stamped with the page's clock, whose spacing the server keeps.
let queue = Promise.resolve();
export function sendKey(type, code, extra, onError) {
  const body = {
    type,
    code,
    key: extra.key || '',
    repeat: Boolean(extra.repeat),
    altKey: Boolean(extra.altKey),
    t: extra.t ?? performance.now(),
  };
  queue = queue.then(async () => {
    const answer = await postJson('/api/key', body);
    // Keys the host has no name for are of no interest to the game; an
    // answer clears an error that an earlier key left.
    onError(!answer.ok && answer.status !== 400 ? answer.error : '');
  });
  return queue;
}

export function attachKeyboard({ getBoundCodes, onKey, onError, ownKeys, isScreen }) {
  const forGame = keyRouter();
  function send(event) {
    // A key the focused element takes itself (the map's arrows) is not the game's.
    if (ownKeys(event)) return;
    const own = typingInto(event.target) || keptByControl(event.target, event.code);
    const sent = forGame(event.type, event.code, own, event.key);
    if (sent === null) return;
    // Kept from the browser as the key pressed and as the key sent: the keypad's
    // 8 with Num Lock off when Num 8 is bound, or ↑ is (or would scroll the screen).
    if (
      [event.code, sent].some((code) =>
        keepFromBrowser(code, getBoundCodes(), isScreen(event.target)),
      )
    )
      event.preventDefault();
    onKey(virtualKey(sent), event.type === 'keydown');
    sendKey(
      event.type,
      sent,
      { key: event.key, repeat: event.repeat, altKey: event.altKey, t: event.timeStamp },
      onError,
    );
  }
  // A key let go while the page is away sends no key-up: let go of every held key.
  function releaseAll() {
    for (const code of forGame.held()) {
      const sent = forGame('keyup', code, false);
      onKey(virtualKey(sent), false);
      sendKey('keyup', sent, {}, onError);
    }
  }
  document.addEventListener('keydown', send);
  document.addEventListener('keyup', send);
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) releaseAll();
  });
  return { releaseAll };
}
