// What happened, said over the game screen where the plugin never draws:
// where a teleport took the player, a position written, the log being off,
// the game paused, and where the highlight stands in a long list.
import { isHighlight, mirrorLines } from './mirror.js';

const JUMP_METRES = 50; // as the map: a move this far in one frame is a teleport
const AT_METRES = 3; // this close to an item or the marker is being there
const NEWS_MS = 6000;

const distance = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);

// A place in a player's words: the catalogue item stood on, the marker, or
// the coordinates.
export function placeName(categories, at, marker) {
  let nearest = null;
  for (const category of categories) {
    for (const item of category.items) {
      const d = distance(item, at);
      if (d <= AT_METRES && (!nearest || d < nearest.d)) nearest = { d, name: item.name };
    }
  }
  if (nearest) return nearest.name;
  if (marker && distance(marker, at) <= AT_METRES) return 'the marker';
  return `${Math.round(at.x)}, ${Math.round(at.y)}`;
}

// Whether the player moved from one frame's place to the next's as a teleport does.
export const teleported = (from, to) => Boolean(from) && distance(from, to) > JUMP_METRES;

// "26 of 50" while an item list is open: the highlighted row's place among
// the category's items, which the screen shows only a part of.
export function placeInList(categories, lines) {
  const mirrored = mirrorLines(lines);
  const title = mirrored.find((entry) => entry.kind === 'title');
  const selected = mirrored.find((entry) => entry.kind === 'row' && isHighlight(entry.line));
  if (!title || !selected) return '';
  const category = categories.find((entry) => entry.title === title.line.text);
  const index = category
    ? category.items.findIndex((item) => item.name === selected.line.text)
    : -1;
  return index < 0 ? '' : `${index + 1} of ${category.items.length}`;
}

// The news line over the screen: each piece of news stands a few seconds,
// or until the next one.
export function createNews(element) {
  let timer = 0;
  return function say(text) {
    clearTimeout(timer);
    element.textContent = text;
    if (text) timer = setTimeout(() => say(''), NEWS_MS);
  };
}
