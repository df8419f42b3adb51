// Which browser keys the page keeps from the browser: those a binding in effect uses.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { codeForKey, isBound, keepFromBrowser, keyLabel, keyRouter, virtualKey } from '../page/keys.js';

const defaults = new Set([116, 101, 96, 8, 104, 98, 118]); // F5, Num 5, Num 0, Backspace, Num 8, Num 2, F7

test('a key is kept from the browser exactly when a binding in effect uses it', () => {
  const cases = [
    // [KeyboardEvent.code, bindings, kept]
    ['F5', defaults, true],
    ['F7', defaults, true],
    ['Backspace', defaults, true],
    ['Numpad8', defaults, true], // arrives as "ArrowUp" with Num Lock off; the code is the same
    ['Numpad0', defaults, true],
    ['ArrowUp', defaults, false], // the arrow key is not the keypad's 8
    ['Digit8', defaults, false],
    ['F6', defaults, false],
    ['Tab', defaults, false],
    ['KeyA', new Set([0x41]), true],
    ['Digit5', new Set([0x35]), true],
    ['F12', new Set([0x7b]), true],
    ['ShiftLeft', new Set([0x10]), true], // VK_SHIFT is met by either Shift key
    ['ShiftRight', new Set([0xa0]), false], // VK_LSHIFT is the left one only
    ['Unidentified', new Set([0]), false], // an unbound action's code 0 binds nothing
  ];
  for (const [code, bound, kept] of cases) assert.equal(isBound(code, bound), kept, code);
});

test('the legend names keys as a player knows them', () => {
  const cases = [['VK_F5', 'F5'], ['VK_NUMPAD8', 'Num 8'], ['VK_BACK', 'Backspace'], ['A', 'A'], ['VK_HOME', 'Home'], ['', 'none']];
  for (const [name, label] of cases) assert.equal(keyLabel(name), label, name);
});

test('keys typed into the settings editor stay out of the game, and every key the game got is released', () => {
  const cases = [
    // [events as [type, code, typing], the events that reach the game]
    [[['keydown', 'KeyQ', true], ['keyup', 'KeyQ', true]], []],
    [[['keydown', 'Tab', true], ['keyup', 'Tab', false]], []], // Tab leaves the editor: its release is no tap
    [[['keydown', 'KeyW', false], ['keyup', 'KeyW', true]], ['keydown KeyW', 'keyup KeyW']], // let go inside the editor
    [[['keydown', 'Numpad2', false], ['keydown', 'Numpad2', false], ['keyup', 'Numpad2', false]],
      ['keydown Numpad2', 'keydown Numpad2', 'keyup Numpad2']], // auto-repeat as the browser sends it
    [[['keyup', 'F5', false]], []], // pressed before the page had the keyboard
  ];
  for (const [events, reached] of cases) {
    const forGame = keyRouter();
    const sent = events.filter(([type, code, typing]) => forGame(type, code, typing)).map(([type, code]) => `${type} ${code}`);
    assert.deepEqual(sent, reached, JSON.stringify(events));
  }
});

test('the pad presses the physical key of each bound code', () => {
  for (const vk of [0x08, 0x0d, 0x25, 0x26, 0x28, 0x41, 0x4d, 0x35, 0x60, 0x68, 0x74, 0x87, 0xbd]) {
    assert.equal(virtualKey(codeForKey(vk)), vk, `vk ${vk.toString(16)} via ${codeForKey(vk)}`);
  }
  assert.equal(codeForKey(0x10), 'ShiftLeft', 'VK_SHIFT: either Shift key');
  assert.equal(codeForKey(0xff), null);
});

test('the browser keeps no bound key, and no scrolling key while the game screen has the focus', () => {
  const cases = [
    // [code, on the screen, kept from the browser]
    ['F5', false, true],
    ['ArrowDown', true, true],
    ['Space', true, true],
    ['ArrowDown', false, false],
    ['KeyQ', true, false],
    ['Tab', true, false],
  ];
  for (const [code, onScreen, kept] of cases) assert.equal(keepFromBrowser(code, defaults, onScreen), kept, `${code} ${onScreen}`);
});

test('the keys the page sends: every field of a game key, none the map or a text field takes, a release for each key held when the page loses the focus', async () => {
  const { installDom, makeEvent, openChannel, settle } = await import('./dom.js');
  const { attachKeyboard } = await import('./../page/keys.js');
  const dom = installDom({ html: '<div id="screen" tabindex="0"></div><svg id="map"></svg><input id="x" type="number"><input id="box" type="checkbox">' });
  const posted = [];
  dom.answer((request) => {
    posted.push(request.body);
    return request.body.code === 'Foo' ? { status: 400, body: { error: 'unknown key code "Foo"' } } : { body: { vk: 1 } };
  });
  await openChannel(dom);
  const errors = [];
  const lit = [];
  attachKeyboard({
    getBoundCodes: () => new Set([0x74]), onKey: (vk, down) => lit.push([vk, down]), onError: (error) => errors.push(error),
    ownKeys: (event) => event.target === dom.$('map') && event.code === 'ArrowUp', isScreen: (target) => target === dom.$('screen'),
  });
  let stamp = 1000;
  const key = (type, target, code, extra = {}) => {
    const event = makeEvent(type, { target, code, key: code, timeStamp: stamp++, ...extra });
    target.dispatchEvent(event);
    return event.defaultPrevented;
  };
  assert.equal(key('keydown', dom.$('screen'), 'F5', { repeat: true, altKey: true }), true, 'a bound key is kept from the browser');
  assert.equal(key('keydown', dom.$('map'), 'ArrowUp'), false, 'the map\'s own key');
  assert.equal(key('keydown', dom.$('x'), 'Digit5'), false, 'typed into the marker\'s x');
  assert.equal(key('keydown', dom.$('box'), 'Digit6'), false, 'a checkbox does not take keys: the game does');
  assert.equal(key('keydown', dom.$('screen'), 'Foo'), false);
  await settle(() => posted.length === 3 && errors.length === 3);
  assert.deepEqual(posted, [
    { type: 'keydown', code: 'F5', key: 'F5', repeat: true, altKey: true, t: 1000 },
    { type: 'keydown', code: 'Digit6', key: 'Digit6', repeat: false, altKey: false, t: 1003 },
    { type: 'keydown', code: 'Foo', key: 'Foo', repeat: false, altKey: false, t: 1004 },
  ]);
  assert.deepEqual(errors, ['', '', ''], 'a key the host has no name for is no error to show');
  dom.window.dispatchEvent(makeEvent('blur', { bubbles: false }));
  await settle(() => posted.length === 6);
  assert.deepEqual(posted.slice(3).map((body) => `${body.type} ${body.code}`).sort(), ['keyup Digit6', 'keyup F5', 'keyup Foo']);
  assert.deepEqual(lit.slice(-3).map(([, down]) => down), [false, false, false], 'and the legend let go of them');
});
