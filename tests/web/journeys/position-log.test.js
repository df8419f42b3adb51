import assert from 'node:assert/strict';
import { category, journey } from '../support/game.js';

// A number as the log writes it: six significant digits, no trailing zeros.
const g6 = (value) => String(Number(value.toPrecision(6)));
const logLine = (n, item) =>
  `${n}, ${g6(item.x)}f, ${g6(item.y)}f, ${g6(item.z)}f, ${g6(item.heading)}f`;

journey(
  'With logging on, the log key writes a line that the log panel shows',
  { ini: '[SETTINGS]\nWRITE_COORDS=1\n' },
  async (game) => {
    const first = category(await game.catalogue(), 'Spaceship Parts').items[0];

    await game.press('F5');
    await game.press('Numpad5');
    await game.press('Numpad2', 9);
    await game.press('Numpad5');
    assert.deepEqual(await game.highlighted(), [first.name]);
    await game.press('Numpad5');
    assert.deepEqual((await game.seen()).log, [], 'the log panel starts empty');

    await game.press('F7');
    assert.deepEqual(
      (await game.seen()).log,
      [logLine(1, first)],
      'a line while the item list is open',
    );

    await game.press('F5');
    assert.deepEqual(await game.texts(), [], 'the menus are closed');
    await game.press('F7');
    const expected = [logLine(1, first), logLine(2, first)];
    assert.deepEqual((await game.seen()).log, expected, 'a second line with no menu open');
    const file = await (await game.page.request.get(game.api('log'))).json();
    assert.deepEqual(file.lines, expected, 'coordinates.txt holds the lines the panel shows');
  },
);
