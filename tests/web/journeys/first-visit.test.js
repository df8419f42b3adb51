import assert from 'node:assert/strict';
import { inView, journey } from '../support/game.js';

const sizes = [
  { width: 1024, height: 640 },
  { width: 1280, height: 800 },
  { width: 1920, height: 1080 },
];

// A first visit asks beside the screen which keys the player has; the
// answer is kept, its keys are in effect at once and named everywhere.
for (const size of sizes) {
  journey(
    `At ${size.width}x${size.height} a first visit asks for the keyboard once; a laptop's keys play at once and are named on the page`,
    { viewport: size, keep: false },
    async (game) => {
      const { page } = game;
      await game.step(50);
      const choice = page.locator('#keys-choice');
      const laptop = page.getByRole('button', { name: 'A laptop keyboard' });
      const keypad = page.getByRole('button', { name: 'A keyboard with a keypad' });
      for (const [what, element] of [
        ['the question', choice],
        ['the laptop answer', laptop],
        ['the keypad answer', keypad],
      ])
        assert.ok(inView(await element.boundingBox(), size), `${what} is in view`);
      const screen = await page.locator('#screen').boundingBox();
      const asked = await choice.boundingBox();
      assert.ok(
        asked.y + asked.height <= screen.y + 1,
        'the question stands right above the screen',
      );
      assert.deepEqual(await game.accessibilityProblems(), [], 'none with the question shown');

      // A bound key keeps the browser's own meaning from happening: F5's reload
      // is prevented (the browser's last listener sees it so).
      await page.evaluate(() => {
        window.addEventListener('keydown', (event) => {
          if (event.code === 'F5') window.reloadKept = event.defaultPrevented;
        });
      });
      await page.locator('#screen-frame').focus();
      await game.press('F5');
      assert.equal(
        await page.evaluate(() => window.reloadKept),
        true,
        'F5 does not reload the page',
      );
      assert.deepEqual(await game.texts(), ['Trovelyn', 'Teleport Menu', 'Blip menu']);
      await game.press('F5');

      await page.locator('#settings-editor[data-loaded="true"]').waitFor();
      const saved = game.answered('settings', (body, method) => method === 'PUT');
      await laptop.click();
      const put = await saved;
      assert.equal(put.status, 200);
      assert.match(put.body, /^OPEN=M$/m);
      assert.ok(await game.restarted(), 'the plugin starts again with the laptop keys');
      await game.step(50);
      assert.equal(await choice.isVisible(), false, 'asked once');
      await page.locator('.pad [data-action="open"] kbd', { hasText: 'M' }).waitFor();
      assert.match(
        await page.locator('#keys-hint').innerText(),
        /Menu M · Up ↑ · Down ↓ · Select Enter/,
      );
      assert.match(await page.locator('#screen-hint').innerText(), /Press M or the Open button/);
      assert.equal(
        await page.evaluate(() => document.activeElement.id),
        'screen-frame',
        'the keys go to the game after the answer',
      );
      await game.press('KeyM');
      await game.press('ArrowDown');
      assert.deepEqual(await game.highlighted(), ['Blip menu'], 'the arrows move the menu');
      await game.press('Enter');
      assert.equal((await game.texts())[0], 'Blip Creator Menu', 'Enter selects');
      await game.press('Backspace');
      assert.equal((await game.texts())[0], 'Trovelyn', 'Backspace goes back');

      // Remembered: the page asks no more.
      await page.reload();
      await page.locator('#connection', { hasText: 'connected' }).waitFor();
      await game.step(50);
      assert.equal(await choice.isVisible(), false, 'not asked again');
      assert.ok(await page.locator('#keys-hint').isVisible());
    },
  );
}
