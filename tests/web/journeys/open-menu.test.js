import assert from 'node:assert/strict';
import { journey } from '../support/game.js';

// Counts the canvas pixels in a box (canvas pixels) that pass `kind`.
function countPixels(page, box, kind) {
  return page.evaluate(
    ({ box, kind }) => {
      const screen = document.querySelector('#screen');
      const copy = document.createElement('canvas');
      copy.width = screen.width;
      copy.height = screen.height;
      const context = copy.getContext('2d');
      context.drawImage(screen, 0, 0);
      const data = context.getImageData(box.x, box.y, box.width, box.height).data;
      let count = 0;
      for (let k = 0; k < data.length; k += 4) {
        const [r, g, b] = [data[k], data[k + 1], data[k + 2]];
        const white = r > 200 && g > 200 && b > 200;
        const orange = Math.abs(r - 246) < 40 && Math.abs(g - 156) < 40 && b < 90;
        if (kind === 'white' ? white : orange) ++count;
      }
      return count;
    },
    { box, kind },
  );
}

journey('F5 opens the menu: the canvas shows Trovelyn and its two rows', async (game) => {
  // Which key-downs the page kept from the browser (F5 must not reload it).
  await game.page.evaluate(() => {
    window.keptKeys = {};
    window.addEventListener('keydown', (event) => {
      window.keptKeys[event.code] = event.defaultPrevented;
    });
  });
  await game.step(100);
  assert.deepEqual(await game.texts(), [], 'nothing is drawn before the open key');

  await game.press('F5');
  assert.deepEqual(await game.texts(), ['Trovelyn', 'Teleport Menu', 'Blip menu']);
  assert.deepEqual(await game.highlighted(), ['Teleport Menu']);

  // The canvas draws the same lines: white title text, the selected row in
  // the highlight colour, and nothing where no line is.
  const at = await game.page.$$eval('#screen-lines li', (items) =>
    items.map((li) => ({
      px: Math.round(Number(li.dataset.px)),
      py: Math.round(Number(li.dataset.py)),
    })),
  );
  assert.deepEqual(at, [
    { px: 40, py: 20 },
    { px: 60, py: 60 },
    { px: 60, py: 80 },
  ]);
  const box = (line, width, height) => ({ x: line.px, y: line.py, width, height });
  assert.ok(
    (await countPixels(game.page, box(at[0], 200, 40), 'white')) > 30,
    'the title is drawn in white',
  );
  assert.ok(
    (await countPixels(game.page, box(at[1], 120, 20), 'orange')) > 15,
    'the selected row is drawn highlighted',
  );
  assert.ok(
    (await countPixels(game.page, box(at[2], 120, 20), 'white')) > 15,
    'the other row is drawn in white',
  );
  assert.equal(
    await countPixels(game.page, { x: 700, y: 300, width: 400, height: 300 }, 'white'),
    0,
    'no text where no line is',
  );

  await game.press('Numpad2');
  assert.deepEqual(await game.highlighted(), ['Blip menu'], 'Numpad 2 moves the highlight down');
  await game.press('F5');
  assert.deepEqual(await game.texts(), [], 'F5 again closes the menu');
  await game.press('KeyQ');
  assert.deepEqual(
    await game.page.evaluate(() => window.keptKeys),
    { F5: true, Numpad2: true, KeyQ: false },
    'the keys bound in effect, and only those, do not reach the browser',
  );
});
