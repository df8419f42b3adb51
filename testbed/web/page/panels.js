// The text panels: the position log, the latest frame's native calls, the
// bindings legend and the settings with their editor.
import { getJson, putText } from './api.js';
import { keyLabel } from './keys.js';
import { blipColour } from './palette.js';

// Shows the answer to an action, or its error, in a message line.
export function showMessage(element, text, isError) {
  element.textContent = text;
  element.classList.toggle('error', Boolean(isError));
}

function item(tag, text, className) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  node.textContent = text;
  return node;
}

export function createLog({ list, empty }) {
  let shown = [];
  return function update(lines) {
    if (lines.length === shown.length && lines[lines.length - 1] === shown[shown.length - 1]) return;
    const follow = list.scrollTop + list.clientHeight >= list.scrollHeight - 4;
    const appended = lines.length > shown.length && shown.every((line, i) => line === lines[i]);
    if (appended) list.append(...lines.slice(shown.length).map((line) => item('li', line)));
    else list.replaceChildren(...lines.map((line) => item('li', line)));
    shown = lines.slice();
    empty.hidden = lines.length > 0;
    if (follow) list.scrollTop = list.scrollHeight;
  };
}

export function createCalls(list) {
  let shownKey = '';
  return function update(calls) {
    const key = JSON.stringify(calls);
    if (key === shownKey) return;
    shownKey = key;
    list.replaceChildren(...calls.map((call) => {
      const li = document.createElement('li');
      li.append(item('span', call.name, 'name'), '(', item('span', call.args.join(', '), 'args'), ')');
      return li;
    }));
  };
}

const LEGEND = [
  ['open', 'Open / close the menu'],
  ['up', 'Up'],
  ['down', 'Down'],
  ['select', 'Select'],
  ['back', 'Back'],
  ['back2', 'Back'],
  ['log', 'Write your position'],
];

export function createLegend(list) {
  let shownKey = '';
  return function update(bindings, logEnabled, started) {
    const key = JSON.stringify([bindings, logEnabled, started]);
    if (key === shownKey) return;
    shownKey = key;
    if (!started) {
      list.replaceChildren(item('li', 'The keys show once the plugin has started.'));
      return;
    }
    list.replaceChildren(...LEGEND.filter(([role]) => bindings[role]).map(([role, text]) => {
      const binding = bindings[role];
      const li = document.createElement('li');
      li.dataset.role = role;
      li.dataset.code = String(binding.code);
      const bound = binding.code !== 0;
      li.append(item('kbd', bound ? keyLabel(binding.name) : 'no key'), ' ', text);
      if (role === 'log' && !logEnabled) li.append(' (off in trovelyn.ini)');
      if (!bound || (role === 'log' && !logEnabled)) li.classList.add('off');
      return li;
    }));
  };
}

// Lights up the legend's keys while they are held.
export function showKeyHeld(list, code, down) {
  for (const li of list.querySelectorAll(`li[data-code="${code}"]`)) li.classList.toggle('held', down);
}

// "UNDER_THE_BRIDGES" -> "Under the Bridges", as the catalogue titles it.
function categoryName(key) {
  return key.toLowerCase().split('_')
    .map((word, k) => (k > 0 && word === 'the' ? word : word.charAt(0).toUpperCase() + word.slice(1))).join(' ');
}

// The order of trovelyn.ini's [CONTROLS] section.
const CONTROL_ORDER = ['OPEN', 'ENTER', 'BACK', 'BACK2', 'UP', 'DOWN', 'WRITE_COORDS'];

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
  const bindings = Object.entries(effective).filter(([, value]) => value && typeof value === 'object' && 'code' in value);
  const rank = (name) => (CONTROL_ORDER.includes(name) ? CONTROL_ORDER.indexOf(name) : CONTROL_ORDER.length);
  bindings.sort(([a], [b]) => rank(a) - rank(b));
  for (const [name, value] of bindings) {
    row(name, value.code ? `${keyLabel(value.name)} (${value.name}, ${value.code})` : `no key (${value.name || 'empty'})`);
  }
  section('[SETTINGS]');
  row('WRITE_COORDS', effective.logEnabled === 1 ? '1: the position log is on' : `${effective.logEnabled}: the position log is off`);
  section('[COLOURS]');
  const colours = effective.colours || {};
  for (const [name, colour] of Object.entries(colours)) {
    const cell = document.createDocumentFragment();
    cell.append(swatch(colour), String(colour));
    row(name, cell);
  }
  container.replaceChildren(table);
  colourList.replaceChildren(...Object.entries(colours).map(([name, colour]) => {
    const li = document.createElement('li');
    li.append(swatch(colour), categoryName(name));
    return li;
  }));
}

export function createSettings({ effective, colourList, editor, apply, reload, message, started }) {
  let dirty = false;
  let restarting = false; // saved, and the plugin not yet back with the new file

  const say = (text, isError) => showMessage(message, text, isError);

  async function load(keepEdits) {
    const answer = await getJson('/api/settings');
    if (!answer.ok) {
      say(answer.error, true);
      return;
    }
    if (restarting && started()) {
      restarting = false;
      say('Saved. The plugin has restarted with the new trovelyn.ini.');
    }
    if (started()) showEffective(effective, colourList, answer.data.effective || {});
    else effective.replaceChildren(item('p', 'The settings in effect show once the plugin has started.', 'muted small'));
    if (!(keepEdits && dirty)) {
      editor.value = answer.data.text;
      dirty = false;
    }
  }

  editor.addEventListener('input', () => { dirty = true; });
  reload.addEventListener('click', () => { dirty = false; load(false); say(''); });
  apply.addEventListener('click', async () => {
    apply.disabled = true;
    say('Saving…');
    const answer = await putText('/api/settings', editor.value);
    apply.disabled = false;
    if (!answer.ok) {
      say(answer.error, true);
      return;
    }
    dirty = false;
    restarting = true;
    say('Saved. The plugin restarts with the new trovelyn.ini…');
  });

  // After a restart the settings in effect are those of the file now on disk.
  return { load: () => load(true) };
}
