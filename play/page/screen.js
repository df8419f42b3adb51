// The game screen: the lines that the plugin drew in the latest frame, on the
// canvas and, from the same frame, as text in #screen-lines.
import { isHighlight, mirrorLines } from './mirror.js';

// How the game's text natives look on our canvas, kept in one place.
// Font 0 at text scale s stands about s * 40 px high on a 720-line screen, so a
// 0.45 menu row (18 px) fits the 20 px row pitch and a 0.9 title stands out.
const GLYPH_PX_PER_SCALE_AT_720 = 40;
const REFERENCE_HEIGHT = 720;
// The drop shadow's first argument is its distance; the game shows it as a
// dark copy a couple of pixels down and right, whatever alpha it is given.
const SHADOW_PX_PER_DISTANCE = 0.4;
const SHADOW_OPACITY = 0.85;
const FALLBACK_FAMILIES = {
  0: '"DejaVu Sans", "Liberation Sans", sans-serif',
  1: '"DejaVu Serif", "Liberation Serif", serif',
};

export function glyphPx(scale, screenHeight) {
  return scale * (screenHeight / REFERENCE_HEIGHT) * GLYPH_PX_PER_SCALE_AT_720;
}

function colourText(line) {
  return `${line.r},${line.g},${line.b},${line.a}`;
}

// Fonts come from our own server, one file per game font number; until a file
// has loaded (or if there is none) the line is drawn in a local fallback.
const fontState = new Map(); // font number -> 'loading' | 'ready' | 'failed'
const redrawsAfterFontLoad = new Set(); // one for each screen on the page

function fontFamily(font) {
  const fallback = FALLBACK_FAMILIES[font] || FALLBACK_FAMILIES[0];
  if (!fontState.has(font)) loadFont(font);
  return fontState.get(font) === 'ready' ? `"trovelyn-font-${font}", ${fallback}` : fallback;
}

function loadFont(font) {
  if (!Number.isInteger(font) || font < 0) {
    fontState.set(font, 'failed');
    return;
  }
  fontState.set(font, 'loading');
  const face = new FontFace(`trovelyn-font-${font}`, `url(/fonts/${font}.ttf)`);
  face.load().then(
    (loaded) => {
      document.fonts.add(loaded);
      fontState.set(font, 'ready');
      for (const redraw of redrawsAfterFontLoad) redraw();
    },
    () => fontState.set(font, 'failed'),
  );
}

export function preloadFonts(fonts) {
  for (const font of fonts) if (!fontState.has(font)) loadFont(font);
}

function cssColour(r, g, b, a) {
  return `rgba(${r}, ${g}, ${b}, ${a / 255})`;
}

function drawLine(ctx, line, width, height) {
  const unit = height / REFERENCE_HEIGHT;
  ctx.font = `${glyphPx(line.scale, height)}px ${fontFamily(line.font)}`;
  ctx.textAlign = line.centre ? 'center' : 'left';
  const x = line.x * width;
  const y = line.y * height;

  const [shadowDistance, sr, sg, sb] = line.shadow || [0, 0, 0, 0, 0];
  if (shadowDistance > 0) {
    ctx.shadowColor = `rgba(${sr}, ${sg}, ${sb}, ${SHADOW_OPACITY})`;
    ctx.shadowOffsetX = ctx.shadowOffsetY = Math.max(
      1,
      shadowDistance * SHADOW_PX_PER_DISTANCE * unit,
    );
  } else {
    ctx.shadowColor = 'transparent';
  }
  const [edgeWidth, er, eg, eb, ea] = line.edge || [0, 0, 0, 0, 0];
  if (edgeWidth > 0) {
    ctx.lineWidth = edgeWidth * unit;
    ctx.strokeStyle = cssColour(er, eg, eb, ea);
    ctx.strokeText(line.text, x, y);
  }
  ctx.fillStyle = cssColour(line.r, line.g, line.b, line.a);
  ctx.fillText(line.text, x, y);
}

function drawCanvas(canvas, screen, lines) {
  if (canvas.width !== screen.width || canvas.height !== screen.height) {
    canvas.width = screen.width;
    canvas.height = screen.height;
  }
  const ctx = canvas.getContext('2d');
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  ctx.textBaseline = 'top';
  for (const line of lines) {
    ctx.save();
    drawLine(ctx, line, screen.width, screen.height);
    ctx.restore();
  }
}

function fillList(list, lines) {
  const items = mirrorLines(lines).map(({ line, kind, row }) => {
    const li = document.createElement('li');
    li.textContent = line.text;
    li.dataset.kind = kind;
    if (row) li.dataset.row = String(row);
    li.dataset.px = String(line.px);
    li.dataset.py = String(line.py);
    li.dataset.font = String(line.font);
    li.dataset.colour = colourText(line);
    li.dataset.highlight = String(isHighlight(line));
    if (isHighlight(line)) li.setAttribute('aria-current', 'true');
    return li;
  });
  list.replaceChildren(...items);
}

export function createScreen({ canvas, list, empty, announcer, onDrawn }) {
  let shown = null; // the state last drawn
  let shownKey = '';
  let announced = '';

  function draw(state, force) {
    const key = JSON.stringify([state.screen, state.lines]);
    if (!force && key === shownKey) return;
    shownKey = key;
    shown = state;
    canvas.setAttribute(
      'aria-label',
      `Game screen, ${state.screen.width} by ${state.screen.height}`,
    );
    drawCanvas(canvas, state.screen, state.lines);
    showPixels();
    fillList(list, state.lines);
    empty.hidden = state.lines.length > 0;
    onDrawn(state.lines.length > 0);
    const highlighted = state.lines
      .filter(isHighlight)
      .map((line) => line.text)
      .join(', ');
    if (highlighted !== announced) {
      announced = highlighted;
      announcer.textContent = highlighted;
    }
  }

  // A screen much smaller than its place on the page shows its pixels, as a small screen would.
  const showPixels = () =>
    canvas.classList.toggle('upscaled', 1.5 * canvas.width <= canvas.clientWidth);
  new ResizeObserver(showPixels).observe(canvas);

  redrawsAfterFontLoad.add(() => {
    if (shown) drawCanvas(canvas, shown.screen, shown.lines);
  });
  return { draw };
}
