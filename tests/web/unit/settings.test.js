// The settings editor's own handling of the file: line ends and the laptop keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  clashes,
  LAPTOP_KEYS,
  lineEndOf,
  readBindings,
  withBindings,
  withLineEnd,
} from '../../../play/page/settings.js';

test('a CR LF file is saved with CR LF, an LF file with LF', () => {
  const edited = 'a\nb\n'; // as a textarea gives it back
  assert.equal(withLineEnd(edited, lineEndOf('x\r\ny\r\n')), 'a\r\nb\r\n');
  assert.equal(withLineEnd(edited, lineEndOf('x\ny\n')), 'a\nb\n');
  assert.equal(withLineEnd('a\r\nb', '\r\n'), 'a\r\nb', 'no CR CR LF');
});

test('the laptop keys replace the bindings read, add the missing ones, and leave the rest', () => {
  const keys = { OPEN: 'M', UP: 'VK_UP' };
  const cases = [
    [
      'changed in place, comments and other sections kept',
      '; mine\r\n[CONTROLS]\r\n; opens\r\nopen = VK_F5\r\n[COLOURS]\r\nUP=3\r\n',
      '; mine\r\n[CONTROLS]\r\nUP=VK_UP\r\n; opens\r\nOPEN=M\r\n[COLOURS]\r\nUP=3\r\n',
    ],
    [
      'only the first of a repeated key, the one the plugin reads',
      '[CONTROLS]\nOPEN=VK_F5\nOPEN=VK_F6\nUP=VK_NUMPAD8\n',
      '[CONTROLS]\nOPEN=M\nOPEN=VK_F6\nUP=VK_UP\n',
    ],
    [
      'a file without the section gets one',
      '[SETTINGS]\nWRITE_COORDS=1\n',
      '[SETTINGS]\nWRITE_COORDS=1\n[CONTROLS]\nOPEN=M\nUP=VK_UP\n',
    ],
    ['an empty file', '', '[CONTROLS]\nOPEN=M\nUP=VK_UP\n'],
    [
      'a commented-out key is not a binding',
      '[CONTROLS]\n;OPEN=VK_F5\n',
      '[CONTROLS]\nOPEN=M\nUP=VK_UP\n;OPEN=VK_F5\n',
    ],
  ];
  for (const [what, text, expected] of cases)
    assert.equal(withBindings(text, keys), expected, what);
  assert.deepEqual(Object.keys(LAPTOP_KEYS).sort(), [
    'BACK',
    'BACK2',
    'DOWN',
    'ENTER',
    'OPEN',
    'UP',
    'WRITE_COORDS',
  ]);
});

test('the laptop keys go under the first [CONTROLS] heading, and only into that section', () => {
  assert.equal(
    withBindings('[CONTROLS]\nOPEN=VK_F5\n[COLOURS]\nX=1\n[CONTROLS]\nBACK=VK_NUMPAD0\n', {
      OPEN: 'M',
      UP: 'VK_UP',
    }),
    '[CONTROLS]\nUP=VK_UP\nOPEN=M\n[COLOURS]\nX=1\n[CONTROLS]\nBACK=VK_NUMPAD0\n',
  );
});

test('the keys read as the plugin reads them, and two actions on one key clash, but the two back keys may share', () => {
  assert.deepEqual(
    readBindings(
      '[SETTINGS]\nOPEN=X\n[CONTROLS]\n;UP=VK_F1\nopen = M\r\nOPEN=N\nUP=VK_UP\nSOMETHING=Q\n[COLOURS]\nDOWN=3\n',
    ),
    { OPEN: 'M', UP: 'VK_UP' },
    'only [CONTROLS], the first line of each, no comment, no unknown key',
  );
  const cases = [
    [{ OPEN: 'M', UP: 'VK_UP' }, {}],
    [
      { OPEN: 'M', UP: 'M', DOWN: 'M' },
      { OPEN: ['UP', 'DOWN'], UP: ['OPEN', 'DOWN'], DOWN: ['OPEN', 'UP'] },
    ],
    [{ BACK: 'VK_BACK', BACK2: 'VK_BACK' }, {}],
    [
      { BACK: 'VK_BACK', BACK2: 'VK_BACK', ENTER: 'VK_BACK' },
      { BACK: ['ENTER'], BACK2: ['ENTER'], ENTER: ['BACK', 'BACK2'] },
    ],
    [{ OPEN: '', UP: '' }, {}],
  ];
  for (const [bindings, expected] of cases)
    assert.deepEqual(clashes(bindings), expected, JSON.stringify(bindings));
});

test('the log switch sets WRITE_COORDS of [SETTINGS], not the key of [CONTROLS]', () => {
  assert.equal(
    withBindings(
      '[CONTROLS]\nWRITE_COORDS=VK_F7\n[SETTINGS]\nWRITE_COORDS=0\n',
      { WRITE_COORDS: '1' },
      'SETTINGS',
    ),
    '[CONTROLS]\nWRITE_COORDS=VK_F7\n[SETTINGS]\nWRITE_COORDS=1\n',
  );
  assert.equal(
    withBindings('[CONTROLS]\nWRITE_COORDS=VK_F7\n', { WRITE_COORDS: '1' }, 'SETTINGS'),
    '[CONTROLS]\nWRITE_COORDS=VK_F7\n[SETTINGS]\nWRITE_COORDS=1\n',
  );
});

// The settings panel on a stand-in page, with a server the test answers.
async function settingsPanel({ file = 'OPEN=VK_F5\n', effective = {}, sample = false } = {}) {
  const { installDom, makeEvent, openChannel, settle } = await import('./dom.js');
  const { createSettings } = await import('../../../play/page/settings.js');
  const dom = installDom();
  const server = {
    file,
    effective,
    sample,
    checks: [],
    holdChecks: null,
    notes: () => [],
    save: () => ({ body: { restarting: true } }),
  };
  dom.answer(async (request) => {
    if (request.path === '/api/settings' && request.method === 'GET') {
      return {
        body: {
          text: server.file,
          effective: server.effective,
          ...(server.sample ? { sample: true } : {}),
        },
      };
    }
    if (request.path === '/api/settings' && request.method === 'PUT') return server.save(request);
    if (request.path === '/api/settings/check') {
      const { text } = request.body;
      server.checks.push(text);
      if (server.holdChecks) await server.holdChecks;
      return { body: { notes: server.notes(text) } };
    }
    return { status: 404, body: { error: 'no' } };
  });
  await openChannel(dom);
  const $ = dom.$;
  const events = { saving: 0, answered: [] };
  const page = { started: false };
  const settings = createSettings({
    effective: $('settings-effective'),
    colourList: $('blip-colours'),
    editor: $('settings-editor'),
    gutter: $('settings-gutter'),
    notes: $('settings-notes'),
    apply: $('settings-apply'),
    reload: $('settings-reload'),
    laptop: $('settings-laptop'),
    keys: $('settings-keys'),
    message: $('settings-message'),
    error: $('settings-error'),
    started: () => page.started,
    onSaving: () => {
      events.saving += 1;
    },
    onSaveAnswered: (ok) => events.answered.push(ok),
  });
  const editor = $('settings-editor');
  const type = (text) => {
    editor.value = text;
    editor.dispatchEvent(makeEvent('input'));
  };
  // A load of the settings, waited for until the page has its answer.
  const reads = () => dom.requests.filter((request) => request.method === 'GET').length;
  async function loaded(load) {
    const before = reads();
    load();
    await settle(() => reads() > before, 'the settings read');
    await new Promise((wake) => setTimeout(wake, 20)); // the answer's own continuations
  }
  return { dom, $, server, settings, page, events, editor, type, settle, loaded };
}

test("the settings in effect: the controls in the file's order as the keyboard names them, the log switch, the colours by category", async () => {
  const { $, settings, page, settle, server } = await settingsPanel({
    effective: {
      BACK: { name: 'VK_NUMPAD0', code: 96 },
      OPEN: { name: 'VK_F5', code: 116 },
      UP: { name: '', code: 0 },
      logEnabled: 2,
      colours: { UNDER_THE_BRIDGES: 46 },
    },
  });
  settings.load();
  await settle(() => $('settings-editor').dataset.loaded === 'true');
  assert.equal(
    $('settings-effective').textContent,
    'The settings in effect show once the plugin has started.',
  );
  page.started = true;
  server.file = 'OPEN=VK_F6\n';
  settings.load();
  await settle(() => $('settings-effective').querySelector('table'));
  const rows = [...$('settings-effective').querySelectorAll('tr')].map((tr) =>
    [...tr.children].map((cell) => cell.textContent),
  );
  assert.deepEqual(rows, [
    ['[CONTROLS]'],
    ['Open:', 'F5'],
    ['Back:', 'Num 0'],
    ['Up:', 'no key: see what the plugin will read, above'],
    ['[SETTINGS]'],
    ['WRITE_COORDS', '2: the position log is off'],
    ['[COLOURS]'],
    ['UNDER_THE_BRIDGES', '46'],
  ]);
  assert.deepEqual(
    [...$('blip-colours').querySelectorAll('li')].map((li) => li.textContent),
    ['Under the Bridges'],
  );
});

test("the editor holds the file; the checker's notes stand beside their lines, and a note's button selects its line", async () => {
  const { $, settings, server, settle, editor } = await settingsPanel({
    file: '[CONTROLS]\r\nOPEN=F5\r\nUP=VK_UP\r\n',
    sample: true,
  });
  server.notes = () => [
    { lines: [2], message: 'did you mean VK_F5?' },
    { lines: [], message: 'no [SETTINGS] section' },
  ];
  settings.load();
  await settle(() => $('settings-notes').querySelectorAll('li').length === 2);
  assert.equal(editor.value, '[CONTROLS]\nOPEN=F5\nUP=VK_UP\n');
  assert.deepEqual(
    server.checks,
    ['[CONTROLS]\r\nOPEN=F5\r\nUP=VK_UP\r\n'],
    'the checker reads the file as it will be saved',
  );
  assert.match(
    $('settings-message').textContent,
    /no trovelyn\.ini yet: this is the one Trovelyn ships with/,
  );
  const notes = [...$('settings-notes').querySelectorAll('li')];
  assert.deepEqual(
    notes.map((li) => li.textContent),
    ['1Line 2: did you mean VK_F5?', '2The whole file: no [SETTINGS] section'],
  );
  const marks = [...$('settings-gutter').querySelectorAll('span')];
  assert.deepEqual(
    marks.map((mark) => [mark.textContent, mark.style.top]),
    [['1', '23px']],
    'one line down from the first, 18 px a line',
  );
  notes[0].querySelector('button').click();
  assert.deepEqual([editor.selectionStart, editor.selectionEnd], [11, 18], 'OPEN=F5 selected');
});

test('one check at a time, and the latest text is the one checked', async () => {
  const { $, settings, server, settle, type } = await settingsPanel({ file: 'A\n' });
  let release;
  server.holdChecks = new Promise((resolve) => {
    release = resolve;
  });
  server.notes = (text) => [{ lines: [1], message: `about ${text}` }];
  settings.load();
  await settle(() => server.checks.length === 1);
  type('B\n');
  await new Promise((wake) => setTimeout(wake, 400));
  type('C\n');
  await new Promise((wake) => setTimeout(wake, 400));
  server.holdChecks = null;
  release();
  await settle(
    () => $('settings-notes').textContent.includes('about C'),
    'the notes on the latest text',
  );
  assert.deepEqual(server.checks, ['A\n', 'C\n'], 'one check after the first, of the latest text');
});

test("a save keeps the file's line ends and says the plugin restarts, then that it has; a failed save says why", async () => {
  const { $, settings, server, settle, events, type, editor, loaded } = await settingsPanel({
    file: 'OPEN=VK_F5\r\n',
  });
  const puts = [];
  server.save = (request) => {
    puts.push(request);
    return { body: { restarting: true } };
  };
  settings.load();
  await settle(() => $('settings-editor').dataset.loaded === 'true');
  type('OPEN=VK_F6\n');
  $('settings-apply').click();
  assert.equal(events.saving, 1, 'the page told before the request goes');
  await settle(() => events.answered.length === 1);
  assert.deepEqual(
    puts.map((put) => [put.method, put.body]),
    [['PUT', 'OPEN=VK_F6\r\n']],
  );
  assert.deepEqual(events.answered, [true]);
  assert.equal($('settings-message').textContent, 'Restarting the plugin…');
  server.file = 'OPEN=VK_F6\r\n';
  type('OPEN=VK_F7\n'); // typed while the plugin restarts
  await loaded(settings.restarted); // the settings in effect read again
  assert.equal(
    $('settings-message').textContent,
    'Saved. The plugin has restarted with the new trovelyn.ini: menus closed and blips off the map, as at game start.',
  );
  assert.equal(editor.value, 'OPEN=VK_F7\n', 'what was typed meanwhile stays');

  server.save = () => ({
    status: 500,
    body: { error: 'trovelyn.ini was not changed: the disk is full' },
  });
  $('settings-apply').click();
  await settle(() => $('settings-error').textContent !== '');
  assert.equal($('settings-error').textContent, 'trovelyn.ini was not changed: the disk is full');
  assert.equal($('settings-message').textContent, '');
  assert.deepEqual(events.answered, [true, false], 'the page told the save failed');
});

test("edits outlast the frames' reloads, Discard edits brings the file back, and the laptop keys are saved at once", async () => {
  const { $, settings, server, settle, editor, type, events, loaded } = await settingsPanel({
    file: '[CONTROLS]\nOPEN=VK_F5\n',
  });
  const puts = [];
  server.save = (request) => {
    puts.push(request.body);
    return { body: { restarting: true } };
  };
  settings.load();
  await settle(() => editor.value === '[CONTROLS]\nOPEN=VK_F5\n');
  type('[CONTROLS]\nOPEN=VK_F9\n');
  await loaded(settings.load); // as a frame with new bindings does
  assert.equal(editor.value, '[CONTROLS]\nOPEN=VK_F9\n', 'what the player typed stays');
  $('settings-reload').click();
  await settle(() => editor.value === '[CONTROLS]\nOPEN=VK_F5\n', 'the file back in the editor');

  $('settings-laptop').click();
  await settle(() => events.answered.length === 1, 'the laptop keys saved');
  assert.match(puts[0], /^OPEN=M$/m);
  assert.match(puts[0], /^UP=VK_UP$/m);
});

test('press a key: the next key pressed is written for its action and reaches nothing else; a clash shows before the save; Esc cancels', async () => {
  const { $, settings, settle, editor, dom } = await settingsPanel({
    file: '[CONTROLS]\nOPEN=VK_F5\nUP=VK_NUMPAD8\n',
  });
  const { makeEvent } = await import('./dom.js');
  settings.load();
  await settle(() => editor.dataset.loaded === 'true');
  const row = (action) => $('settings-keys').querySelector(`[data-action="${action}"]`);
  const shown = (action) => row(action).querySelector('kbd').textContent;
  assert.deepEqual([shown('OPEN'), shown('UP'), shown('DOWN')], ['F5', 'Num 8', 'none']);
  let reached = 0;
  dom.document.addEventListener('keydown', () => (reached += 1));
  const press = (code, key = code) =>
    dom.document.body.dispatchEvent(makeEvent('keydown', { code, key }));

  row('OPEN').querySelector('button').click();
  assert.equal(row('OPEN').querySelector('button').getAttribute('aria-pressed'), 'true');
  press('KeyM', 'm');
  assert.equal(editor.value, '[CONTROLS]\nOPEN=M\nUP=VK_NUMPAD8\n');
  assert.equal(shown('OPEN'), 'M');
  assert.equal(reached, 0, 'the key chosen went neither to the game nor to the page');
  press('KeyQ');
  assert.equal(reached, 1, 'the next key is a key again');

  row('UP').querySelector('button').click();
  press('KeyM', 'm');
  assert.ok(row('UP').classList.contains('clash'));
  assert.equal(row('UP').querySelector('.clash-note').textContent, 'Same key as Open');
  assert.equal(row('OPEN').querySelector('.clash-note').textContent, 'Same key as Up');

  row('DOWN').querySelector('button').click();
  press('Escape');
  assert.equal(shown('DOWN'), 'none', 'Esc chose nothing');
  row('DOWN').querySelector('button').click();
  press('Semicolon', ';');
  assert.match($('settings-error').textContent, /no name in trovelyn\.ini/);
  assert.equal(editor.value, '[CONTROLS]\nOPEN=M\nUP=M\n');
});

test('the log switch saves WRITE_COORDS at once, and nothing when the file has it so already', async () => {
  const { settings, settle, editor, events } = await settingsPanel({
    file: '[CONTROLS]\nOPEN=VK_F5\n',
  });
  settings.load();
  await settle(() => editor.dataset.loaded === 'true');
  assert.equal(await settings.setLog(true), true);
  assert.equal(events.answered.length, 1, 'saved');
  assert.equal(editor.value, '[CONTROLS]\nOPEN=VK_F5\n[SETTINGS]\nWRITE_COORDS=1\n');
  assert.equal(await settings.setLog(true), false, 'on already: no save, no restart');
  assert.equal(events.answered.length, 1);
});
