import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { artifactDir, journey } from '../support/game.js';

// A gamepad of the standard layout, as the browser's Gamepad API reports it,
// held by the test: press(index) and release(index) act on its buttons.
async function plugGamepad(page) {
  await page.evaluate(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    window.testGamepad = {
      id: 'test pad',
      index: 0,
      mapping: 'standard',
      connected: true,
      buttons,
      axes: [0, 0, 0, 0],
    };
    Object.defineProperty(navigator, 'getGamepads', { value: () => [window.testGamepad] });
    window.dispatchEvent(new Event('gamepadconnected'));
  });
}

journey(
  'A gamepad plays the menus with the bound keys; the screenshot button saves the game screen as a picture',
  { viewport: { width: 1280, height: 800 } },
  async (game) => {
    const { page } = game;
    await game.step(50);
    await page.locator('.pad [data-action="open"] kbd', { hasText: 'F5' }).waitFor();
    await plugGamepad(page);
    // One press of a gamepad button: its bound key down, then up, as the pad sends them.
    async function padButton(index) {
      let code = null;
      for (const [type, pressed, ms] of [
        ['keydown', true, 50],
        ['keyup', false, 300],
      ]) {
        const sent = game.answered('key', (body) => body.type === type);
        await page.evaluate(
          ([k, down]) => {
            window.testGamepad.buttons[k].pressed = down;
          },
          [index, pressed],
        );
        const { body, status } = await sent;
        assert.equal(status, 200);
        await game.step(ms);
        code ??= body.code;
      }
      return code;
    }
    const START = 9;
    const A = 0;
    const B = 1;
    const DOWN = 13;
    assert.equal(await padButton(START), 'F5', 'Start presses the open key');
    assert.deepEqual(await game.highlighted(), ['Teleport Menu']);
    assert.equal(await padButton(DOWN), 'Numpad2');
    assert.deepEqual(await game.highlighted(), ['Blip menu']);
    await padButton(A);
    assert.equal((await game.texts())[0], 'Blip Creator Menu');
    await padButton(B);
    assert.equal((await game.texts())[0], 'Trovelyn');

    const download = page.waitForEvent('download', { timeout: 10000 });
    await page.locator('#screenshot').click();
    const file = await download;
    assert.match(file.suggestedFilename(), /^trovelyn-screen-\d+\.png$/);
    const path = join(artifactDir, 'screenshot-button.png');
    await file.saveAs(path);
    const png = readFileSync(path);
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    assert.deepEqual(
      [png.readUInt32BE(16), png.readUInt32BE(20)],
      [1280, 720],
      "at the game screen's size",
    );
  },
);
