import assert from 'node:assert/strict';
import { join } from 'node:path';
import { journey, repoRoot } from '../support/game.js';

// The README's picture: an item list open, the category's blips on the map.
journey('The README screenshot: Spaceship Parts listed, their blips on the map', async (game) => {
  await game.press('F5');
  await game.press('Numpad2');
  await game.press('Numpad5');
  await game.press('Numpad2', 8);
  await game.press('Numpad5');
  await game.press('Numpad0');
  await game.press('Numpad8');
  await game.press('Numpad5');
  await game.press('Numpad2', 9);
  await game.press('Numpad5');
  await game.press('Numpad2', 6);
  await game.press('Numpad5');

  const { lines, blips } = await game.seen();
  assert.equal(lines[0].text, 'Spaceship Parts');
  assert.deepEqual(lines.filter((line) => line.highlight).map((line) => line.text), ['Spaceship Part 7']);
  assert.equal(blips.length, 50);
  await game.page.screenshot({ path: join(repoRoot, 'docs/page.png') });
});
