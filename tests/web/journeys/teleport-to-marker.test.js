import assert from 'node:assert/strict';
import { journey } from '../support/game.js';

const centre = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
// Whether a drawn mark covers a point of the page (2 px of slack).
const covers = (box, point) =>
  point.x >= box.x - 2 &&
  point.x <= box.x + box.width + 2 &&
  point.y >= box.y - 2 &&
  point.y <= box.y + box.height + 2;

journey(
  'A marker clicked on the map, then Teleport to Marker: the player lands there on the ground',
  async (game) => {
    await game.step(50);
    const map = game.page.locator('#map');
    const mapBox = await map.boundingBox();
    const start = (await game.seen()).player;
    const dot = centre(await game.page.locator('#map-player').boundingBox());

    // Up and to the right of the player's dot: north-east of the player.
    const click = {
      x: Math.min(dot.x + 120, mapBox.x + mapBox.width - 5),
      y: Math.max(dot.y - 90, mapBox.y + 5),
    };
    const posted = game.answered('marker');
    await game.page.mouse.click(click.x, click.y);
    assert.equal((await posted).status, 200);
    await game.step(50);

    const { marker } = await game.seen();
    assert.ok(marker, 'the map shows a marker');
    assert.ok(
      marker.x > start.x && marker.y > start.y,
      `the marker (${marker.x}, ${marker.y}) lies north-east of the player`,
    );
    assert.ok(
      covers(await game.page.locator('#map-marker').boundingBox(), click),
      'the marker is drawn where the map was clicked',
    );
    const set = (await game.state()).marker;
    assert.ok(
      Math.abs(set.x - marker.x) < 0.01 && Math.abs(set.y - marker.y) < 0.01,
      'the game has the marker the map shows',
    );

    await game.press('F5');
    await game.press('Numpad5');
    assert.deepEqual(await game.highlighted(), ['Teleport to Marker']);
    await game.press('Numpad5');

    const { player } = await game.seen();
    assert.ok(
      Math.abs(player.x - marker.x) < 0.01 && Math.abs(player.y - marker.y) < 0.01,
      `the player (${player.x}, ${player.y}) stands at the marker`,
    );
    assert.equal(
      player.z,
      2,
      'on the flat ground at height 0, plus the 2 m the teleport keeps above it',
    );
    assert.ok(
      covers(await game.page.locator('#map-player').boundingBox(), click),
      "the player's dot is drawn at the marker",
    );
    assert.equal((await game.texts())[0], 'Teleporter Menu', 'the menu stays open');

    // Getting into a vehicle there: the player stays where they stand.
    const got = await game.page.request.post(game.api('world'), { data: { inVehicle: true } });
    assert.equal(got.status(), 200);
    const driving = (await got.json()).player;
    assert.ok(
      driving.inVehicle &&
        Math.abs(driving.x - marker.x) < 0.01 &&
        Math.abs(driving.y - marker.y) < 0.01,
      `in the vehicle the player (${driving.x}, ${driving.y}) still stands at the marker`,
    );
  },
);
