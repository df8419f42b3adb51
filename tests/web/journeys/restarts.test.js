import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { journey } from '../support/game.js';

const menu = ['Trovelyn', 'Teleport Menu', 'Blip menu'];
const parse = (text) => {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
};
const frameInfo = (page) => page.locator('#frame-info').textContent();
// The frame shown, as the developer section (closed, so hidden) names it.
const showsFrame = (page, frame) =>
  page.waitForFunction(
    (want) =>
      new RegExp(`^frame ${want}(,|$)`).test(document.querySelector('#frame-info').textContent),
    frame,
    { timeout: 10000 },
  );

async function save(page) {
  await page.locator('#settings-editor[data-loaded="true"]').waitFor();
  await page.locator('#settings-apply').click();
  await page.locator('#settings-message', { hasText: 'Saved' }).waitFor({ timeout: 10000 });
  await page.locator('#connection', { hasText: 'connected' }).waitFor({ timeout: 5000 });
}

journey(
  "A save whose reply is held back 300 ms still ends its restart, and the new game's frames show",
  async (game) => {
    const { page } = game;
    await game.step(50);
    // The page's socket through a go-between that holds back the save's reply.
    const got = [];
    await page.routeWebSocket(/\/api\/ws/, (socket) => {
      const server = socket.connectToServer();
      const saves = new Set();
      socket.onMessage((text) => {
        const message = parse(text);
        if (message && message.method === 'PUT') saves.add(message.id);
        server.send(text);
      });
      server.onMessage((text) => {
        const message = parse(text);
        if (message && message.type === 'reply' && saves.has(message.id)) {
          setTimeout(() => {
            got.push('the reply');
            socket.send(text);
          }, 300);
          return;
        }
        if (message && message.type === 'restart') got.push('the restart');
        if (message && message.state && message.state.game > 1 && !got.includes('a new frame'))
          got.push('a new frame');
        socket.send(text);
      });
    });
    await page.reload();
    await page.locator('#connection', { hasText: 'connected' }).waitFor({ timeout: 10000 });
    await save(page);
    assert.deepEqual(got, ['the restart', 'a new frame', 'the reply'], 'the reply came last');
    assert.match(await frameInfo(page), /^frame 0(,|$)/, "the new game's first frame");
    await game.press('F5');
    assert.deepEqual(await game.texts(), menu, 'the new game plays');
    assert.equal(await page.locator('#alert').innerText(), '');
  },
);

journey(
  "A restart after 3000 frames shows the new game's frames at once, though they count from 0",
  async (game) => {
    const { page } = game;
    const answer = await page.request.post(game.api('step'), { data: { frames: 3000 } });
    assert.equal(answer.status(), 200);
    // A frame that changes something is sent whatever the clock: the menu.
    await game.press('F5');
    assert.deepEqual(await game.texts(), menu);
    const shown = Number(/^frame (\d+)/.exec(await frameInfo(page))[1]);
    assert.ok(shown > 3000, `the page showed frame ${shown}`);
    await game.press('F5');

    await save(page);
    const restarted = await game.state();
    assert.equal(restarted.frame, 0, 'the new game has run no frame yet');
    await showsFrame(page, 0);
    await game.press('F5');
    assert.deepEqual(await game.texts(), menu, 'the new game plays');
  },
);

// The server's children: the game, whichever of its threads started it.
function childrenOf(pid) {
  return readdirSync(`/proc/${pid}/task`).flatMap((task) =>
    readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8')
      .trim()
      .split(/\s+/)
      .filter(Boolean)
      .map(Number),
  );
}

journey(
  'The game killed: the page says what happened, then plays again where it was',
  async (game) => {
    const { page } = game;
    await game.press('F5');
    await game.press('F5');
    const before = await game.state();
    const [child] = childrenOf(game.server.child.pid);
    assert.ok(child, 'the game runs as a child of the server');
    process.kill(child, 'SIGKILL');

    const news = page.locator('#game-news');
    await news.filter({ hasText: /\w+ \w+/ }).waitFor({ timeout: 10000 });
    assert.match(await news.innerText(), /stopped/i, "in a player's words");
    await page.locator('#connection', { hasText: 'connected' }).waitFor({ timeout: 10000 });
    assert.equal(await page.locator('#alert').innerText(), '', 'no error meanwhile');
    const after = await game.state();
    assert.ok(after.game > before.game, `a new game: ${before.game} then ${after.game}`);
    assert.deepEqual(
      [after.player.x, after.player.y],
      [before.player.x, before.player.y],
      'where the player was',
    );
    assert.match(await frameInfo(page), new RegExp(`^frame ${after.frame}(,|$)`));

    await game.press('F5');
    assert.deepEqual(await game.texts(), menu, 'F5 opens the menu');
    assert.equal(await news.innerText(), '', 'the news gone with the next key');
  },
);
