import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { journey } from '../support/game.js';

// Keys chosen by pressing them: written into the file by their names, a
// clash shown before the save, the restart told before and after.
journey(
  'Press a key sets an action’s key, a clash shows before the save, and the save says the plugin starts again',
  { viewport: { width: 1280, height: 800 } },
  async (game) => {
    const { page } = game;
    await game.step(50);
    const editor = page.locator('#settings-editor');
    await page.locator('#settings-editor[data-loaded="true"]').waitFor();
    const row = (action) => page.locator(`#settings-keys li[data-action="${action}"]`);
    assert.equal(await row('OPEN').locator('kbd').innerText(), 'F5');

    await page.getByRole('button', { name: 'Press a key for Open' }).click();
    await page.keyboard.press('KeyO');
    assert.equal(await row('OPEN').locator('kbd').innerText(), 'O');
    assert.match(await editor.inputValue(), /^OPEN=O$/m, 'the name the file takes, in capitals');
    assert.deepEqual(await game.texts(), [], 'the key chosen did not reach the game');

    await page.getByRole('button', { name: 'Press a key for Up' }).click();
    await page.keyboard.press('KeyO');
    await row('UP').locator('.clash-note', { hasText: 'Same key as Open' }).waitFor();
    await row('OPEN').locator('.clash-note', { hasText: 'Same key as Up' }).waitFor();
    await page.locator('#settings-notes li:not(.clean)').first().waitFor({ timeout: 5000 });
    assert.deepEqual(await game.accessibilityProblems(), [], 'none with a clash shown');
    await page.getByRole('button', { name: 'Press a key for Up' }).click();
    await page.keyboard.press('ArrowUp');
    assert.equal(await row('UP').locator('.clash-note').count(), 0, 'the clash is gone');

    assert.match(
      await page.locator('#settings-restart-note').innerText(),
      /starts the plugin again, as at game start: the menus close and every blip leaves the map/,
    );
    const saved = game.answered('settings', (body, method) => method === 'PUT');
    await page.locator('#settings-apply').click();
    assert.equal((await saved).status, 200);
    assert.match(readFileSync(join(game.dir, 'trovelyn.ini'), 'utf8'), /^OPEN=O\r?$/m);
    assert.ok(await game.restarted());
    await game.step(50);
    await page
      .locator('#settings-message', { hasText: 'menus closed and blips off the map' })
      .waitFor({ timeout: 5000 });
    // The keys in effect come with the new game's frames, a frame or so after its answer.
    await page
      .locator('#settings-effective tr', { hasText: 'Open' })
      .first()
      .waitFor({ timeout: 5000 });
    const effective = await page
      .locator('#settings-effective tr')
      .evaluateAll((rows) =>
        rows.map((tr) => [...tr.children].map((cell) => cell.textContent).join(' ')),
      );
    assert.ok(
      effective.includes('Open: O'),
      `the keys in effect as a player says them: ${effective}`,
    );
    assert.ok(effective.includes('Up: ↑'));

    await page.locator('#screen-frame').focus();
    await game.press('KeyO');
    assert.deepEqual(await game.highlighted(), ['Teleport Menu'], 'O opens the menu');
  },
);
