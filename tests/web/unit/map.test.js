// The map's extent and the blip colours.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { worldBounds } from '../../../play/page/map.js';
import { blipColour } from '../../../play/page/palette.js';

test('the map covers every catalogue item with a margin on each side', () => {
  const categories = [
    {
      title: 'A',
      items: [
        { x: -100, y: 500 },
        { x: 300, y: -200 },
      ],
    },
    { title: 'B', items: [{ x: 50, y: 900 }] },
  ];
  const bounds = worldBounds(categories);
  assert.ok(bounds.minX < -100 && bounds.maxX > 300, `x ${bounds.minX} to ${bounds.maxX}`);
  assert.ok(bounds.minY < -200 && bounds.maxY > 900, `y ${bounds.minY} to ${bounds.maxY}`);
  assert.ok(
    bounds.maxX - bounds.minX < 1.5 * 400 && bounds.maxY - bounds.minY < 1.5 * 1100,
    'the margin is small',
  );
});

test('every default blip colour has a colour of its own, and every number has some colour', () => {
  const defaults = [0, 1, 3, 16, 21, 25, 30, 39, 46, 51, 69];
  const colours = defaults.map(blipColour);
  assert.equal(new Set(colours).size, defaults.length, colours.join(' '));
  for (let number = 0; number <= 85; ++number)
    assert.match(blipColour(number), /^#[0-9a-f]{6}$/, String(number));
  for (const number of [400, -7]) {
    const [, hue] = /^hsl\((\d+), 70%, 60%\)$/.exec(blipColour(number)) || [];
    assert.ok(
      hue >= 0 && hue < 360,
      `a number past the palette still draws: ${number} gives ${blipColour(number)}`,
    );
  }
});

test('blips that would overlap are spread apart, and only those move', async () => {
  const { spreadApart } = await import('../../../play/page/map.js');
  const points = [
    { x: 0, y: 0 },
    { x: 0, y: 0 },
    { x: 3, y: 1 },
    { x: 5, y: 5 },
    { x: 9, y: -2 },
    { x: 100, y: 100 },
    { x: 200, y: 100 },
    { x: 214, y: 100 },
  ];
  const spread = spreadApart(points, 14);
  for (let a = 0; a < spread.length; ++a) {
    for (let b = a + 1; b < spread.length; ++b) {
      const apart = Math.hypot(spread[a].x - spread[b].x, spread[a].y - spread[b].y);
      assert.ok(apart >= 14, `marks ${a} and ${b} are ${apart.toFixed(2)} apart`);
    }
  }
  assert.deepEqual(spread[5], { x: 100, y: 100 }, 'a mark with room stays where it is');
  assert.deepEqual(
    spread.slice(6),
    points.slice(6),
    'marks exactly far enough apart stay where they are',
  );
});

// The map on a stand-in page: a 400 by 600 box, and a catalogue from (0, 0)
// to (1000, 2000), so the whole map is 1120 by 2240 with its margin.
async function mapOnPage() {
  const { installDom, makeEvent } = await import('./dom.js');
  const { createMap } = await import('../../../play/page/map.js');
  const dom = installDom({
    html: '<svg id="map"></svg><input type="checkbox" id="items"><p id="info"></p><p id="elsewhere"></p>',
  });
  const svg = dom.$('map');
  svg.clientWidth = 400;
  svg.clientHeight = 600;
  const clicks = [];
  const map = createMap({
    svg,
    itemsToggle: dom.$('items'),
    info: dom.$('info'),
    onClick: (at) => clicks.push(at),
  });
  map.setCatalogue([
    {
      title: 'Rocks',
      items: [
        { name: 'Rock 1', x: 0, y: 0, surveyed: true },
        { name: 'Rock 2', x: 1000, y: 2000 },
      ],
    },
  ]);
  const view = () => svg.getAttribute('viewBox').split(' ').map(Number);
  const centre = () => {
    const [x, y, w, h] = view();
    return { x: x + w / 2, y: y + h / 2 };
  };
  const fire = (type, props) => svg.dispatchEvent(makeEvent(type, { target: svg, ...props }));
  return { dom, svg, map, clicks, view, centre, fire };
}

const near = (actual, expected, what) => {
  assert.equal(actual.length, expected.length, what);
  actual.forEach((value, k) =>
    assert.ok(Math.abs(value - expected[k]) < 1e-6, `${what}: ${actual} is not ${expected}`),
  );
};

const world = (over = {}) => ({
  player: { x: 100, y: 200, z: 3, heading: 90, inVehicle: false },
  marker: null,
  blips: [],
  ...over,
});

test('the whole map shows the catalogue north up, gridded every 1000 m inside it, and no catalogue a map all the same', async () => {
  const { dom, view } = await mapOnPage();
  near(view(), [-60, -2120, 1120, 2240], 'the whole map: its north edge at the top');
  const labels = [...dom.document.querySelectorAll('text.grid-label')].map(
    (label) => label.textContent,
  );
  assert.deepEqual(
    labels,
    ['0', '1000', '0', '1000', '2000'],
    'eastings 0 and 1000, northings 0 to 2000',
  );
  const lines = [...dom.document.querySelectorAll('line.grid')].map((line) =>
    ['x1', 'y1', 'x2', 'y2'].map((name) => Number(line.getAttribute(name))),
  );
  assert.deepEqual(
    lines[3],
    [-60, -1000, 1060, -1000],
    'the 1000 m northing drawn north of the equator line',
  );
  for (const [x1, y1, x2, y2] of lines) {
    assert.ok(
      x1 >= -60 && x2 <= 1060 && y1 >= -2120 && y2 <= 120,
      `grid line ${x1} ${y1} ${x2} ${y2} inside the map`,
    );
  }
  const empty = worldBounds([]);
  assert.ok(
    Object.values(empty).every(Number.isFinite) &&
      empty.maxX > empty.minX &&
      empty.maxY > empty.minY,
    `an empty catalogue still gives a map: ${JSON.stringify(empty)}`,
  );
});

test('the player, the marker, the blips and the items stand north up where the game has them, and the map says so', async () => {
  const { dom, map } = await mapOnPage();
  const $ = (selector) => dom.document.querySelector(selector);
  map.update(
    world({
      player: { x: 100.123, y: 200, z: 3, heading: 90, inVehicle: true },
      marker: { x: 300, y: 400 },
      blips: [{ number: 1, colour: 5, x: 500, y: 600 }],
    }),
  );
  assert.equal($('#map-player').getAttribute('transform'), 'translate(100.123 -200)');
  assert.equal($('#map-player').getAttribute('class'), 'in-vehicle');
  assert.equal(
    $('#map-marker').getAttribute('transform'),
    'translate(300 -400)',
    'the marker, drawn as soon as it is set',
  );
  assert.equal($('.map-blip').getAttribute('transform'), 'translate(500 -600)');
  assert.equal($('.map-blip line.leader'), null, 'a blip with room around it has no leader');
  assert.equal(
    $('.map-blip g').getAttribute('transform'),
    'translate(0 0)',
    'and sits on its spot',
  );
  assert.equal(
    dom.$('info').textContent,
    'You: 100.12, 200, 3, heading 90°, in a vehicle. Marker: 300, 400. 1 blip.',
  );

  map.update(
    world({
      blips: [
        { number: 1, colour: 5, x: 500, y: 600 },
        { number: 2, colour: 5, x: 500, y: 600 },
      ],
    }),
  );
  assert.equal($('#map-marker'), null, 'a removed marker leaves the map');
  assert.equal(
    dom.document.querySelectorAll('.map-blip line.leader').length,
    2,
    'two blips on one spot are fanned out on leaders',
  );
  assert.equal(dom.$('info').textContent, 'You: 100, 200, 3, heading 90°. No marker. 2 blips.');

  assert.equal(
    dom.document.querySelectorAll('.map-item').length,
    0,
    'the items only when asked for',
  );
  dom.$('items').checked = true;
  dom.$('items').dispatchEvent(new dom.window.Event('change'));
  const items = [...dom.document.querySelectorAll('.map-item')];
  assert.deepEqual(
    items.map((dot) => [
      dot.getAttribute('cx'),
      dot.getAttribute('cy'),
      dot.getAttribute('data-surveyed'),
      dot.textContent,
    ]),
    [
      ['0', '0', 'true', 'Rock 1 (Rocks), surveyed'],
      ['1000', '-2000', 'false', 'Rock 2 (Rocks), estimate'],
    ],
  );
});

test('a teleport leaves a trail from where the player was and the view follows; a walk does neither; Find me looks at the player', async () => {
  const { dom, map, view, centre } = await mapOnPage();
  for (let k = 0; k < 4; ++k) map.zoomIn();
  map.update(world({ player: { x: 100, y: 200, z: 0, heading: 0, inVehicle: false } }));
  const before = view();
  map.update(world({ player: { x: 130, y: 210, z: 0, heading: 0, inVehicle: false } }));
  assert.equal(dom.$('map-jump'), null, 'a walk of 32 m is no teleport');
  near(view(), before, 'and the view stays');

  map.update(world({ player: { x: 500, y: 1000, z: 0, heading: 0, inVehicle: false } }));
  const jump = dom.$('map-jump');
  assert.ok(jump, 'the teleport is marked');
  assert.deepEqual(
    [jump.getAttribute('data-from-x'), jump.getAttribute('data-from-y')],
    ['130', '210'],
    'from where the player was',
  );
  near([centre().x, centre().y], [500, -1000], 'the view centred on where the player is now');

  map.showWhole();
  map.findMe();
  near([centre().x, centre().y], [500, -1000], 'Find me');
});

test('a click sets the marker where it lands; a drag pans and sets none, nor a right press or a cancelled one', async () => {
  const { map, clicks, view, fire } = await mapOnPage();
  for (let k = 0; k < 2; ++k) map.zoomIn();
  // The box's centre is the view's centre: 500 east, 1000 north.
  fire('pointerdown', { clientX: 200, clientY: 300 });
  fire('pointerup', { clientX: 200, clientY: 300 });
  assert.deepEqual(clicks, [{ x: 500, y: 1000 }]);

  const [x, y] = view();
  fire('pointerdown', { clientX: 200, clientY: 300 });
  fire('pointermove', { clientX: 260, clientY: 340 });
  fire('pointerup', { clientX: 260, clientY: 340 });
  assert.ok(
    view()[0] < x && view()[1] < y,
    `dragging right and down looks west and north: ${[x, y]} to ${view()}`,
  );
  fire('pointerdown', { clientX: 200, clientY: 300, button: 2 });
  fire('pointerup', { clientX: 200, clientY: 300, button: 2 });
  fire('pointerdown', { clientX: 200, clientY: 300 });
  fire('pointercancel', { clientX: 200, clientY: 300 });
  assert.equal(clicks.length, 1, 'only the click set a marker');
});

test("with the focus the map's keys pan and zoom it within the map, Enter sets the marker at the centre, other keys are the game's", async () => {
  const { dom, svg, map, clicks, view, centre, fire } = await mapOnPage();
  const key = (name) => fire('keydown', { key: name, code: name });
  key('ArrowLeft');
  key('ArrowUp');
  near(view(), [-60, -2120, 1120, 2240], 'the whole map pans no further west or north');
  for (let k = 0; k < 20; ++k) map.zoomIn();
  near([view()[2]], [1120 / 16], 'zoomed in 16 times at most');
  const at = centre();
  key('ArrowUp');
  assert.ok(centre().y < at.y, 'up looks north');
  key('ArrowDown');
  key('ArrowDown');
  assert.ok(centre().y > at.y, 'down looks south');
  key('ArrowRight');
  assert.ok(centre().x > at.x, 'right looks east');
  key('Enter');
  assert.deepEqual(clicks, [
    { x: Math.round(centre().x * 100) / 100, y: Math.round(-centre().y * 100) / 100 },
  ]);
  const w = view()[2];
  key('-');
  assert.ok(view()[2] > w, 'minus zooms out');
  fire('wheel', { deltaY: -100, clientX: 200, clientY: 300 });
  near([view()[2]], [w], 'the wheel rolled forward zooms in');
  const other = dom.$('elsewhere');
  assert.equal(map.ownsKey({ target: svg, key: 'ArrowUp', code: 'ArrowUp' }), true);
  assert.equal(
    map.ownsKey({ target: other, key: 'ArrowUp', code: 'ArrowUp' }),
    false,
    'the arrows elsewhere play the game',
  );
  assert.equal(map.ownsKey({ target: svg, key: 'q', code: 'KeyQ' }), false);
});
