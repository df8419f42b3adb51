// How big the game's text scales stand on the canvas.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { glyphPx } from '../../../play/page/screen.js';

test('a menu row fits the 20-pixel row pitch and a title stands clearly larger', () => {
  const row = glyphPx(0.45, 720);
  const title = glyphPx(0.9, 720);
  assert.ok(row > 14 && row <= 20, `row ${row} px`);
  assert.ok(title >= 1.8 * row, `title ${title} px`);
});

test('text grows with the screen height, as the game scales it to the screen', () => {
  assert.equal(glyphPx(0.45, 1080), glyphPx(0.45, 720) * 1.5);
});

// The screen on a stand-in page, whose canvas records what is drawn.
async function screenOnPage() {
  const { installDom } = await import('./dom.js');
  const { createScreen } = await import('../../../play/page/screen.js');
  const dom = installDom({
    html: '<canvas id="screen" width="1280" height="720"></canvas><ol id="lines"></ol><p id="empty"></p><p id="said"></p>',
  });
  const drawn = [];
  const screen = createScreen({
    canvas: dom.$('screen'),
    list: dom.$('lines'),
    empty: dom.$('empty'),
    announcer: dom.$('said'),
    onDrawn: (any) => drawn.push(any),
  });
  return {
    dom,
    screen,
    drawn,
    canvas: dom.$('screen'),
    ops: () => dom.$('screen').getContext('2d').drawn,
  };
}

const white = { r: 255, g: 255, b: 255, a: 255 };
const title = {
  text: 'Trovelyn',
  x: 0.5,
  y: 0.1,
  px: 640,
  py: 72,
  font: 1,
  scale: 0.9,
  centre: true,
  ...white,
  shadow: [5, 0, 0, 0, 255],
};
const row = {
  text: 'Teleport Menu',
  x: 0.05,
  y: 0.2,
  px: 64,
  py: 144,
  font: 0,
  scale: 0.45,
  r: 246,
  g: 156,
  b: 8,
  a: 128,
  edge: [2, 10, 20, 30, 255],
};
const other = {
  text: 'Blip menu',
  x: 0.05,
  y: 0.25,
  px: 64,
  py: 180,
  font: 0,
  scale: 0.45,
  ...white,
};

test("each line is drawn where and as the game asked: place, alignment, font, colour, shadow, edge, on a canvas of the screen's size", async () => {
  const { screen, canvas, ops } = await screenOnPage();
  screen.draw({ screen: { width: 1280, height: 1080 }, lines: [title, row] });
  assert.deepEqual([canvas.width, canvas.height], [1280, 1080]);
  assert.equal(canvas.getAttribute('aria-label'), 'Game screen, 1280 by 1080');
  const pick = ({
    op,
    text,
    x,
    y,
    font,
    textAlign,
    fillStyle,
    strokeStyle,
    lineWidth,
    shadowColor,
    shadowOffsetX,
  }) => ({
    op,
    text,
    x,
    y,
    font,
    textAlign,
    ...(op === 'fill' ? { fillStyle } : { strokeStyle, lineWidth }),
    shadowColor,
    shadowOffsetX,
  });
  assert.deepEqual(ops().map(pick), [
    {
      op: 'fill',
      text: 'Trovelyn',
      x: 640,
      y: 108,
      font: '54px "DejaVu Serif", "Liberation Serif", serif',
      textAlign: 'center',
      fillStyle: 'rgba(255, 255, 255, 1)',
      shadowColor: 'rgba(0, 0, 0, 0.85)',
      shadowOffsetX: 3,
    },
    {
      op: 'stroke',
      text: 'Teleport Menu',
      x: 64,
      y: 216,
      font: '27px "DejaVu Sans", "Liberation Sans", sans-serif',
      textAlign: 'left',
      strokeStyle: 'rgba(10, 20, 30, 1)',
      lineWidth: 3,
      shadowColor: 'transparent',
      shadowOffsetX: 0,
    },
    {
      op: 'fill',
      text: 'Teleport Menu',
      x: 64,
      y: 216,
      font: '27px "DejaVu Sans", "Liberation Sans", sans-serif',
      textAlign: 'left',
      fillStyle: `rgba(246, 156, 8, ${128 / 255})`,
      shadowColor: 'transparent',
      shadowOffsetX: 0,
    },
  ]);
  screen.draw({ screen: { width: 1280, height: 1080 }, lines: [other] });
  assert.deepEqual(
    ops().map((op) => op.text),
    ['Blip menu'],
    'the frame before is wiped first',
  );
});

test('the text mirror, the highlighted row read out, and the note when nothing is drawn', async () => {
  const { dom, screen, drawn } = await screenOnPage();
  screen.draw({ screen: { width: 1280, height: 720 }, lines: [title, row, other] });
  const items = [...dom.$('lines').querySelectorAll('li')];
  assert.deepEqual(
    items.map((li) => [
      li.textContent,
      li.dataset.kind,
      li.dataset.row,
      li.getAttribute('aria-current'),
    ]),
    [
      ['Trovelyn', 'title', undefined, null],
      ['Teleport Menu', 'row', '1', 'true'],
      ['Blip menu', 'row', '2', null],
    ],
  );
  assert.equal(dom.$('said').textContent, 'Teleport Menu');
  assert.equal(dom.$('empty').hidden, true);
  screen.draw({ screen: { width: 1280, height: 720 }, lines: [] });
  assert.equal(dom.$('empty').hidden, false, 'the note says nothing is drawn');
  assert.equal(dom.$('said').textContent, '');
  assert.deepEqual(drawn, [true, false], 'the page told whether anything is drawn');
});

test('a screen much smaller than its place on the page shows its pixels; one about its size is drawn smooth', async () => {
  const { screen, canvas } = await screenOnPage();
  canvas.clientWidth = 800;
  screen.draw({ screen: { width: 320, height: 180 }, lines: [other] });
  assert.equal(canvas.classList.contains('upscaled'), true, 'a tiny screen at 800 px');
  screen.draw({ screen: { width: 1280, height: 720 }, lines: [other] });
  assert.equal(canvas.classList.contains('upscaled'), false, 'a 1280 screen at 800 px');
});
