// Our own colours for the game's blip colour numbers, chosen to read well on
// the dark map. The catalogue's defaults (0, 1, 3, 16, 21, 25, 30, 39, 46, 51,
// 69) are each a distinct hue.
const BLIP_COLOURS = [
  '#f2f2f2',
  '#e0443e',
  '#6cc04a',
  '#5b9bf0',
  '#f2f2f2',
  '#f0d43a',
  '#e3706a',
  '#b07be0', // 0-7
  '#ef7fb8',
  '#f4b070',
  '#c89a6a',
  '#9fdc8a',
  '#8cc2f4',
  '#c8a6f0',
  '#6a3fa0',
  '#3fd0d8', // 8-15
  '#f6eaa0',
  '#f08a2c',
  '#7ab0e8',
  '#c8407e',
  '#c8a83a',
  '#d9661e',
  '#b8b8b8',
  '#f4b8cc', // 16-23
  '#cfe84a',
  '#2f8a3c',
  '#2f7cf6',
  '#a838e8',
  '#b89a2a',
  '#2c4ca8',
  '#1f8f97',
  '#b58860', // 24-31
  '#a8d4f4',
  '#f4e890',
  '#f0a8c0',
  '#f09088',
  '#e8d8b0',
  '#ffffff',
  '#3a6ae0',
  '#9a9a9a', // 32-39
  '#555555',
  '#e05a78',
  '#4a7af0',
  '#8ae0a0',
  '#f0a860',
  '#fafafa',
  '#e8b830',
  '#f07c20', // 40-47
  '#f25cc8',
  '#d8302c',
  '#9070d8',
  '#f08a78',
  '#2a6a34',
  '#78b8d8',
  '#3a5a8a',
  '#c8ccd2', // 48-55
  '#8a5a30',
  '#4a90e0',
  '#3a4a78',
  '#cc2a2a',
  '#f0a830',
  '#c04a8a',
  '#d4d4d4',
  '#4a58c8', // 56-63
  '#e86a10',
  '#6a6a4a',
  '#f0b840',
  '#5a8ae8',
  '#4aa0e0',
  '#58c858',
  '#f0b020',
  '#e8a828', // 64-71
  '#3a3a3a',
  '#f0b838',
  '#3a7ae8',
  '#e03a3a',
  '#8a1a1a',
  '#4a8ae8',
  '#2a5ad0',
  '#4a2a78', // 72-79
  '#9a6a3a',
  '#d8a820',
  '#48b060',
  '#8848c8',
  '#78c0f0',
  '#d02850', // 80-85
];

// A colour for every number: ours where we have one, a steady hue otherwise.
export function blipColour(number) {
  if (Number.isInteger(number) && number >= 0 && number < BLIP_COLOURS.length)
    return BLIP_COLOURS[number];
  const hue = ((Math.trunc(Number(number)) || 0) * 47) % 360;
  return `hsl(${(hue + 360) % 360}, 70%, 60%)`;
}
