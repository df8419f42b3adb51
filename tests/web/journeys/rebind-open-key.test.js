import assert from 'node:assert/strict';
import { journey } from '../support/game.js';

journey('OPEN bound to F6 in the settings editor: after the restart F6 opens the menu, F5 does not', async (game) => {
  const { page } = game;
  const editor = page.locator('#settings-editor');
  await editor.waitFor();
  const text = await editor.inputValue();
  assert.match(text, /^OPEN=VK_F5$/m, 'the editor shows the settings file');
  await editor.fill(text.replace(/^OPEN=VK_F5$/m, 'OPEN=VK_F6'));

  const saved = page.waitForResponse((response) => response.url().endsWith('/api/settings')
    && response.request().method() === 'PUT');
  await page.locator('#settings-apply').click();
  assert.equal((await saved).status(), 200);

  // The server starts afresh; the page reconnects and shows the new binding.
  await page.locator('#settings-effective', { hasText: 'VK_F6' }).waitFor({ timeout: 15000 });
  await page.locator('#connection', { hasText: 'connected' }).waitFor({ timeout: 15000 });
  await page.locator('#legend', { hasText: 'F6' }).waitFor({ timeout: 5000 });
  assert.doesNotMatch(await page.locator('#settings-message').innerText(), /error|fail/i);
  await page.locator('#screen').click();  // keys go to the game, not the editor

  await game.press('F5');
  assert.deepEqual(await game.texts(), [], 'F5 no longer opens the menu');
  await game.press('F6');
  assert.deepEqual(await game.texts(), ['Trovelyn', 'Teleport Menu', 'Blip menu'], 'F6 opens it');
  await game.press('F6');
  assert.deepEqual(await game.texts(), [], 'and closes it');
});
