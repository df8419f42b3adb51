// The position log, the legend, the on-screen pad and the world's controls on a stand-in page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { installDom, makeEvent, openChannel, settle } from './dom.js';
import { createControls } from '../../../play/page/controls.js';
import { createPad } from '../../../play/page/pad.js';
import { createLegend, createLog, showKeyHeld } from '../../../play/page/panels.js';

test('the position log adds each new line once, follows the newest while scrolled to the end, and says when it is empty', () => {
  const dom = installDom({ html: '<ol id="log"></ol><p id="empty"></p>' });
  const list = dom.$('log');
  const show = createLog({ list, empty: dom.$('empty') });
  const shown = () => [...list.querySelectorAll('li')].map((li) => li.textContent);
  show([]);
  assert.equal(dom.$('empty').hidden, false);
  show(['1, a']);
  list.scrollHeight = 500; // the list as drawn, scrolled to its end
  list.clientHeight = 100;
  list.scrollTop = 400;
  const first = list.querySelector('li');
  show(['1, a', '2, b']);
  list.scrollHeight = 520;
  assert.deepEqual(shown(), ['1, a', '2, b']);
  assert.equal(list.querySelector('li'), first, 'the lines shown stay, the new one is added');
  assert.equal(list.scrollTop, 500, 'scrolled to the newest line');
  assert.equal(dom.$('empty').hidden, true);
  list.scrollTop = 0; // the player scrolled up to read
  show(['1, a', '2, b', '3, c']);
  assert.equal(list.scrollTop, 0, 'left where the player reads');
  show(['1, x']);
  assert.deepEqual(shown(), ['1, x'], 'a log begun anew');
  show(['1, y']);
  assert.deepEqual(shown(), ['1, y'], 'a log rewritten to the same length');
});

test('the legend names each key in effect, lights it while held, and says which are off', () => {
  const dom = installDom({ html: '<ul id="legend"></ul>' });
  const list = dom.$('legend');
  const show = createLegend(list);
  show(
    {
      open: { name: 'VK_F5', code: 116 },
      up: { name: '', code: 0 },
      log: { name: 'VK_F7', code: 118 },
    },
    0,
    true,
  );
  assert.deepEqual(
    [...list.querySelectorAll('li')].map((li) => [li.textContent, li.classList.contains('off')]),
    [
      ['F5 Open / close the menu', false],
      ['no key Up', true],
      ['F7 Write your position (off in trovelyn.ini)', true],
    ],
  );
  showKeyHeld(list, 116, true);
  assert.equal(list.querySelector('li[data-role="open"]').classList.contains('held'), true);
  showKeyHeld(list, 116, false);
  assert.equal(list.querySelector('li[data-role="open"]').classList.contains('held'), false);
});

test('a pad button presses its bound key and lights it; an unbound one presses nothing', async () => {
  const dom = installDom();
  const posted = [];
  dom.answer((request) => {
    posted.push(request.body);
    return { body: {} };
  });
  await openChannel(dom);
  const lit = [];
  const pad = createPad({
    buttons: dom.document.querySelectorAll('.pad-key'),
    onKey: (vk, down) => lit.push([vk, down]),
    onError: () => {},
  });
  pad.update(
    {
      open: { name: 'VK_F5', code: 116 },
      select: { name: '', code: 0 },
      back: { name: 'VK_NUMPAD0', code: 96 },
    },
    true,
  );
  const open = dom.document.querySelector('.pad-key[data-action="open"]');
  const select = dom.document.querySelector('.pad-key[data-action="select"]');
  assert.equal(open.querySelector('kbd').textContent, 'F5');
  assert.equal(select.querySelector('kbd').textContent, 'no key');
  assert.deepEqual(
    [open.getAttribute('aria-disabled'), select.getAttribute('aria-disabled')],
    ['false', 'true'],
  );
  for (const button of [open, select]) {
    button.dispatchEvent(makeEvent('pointerdown'));
    button.dispatchEvent(makeEvent('pointerup'));
  }
  await settle(() => posted.length === 2, 'the press and its release');
  assert.deepEqual(
    posted.map((body) => `${body.type} ${body.code}`),
    ['keydown F5', 'keyup F5'],
  );
  assert.deepEqual(
    lit,
    [
      [116, true],
      [116, false],
    ],
    'the legend lit the key while it was down',
  );
  open.dispatchEvent(makeEvent('pointerdown', { button: 2 }));
  open.dispatchEvent(makeEvent('pointerup', { button: 2 }));
  open.dispatchEvent(makeEvent('click', { detail: 1 })); // the click that ends a pointer's press
  const back = dom.document.querySelector('.pad-key[data-action="back"]');
  back.dispatchEvent(makeEvent('click', { detail: 0 })); // Enter or Space on the focused button
  await settle(() => posted.length >= 4, "the keyboard's tap");
  assert.deepEqual(
    posted.slice(2).map((body) => `${body.type} ${body.code}`),
    ['keydown Numpad0', 'keyup Numpad0'],
    "the keyboard's tap, and nothing for a right press or a pointer's click",
  );
});

test("a control waiting for its answer takes no second use, and shows a value of the server's that it has no name for", async () => {
  const dom = installDom();
  const $ = dom.$;
  const posted = [];
  let answer;
  dom.answer((request) => {
    posted.push(`${request.path} ${JSON.stringify(request.body)}`);
    return new Promise((resolve) => {
      answer = resolve;
    });
  });
  await openChannel(dom);
  const shown = [];
  const controls = createControls({
    elements: {
      vehicle: $('vehicle'),
      resolution: $('resolution'),
      ground: $('ground'),
      clockWrap: $('clock-wrap'),
      pause: $('pause'),
      step: $('step'),
      markerRemove: $('marker-remove'),
      clockInfo: $('clock-info'),
    },
    onState: (state) => shown.push(state),
    onError: () => {},
  });
  const state = {
    paused: false,
    stepped: false,
    marker: null,
    player: { inVehicle: true },
    screen: { resolution: '800x600' },
    ground: 'flat',
    tick: 7,
  };
  controls.update(state);
  assert.equal($('resolution').value, '800x600');
  assert.equal($('vehicle').checked, true, 'the vehicle box follows the game');
  const disabled = () => [
    $('step').getAttribute('aria-disabled'),
    $('marker-remove').getAttribute('aria-disabled'),
  ];
  assert.deepEqual(disabled(), ['true', 'true'], 'no step in real time, no marker to remove');
  $('step').click();
  $('marker-remove').click();
  $('pause').click();
  $('pause').click();
  assert.equal($('pause').getAttribute('aria-busy'), 'true');
  answer({ body: { ...state, paused: true } });
  await settle(() => shown.length === 1);
  assert.deepEqual(
    posted,
    ['/api/pause {"paused":true}'],
    'one request for the two clicks, and none for the disabled ones',
  );
  assert.equal($('pause').getAttribute('aria-busy'), null);
  controls.update({ ...state, paused: true, marker: { x: 1, y: 2 } });
  assert.deepEqual(disabled(), ['false', 'false'], 'a step while paused, and the marker to remove');
  $('pause').click();
  answer({ body: state });
  await settle(() => shown.length === 2);
  assert.equal(posted[1], '/api/pause {"paused":false}', 'Pause again resumes');
});
