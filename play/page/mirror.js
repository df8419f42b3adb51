// The text mirror of the game screen: the lines of a frame as a reader
// wants them. The plugin draws some lines more than once in a frame (its
// status message), and a menu's title is not one of its rows.

// The menus draw the selected row in this colour.
export const HIGHLIGHT = '246,156,8';
export const isHighlight = (line) => `${line.r},${line.g},${line.b}` === HIGHLIGHT;

const sameLine = (a, b) => a.text === b.text && a.px === b.px && a.py === b.py && a.font === b.font;

// The frame's lines, each drawn once: titles (the title font) first, then
// the rows (the most common text scale among the rest) top to bottom,
// numbered from 1, then anything else, such as a status message.
export function mirrorLines(lines) {
  const once = lines.filter((line, k) => lines.findIndex((other) => sameLine(line, other)) === k);
  const titles = once.filter((line) => line.font !== 0);
  const rest = once.filter((line) => line.font === 0);
  const counts = new Map();
  for (const line of rest) counts.set(line.scale, (counts.get(line.scale) || 0) + 1);
  const rowScale = [...counts.entries()].sort((a, b) => b[1] - a[1])[0]?.[0];
  const rows = rest
    .filter((line) => line.scale === rowScale && titles.length > 0)
    .sort((a, b) => a.py - b.py);
  const others = rest.filter((line) => !rows.includes(line));
  return [
    ...titles.map((line) => ({ line, kind: 'title' })),
    ...rows.map((line, k) => ({ line, kind: 'row', row: k + 1 })),
    ...others.map((line) => ({ line, kind: 'status' })),
  ];
}
