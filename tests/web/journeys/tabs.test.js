import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { journey, openTab } from '../support/game.js';

const menu = ['Trovelyn', 'Teleport Menu', 'Blip menu'];
const showsLines = (tab, lines) =>
  tab.waitForFunction(
    (want) =>
      [...document.querySelectorAll('#screen-lines li')].map((li) => li.textContent).join('\n') ===
      want,
    lines.join('\n'),
    { timeout: 10000 },
  );

// One socket a tab: a browser's six connections to one host are no limit.
journey(
  'Twelve tabs of one browser all get the frames, the first opens the menu with F5, and a thirteenth still loads',
  async (game) => {
    const context = game.page.context();
    const tabs = [game.page];
    while (tabs.length < 12) tabs.push((await openTab(context, game.server.url)).tab);
    // The plugin's first frames bring the keys in effect, which each tab's hint names.
    await game.step(50);
    await Promise.all(
      tabs.map((tab) =>
        tab.locator('#screen-hint', { hasText: 'Press F5' }).waitFor({ timeout: 10000 }),
      ),
    );

    await game.press('F5');
    assert.deepEqual(await game.texts(), menu, 'the first tab opened the menu');
    await Promise.all(tabs.map((tab) => showsLines(tab, menu)));

    const { tab: thirteenth } = await openTab(context, game.server.url);
    await showsLines(thirteenth, menu);
    await game.press('F5');
    await showsLines(thirteenth, []);
  },
);

// No game is played: its session would be the no-trovelyn.ini journey's first frames again.
journey(
  'Framed by a page of another origin, the play page does not show in the frame',
  { keep: false },
  async (game) => {
    const elsewhere = createServer((request, response) => {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end(
        `<!doctype html><title>Elsewhere</title><iframe src="${game.server.url}" width="900" height="600"></iframe>`,
      );
    });
    await new Promise((listening) => elsewhere.listen(0, '127.0.0.1', listening));
    try {
      const tab = await game.page.context().newPage();
      await tab.goto(`http://127.0.0.1:${elsewhere.address().port}/`, { waitUntil: 'load' });
      const frame = tab.frames().find((one) => one !== tab.mainFrame());
      assert.ok(frame, 'the frame is there');
      assert.notEqual(frame.url(), game.server.url, 'the browser did not load the page into it');
      assert.equal(
        await frame
          .locator('#screen, #connection')
          .count()
          .catch(() => 0),
        0,
        'nothing of the page in the frame',
      );
    } finally {
      elsewhere.close();
    }
  },
);
