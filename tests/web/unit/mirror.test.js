// The text mirror of the game screen and the on-screen pad's timing.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { mirrorLines } from '../../../play/page/mirror.js';
import { releaseAt, TAP_MS } from '../../../play/page/pad.js';

const line = (text, py, font = 0, scale = 0.45, px = 60) => ({ text, px, py, font, scale });

test('the mirror: the title first and no row, rows numbered down the screen, a status drawn twice shown once', () => {
  const status = line('No marker set.', 612, 0, 0.5, 512);
  const lines = [
    status,
    line('Teleporter Menu', 20, 1, 0.9, 40),
    line('Epsilon Tracts', 100),
    line('Teleport to Marker', 60),
    status,
  ];
  assert.deepEqual(
    mirrorLines(lines).map(({ line: shown, kind, row }) => [shown.text, kind, row]),
    [
      ['Teleporter Menu', 'title', undefined],
      ['Teleport to Marker', 'row', 1],
      ['Epsilon Tracts', 'row', 2],
      ['No marker set.', 'status', undefined],
    ],
  );
  assert.deepEqual(
    mirrorLines([
      line('Teleporter Menu', 20, 1, 0.9, 40),
      line('Peyote 1', 60),
      line('Peyote 1', 80),
      line('Peyote 1', 60, 0, 0.45, 300),
      line('Peyote 1', 60, 4),
      line('Peyote 2', 60),
    ]).map(({ line: shown, kind }) => [shown.text, shown.px, shown.py, shown.font, kind]),
    [
      ['Teleporter Menu', 40, 20, 1, 'title'],
      ['Peyote 1', 60, 60, 4, 'title'],
      ['Peyote 1', 60, 60, 0, 'row'],
      ['Peyote 1', 300, 60, 0, 'row'],
      ['Peyote 2', 60, 60, 0, 'row'],
      ['Peyote 1', 60, 80, 0, 'row'],
    ],
    'the same text at another place or in another font is another line',
  );
  assert.deepEqual(mirrorLines([]), []);
  assert.deepEqual(
    mirrorLines([status]).map(({ kind }) => kind),
    ['status'],
    'with no menu open the status message is no row',
  );
});

test('a pad click lasts one tap however quick, and a hold as long as it is held', () => {
  assert.equal(releaseAt(1000, 1003), 1000 + TAP_MS, 'a quick click is still read');
  assert.equal(releaseAt(1000, 1800), 1800, 'a hold is let go when the button is');
  assert.ok(TAP_MS >= 34 && TAP_MS < 150, "two frames long, well short of the menu's repeat");
});
