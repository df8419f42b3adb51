// The map's extent and the blip colours.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { worldBounds } from '../page/map.js';
import { blipColour } from '../page/palette.js';

test('the map covers every catalogue item with a margin on each side', () => {
  const categories = [
    { title: 'A', items: [{ x: -100, y: 500 }, { x: 300, y: -200 }] },
    { title: 'B', items: [{ x: 50, y: 900 }] },
  ];
  const bounds = worldBounds(categories);
  assert.ok(bounds.minX < -100 && bounds.maxX > 300, `x ${bounds.minX} to ${bounds.maxX}`);
  assert.ok(bounds.minY < -200 && bounds.maxY > 900, `y ${bounds.minY} to ${bounds.maxY}`);
  assert.ok(bounds.maxX - bounds.minX < 1.5 * 400 && bounds.maxY - bounds.minY < 1.5 * 1100, 'the margin is small');
});

test('every default blip colour has a colour of its own, and every number has some colour', () => {
  const defaults = [0, 1, 3, 16, 21, 25, 30, 39, 46, 51, 69];
  const colours = defaults.map(blipColour);
  assert.equal(new Set(colours).size, defaults.length, colours.join(' '));
  for (let number = 0; number <= 85; ++number) assert.match(blipColour(number), /^#[0-9a-f]{6}$/, String(number));
  for (const number of [400, -7]) {
    const [, hue] = /^hsl\((\d+), 70%, 60%\)$/.exec(blipColour(number)) || [];
    assert.ok(hue >= 0 && hue < 360, `a number past the palette still draws: ${number} gives ${blipColour(number)}`);
  }
});

test('blips that would overlap are spread apart, and only those move', async () => {
  const { spreadApart } = await import('../page/map.js');
  const points = [{ x: 0, y: 0 }, { x: 0, y: 0 }, { x: 3, y: 1 }, { x: 5, y: 5 }, { x: 9, y: -2 }, { x: 100, y: 100 },
    { x: 200, y: 100 }, { x: 214, y: 100 }];
  const spread = spreadApart(points, 14);
  for (let a = 0; a < spread.length; ++a) {
    for (let b = a + 1; b < spread.length; ++b) {
      const apart = Math.hypot(spread[a].x - spread[b].x, spread[a].y - spread[b].y);
      assert.ok(apart >= 14, `marks ${a} and ${b} are ${apart.toFixed(2)} apart`);
    }
  }
  assert.deepEqual(spread[5], { x: 100, y: 100 }, 'a mark with room stays where it is');
  assert.deepEqual(spread.slice(6), points.slice(6), 'marks exactly far enough apart stay where they are');
});
