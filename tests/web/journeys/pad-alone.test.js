import assert from 'node:assert/strict';
import { join } from 'node:path';
import { artifactDir, category, inView, journey } from '../support/game.js';

// The window sizes a player's laptop or desktop has, and how wide the game
// screen must stand in each.
const sizes = [
  { width: 1024, height: 640, screen: 640 },
  { width: 1280, height: 800, screen: 800, map: 200 },
  { width: 1920, height: 1080, screen: 1000 },
];

const close = (actual, expected, what) =>
  assert.ok(Math.abs(actual - expected) < 0.01, `${what}: ${actual}, expected ${expected}`);

// The news over the game screen: in view inside the screen, on top of
// what the plugin draws (the topmost element at its centre).
async function saysOverScreen(page, size, text) {
  const news = page.locator('#screen-news');
  await news.getByText(text).waitFor({ timeout: 5000 });
  const box = await news.boundingBox();
  const screen = await page.locator('#screen').boundingBox();
  assert.ok(
    inView(box, size) &&
      box.x >= screen.x &&
      box.y >= screen.y &&
      box.x + box.width <= screen.x + screen.width &&
      box.y + box.height <= screen.y + screen.height,
    `"${text}" stands on the screen, in view: ${JSON.stringify(box)}`,
  );
  // The news lets clicks through to the screen: hit-test it as if it took them.
  const top = await page.evaluate(
    ([x, y]) => {
      const layer = document.querySelector('.screen-notes');
      layer.style.pointerEvents = 'auto';
      const found = document.elementFromPoint(x, y)?.id;
      layer.style.pointerEvents = '';
      return found;
    },
    [box.x + box.width / 2, box.y + box.height / 2],
  );
  assert.equal(top, 'screen-news', 'nothing covers it');
}

// Each size plays the same game: the first size's session is kept.
for (const size of sizes) {
  journey(
    `At ${size.width}x${size.height} the on-screen pad alone plays it: open, teleport, blips, marker, log`,
    {
      ini: '[SETTINGS]\nWRITE_COORDS=1\n',
      viewport: { width: size.width, height: size.height },
      keep: size === sizes[0],
    },
    async (game) => {
      const { page } = game;
      await game.step(50);

      // The game screen is the stage: wholly in view, wide, the map beside it.
      const screen = await page.locator('#screen-frame').boundingBox();
      assert.ok(inView(screen, size), `the screen ${JSON.stringify(screen)} is wholly in view`);
      assert.ok(
        screen.width >= size.screen,
        `the screen is ${screen.width} px wide, at least ${size.screen}`,
      );
      // The map over the screen's right side, wholly in view.
      const mapBox = await page.locator('#map').boundingBox();
      assert.ok(inView(mapBox, size), `the map ${JSON.stringify(mapBox)} is wholly in view`);
      if (size.map)
        assert.ok(
          mapBox.width >= size.map && mapBox.height >= size.map,
          `the map is ${mapBox.width} px wide`,
        );
      for (const action of ['open', 'up', 'down', 'select', 'back', 'log']) {
        assert.ok(
          inView(await page.locator(`.pad [data-action="${action}"]`).boundingBox(), size),
          `the pad's ${action} is in view`,
        );
      }

      // A player's words outside the developer section, which starts closed.
      assert.equal(
        await page.locator('#developer').getAttribute('open'),
        null,
        'the developer section starts closed',
      );
      const words = await page.evaluate(() => {
        const copy = document.body.cloneNode(true);
        copy.querySelector('#developer').remove();
        return `${document.title} ${copy.textContent}`;
      });
      assert.doesNotMatch(words, /testbed|tick wrap|native calls/i);
      // The page learns the keys in effect with the plugin's first frames,
      // which the stream may bring a moment after the step's answer.
      const hint = page.locator('#screen-hint');
      await page
        .waitForFunction(
          () => /Press F5/.test(document.querySelector('#screen-hint').innerText),
          null,
          { timeout: 5000 },
        )
        .catch(() => {});
      assert.match(
        await hint.innerText(),
        /Press F5 or the Open button/,
        'the first-run hint names the open key and the pad',
      );
      assert.match(
        await page.locator('.pad [data-action="open"]').innerText(),
        /Open\s+F5/,
        'the pad names the bound key',
      );
      assert.deepEqual(
        await game.accessibilityProblems(),
        [],
        'no serious or critical accessibility findings',
      );

      // Open, then the Spaceship Parts list through the Teleporter Menu.
      await game.padPress('open');
      assert.deepEqual(await game.texts(), ['Trovelyn', 'Teleport Menu', 'Blip menu']);
      assert.equal(await hint.innerText(), '', 'the hint leaves once the menu shows');
      await game.padPress('select');
      assert.equal((await game.texts())[0], 'Teleporter Menu');
      // With no marker set, Teleport to Marker says so. The text mirror: the
      // title is no row, and that status is shown once.
      await game.padPress('select');
      const mirror = await page.$$eval('#screen-lines li', (items) =>
        items.map((li) => [li.textContent, li.dataset.row ?? null]),
      );
      assert.deepEqual(mirror[0], ['Teleporter Menu', null]);
      assert.deepEqual(mirror[1], ['Teleport to Marker', '1']);
      assert.equal(
        mirror.filter(([text]) => text === 'No marker set.').length,
        1,
        'the status message once',
      );

      const parts = category(await game.catalogue(), 'Spaceship Parts');
      await game.padPress('down', 9);
      assert.deepEqual(await game.highlighted(), ['Spaceship Parts']);
      await game.padPress('select');
      assert.equal(await page.locator('#screen-place').innerText(), `1 of ${parts.items.length}`);
      // Zoomed in on the north, the part in the far south is out of view.
      for (let k = 0; k < 4; ++k) await page.locator('#map-zoom-in').click();
      await game.padPress('select');
      const { player } = await game.seen();
      close(player.x, parts.items[0].x, 'the player teleported to Spaceship Part 1, x');
      close(player.y, parts.items[0].y, 'y');
      await saysOverScreen(page, size, 'Teleported to Spaceship Part 1');
      // The map marks the jump and shows where the player is now.
      assert.ok((await page.locator('#map-jump').count()) === 1, 'the jump is marked on the map');
      const you = await page.locator('#map-player').boundingBox();
      const map = await page.locator('#map').boundingBox();
      assert.ok(
        you.x >= map.x &&
          you.x + you.width <= map.x + map.width &&
          you.y >= map.y &&
          you.y + you.height <= map.y + map.height,
        'the view follows the player',
      );

      // The position log from the pad.
      await game.padPress('log');
      assert.equal((await game.seen()).log.length, 1, 'the log key wrote a line');
      await saysOverScreen(page, size, 'Line 1 written to coordinates.txt');

      // Back to the root, then Spaceship Parts' blips on.
      await game.padPress('back', 2);
      assert.equal((await game.texts())[0], 'Trovelyn');
      await game.padPress('down');
      await game.padPress('select');
      assert.equal((await game.texts())[0], 'Blip Creator Menu');
      await game.padPress('down', 8);
      assert.deepEqual(await game.highlighted(), ['Spaceship Parts [OFF]']);
      await game.padPress('select');
      assert.equal((await game.seen()).blips.length, parts.items.length, 'a blip for each part');
      // Blips that lie close together are fanned out, their numbers apart.
      await page.locator('#map-reset').click();
      const circles = await page.$$eval('.map-blip circle', (nodes) =>
        nodes.map((node) => {
          const box = node.getBoundingClientRect();
          return { x: box.x + box.width / 2, y: box.y + box.height / 2, r: box.width / 2 };
        }),
      );
      for (let a = 0; a < circles.length; ++a) {
        for (let b = a + 1; b < circles.length; ++b) {
          const apart = Math.hypot(circles[a].x - circles[b].x, circles[a].y - circles[b].y);
          assert.ok(
            apart >= circles[a].r + circles[b].r - 1,
            `blips ${a + 1} and ${b + 1} overlap (${apart.toFixed(1)} px apart)`,
          );
        }
      }

      // A marker typed in, then Teleport to Marker.
      await page.locator('#marker-x').fill('250');
      await page.locator('#marker-y').fill('-420.5');
      const posted = game.answered('marker');
      await page.locator('#marker-form button[type="submit"]').click();
      assert.equal((await posted).status, 200);
      await game.step(50);
      assert.deepEqual((await game.seen()).marker, { x: 250, y: -420.5 });
      await game.padPress('back');
      await game.padPress('up');
      await game.padPress('select');
      assert.equal((await game.texts())[0], 'Teleporter Menu');
      // The menu remembers its row (Spaceship Parts): up to the first.
      for (let k = 0; k < 14 && (await game.highlighted())[0] !== 'Teleport to Marker'; ++k)
        await game.padPress('up');
      await game.padPress('select');
      const there = (await game.seen()).player;
      close(there.x, 250, 'the player at the marker, x');
      close(there.y, -420.5, 'y');
      await saysOverScreen(page, size, 'Teleported to the marker');

      await page.screenshot({
        path: join(artifactDir, `front-end-${size.width}x${size.height}.png`),
      });
    },
  );
}
