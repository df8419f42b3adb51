// The settings: what is in effect, and the editor of trovelyn.ini, which
// the checker explains while you type.
import { getJson, postJson, putText } from './api.js';
import { iniKeyName, keyLabel } from './keys.js';
import { blipColour } from './palette.js';
import { item, showMessage } from './panels.js';

// "UNDER_THE_BRIDGES" -> "Under the Bridges", as the catalogue titles it.
function categoryName(key) {
  return key
    .toLowerCase()
    .split('_')
    .map((word, k) =>
      k > 0 && word === 'the' ? word : word.charAt(0).toUpperCase() + word.slice(1),
    )
    .join(' ');
}

// The order of trovelyn.ini's [CONTROLS] section, and each key's action in a player's words.
const CONTROL_ORDER = ['OPEN', 'ENTER', 'BACK', 'BACK2', 'UP', 'DOWN', 'WRITE_COORDS'];
export const ACTIONS = {
  OPEN: 'Open',
  ENTER: 'Select',
  BACK: 'Back',
  BACK2: 'Back (second key)',
  UP: 'Up',
  DOWN: 'Down',
  WRITE_COORDS: 'Write position',
};

function showEffective(container, colourList, effective) {
  const table = document.createElement('table');
  const row = (name, value) => {
    const tr = document.createElement('tr');
    const td = document.createElement('td');
    td.append(value);
    tr.append(item('th', name), td);
    table.append(tr);
  };
  const section = (name) => {
    const tr = document.createElement('tr');
    tr.className = 'section';
    const th = item('th', name);
    th.colSpan = 2;
    tr.append(th);
    table.append(tr);
  };
  const swatch = (colour) => {
    const span = document.createElement('span');
    span.className = 'swatch';
    span.style.background = blipColour(colour);
    return span;
  };

  section('[CONTROLS]');
  const bindings = Object.entries(effective).filter(
    ([, value]) => value && typeof value === 'object' && 'code' in value,
  );
  const rank = (name) =>
    CONTROL_ORDER.includes(name) ? CONTROL_ORDER.indexOf(name) : CONTROL_ORDER.length;
  bindings.sort(([a], [b]) => rank(a) - rank(b));
  for (const [name, value] of bindings) {
    row(
      `${ACTIONS[name] || name}:`,
      value.code ? keyLabel(value.name) : 'no key: see what the plugin will read, above',
    );
  }
  section('[SETTINGS]');
  row(
    'WRITE_COORDS',
    effective.logEnabled === 1
      ? '1: the position log is on'
      : `${effective.logEnabled}: the position log is off`,
  );
  section('[COLOURS]');
  const colours = effective.colours || {};
  for (const [name, colour] of Object.entries(colours)) {
    const cell = document.createDocumentFragment();
    cell.append(swatch(colour), String(colour));
    row(name, cell);
  }
  container.replaceChildren(table);
  colourList.replaceChildren(
    ...Object.entries(colours).map(([name, colour]) => {
      const li = document.createElement('li');
      li.append(swatch(colour), categoryName(name));
      return li;
    }),
  );
}

// The line end a file uses: a textarea keeps only "\n", so a CR LF file is
// given its CR LF back when saved.
export const lineEndOf = (text) => (/\r\n/.test(text) ? '\r\n' : '\n');
export const withLineEnd = (text, end) => text.replace(/\r\n/g, '\n').replace(/\n/g, end);

// Keys for a laptop without a numeric keypad.
export const LAPTOP_KEYS = {
  OPEN: 'M',
  ENTER: 'VK_RETURN',
  BACK: 'VK_BACK',
  BACK2: 'VK_LEFT',
  UP: 'VK_UP',
  DOWN: 'VK_DOWN',
  WRITE_COORDS: 'L',
};

// The keypad keys trovelyn.ini ships with.
export const KEYPAD_KEYS = {
  OPEN: 'VK_F5',
  ENTER: 'VK_NUMPAD5',
  BACK: 'VK_NUMPAD0',
  BACK2: 'VK_BACK',
  UP: 'VK_NUMPAD8',
  DOWN: 'VK_NUMPAD2',
  WRITE_COORDS: 'VK_F7',
};

// The [CONTROLS] keys as the plugin reads them: the first line that sets each.
export function readBindings(text) {
  const found = {};
  let section = null;
  for (const line of text.split(/\r?\n/)) {
    const trimmed = line.trim();
    const opens = /^\[([^\]]*)\]/.exec(trimmed);
    if (opens) section = opens[1].toUpperCase();
    const set = /^([^;=][^=]*)=(.*)$/.exec(trimmed);
    if (opens || section !== 'CONTROLS' || !set) continue;
    const key = set[1].trim().toUpperCase();
    if (CONTROL_ORDER.includes(key) && !(key in found)) found[key] = set[2].trim();
  }
  return found;
}

// Actions that share a key, each with the others on it: {OPEN: ['UP']}.
// Two keys that both go back may share one.
export function clashes(bindings) {
  const found = {};
  for (const [a, key] of Object.entries(bindings)) {
    const others = Object.entries(bindings)
      .filter(([b, other]) => b !== a && key && other === key)
      .map(([b]) => b)
      .filter((b) => !['BACK', 'BACK2'].every((name) => [a, b].includes(name)));
    if (others.length) found[a] = others;
  }
  return found;
}

// text with each key of a section (by default [CONTROLS]) set to values':
// a line that sets it is changed in place (the first one, which is the one
// read), a missing key is added under the section's heading, and a missing
// section at the end.
export function withBindings(text, bindings, name = 'CONTROLS') {
  const end = lineEndOf(text);
  const lines = text.length ? text.replace(/\r\n/g, '\n').split('\n') : [];
  let section = null;
  let heading = -1;
  const done = new Set();
  for (let k = 0; k < lines.length; ++k) {
    const trimmed = lines[k].trim();
    const opens = /^\[([^\]]*)\]/.exec(trimmed);
    if (opens) {
      section = opens[1].toUpperCase();
      if (section === name && heading < 0) heading = k;
      continue;
    }
    const set = /^([^;=][^=]*)=/.exec(trimmed);
    if (section !== name || !set || heading < 0) continue;
    const key = Object.keys(bindings).find((name) => name === set[1].trim().toUpperCase());
    if (key && !done.has(key)) {
      lines[k] = `${key}=${bindings[key]}`;
      done.add(key);
    }
  }
  const missing = Object.keys(bindings)
    .filter((key) => !done.has(key))
    .map((key) => `${key}=${bindings[key]}`);
  if (missing.length && heading >= 0) lines.splice(heading + 1, 0, ...missing);
  else if (missing.length) {
    if (lines.length && lines[lines.length - 1] === '') lines.pop();
    lines.push(`[${name}]`, ...missing, '');
  }
  return lines.join(end);
}

export function createSettings({
  effective,
  colourList,
  editor,
  gutter,
  notes,
  apply,
  reload,
  laptop,
  keys,
  message,
  error,
  started,
  onSaving,
  onSaveAnswered,
}) {
  let dirty = false;
  let lineEnd = '\n';
  let sample = false;

  const say = (text) => showMessage(message, text);
  const fail = (text) => showMessage(error, text, true);

  // The checker's notes, beside the lines they are about.
  let shownNotes = [];
  function placeMarks() {
    const lineHeight = parseFloat(getComputedStyle(editor).lineHeight) || 18;
    const top = parseFloat(getComputedStyle(editor).paddingTop) || 0;
    gutter.replaceChildren(
      ...shownNotes.flatMap((note, k) =>
        note.lines.map((line) => {
          const mark = item('span', String(k + 1));
          mark.style.top = `${top + (line - 1) * lineHeight - editor.scrollTop + 1}px`;
          return mark;
        }),
      ),
    );
  }
  function showNotes(answer) {
    shownNotes = answer.notes || [];
    if (!shownNotes.length) {
      notes.replaceChildren(
        item('li', 'The plugin reads every line as it stands: no problems found.', 'clean'),
      );
    } else {
      notes.replaceChildren(
        ...shownNotes.map((note, k) => {
          const li = document.createElement('li');
          li.dataset.lines = note.lines.join(' ');
          const where = note.lines.length ? `Line ${note.lines.join(', ')}` : 'The whole file';
          const go = item('button', `${k + 1}`);
          go.type = 'button';
          go.setAttribute('aria-label', `${k + 1}: ${where}, show it in the editor`);
          go.addEventListener('click', () => selectLine(note.lines[0]));
          li.append(go, item('strong', `${where}: `), note.message);
          return li;
        }),
      );
    }
    placeMarks();
  }
  function selectLine(line) {
    if (!line) return;
    const lines = editor.value.split('\n');
    const start = lines.slice(0, line - 1).reduce((sum, text) => sum + text.length + 1, 0);
    editor.focus();
    editor.setSelectionRange(start, start + lines[line - 1].length);
  }

  // One check at a time; the latest text wins.
  let checking = null;
  let checkAgain = false;
  async function check() {
    if (checking) {
      checkAgain = true;
      return;
    }
    checking = postJson('/api/settings/check', { text: withLineEnd(editor.value, lineEnd) });
    const answer = await checking;
    checking = null;
    if (checkAgain) {
      checkAgain = false;
      check();
      return;
    }
    if (answer.ok) showNotes(answer.data);
  }
  let checkTimer = 0;
  const checkSoon = () => {
    clearTimeout(checkTimer);
    checkTimer = setTimeout(check, 250);
  };

  async function load(keepEdits) {
    const answer = await getJson('/api/settings');
    if (!answer.ok) return;
    if (started()) showEffective(effective, colourList, answer.data.effective || {});
    else
      effective.replaceChildren(
        item('p', 'The settings in effect show once the plugin has started.', 'muted small'),
      );
    if (!(keepEdits && dirty)) {
      sample = Boolean(answer.data.sample);
      lineEnd = lineEndOf(answer.data.text);
      editor.value = answer.data.text;
      dirty = false;
      showKeys();
      if (sample)
        say(
          "The game's folder has no trovelyn.ini yet: this is the one Trovelyn ships with. Save it to use it.",
        );
      check();
    }
    editor.dataset.loaded = 'true';
    loadedOnce();
  }

  async function save() {
    fail('');
    say('Saving…');
    onSaving();
    const answer = await putText('/api/settings', withLineEnd(editor.value, lineEnd));
    if (!answer.ok) {
      say('');
      fail(answer.error);
      onSaveAnswered(false);
      return;
    }
    dirty = false;
    say('Restarting the plugin…');
    onSaveAnswered(true);
  }

  // Beside each action its key as the editor has it, a "press a key" button
  // that writes the next key pressed into the editor, and a clash with
  // another action shown before any save.
  let choosing = null; // the action whose key the next key press sets
  function showKeys() {
    if (!keys) return;
    const bound = readBindings(editor.value);
    const shared = clashes(bound);
    keys.replaceChildren(
      ...CONTROL_ORDER.map((name) => {
        const li = document.createElement('li');
        li.dataset.action = name;
        const words = choosing === name ? 'Press a key now… (Esc: cancel)' : 'Press a key';
        const press = item('button', words);
        press.type = 'button';
        press.setAttribute('aria-pressed', String(choosing === name));
        press.setAttribute('aria-label', `${words} for ${ACTIONS[name]}`);
        press.addEventListener('click', () => {
          choosing = choosing === name ? null : name;
          showKeys();
          keys.querySelector(`[data-action="${name}"] button`).focus();
        });
        li.append(item('span', ACTIONS[name], 'action'), item('kbd', keyLabel(bound[name])), press);
        if (shared[name]) {
          li.classList.add('clash');
          li.append(
            item(
              'span',
              `Same key as ${shared[name].map((other) => ACTIONS[other]).join(', ')}`,
              'clash-note',
            ),
          );
        }
        return li;
      }),
    );
  }
  window.addEventListener(
    'keydown',
    (event) => {
      if (!choosing) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      const name = choosing;
      choosing = null;
      if (event.code !== 'Escape') {
        const key = iniKeyName(event.code, event.key);
        if (key) {
          editor.value = withBindings(editor.value, { [name]: key });
          dirty = true;
          fail('');
          say(`${ACTIONS[name]}: ${keyLabel(key)}. Save to use it.`);
          check();
        } else fail('That key has no name in trovelyn.ini: choose another.');
      }
      showKeys();
      keys.querySelector(`[data-action="${name}"] button`).focus();
    },
    true,
  );

  editor.addEventListener('input', () => {
    dirty = true;
    showKeys();
    checkSoon();
  });
  editor.addEventListener('scroll', placeMarks);
  reload.addEventListener('click', () => {
    dirty = false;
    fail('');
    say('');
    load(false);
  });
  apply.addEventListener('click', save);
  // A set of keys, or the log switch, saved at once; nothing to save when
  // the file has them already.
  let loadedOnce;
  const ready = new Promise((resolve) => {
    loadedOnce = resolve;
  });
  async function saveWith(values, section) {
    await ready; // never over an editor not yet filled
    const text = withBindings(editor.value, values, section);
    if (text === editor.value && !dirty) return false;
    editor.value = text;
    dirty = true;
    showKeys();
    check();
    await save();
    return true;
  }
  laptop.addEventListener('click', () => saveWith(LAPTOP_KEYS));

  // Any tab's save restarts the plugin for every tab.
  function expectRestart() {
    fail('');
    say('Restarting the plugin…');
  }

  // After a restart the settings in effect are those of the file now on disk.
  function restarted() {
    say(
      'Saved. The plugin has restarted with the new trovelyn.ini: menus closed and blips off the map, as at game start.',
    );
    load(true);
  }

  return {
    load: () => load(true),
    expectRestart,
    restarted,
    useKeys: (set) => saveWith(set),
    setLog: (on) => saveWith({ WRITE_COORDS: on ? '1' : '0' }, 'SETTINGS'),
  };
}
