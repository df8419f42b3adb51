import assert from 'node:assert/strict';
import { join } from 'node:path';
import { artifactDir, journey, repoRoot } from '../support/game.js';

// 90 frames: F5 opens the root menu, which the plugin then closes.
const opensTheMenu = join(
  repoRoot,
  'tests/sessions/f5-opens-the-menu-the-canvas-shows-trovelyn-and-its-two-rows.json',
);
// The same, but its recording says the menu's second row read "Blip Menu"
// from the frame the menu opened (10) until the lines were next recorded (28).
const altered = join(
  repoRoot,
  'tests/web/fixtures/f5-opens-the-menu-recorded-with-blip-menu-altered.json',
);
const viewport = { width: 1280, height: 800 };

const frameShown = async (page) => {
  const found = /^frame (\d+) of 90$/.exec(await page.locator('#watch-frame').textContent());
  return found ? Number(found[1]) : -1;
};

journey(
  'watching a kept session plays it, pauses, steps, speeds up, and no frame differs',
  { keep: false, viewport },
  async (game) => {
    const { page } = game;
    await page.setInputFiles('#watch-file', opensTheMenu);
    await page.waitForFunction(() =>
      /^frame [1-9]/.test(document.querySelector('#watch-frame').textContent),
    );

    // Paused, the count stands; a step is one frame more.
    await page.click('#watch-play');
    assert.equal(await page.getAttribute('#watch-play', 'aria-pressed'), 'false');
    const paused = await frameShown(page);
    await page.waitForTimeout(300);
    assert.equal(await frameShown(page), paused, 'no frame runs while paused');
    assert.ok(paused < 90, `paused at frame ${paused}, before the end`);
    await page.click('#watch-step');
    await page.waitForFunction(
      (want) => document.querySelector('#watch-frame').textContent === `frame ${want} of 90`,
      paused + 1,
    );

    // Faster: on to the end, every frame as recorded.
    await page.selectOption('#watch-speed', '4');
    await page.click('#watch-play');
    await page
      .locator('#watch-status', { hasText: 'All 90 frames were as recorded.' })
      .waitFor({ timeout: 10000 });
    assert.equal(await page.locator('#watch-frame').textContent(), 'frame 90 of 90');
    assert.equal(await page.locator('#watch-differences li').count(), 0);
    assert.equal(
      await page.locator('#watch-first').textContent(),
      'No frame differs from the recording.',
    );
    assert.equal(await page.locator('.watch-mark').count(), 0);
    assert.equal(await page.locator('#watch-error').textContent(), '');

    // The live game ran none of it.
    assert.equal((await game.state()).frame, 0);
    assert.deepEqual(await game.texts(), []);
    await page.locator('#watch').screenshot({ path: join(artifactDir, 'watch-identical.png') });
  },
);

journey(
  'a session whose recording was altered shows the difference from the frame it was altered at',
  { keep: false, viewport },
  async (game) => {
    const { page } = game;
    // What is no session is refused in words, before any frame.
    await page.setInputFiles('#watch-file', join(repoRoot, 'tests/web/package.json'));
    await page
      .locator('#watch-error', {
        hasText: 'This file cannot be watched: not a session: no "format": "trovelyn-session".',
      })
      .waitFor({ timeout: 5000 });

    await page.selectOption('#watch-speed', '8');
    await page.setInputFiles('#watch-file', altered);
    await page
      .locator('#watch-status', { hasText: 'one stretch of frames differs' })
      .waitFor({ timeout: 10000 });
    assert.equal(await page.locator('#watch-error').textContent(), '', 'the refusal is gone');
    const stretches = await page.$$eval('#watch-differences li', (items) =>
      items.map((li) => [li.dataset.from, li.dataset.to, li.dataset.fields, li.textContent]),
    );
    assert.deepEqual(stretches, [
      [
        '10',
        '27',
        'lines',
        'Frames 10 to 27: the text on screen differs (lines[2].text: expected "Blip Menu", found "Blip menu")',
      ],
    ]);
    assert.equal(
      await page.locator('#watch-first').textContent(),
      'First difference at frame 10: the text on screen (lines[2].text: expected "Blip Menu", found "Blip menu").',
    );
    assert.equal(await page.locator('.watch-mark').count(), 1);
    await page.locator('#watch').screenshot({ path: join(artifactDir, 'watch-differs.png') });
  },
);
