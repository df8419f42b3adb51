// The text panels: the position log, the latest frame's native calls and
// the bindings legend.
import { keyLabel } from './keys.js';

// Shows the answer to an action, or its error, in a message line.
export function showMessage(element, text, isError) {
  element.textContent = text;
  element.classList.toggle('error', Boolean(isError));
}

export function item(tag, text, className) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  node.textContent = text;
  return node;
}

export function createLog({ list, empty }) {
  let shown = [];
  return function update(lines) {
    if (lines.length === shown.length && lines[lines.length - 1] === shown[shown.length - 1])
      return;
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
    list.replaceChildren(
      ...calls.map((call) => {
        const li = document.createElement('li');
        li.append(
          item('span', call.name, 'name'),
          '(',
          item('span', call.args.join(', '), 'args'),
          ')',
        );
        return li;
      }),
    );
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
    list.replaceChildren(
      ...LEGEND.filter(([role]) => bindings[role]).map(([role, text]) => {
        const binding = bindings[role];
        const li = document.createElement('li');
        li.dataset.role = role;
        li.dataset.code = String(binding.code);
        const bound = binding.code !== 0;
        li.append(item('kbd', bound ? keyLabel(binding.name) : 'no key'), ' ', text);
        if (role === 'log' && !logEnabled) li.append(' (off in trovelyn.ini)');
        if (!bound || (role === 'log' && !logEnabled)) li.classList.add('off');
        return li;
      }),
    );
  };
}

// The keys in effect in a line (the header's hint) or a table (the help):
// each action with its key, as the legend names them.
const SHORT = {
  open: 'Menu',
  up: 'Up',
  down: 'Down',
  select: 'Select',
  back: 'Back',
  log: 'Position',
};
export function keysInEffect(bindings, short = false) {
  return LEGEND.filter(([role]) => bindings[role]?.code && (!short || SHORT[role])).map(
    ([role, text]) => [short ? SHORT[role] : text, keyLabel(bindings[role].name)],
  );
}

export function showKeysHint(element, bindings, started) {
  const keys = started ? keysInEffect(bindings, true) : [];
  if (!keys.length) {
    element.textContent = 'Play with the keyboard or the buttons under the screen.';
    return;
  }
  element.replaceChildren(
    ...keys.flatMap(([text, key], k) => [k ? ' · ' : '', `${text} `, item('kbd', key)]),
    ' · Help ',
    item('kbd', '?'),
  );
}

export function showKeysTable(table, bindings) {
  const rows = [
    ...keysInEffect(bindings),
    ['Full screen', 'F'],
    ['This list of keys', '?'],
    ['Back to the game screen', 'Esc'],
  ];
  table.replaceChildren(
    ...rows.map(([text, key]) => {
      const tr = document.createElement('tr');
      const td = document.createElement('td');
      td.append(item('kbd', key));
      tr.append(item('th', text), td);
      return tr;
    }),
  );
}

// Lights up the legend's keys while they are held.
export function showKeyHeld(list, code, down) {
  for (const li of list.querySelectorAll(`li[data-code="${code}"]`))
    li.classList.toggle('held', down);
}
