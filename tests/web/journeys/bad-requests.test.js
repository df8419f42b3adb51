import assert from 'node:assert/strict';
import { journey } from '../support/game.js';

// Requests a client may get wrong, each with the answer it should get.
const cases = [
  {
    what: 'malformed JSON',
    method: 'post',
    path: 'key',
    body: '{"type": "keydown", "code": ',
    type: 'application/json',
    status: 400,
  },
  {
    what: 'an unknown key code',
    method: 'post',
    path: 'key',
    data: { type: 'keydown', code: 'Foo', key: 'Foo', repeat: false, altKey: false },
    status: 400,
    error: 'unknown key code "Foo"',
  },
  {
    what: 'a key event of no known type',
    method: 'post',
    path: 'key',
    data: { type: 'keypress', code: 'F5' },
    status: 400,
  },
  {
    what: 'a key code that is not a string',
    method: 'post',
    path: 'key',
    data: { type: 'keydown', code: 116 },
    status: 400,
  },
  {
    what: 'a step that is not a number',
    method: 'post',
    path: 'step',
    data: { frames: 'many' },
    status: 400,
  },
  {
    what: 'a marker without coordinates',
    method: 'post',
    path: 'marker',
    data: { x: 'east' },
    status: 400,
  },
  {
    what: 'an unknown resolution',
    method: 'post',
    path: 'world',
    data: { resolution: '4k' },
    status: 400,
  },
  {
    what: 'a body over the size limit',
    method: 'post',
    path: 'key',
    body: `{"pad": "${'x'.repeat(2 << 20)}"}`,
    type: 'application/json',
    status: 413,
  },
  {
    what: 'settings that are not text',
    method: 'put',
    path: 'settings',
    body: 'OPEN=VK_F6\u0000',
    type: 'text/plain',
    status: 400,
  },
  {
    what: 'settings that are not UTF-8',
    method: 'put',
    path: 'settings',
    body: Buffer.from('OPEN=VK_\xff\xfe', 'latin1'),
    type: 'text/plain',
    status: 400,
  },
  { what: 'an unknown path', method: 'get', path: 'nothing-here', status: 404 },
  { what: 'a method the path does not take', method: 'delete', path: 'step', status: 405 },
];

journey('Bad requests get a clear error and the game goes on', async (game) => {
  const settingsBefore = await (await game.page.request.get(game.api('settings'))).json();
  const { frame } = await game.step(50);

  for (const request of cases) {
    // Raw bodies go as bytes: Playwright would quote a string sent as JSON.
    const options =
      request.data !== undefined
        ? { data: request.data }
        : request.body !== undefined
          ? { data: Buffer.from(request.body), headers: { 'Content-Type': request.type } }
          : {};
    const answer = await game.page.request[request.method](game.api(request.path), options);
    assert.equal(answer.status(), request.status, `${request.what}: status`);
    const body = await answer.json().catch(() => null);
    assert.ok(body && typeof body.error === 'string', `${request.what}: a JSON error`);
    if (request.error) assert.equal(body.error, request.error, `${request.what}: message`);
    else assert.match(body.error, /\w+ \w+/, `${request.what}: a sentence, got "${body.error}"`);
  }

  // The page shows the server's own sentence, not only a status.
  await game.page.locator('#marker-x').fill('2000000');
  await game.page.locator('#marker-y').fill('0');
  await game.page.getByRole('button', { name: 'Set the marker' }).click();
  await game.page
    .locator('#alert', { hasText: '"x" must be a number between -1000000 and 1000000' })
    .waitFor({ timeout: 5000 });

  const settingsAfter = await (await game.page.request.get(game.api('settings'))).json();
  assert.equal(settingsAfter.text, settingsBefore.text, 'the rejected settings changed nothing');
  const after = await game.step(50);
  assert.ok(after.frame > frame, 'the clock still runs');
  await game.press('F5');
  assert.deepEqual(
    await game.texts(),
    ['Trovelyn', 'Teleport Menu', 'Blip menu'],
    'the menu still opens',
  );
});
