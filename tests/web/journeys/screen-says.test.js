import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { journey } from '../support/game.js';

// The screen says what happened: the log is off and how to switch it on,
// the switch saves WRITE_COORDS, a line written, paused; toggles say their state.
journey(
  'The log off says so on the screen, its switch turns it on, a line written and a pause show on the screen, the toggles say their state',
  { viewport: { width: 1024, height: 640 } },
  async (game) => {
    const { page } = game;
    await game.step(50);
    const news = page.locator('#screen-news');
    const log = page.locator('.pad [data-action="log"]');
    await page.locator('.pad [data-action="log"] kbd', { hasText: 'F7' }).waitFor();
    assert.ok(
      await log.evaluate((button) => button.classList.contains('off')),
      'the log button looks off',
    );

    await game.press('F7');
    await news.getByText('The position log is off').waitFor({ timeout: 5000 });
    assert.match(await news.innerText(), /switch on "Position log" under the screen/);
    assert.deepEqual((await game.seen()).log, [], 'nothing written');

    const saved = game.answered('settings', (body, method) => method === 'PUT');
    await page.getByRole('switch', { name: 'Position log' }).check();
    const put = await saved;
    assert.equal(put.status, 200);
    assert.match(put.body, /\[SETTINGS\][^[]*^WRITE_COORDS=1$/m, 'WRITE_COORDS=1 under [SETTINGS]');
    assert.match(readFileSync(join(game.dir, 'trovelyn.ini'), 'utf8'), /^WRITE_COORDS=1$/m);
    assert.ok(await game.restarted());
    await game.step(50);
    await news.getByText('The plugin started again with your settings').waitFor({ timeout: 5000 });
    await page.waitForFunction(
      () => !document.querySelector('.pad [data-action="log"]').classList.contains('off'),
    );
    assert.equal(await page.getByRole('switch', { name: 'Position log' }).isChecked(), true);

    await page.locator('#screen-frame').focus();
    await game.press('F7');
    await game.press('F7');
    await news.getByText('Line 2 written to coordinates.txt').waitFor({ timeout: 5000 });
    const file = (await (await page.request.get(game.api('log'))).json()).lines;
    assert.equal(file.length, 2);
    assert.deepEqual(
      (await game.seen()).log,
      file,
      "the panel shows the file's lines as they stand",
    );
    assert.equal(
      await page.locator('#log-lines').evaluate((list) => getComputedStyle(list).listStyleType),
      'none',
      'and numbers them no second time',
    );

    // Paused: the screen says so, the button says what it does next.
    const pause = page.locator('#pause');
    await pause.click();
    await page.locator('#pause[aria-pressed="true"]').waitFor({ timeout: 5000 });
    assert.equal(await pause.innerText(), 'Resume');
    await page.locator('#screen-paused', { hasText: 'Paused' }).waitFor({ timeout: 5000 });
    assert.deepEqual(
      await game.accessibilityProblems(),
      [],
      'none with the news and the pause shown',
    );
    await pause.click();
    await page.locator('#pause[aria-pressed="false"]').waitFor({ timeout: 5000 });
    assert.equal(await pause.innerText(), 'Pause');
    await page
      .locator('#screen-paused')
      .getByText('Paused')
      .waitFor({ state: 'detached', timeout: 5000 });

    const fullscreen = page.locator('#fullscreen');
    await fullscreen.click();
    await page.locator('#fullscreen[aria-pressed="true"]').waitFor({ timeout: 5000 });
    assert.match(await fullscreen.innerText(), /^Leave full screen/);
    await fullscreen.click();
    await page.locator('#fullscreen[aria-pressed="false"]').waitFor({ timeout: 5000 });
    assert.match(await fullscreen.innerText(), /^Full screen/);
  },
);
