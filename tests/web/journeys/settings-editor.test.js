import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { journey, repoRoot } from '../support/game.js';

const shipped = readFileSync(join(repoRoot, 'trovelyn.ini'), 'utf8');

journey(
  'With no trovelyn.ini the editor starts from the shipped one, and explains each line as you type',
  async (game) => {
    const { page } = game;
    // The plugin's first frames with no file: its built-in keys, which the replay checks.
    assert.equal((await game.step(50)).bindings.open.name, 'VK_F5');
    const editor = page.locator('#settings-editor');
    await page.locator('#settings-editor[data-loaded="true"]').waitFor();
    assert.equal(await editor.inputValue(), shipped.replace(/\r\n/g, '\n'), 'the shipped sample');
    await page.locator('#settings-notes li.clean').waitFor({ timeout: 5000 });

    const lines = shipped.replace(/\r\n/g, '\n').split('\n');
    const lineOf = (key) => lines.findIndex((line) => line.startsWith(`${key}=`)) + 1;
    const edited = lines
      .map(
        (line) =>
          ({
            'OPEN=VK_F5': 'OPEN=F5',
            'UP=VK_NUMPAD8': 'UP=vk_numpad8',
            'DOWN=VK_NUMPAD2': 'DOWN=VK_NUMPAD2 ; comment',
            'BACK=VK_NUMPAD0': 'BACK=VK_NUMPAD5',
          })[line] ??
          line
            .replace(/^SPACESHIP_PARTS=.*/, 'SPACESHIP_PARTS=99999999999')
            .replace(/^PEYOTES=.*/, 'PEYOTES=green'),
      )
      .join('\n');
    await editor.fill(edited);

    // The checker's own words, each beside the line it is about.
    const cases = [
      ['OPEN', /did you mean VK_F5\?/],
      ['UP', /case-sensitive.*did you mean VK_NUMPAD8\?/],
      ['DOWN', /comment after the value is part of it/],
      ['SPACESHIP_PARTS', /not a blip colour/],
      ['PEYOTES', /is not a number/],
    ];
    for (const [key, message] of cases) {
      const note = page.locator(`#settings-notes li[data-lines="${lineOf(key)}"]`, {
        hasText: message,
      });
      await note.waitFor({ timeout: 5000 }).catch(() => {});
      assert.equal(
        await note.count(),
        1,
        `a note on line ${lineOf(key)} (${key}) saying ${message}`,
      );
    }
    const shared = page.locator('#settings-notes li', {
      hasText: /ENTER and BACK are both Numpad 5/,
    });
    assert.equal(
      await shared.getAttribute('data-lines'),
      `${lineOf('ENTER')} ${lineOf('BACK')}`,
      'two actions on one key',
    );
    assert.ok(
      (await page.locator('#settings-gutter span').count()) >= cases.length,
      'marks beside the lines',
    );

    await editor.fill(shipped);
    await page.locator('#settings-notes li.clean').waitFor({ timeout: 5000 });
  },
);

journey(
  'A save restarts the plugin with no error on the way, keeps CR LF, and the laptop keys then play it',
  { ini: shipped.replace(/\r?\n/g, '\r\n') },
  async (game) => {
    const { page } = game;
    await page.locator('#settings-editor[data-loaded="true"]').waitFor();
    await game.step(50);
    const world = { marker: { x: 120, y: -80 }, inVehicle: true, resolution: '1080p' };
    await page.request.post(game.api('marker'), { data: world.marker });
    await page.request.post(game.api('world'), {
      data: { inVehicle: world.inVehicle, resolution: world.resolution },
    });
    await game.step(50);

    // A second tab sees the same game, and the same restart.
    const second = await game.browser.newPage({ viewport: { width: 1024, height: 640 } });
    await second.goto(game.server.url);
    await second.locator('#connection', { hasText: 'connected' }).waitFor({ timeout: 10000 });

    // Everything each tab shows while the plugin restarts, until it is back: every change, however brief.
    const watch = (tab) =>
      tab.evaluate(() => {
        window.seenWhileRestarting = [];
        const watch = () => {
          window.seenWhileRestarting.push({
            message: document.querySelector('#settings-message').textContent,
            alert: document.querySelector('#alert').textContent,
            error: document.querySelector('#settings-error').textContent,
          });
        };
        window.restartWatch = new MutationObserver(watch);
        for (const id of ['settings-message', 'alert', 'settings-error']) {
          window.restartWatch.observe(document.getElementById(id), {
            childList: true,
            characterData: true,
            subtree: true,
          });
        }
      });
    await watch(page);
    await watch(second);
    // A key pressed while the plugin restarts meets a game that is away or new: no alarm either way.
    const saved = game.answered('settings', (body, method) => method === 'PUT');
    await page.locator('#settings-laptop').click();
    await page.locator('#screen-frame').focus();
    await page.keyboard.press('KeyQ');
    assert.equal((await saved).status, 200);
    assert.ok(await game.restarted(), 'the plugin restarts');
    await game.step(50);
    await page.locator('.pad [data-action="up"] kbd', { hasText: '↑' }).waitFor({ timeout: 10000 });
    await page.locator('#settings-message', { hasText: 'Saved' }).waitFor({ timeout: 5000 });
    await second
      .locator('#settings-message', { hasText: /Restarting the plugin…|Saved/ })
      .waitFor({ timeout: 5000 });
    for (const [tab, name] of [
      [page, 'the tab that saved'],
      [second, 'the second tab'],
    ]) {
      const seen = await tab.evaluate(() => {
        window.restartWatch.disconnect();
        return window.seenWhileRestarting;
      });
      assert.deepEqual(
        seen.filter((moment) => moment.alert || moment.error),
        [],
        `${name}: no error at any moment of the restart`,
      );
      assert.ok(
        seen.some((moment) => moment.message === 'Restarting the plugin…'),
        `${name} said the plugin was restarting`,
      );
    }
    await second.close();

    const file = readFileSync(join(game.dir, 'trovelyn.ini'), 'utf8');
    assert.match(file, /^OPEN=M\r$/m, 'the laptop keys were saved');
    assert.equal(
      file.split('\n').length,
      file.split('\r\n').length,
      'every line still ends in CR LF',
    );

    // Only the game restarted, with the world handed over.
    const after = await game.state();
    assert.deepEqual(
      {
        marker: after.marker && { x: after.marker.x, y: after.marker.y },
        inVehicle: after.player.inVehicle,
        resolution: after.screen.resolution,
      },
      world,
      'the world as it was before the save',
    );

    await page.locator('#screen-frame').focus();
    await game.press('KeyM');
    assert.deepEqual(await game.highlighted(), ['Teleport Menu'], 'M opens the menu');
    await game.press('ArrowDown');
    assert.deepEqual(await game.highlighted(), ['Blip menu'], 'the down arrow moves the highlight');
    assert.equal(
      await page.evaluate(() => window.scrollY),
      0,
      'the bound arrow does not scroll the page',
    );
  },
);
