// Which browser keys the page keeps from the browser: those a binding in effect uses.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  codeForKey,
  iniKeyName,
  isBound,
  keepFromBrowser,
  keptByControl,
  keyLabel,
  keyRouter,
  sentCode,
  virtualKey,
} from '../../../play/page/keys.js';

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
  const cases = [
    ['VK_F5', 'F5'],
    ['VK_NUMPAD8', 'Num 8'],
    ['VK_BACK', 'Backspace'],
    ['A', 'A'],
    ['VK_HOME', 'Home'],
    ['', 'none'],
  ];
  for (const [name, label] of cases) assert.equal(keyLabel(name), label, name);
});

test('the keypad sends what the host reports: its digits with Num Lock on, the keys under them, not the digits, with it off', () => {
  const cases = [
    // [KeyboardEvent.code, KeyboardEvent.key, the virtual key sent]
    ['Numpad8', '8', 0x68],
    ['Numpad5', '5', 0x65],
    ['Numpad0', '0', 0x60],
    ['Numpad9', '9', 0x69],
    ['NumpadDecimal', '.', 0x6e],
    ['NumpadDecimal', ',', 0x6e],
    ['Numpad8', 'ArrowUp', 0x26],
    ['Numpad2', 'ArrowDown', 0x28],
    ['Numpad4', 'ArrowLeft', 0x25],
    ['Numpad6', 'ArrowRight', 0x27],
    ['Numpad5', 'Clear', 0x0c],
    ['Numpad0', 'Insert', 0x2d],
    ['Numpad7', 'Home', 0x24],
    ['Numpad1', 'End', 0x23],
    ['Numpad9', 'PageUp', 0x21],
    ['Numpad3', 'PageDown', 0x22],
    ['NumpadDecimal', 'Delete', 0x2e],
    ['Numpad8', '', 0x68], // the pad's press and a release on losing the focus carry no key
    ['ArrowUp', 'ArrowUp', 0x26],
    ['Home', 'Home', 0x24], // the keys of their own
    ['NumpadEnter', 'Enter', 0x0d],
    ['NumpadAdd', '+', 0x6b], // Num Lock does not change these
    ['Digit8', '8', 0x38],
  ];
  for (const [code, key, vk] of cases)
    assert.equal(virtualKey(sentCode(code, key)), vk, `${code} "${key}"`);
});

test('keys typed into the settings editor stay out of the game, and every key the game got is released as it was pressed', () => {
  const cases = [
    // [events as [type, code, typing, key], the events that reach the game as the codes sent]
    [
      [
        ['keydown', 'KeyQ', true],
        ['keyup', 'KeyQ', true],
      ],
      [],
    ],
    [
      [
        ['keydown', 'Tab', true],
        ['keyup', 'Tab', false],
      ],
      [],
    ], // Tab leaves the editor: its release is no tap
    [
      [
        ['keydown', 'KeyW', false],
        ['keyup', 'KeyW', true],
      ],
      ['keydown KeyW', 'keyup KeyW'],
    ], // let go inside the editor
    [
      [
        ['keydown', 'Numpad2', false],
        ['keydown', 'Numpad2', false],
        ['keyup', 'Numpad2', false],
      ],
      ['keydown Numpad2', 'keydown Numpad2', 'keyup Numpad2'],
    ], // auto-repeat as the browser sends it
    [[['keyup', 'F5', false]], []], // pressed before the page had the keyboard
    // Num Lock pressed while a keypad key is held: it goes on as it was pressed, and its release lets go of that key
    [
      [
        ['keydown', 'Numpad8', false, '8'],
        ['keydown', 'Numpad8', false, 'ArrowUp'],
        ['keyup', 'Numpad8', false, 'ArrowUp'],
      ],
      ['keydown Numpad8', 'keydown Numpad8', 'keyup Numpad8'],
    ],
    [
      [
        ['keydown', 'Numpad8', false, 'ArrowUp'],
        ['keyup', 'Numpad8', false, '8'],
        ['keydown', 'Numpad8', false, '8'],
      ],
      ['keydown ArrowUp', 'keyup ArrowUp', 'keydown Numpad8'],
    ],
  ];
  for (const [events, reached] of cases) {
    const forGame = keyRouter();
    const sent = events
      .map(([type, code, typing, key]) => [type, forGame(type, code, typing, key)])
      .filter(([, code]) => code !== null)
      .map(([type, code]) => `${type} ${code}`);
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

test('a key pressed is written into trovelyn.ini by the name the plugin reads for the key the host reports', () => {
  const cases = [
    // [code, key, name]
    ['KeyM', 'm', 'M'],
    ['Digit5', '%', '5'],
    ['F5', 'F5', 'VK_F5'],
    ['F16', 'F16', 'VK_F16'],
    ['F17', 'F17', null],
    ['Numpad8', '8', 'VK_NUMPAD8'],
    ['Numpad8', 'ArrowUp', 'VK_UP'], // Num Lock off: the host reports the arrow
    ['ArrowUp', 'ArrowUp', 'VK_UP'],
    ['Enter', 'Enter', 'VK_RETURN'],
    ['PageUp', 'PageUp', 'VK_PRIOR'],
    ['Backspace', 'Backspace', 'VK_BACK'],
    ['ShiftRight', 'Shift', 'VK_SHIFT'],
    ['ControlLeft', 'Control', 'VK_CONTROL'],
    ['Semicolon', ';', null],
    ['Unidentified', '', null],
  ];
  for (const [code, key, name] of cases)
    assert.equal(iniKeyName(code, key), name, `${code} (${key})`);
});

test("a focused button, link, choice or box takes its own Enter and Space; the screen's and the page's go to the game", async () => {
  const { installDom } = await import('./dom.js');
  const { document } = installDom({
    html: '<button id=b></button><a id=link href=/x></a><a id=bare></a><select id=s></select><input id=c type=checkbox><div id=d tabindex=0></div>',
  });
  const $ = (id) => document.getElementById(id);
  const cases = [
    ['b', 'Enter', true],
    ['b', 'Space', true],
    ['b', 'NumpadEnter', true],
    ['b', 'KeyM', false],
    ['b', 'ArrowDown', false],
    ['link', 'Enter', true],
    ['bare', 'Enter', false],
    ['s', 'Enter', true],
    ['c', 'Space', true],
    ['d', 'Enter', false],
  ];
  for (const [id, code, kept] of cases)
    assert.equal(keptByControl($(id), code), kept, `${id} ${code}`);
  assert.equal(keptByControl(document.body, 'Enter'), false, 'the page itself');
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
  for (const [code, onScreen, kept] of cases)
    assert.equal(keepFromBrowser(code, defaults, onScreen), kept, `${code} ${onScreen}`);
});

test('the keys the page sends: every field of a game key, none the map or a text field takes, a release for each key held when the page loses the focus', async () => {
  const { installDom, makeEvent, openChannel, settle } = await import('./dom.js');
  const { attachKeyboard } = await import('../../../play/page/keys.js');
  const dom = installDom({
    html: '<div id="screen" tabindex="0"></div><svg id="map"></svg><input id="x" type="number"><input id="box" type="checkbox">',
  });
  const posted = [];
  dom.answer((request) => {
    posted.push(request.body);
    return request.body.code === 'Foo'
      ? { status: 400, body: { error: 'unknown key code "Foo"' } }
      : { body: { vk: 1 } };
  });
  await openChannel(dom);
  const errors = [];
  const lit = [];
  attachKeyboard({
    getBoundCodes: () => new Set([0x74, 0x68, 0x25]),
    onKey: (vk, down) => lit.push([vk, down]),
    onError: (error) => errors.push(error),
    ownKeys: (event) => event.target === dom.$('map') && event.code === 'ArrowUp',
    isScreen: (target) => target === dom.$('screen'),
  });
  let stamp = 1000;
  const key = (type, target, code, extra = {}) => {
    const event = makeEvent(type, { target, code, key: code, timeStamp: stamp++, ...extra });
    target.dispatchEvent(event);
    return event.defaultPrevented;
  };
  assert.equal(
    key('keydown', dom.$('screen'), 'F5', { repeat: true, altKey: true }),
    true,
    'a bound key is kept from the browser',
  );
  assert.equal(key('keydown', dom.$('map'), 'ArrowUp'), false, "the map's own key");
  assert.equal(key('keydown', dom.$('x'), 'Digit5'), false, "typed into the marker's x");
  assert.equal(
    key('keydown', dom.$('box'), 'Digit6'),
    false,
    'a checkbox does not take keys: the game does',
  );
  assert.equal(key('keydown', dom.$('screen'), 'Foo'), false);
  // The keypad with Num Lock off, on the checkbox: kept from the browser when
  // the keypad key is bound (Num 8) or the key it sends is (←).
  assert.equal(
    key('keydown', dom.$('box'), 'Numpad8', { key: 'ArrowUp' }),
    true,
    'a bound Num 8 with Num Lock off',
  );
  assert.equal(
    key('keydown', dom.$('box'), 'Numpad4', { key: 'ArrowLeft' }),
    true,
    "the keypad's 4 sends a bound ←",
  );
  assert.equal(
    key('keydown', dom.$('box'), 'Numpad6', { key: 'ArrowRight' }),
    false,
    "the keypad's 6 sends an unbound →",
  );
  await settle(() => posted.length === 6 && errors.length === 6);
  assert.deepEqual(posted, [
    { type: 'keydown', code: 'F5', key: 'F5', repeat: true, altKey: true, t: 1000 },
    { type: 'keydown', code: 'Digit6', key: 'Digit6', repeat: false, altKey: false, t: 1003 },
    { type: 'keydown', code: 'Foo', key: 'Foo', repeat: false, altKey: false, t: 1004 },
    { type: 'keydown', code: 'ArrowUp', key: 'ArrowUp', repeat: false, altKey: false, t: 1005 },
    { type: 'keydown', code: 'ArrowLeft', key: 'ArrowLeft', repeat: false, altKey: false, t: 1006 },
    {
      type: 'keydown',
      code: 'ArrowRight',
      key: 'ArrowRight',
      repeat: false,
      altKey: false,
      t: 1007,
    },
  ]);
  assert.deepEqual(
    lit.slice(3, 6),
    [
      [0x26, true],
      [0x25, true],
      [0x27, true],
    ],
    'the legend lights the keys sent',
  );
  assert.deepEqual(
    errors,
    ['', '', '', '', '', ''],
    'a key the host has no name for is no error to show',
  );
  dom.window.dispatchEvent(makeEvent('blur', { bubbles: false }));
  await settle(() => posted.length === 12);
  assert.deepEqual(
    posted
      .slice(6)
      .map((body) => `${body.type} ${body.code}`)
      .sort(),
    [
      'keyup ArrowLeft',
      'keyup ArrowRight',
      'keyup ArrowUp',
      'keyup Digit6',
      'keyup F5',
      'keyup Foo',
    ],
  );
  assert.deepEqual(
    lit
      .slice(-6)
      .map(([vk, down]) => `${vk} ${down}`)
      .sort(),
    [0, 0x25, 0x26, 0x27, 0x36, 0x74].map((vk) => `${vk} false`).sort(),
    'and the legend let go of the keys sent',
  );
});
