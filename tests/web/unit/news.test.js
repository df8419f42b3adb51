// What the page says over the screen: where a teleport went, the place in a
// long list; and the gamepad's buttons as the pad's actions.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { actionsHeld, attachGamepad } from '../../../play/page/gamepad.js';
import { placeInList, placeName, teleported } from '../../../play/page/news.js';

const parts = {
  title: 'Spaceship Parts',
  items: Array.from({ length: 50 }, (_, k) => ({
    name: `Spaceship Part ${k + 1}`,
    x: k * 100,
    y: 0,
  })),
};
const rocks = { title: 'Rocks', items: [{ name: 'Rock', x: 101.5, y: 0 }] };

test('a teleport is named by the item stood on, else the marker, else the coordinates', () => {
  const cases = [
    [{ x: 100, y: 2 }, null, 'Spaceship Part 2'],
    [{ x: 101, y: 0 }, null, 'Rock'], // the nearer of two
    [{ x: 50, y: 0 }, { x: 51, y: 1 }, 'the marker'],
    [{ x: 50.4, y: -3.6 }, { x: 500, y: 500 }, '50, -4'],
  ];
  for (const [at, marker, name] of cases)
    assert.equal(placeName([parts, rocks], at, marker), name, JSON.stringify(at));
  assert.equal(teleported({ x: 0, y: 0 }, { x: 49, y: 10 }), true);
  assert.equal(teleported({ x: 0, y: 0 }, { x: 30, y: 30 }), false, 'a walk of 42 m');
  assert.equal(teleported(null, { x: 900, y: 0 }), false, 'the first frame');
});

test('in an item list the highlighted row says its place among all the items', () => {
  const line = (text, py, font = 0, r = 255) => ({
    text,
    py,
    px: 60,
    font,
    scale: font ? 0.9 : 0.45,
    r,
    g: r === 246 ? 156 : 255,
    b: r === 246 ? 8 : 255,
  });
  const list = (title, selected) => [
    line(title, 20, 1),
    ...[24, 25, 26, 27].map((n, k) =>
      line(`Spaceship Part ${n}`, 60 + 20 * k, 0, n === selected ? 246 : 255),
    ),
  ];
  assert.equal(placeInList([rocks, parts], list('Spaceship Parts', 26)), '26 of 50');
  assert.equal(placeInList([rocks, parts], list('Spaceship Parts', 0)), '', 'no highlight');
  assert.equal(placeInList([rocks, parts], list('Teleport Menu', 26)), '', 'not an item list');
  assert.equal(placeInList([], list('Spaceship Parts', 26)), '', 'no catalogue yet');
});

test("a gamepad's d-pad, A, B, Start and Y press the pad's actions, each once while held", () => {
  const pad = (pressed, mapping = 'standard') => ({
    mapping,
    buttons: Array.from({ length: 17 }, (_, k) => ({ pressed: pressed.includes(k) })),
  });
  const cases = [
    [[pad([12])], ['up']],
    [[pad([13, 0])], ['down', 'select']],
    [
      [pad([1]), pad([9])],
      ['back', 'open'],
    ],
    [[pad([3])], ['log']],
    [[pad([12], '')], []], // a pad of unknown layout
    [[null, pad([])], []],
  ];
  for (const [pads, actions] of cases)
    assert.deepEqual([...actionsHeld(pads)].sort(), actions.sort(), JSON.stringify(actions));

  const events = [];
  let pads = [pad([12])];
  const saved = {
    navigator: globalThis.navigator,
    raf: globalThis.requestAnimationFrame,
    window: globalThis.window,
  };
  Object.defineProperty(globalThis, 'navigator', {
    configurable: true,
    value: { getGamepads: () => pads },
  });
  globalThis.requestAnimationFrame = () => 0;
  globalThis.window = { addEventListener: () => {} };
  try {
    const gamepad = attachGamepad({
      press: (action) => events.push(`+${action}`),
      release: (action) => events.push(`-${action}`),
    });
    gamepad.poll();
    gamepad.poll();
    pads = [pad([0])];
    gamepad.poll();
    pads = [];
    gamepad.poll();
  } finally {
    Object.defineProperty(globalThis, 'navigator', { configurable: true, value: saved.navigator });
    globalThis.requestAnimationFrame = saved.raf;
    globalThis.window = saved.window;
  }
  assert.deepEqual(
    events,
    ['+up', '+select', '-up', '-select'],
    'pressed once while held, then let go',
  );
});
