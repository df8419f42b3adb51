import assert from 'node:assert/strict';
import { category, journey } from '../support/game.js';

const close = (actual, expected, what) =>
  assert.ok(Math.abs(actual - expected) < 0.01, `${what}: ${actual}, expected ${expected}`);

journey('Selecting Spaceship Part 50 moves the player marker to that item', async (game) => {
  const parts = category(await game.catalogue(), 'Spaceship Parts');
  const target = parts.items.find((item) => item.name === 'Spaceship Part 50');
  assert.ok(target, 'the catalogue lists Spaceship Part 50');

  await game.press('F5');
  await game.press('Numpad5');
  assert.equal((await game.texts())[0], 'Teleporter Menu');
  await game.press('Numpad2', 9);
  assert.deepEqual(await game.highlighted(), ['Spaceship Parts']);
  await game.press('Numpad5');
  assert.equal((await game.texts())[0], 'Spaceship Parts');
  assert.deepEqual(await game.highlighted(), ['Spaceship Part 1']);

  // Up from the first row wraps to the last, shown as the bottom row.
  await game.press('Numpad8');
  const texts = await game.texts();
  assert.deepEqual(await game.highlighted(), ['Spaceship Part 50']);
  assert.equal(texts.at(-1), 'Spaceship Part 50');
  const before = (await game.seen()).player;
  assert.ok(Math.abs(before.x - target.x) > 1, 'the player starts away from the item');
  const dotBefore = await game.page.locator('#map-player').boundingBox();

  await game.press('Numpad5');
  const { player } = await game.seen();
  close(player.x, target.x, 'player x on the map');
  close(player.y, target.y, 'player y on the map');
  close(player.z, target.z, 'player z on the map');
  // The dot itself moves on the map the way the item lies from the start:
  // east is right, north is up.
  const dotAfter = await game.page.locator('#map-player').boundingBox();
  assert.equal(
    Math.sign(dotAfter.x - dotBefore.x),
    Math.sign(target.x - before.x),
    'the dot moves east or west',
  );
  assert.equal(
    Math.sign(dotBefore.y - dotAfter.y),
    Math.sign(target.y - before.y),
    'the dot moves north or south',
  );
  assert.equal(
    (await game.texts())[0],
    'Spaceship Parts',
    'the list stays open after the teleport',
  );
});
