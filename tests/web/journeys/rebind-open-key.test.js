import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { journey, repoRoot } from '../support/game.js';

const shipped = readFileSync(join(repoRoot, 'trovelyn.ini'), 'utf8');

journey(
  'OPEN bound to F6 in the settings editor: after the restart F6 opens the menu, F5 does not',
  { ini: shipped },
  async (game) => {
    const { page } = game;
    const editor = page.locator('#settings-editor');
    // The page fills the editor once its first request is answered.
    await page.locator('#settings-editor[data-loaded="true"]').waitFor();
    const text = await editor.inputValue();
    assert.match(text, /^OPEN=VK_F5$/m, 'the editor shows the settings file');
    await editor.fill(text.replace(/^OPEN=VK_F5$/m, 'OPEN=VK_F6'));

    await game.step(50);
    // The settings come back after the new game's frames and their heartbeat, as
    // on a busy machine: the page still ends its restart, though no frame follows.
    await page.route('**/api/settings', async (route) => {
      if (route.request().method() === 'GET') await new Promise((wake) => setTimeout(wake, 2500));
      await route.continue();
    });
    const saved = game.answered('settings', (body, method) => method === 'PUT');
    await page.locator('#settings-apply').click();
    assert.equal((await saved).status, 200);

    // The server starts afresh, at frame 0 (it was past it); the page reconnects
    // and, once the plugin has started, its key legend shows the new binding.
    assert.ok(await game.restarted(), 'the server comes back after the restart');
    await game.step(50);
    await page.locator('#connection', { hasText: 'connected' }).waitFor({ timeout: 5000 });
    await page.locator('#legend', { hasText: 'F6' }).waitFor({ timeout: 5000 });
    assert.doesNotMatch(await page.locator('#legend').innerText(), /F5/);
    assert.doesNotMatch(await page.locator('#settings-message').innerText(), /error|fail/i);
    await page.locator('#screen').click(); // keys go to the game, not the editor

    await game.press('F5');
    assert.deepEqual(await game.texts(), [], 'F5 no longer opens the menu');
    await game.press('F6');
    assert.deepEqual(await game.texts(), ['Trovelyn', 'Teleport Menu', 'Blip menu'], 'F6 opens it');
    await game.press('F6');
    assert.deepEqual(await game.texts(), [], 'and closes it');
  },
);
