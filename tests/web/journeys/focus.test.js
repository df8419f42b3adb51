import assert from 'node:assert/strict';
import { journey, keysSent } from '../support/game.js';

const focused = (page) => page.evaluate(() => document.activeElement.id);

// With Enter bound, a focused control still takes its own Enter; Escape or a
// click gives the keys back to the screen; ? lists the keys in effect.
journey(
  'A focused button takes its own Enter, Escape and a click give the keys back to the screen, ? lists the keys in effect',
  { ini: '[CONTROLS]\nENTER=VK_RETURN\n', viewport: { width: 1280, height: 800 } },
  async (game) => {
    const { page } = game;
    await game.step(50);
    await game.press('F5');
    assert.deepEqual(await game.highlighted(), ['Teleport Menu']);

    // Enter on the focused Pause pauses; the menu's Enter does not go.
    await page.locator('#pause').focus();
    await page.keyboard.press('Enter');
    await page.locator('#pause[aria-pressed="true"]').waitFor({ timeout: 5000 });
    await page.locator('#pause').focus();
    await page.keyboard.press('Enter');
    await page.locator('#pause[aria-pressed="false"]').waitFor({ timeout: 5000 });
    await game.step(300);
    assert.equal((await game.texts())[0], 'Trovelyn', 'the menu selected nothing');
    assert.ok(!keysSent(game).some((body) => body.code === 'Enter'), 'no Enter reached the game');

    // Enter on the focused download link downloads the session.
    await page.locator('#developer summary').click();
    await page.locator('#session-download').focus();
    const download = page.waitForEvent('download', { timeout: 10000 });
    await page.keyboard.press('Enter');
    assert.equal((await download).suggestedFilename(), 'trovelyn-session.json');

    // Escape from a button, from the settings editor: the screen has the keys again.
    for (const from of ['#map-follow', '#settings-editor']) {
      await page.locator(from).focus();
      await page.keyboard.press('Escape');
      assert.equal(await focused(page), 'screen-frame', `Escape in ${from}`);
    }
    assert.ok(!keysSent(game).some((body) => body.code === 'Escape'), 'and is not the game’s');
    await page.locator('#vehicle').focus();
    await page.locator('#screen').click({ position: { x: 300, y: 400 } });
    assert.equal(await focused(page), 'screen-frame', 'a click on the screen');
    await game.press('Enter');
    assert.equal((await game.texts())[0], 'Teleporter Menu', 'Enter on the screen is the game’s');

    // ? shows the keys in effect, takes every key meanwhile, Escape closes it.
    const sent = keysSent(game).length;
    await page.keyboard.press('Shift+Slash');
    const help = page.locator('#help');
    await help.waitFor({ timeout: 5000 });
    const rows = await help
      .locator('tr')
      .evaluateAll((trs) =>
        trs.map((tr) => [...tr.children].map((cell) => cell.textContent).join(': ')),
      );
    for (const row of ['Open / close the menu: F5', 'Select: Enter', 'Up: Num 8', 'Full screen: F'])
      assert.ok(rows.includes(row), `the help lists ${row}: ${rows}`);
    assert.deepEqual(await game.accessibilityProblems(), [], 'none with the help open');
    await page.keyboard.press('Enter'); // the Close button's, the focused one
    await help.waitFor({ state: 'hidden', timeout: 5000 });
    await page.getByRole('button', { name: 'Keys ?' }).click();
    await help.waitFor({ timeout: 5000 });
    await page.keyboard.press('Escape');
    await help.waitFor({ state: 'hidden', timeout: 5000 });
    assert.equal(await focused(page), 'screen-frame');
    assert.equal(
      keysSent(game).filter((body) => !body.code.startsWith('Shift')).length,
      sent,
      'no key reached the game while the help showed, but Shift',
    );
  },
);
