import assert from 'node:assert/strict';
import { journey, keyboardKey, keysSent } from '../support/game.js';

journey(
  'Keys go to the game and nowhere else: no control toggled, no page scrolled, none left held',
  { ini: '[CONTROLS]\nENTER=VK_SPACE\n', viewport: { width: 1024, height: 640 } },
  async (game) => {
    const { page } = game;
    await game.step(50);

    // A focused control takes its own Space, bound or not: it ticks the box, and the game gets none.
    await page.locator('#vehicle').focus();
    await page.keyboard.press('Space');
    await page.locator('#vehicle[aria-busy]').waitFor({ state: 'detached', timeout: 5000 });
    assert.equal(await page.locator('#vehicle').isChecked(), true, 'Space ticked the box');
    assert.equal((await game.state()).player.inVehicle, true);
    assert.ok(!keysSent(game).some((body) => body.code === 'Space'), 'the game got no Space');
    await page.locator('#vehicle').uncheck();

    // Unbound keys do not scroll the page while the game screen has the focus.
    await page.locator('#screen-frame').focus();
    for (const key of ['ArrowDown', 'PageDown', 'End']) await game.press(key);
    assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page did not scroll');
    const posted = keysSent(game);
    assert.ok(
      posted.some((body) => body.code === 'ArrowDown'),
      'the unbound keys still reach the game',
    );
    assert.ok(
      posted.every((body) => typeof body.t === 'number'),
      "each key event carries the page's time",
    );

    // A control keeps the keyboard focus while and after its request runs.
    await page.locator('#pause').click();
    await page.locator('#pause[aria-pressed="true"]').waitFor({ timeout: 5000 });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'pause');
    await page.locator('#pause').click();
    await page.locator('#pause[aria-pressed="false"]').waitFor({ timeout: 5000 });

    // A key held when the window loses the focus is let go.
    const released = game.answered(
      'key',
      (body) => body.type === 'keyup' && body.code === 'Numpad2',
    );
    await keyboardKey(page, 'keydown', 'Numpad2');
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await released;
    await keyboardKey(page, 'keyup', 'Numpad2');

    // Holding a pad button holds its key: the menu repeats.
    await game.padPress('open');
    await game.padPress('select');
    assert.equal((await game.texts())[0], 'Teleporter Menu');
    const down = await page.locator('.pad [data-action="down"]').boundingBox();
    await page.mouse.move(down.x + down.width / 2, down.y + down.height / 2);
    const pressed = game.answered('key');
    await page.mouse.down();
    await pressed;
    await game.step(700);
    const letGo = game.answered('key');
    await page.mouse.up();
    await letGo;
    await game.step(300);
    const row = await page
      .locator('#screen-lines li[data-highlight="true"]')
      .getAttribute('data-row');
    assert.ok(
      Number(row) >= 4,
      `held for 700 ms the highlight went down several rows, to row ${row}`,
    );
    await game.padPress('open');

    // The developer section brings the native calls.
    await page.locator('#developer summary').click();
    await game.step(50);
    await page.locator('#calls li').first().waitFor({ timeout: 5000 });
    await game.press('F5');
    assert.deepEqual(
      await game.accessibilityProblems(),
      [],
      'none with the menu and the developer section open',
    );

    // The server gone: an alert says so, the screen is dimmed, nothing to press.
    game.server.child.kill('SIGKILL');
    await page.locator('#alert', { hasText: 'not answering' }).waitFor({ timeout: 10000 });
    assert.ok(
      await page.evaluate(() => document.body.classList.contains('offline')),
      'the screen is dimmed',
    );
    for (const action of ['open', 'select']) {
      assert.ok(
        await page.locator(`.pad [data-action="${action}"]`).isDisabled(),
        `the pad's ${action} is disabled`,
      );
    }
    assert.ok(await page.locator('#vehicle').isDisabled(), 'the controls are disabled');
  },
);

journey(
  'The keypad as Windows sends it: with Num Lock off it moves no keypad menu and a note says why; with Laptop keys it moves the menu',
  async (game) => {
    const { page } = game;
    const note = page.locator('#numlock-note');
    const on = (digit) => ({ code: `Numpad${digit}`, key: digit });
    const off = {
      8: { code: 'Numpad8', key: 'ArrowUp' },
      2: { code: 'Numpad2', key: 'ArrowDown' },
    };
    await game.step(50);
    await game.press('F5');
    assert.deepEqual(await game.highlighted(), ['Teleport Menu']);

    await game.press(on('2'));
    assert.deepEqual(
      await game.highlighted(),
      ['Blip menu'],
      "Num Lock on: the keypad's 2 moves the highlight down",
    );
    assert.equal(await note.textContent(), '');
    await game.press(off[8]);
    assert.deepEqual(
      await game.highlighted(),
      ['Blip menu'],
      "Num Lock off: the keypad's 8 is ↑, and moves nothing",
    );
    await note.getByText('Num Lock is off').waitFor({ timeout: 5000 });
    assert.deepEqual(await game.accessibilityProblems(), [], 'none with the note shown');
    await game.press(on('8'));
    assert.deepEqual(
      await game.highlighted(),
      ['Teleport Menu'],
      'Num Lock on again: the 8 moves it up',
    );
    assert.equal(await note.textContent(), '', 'and the note is gone');
    await game.press(off[2]);
    assert.deepEqual(await game.highlighted(), ['Teleport Menu']);
    assert.ok(await note.isVisible(), 'the note is back');

    // The note's way out: the Laptop keys, saved, make the arrows the menu's keys.
    await page.locator('#settings-editor[data-loaded="true"]').waitFor();
    const saved = game.answered('settings', (body, method) => method === 'PUT');
    await page.getByRole('button', { name: 'Laptop keys' }).click();
    assert.equal((await saved).status, 200);
    assert.ok(await game.restarted(), 'the game comes back with the Laptop keys');
    await game.step(50);
    await page.locator('#legend', { hasText: '↑' }).waitFor({ timeout: 5000 });
    assert.equal(await note.textContent(), '', "no note while the menu keys are not the keypad's");
    await page.locator('#screen-frame').focus();
    await game.press('KeyM');
    assert.deepEqual(await game.highlighted(), ['Teleport Menu']);
    await game.press(off[2]);
    assert.deepEqual(
      await game.highlighted(),
      ['Blip menu'],
      "Num Lock off: the keypad's 2 is ↓, the menu's down",
    );
    assert.equal(await note.textContent(), '', 'and no note');
  },
);

journey(
  'The map: drag pans, buttons and keys zoom, Enter sets the marker at the centre',
  async (game) => {
    const { page } = game;
    await game.step(50);
    const map = page.locator('#map');
    const view = async () => (await map.getAttribute('viewBox')).split(' ').map(Number);
    const markerPosts = () => game.socket.asked.filter((request) => request.path === '/api/marker');

    await page.locator('#map-zoom-in').click();
    await page.locator('#map-zoom-in').click();
    const zoomed = await view();
    const box = await map.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + 60, box.y + box.height / 2 + 40, { steps: 5 });
    await page.mouse.up();
    const dragged = await view();
    assert.ok(
      dragged[0] < zoomed[0] && dragged[1] < zoomed[1],
      `dragging right and down looks west and north: ${zoomed} -> ${dragged}`,
    );
    assert.deepEqual(markerPosts(), [], 'a drag sets no marker');

    await map.focus();
    await page.keyboard.press('ArrowRight');
    assert.ok((await view())[0] > dragged[0], 'the right arrow looks east');
    await page.keyboard.press('-');
    assert.ok((await view())[2] > dragged[2], 'minus zooms out');
    const [x, y, w, h] = await view();
    const posted = game.answered('marker');
    await page.keyboard.press('Enter');
    assert.equal((await posted).status, 200);
    await game.step(50);
    const { marker } = await game.seen();
    assert.ok(
      Math.abs(marker.x - (x + w / 2)) < 1 && Math.abs(marker.y + (y + h / 2)) < 1,
      'the marker at the centre of the view',
    );
    assert.equal((await game.state()).lines.length, 0, "the map's keys did not reach the game");
  },
);
