import assert from 'node:assert/strict';
import { category, journey } from '../support/game.js';

// A colour of our own, so that the blips show the one the settings chose.
const colour = 5;

journey(
  "Switching a category's blips on numbers each item on the map, off removes them",
  { ini: `[COLOURS]\nSPACESHIP_PARTS=${colour}\n` },
  async (game) => {
    const parts = category(await game.catalogue(), 'Spaceship Parts');

    await game.press('F5');
    await game.press('Numpad2');
    await game.press('Numpad5');
    assert.equal((await game.texts())[0], 'Blip Creator Menu');
    await game.press('Numpad2', 8);
    assert.deepEqual(await game.highlighted(), ['Spaceship Parts [OFF]']);
    assert.equal((await game.seen()).blips.length, 0, 'no blips before switching on');

    await game.press('Numpad5');
    assert.deepEqual(await game.highlighted(), ['Spaceship Parts [ON]']);
    const { blips } = await game.seen();
    assert.deepEqual(
      blips.map((blip) => blip.number).sort((a, b) => a - b),
      parts.items.map((_, k) => k + 1),
      'one blip per item, numbered from 1',
    );
    assert.ok(
      blips.every((blip) => blip.colour === colour),
      `every blip in colour ${colour}`,
    );

    await game.press('Numpad5');
    assert.deepEqual(await game.highlighted(), ['Spaceship Parts [OFF]']);
    assert.equal((await game.seen()).blips.length, 0, 'no blips remain after switching off');
  },
);
