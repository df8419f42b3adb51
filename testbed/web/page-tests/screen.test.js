// How big the game's text scales stand on the canvas.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { glyphPx } from '../page/screen.js';

test('a menu row fits the 20-pixel row pitch and a title stands clearly larger', () => {
  const row = glyphPx(0.45, 720);
  const title = glyphPx(0.9, 720);
  assert.ok(row > 14 && row <= 20, `row ${row} px`);
  assert.ok(title >= 1.8 * row, `title ${title} px`);
});

test('text grows with the screen height, as the game scales it to the screen', () => {
  assert.equal(glyphPx(0.45, 1080), glyphPx(0.45, 720) * 1.5);
});
