import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { journey, repoRoot } from '../support/game.js';

const shipped = readFileSync(join(repoRoot, 'trovelyn.ini'), 'utf8');

// The README's picture: an item list open, the category's blips on the map.
journey(
  'The README screenshot: Spaceship Parts listed, their blips on the map',
  { ini: shipped, viewport: { width: 1280, height: 800 } },
  async (game) => {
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
    assert.deepEqual(
      lines.filter((line) => line.highlight).map((line) => line.text),
      ['Spaceship Part 7'],
    );
    assert.equal(blips.length, 50);
    // The settings panel read the file before the plugin started; read it again.
    await game.page.locator('#settings-reload').click();
    await game.page.locator('#settings-effective', { hasText: 'F5' }).waitFor({ timeout: 5000 });
    await game.page.evaluate(() => window.scrollTo(0, 0));
    // Every run leaves its picture among the artefacts; the README's own is
    // renewed on request, so that a test run leaves the tree as it was.
    await game.page.screenshot({ path: join(repoRoot, 'build/web-artifacts/readme-page.png') });
    if (process.env.TROVELYN_README_SCREENSHOT === '1') {
      await game.page.screenshot({ path: join(repoRoot, 'docs/page.png') });
    }
  },
);
