import assert from 'node:assert/strict';
import { join } from 'node:path';
import { glyphPx } from '../../../play/page/screen.js';
import { artifactDir, inView, journey } from '../support/game.js';

// How high a menu row stands, in CSS pixels, at each size a player's window has.
const sizes = [
  { width: 1024, height: 640, row: 14 },
  { width: 1280, height: 800, row: 18 },
  { width: 1920, height: 1080, row: 18 },
];

for (const size of sizes) {
  journey(
    `At ${size.width}x${size.height} the screen takes the room: rows readable, the pad and the map in view, the place in a long list shown`,
    { viewport: size, keep: false },
    async (game) => {
      const { page } = game;
      await game.step(50);
      await game.press('F5');
      await game.press('Numpad5');
      await game.press('Numpad2', 9);
      await game.press('Numpad5');
      await game.press('Numpad2', 25);
      assert.deepEqual(await game.highlighted(), ['Spaceship Part 26']);
      assert.equal(await page.locator('#screen-place').innerText(), '26 of 50');

      const state = await game.state();
      const canvas = await page.locator('#screen').boundingBox();
      const row = (glyphPx(0.45, state.screen.height) * canvas.height) / state.screen.height;
      assert.ok(row >= size.row, `a menu row is ${row.toFixed(2)} px high, at least ${size.row}`);
      assert.ok(inView(canvas, size), 'the screen is wholly in view');

      const inSight = [
        '#screen-place',
        '#map',
        '#map-zoom-in',
        '#map-follow',
        '#pause',
        '#fullscreen',
        '#screenshot',
        '#help-open',
        '#log-switch',
        ...['open', 'up', 'down', 'select', 'back', 'log'].map((a) => `.pad [data-action="${a}"]`),
      ];
      for (const selector of inSight)
        assert.ok(
          inView(await page.locator(selector).boundingBox(), size),
          `${selector} is in view`,
        );
      assert.ok(
        await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
        'nothing wider than the window',
      );
      // The map keeps off where the plugin draws: the menus on the left, the status line low down.
      const map = await page.locator('.world').boundingBox();
      assert.ok(map.x >= canvas.x + 0.45 * canvas.width, 'the map right of the menus');
      assert.ok(map.y + map.height <= canvas.y + 0.85 * canvas.height, 'and above the status line');

      // The pad's keys evenly: one row, one width.
      const keys = await page
        .locator('.pad-key')
        .evaluateAll((buttons) => buttons.map((button) => button.getBoundingClientRect()));
      const widths = keys.map((box) => box.width);
      assert.ok(Math.max(...widths) - Math.min(...widths) < 1, `the pad's widths ${widths}`);
      assert.ok(new Set(keys.map((box) => Math.round(box.y))).size === 1, 'in one row');

      // The tester's controls are the developer's, and their words stay there.
      for (const id of ['step', 'resolution', 'ground', 'clock-wrap', 'host'])
        assert.equal(await page.locator(`#developer #${id}`).count(), 1, `#${id} in Developer`);
      const words = await page.evaluate(() => {
        const copy = document.body.cloneNode(true);
        copy.querySelector('#developer').remove();
        return copy.textContent;
      });
      assert.doesNotMatch(words, /Step a frame|tiny screen|after the area loads|built for Linux/);
      assert.deepEqual(await game.accessibilityProblems(), [], 'none with a long list open');
      await page.screenshot({ path: join(artifactDir, `layout-${size.width}x${size.height}.png`) });
    },
  );
}
