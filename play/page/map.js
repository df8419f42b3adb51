// The world map: an SVG in world units over the area the catalogue covers.
// World y grows northwards, so a world point (x, y) sits at SVG (x, -y).
import { blipColour } from './palette.js';

const SVG = 'http://www.w3.org/2000/svg';
const MARGIN = 0.06; // of each side's span
const GRID_STEP = 1000;
const FALLBACK_BOUNDS = { minX: -3500, maxX: 3700, minY: -3700, maxY: 7100 };
const ZOOM_STEP = 1.25;
const MAX_ZOOM = 16;
const JUMP_METRES = 50; // a move this far in one frame is a teleport, not a walk
const BLIP_PX = 8; // a blip's radius on screen
const DRAG_PX = 4; // a press that moves less than this is a click
const PAN_SHARE = 0.1; // of the view, per arrow key

// Where marks drawn at points (in screen pixels) go so that no two centres
// are closer than minDistance: pairs too close are pushed apart, round after
// round, each by half of what they lack. Marks already apart stay put.
export function spreadApart(points, minDistance, rounds = 80) {
  const at = points.map((point) => ({ x: point.x, y: point.y }));
  for (let round = 0; round < rounds; ++round) {
    let moved = false;
    for (let a = 0; a < at.length; ++a) {
      for (let b = a + 1; b < at.length; ++b) {
        let dx = at[b].x - at[a].x,
          dy = at[b].y - at[a].y;
        const d = Math.hypot(dx, dy);
        if (d >= minDistance) continue;
        if (d < 1e-6) {
          // the same spot: part them in a steady direction
          dx = Math.cos(b);
          dy = Math.sin(b);
        } else {
          dx /= d;
          dy /= d;
        }
        const push = (minDistance - d) / 2 + 0.01;
        at[a].x -= dx * push;
        at[a].y -= dy * push;
        at[b].x += dx * push;
        at[b].y += dy * push;
        moved = true;
      }
    }
    if (!moved) break;
  }
  return at;
}

function el(name, attributes = {}, children = []) {
  const node = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  for (const child of children) node.append(child);
  return node;
}

// The catalogue's extent with a margin on every side.
export function worldBounds(categories) {
  const items = categories.flatMap((category) => category.items);
  if (items.length === 0) return { ...FALLBACK_BOUNDS };
  const xs = items.map((item) => item.x);
  const ys = items.map((item) => item.y);
  const minX = Math.min(...xs),
    maxX = Math.max(...xs),
    minY = Math.min(...ys),
    maxY = Math.max(...ys);
  const mx = (maxX - minX) * MARGIN,
    my = (maxY - minY) * MARGIN;
  return { minX: minX - mx, maxX: maxX + mx, minY: minY - my, maxY: maxY + my };
}

const round = (value) => Math.round(value * 100) / 100;

export function createMap({ svg, itemsToggle, info, onClick }) {
  let bounds = { ...FALLBACK_BOUNDS };
  let view = null; // {x, y, w, h} in SVG units
  let catalogue = [];
  let state = null;

  const layers = {
    grid: el('g', { class: 'grid-layer' }),
    items: el('g', { class: 'items-layer' }),
    blips: el('g', { class: 'blips-layer' }),
    marker: el('g', { class: 'marker-layer' }),
    jump: el('g', { class: 'jump-layer' }),
    player: el('g', { class: 'player-layer' }),
  };
  svg.append(...Object.values(layers));

  // World units per pixel of the page: marks and labels keep their size on
  // screen whatever the zoom, and labels sit at the view's edges.
  const unit = () => view.w / (svg.clientWidth || 400);

  function setView(next) {
    const full = {
      x: bounds.minX,
      y: -bounds.maxY,
      w: bounds.maxX - bounds.minX,
      h: bounds.maxY - bounds.minY,
    };
    const w = Math.min(full.w, Math.max(full.w / MAX_ZOOM, next.w));
    const h = w * (full.h / full.w);
    const x = Math.min(full.x + full.w - w, Math.max(full.x, next.x));
    const y = Math.min(full.y + full.h - h, Math.max(full.y, next.y));
    view = { x, y, w, h };
    svg.setAttribute('viewBox', `${x} ${y} ${w} ${h}`);
  }

  function drawGrid() {
    const u = unit();
    const lines = [];
    const startX = Math.ceil(bounds.minX / GRID_STEP) * GRID_STEP;
    const startY = Math.ceil(bounds.minY / GRID_STEP) * GRID_STEP;
    for (let x = startX; x <= bounds.maxX; x += GRID_STEP) {
      lines.push(
        el('line', {
          class: 'grid',
          x1: x,
          x2: x,
          y1: -bounds.maxY,
          y2: -bounds.minY,
          'stroke-width': u * 0.5,
        }),
      );
      lines.push(
        el(
          'text',
          { class: 'grid-label', x: x + u * 3, y: view.y + view.h - u * 4, 'font-size': u * 10 },
          [String(x)],
        ),
      );
    }
    for (let y = startY; y <= bounds.maxY; y += GRID_STEP) {
      lines.push(
        el('line', {
          class: 'grid',
          x1: bounds.minX,
          x2: bounds.maxX,
          y1: -y,
          y2: -y,
          'stroke-width': u * 0.5,
        }),
      );
      lines.push(
        el('text', { class: 'grid-label', x: view.x + u * 3, y: -y - u * 3, 'font-size': u * 10 }, [
          String(y),
        ]),
      );
    }
    layers.grid.replaceChildren(
      el('rect', {
        x: bounds.minX,
        y: -bounds.maxY,
        width: bounds.maxX - bounds.minX,
        height: bounds.maxY - bounds.minY,
        fill: 'transparent',
      }),
      ...lines,
    );
  }

  function drawItems() {
    if (!itemsToggle.checked) {
      layers.items.replaceChildren();
      return;
    }
    const u = unit();
    const dots = [];
    for (const category of catalogue) {
      for (const item of category.items) {
        const dot = el(
          'circle',
          {
            class: 'map-item',
            cx: item.x,
            cy: -item.y,
            r: u * 2.2,
            'stroke-width': u,
            'data-surveyed': String(Boolean(item.surveyed)),
          },
          [
            el('title', {}, [
              `${item.name} (${category.title}), ${item.surveyed ? 'surveyed' : 'estimate'}`,
            ]),
          ],
        );
        dots.push(dot);
      }
    }
    layers.items.replaceChildren(...dots);
  }

  function drawBlips() {
    const u = unit();
    const list = state ? state.blips : [];
    // In screen pixels, y down, then back to offsets in world units.
    const spread = spreadApart(
      list.map((blip) => ({ x: blip.x / u, y: -blip.y / u })),
      2 * BLIP_PX + 1.5,
    );
    const offsets = list.map((blip, k) => ({
      x: spread[k].x * u - blip.x,
      y: spread[k].y * u + blip.y,
    }));
    const blips = list.map((blip, k) =>
      el(
        'g',
        {
          class: 'map-blip',
          'data-number': blip.number,
          'data-colour': blip.colour,
          transform: `translate(${blip.x} ${-blip.y})`,
        },
        [
          ...(Math.hypot(offsets[k].x, offsets[k].y) > u / 2
            ? [
                el('line', {
                  class: 'leader',
                  x1: 0,
                  y1: 0,
                  x2: offsets[k].x,
                  y2: offsets[k].y,
                  'stroke-width': u,
                }),
              ]
            : []),
          el('g', { transform: `translate(${offsets[k].x} ${offsets[k].y})` }, [
            el('circle', { r: u * BLIP_PX, fill: blipColour(blip.colour), 'stroke-width': u }),
            el('text', { 'font-size': u * 9.5 }, [String(blip.number)]),
          ]),
          el('title', {}, [
            `Blip ${blip.number}, colour ${blip.colour}, at ${round(blip.x)}, ${round(blip.y)}`,
          ]),
        ],
      ),
    );
    layers.blips.replaceChildren(...blips);
  }

  function drawMarker() {
    const marker = state && state.marker;
    if (!marker) {
      layers.marker.replaceChildren();
      return;
    }
    const u = unit();
    // A pin whose point is the marker's position.
    const pin = el('path', {
      d: 'M0 0 C -1.2 -2.2 -2.2 -3 -2.2 -4.4 A 2.2 2.2 0 1 1 2.2 -4.4 C 2.2 -3 1.2 -2.2 0 0 Z',
      transform: `scale(${u * 2.7})`,
      'stroke-width': 0.35,
    });
    layers.marker.replaceChildren(
      el(
        'g',
        {
          id: 'map-marker',
          'data-x': marker.x,
          'data-y': marker.y,
          transform: `translate(${marker.x} ${-marker.y})`,
        },
        [pin, el('title', {}, [`Marker at ${round(marker.x)}, ${round(marker.y)}`])],
      ),
    );
  }

  function drawPlayer() {
    if (!state) return;
    const p = state.player;
    const u = unit();
    // An arrow in a ring, in a colour no blip has: it points north at
    // heading 0, and headings turn anticlockwise.
    const arrow = el('path', {
      d: 'M0 -2.6 L1.8 2 L0 1 L-1.8 2 Z',
      'stroke-width': 0.3,
      transform: `rotate(${-p.heading}) scale(${u * (p.inVehicle ? 4.2 : 3.6)})`,
    });
    const ring = el('circle', { class: 'ring', r: u * 12, 'stroke-width': u * 2 });
    layers.player.replaceChildren(
      el(
        'g',
        {
          id: 'map-player',
          'data-x': p.x,
          'data-y': p.y,
          'data-z': p.z,
          'data-heading': p.heading,
          class: p.inVehicle ? 'in-vehicle' : 'on-foot',
          transform: `translate(${p.x} ${-p.y})`,
        },
        [ring, arrow, el('title', {}, ['You'])],
      ),
    );
  }

  // A teleport: a dashed trail from where the player was, and the view
  // moved to where they are now.
  function showJump(from, to) {
    const u = unit();
    layers.jump.replaceChildren(
      el('g', { class: 'jump', id: 'map-jump', 'data-from-x': from.x, 'data-from-y': from.y }, [
        el('line', { x1: from.x, y1: -from.y, x2: to.x, y2: -to.y, 'stroke-width': u * 2 }),
        el('circle', { cx: from.x, cy: -from.y, r: u * 8, 'stroke-width': u * 2 }),
      ]),
    );
    centreOn(to);
  }

  function centreOn(at) {
    setView({ x: at.x - view.w / 2, y: -at.y - view.h / 2, w: view.w });
    drawAll();
  }

  function describe() {
    if (!state) return;
    const p = state.player;
    const parts = [
      `You: ${round(p.x)}, ${round(p.y)}, ${round(p.z)}, heading ${round(p.heading)}°${p.inVehicle ? ', in a vehicle' : ''}.`,
    ];
    parts.push(
      state.marker ? `Marker: ${round(state.marker.x)}, ${round(state.marker.y)}.` : 'No marker.',
    );
    parts.push(`${state.blips.length} blip${state.blips.length === 1 ? '' : 's'}.`);
    info.textContent = parts.join(' ');
  }

  function drawAll() {
    layers.jump
      .querySelectorAll('line, circle')
      .forEach((mark) => mark.setAttribute('stroke-width', unit() * 2));
    drawGrid();
    drawItems();
    drawBlips();
    drawMarker();
    drawPlayer();
  }

  let shownKeys = {};
  function update(next) {
    const before = state && state.player;
    state = next;
    const keys = {
      blips: JSON.stringify(next.blips),
      marker: JSON.stringify(next.marker),
      player: JSON.stringify(next.player),
    };
    if (keys.blips !== shownKeys.blips) drawBlips();
    if (keys.marker !== shownKeys.marker) drawMarker();
    if (keys.player !== shownKeys.player) drawPlayer();
    if (before && Math.hypot(next.player.x - before.x, next.player.y - before.y) > JUMP_METRES)
      showJump(before, next.player);
    if (
      keys.blips !== shownKeys.blips ||
      keys.marker !== shownKeys.marker ||
      keys.player !== shownKeys.player
    )
      describe();
    shownKeys = keys;
  }

  function showWhole() {
    setView({ x: -Infinity, y: -Infinity, w: Infinity });
    drawAll();
  }

  function setCatalogue(categories) {
    catalogue = categories;
    bounds = worldBounds(categories);
    showWhole();
  }

  function worldAt(event) {
    const point = new DOMPoint(event.clientX, event.clientY).matrixTransform(
      svg.getScreenCTM().inverse(),
    );
    return { x: point.x, y: -point.y };
  }

  // Drag pans; a press that does not move sets the marker there.
  let drag = null;
  svg.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    drag = {
      id: event.pointerId,
      x: event.clientX,
      y: event.clientY,
      view: { ...view },
      moved: false,
    };
    svg.setPointerCapture(event.pointerId);
  });
  svg.addEventListener('pointermove', (event) => {
    if (!drag || event.pointerId !== drag.id) return;
    const dx = event.clientX - drag.x,
      dy = event.clientY - drag.y;
    if (!drag.moved && Math.hypot(dx, dy) < DRAG_PX) return;
    drag.moved = true;
    svg.classList.add('dragging');
    const scale = svg.getScreenCTM().a; // page pixels per world unit
    setView({ x: drag.view.x - dx / scale, y: drag.view.y - dy / scale, w: drag.view.w });
    drawGrid();
  });
  const endDrag = (event) => {
    if (!drag || event.pointerId !== drag.id) return;
    const { moved } = drag;
    drag = null;
    svg.classList.remove('dragging');
    if (moved) drawAll();
    else if (event.type === 'pointerup') {
      const at = worldAt(event);
      onClick({ x: round(at.x), y: round(at.y) });
    }
  };
  svg.addEventListener('pointerup', endDrag);
  svg.addEventListener('pointercancel', endDrag);

  function zoomAbout(point, factor) {
    const w = view.w * factor;
    const h = view.h * factor;
    setView({
      x: point.x - (point.x - view.x) * (w / view.w),
      y: point.y - (point.y - view.y) * (h / view.h),
      w,
    });
    drawAll();
  }
  const centre = () => ({ x: view.x + view.w / 2, y: view.y + view.h / 2 });
  const zoomIn = () => zoomAbout(centre(), 1 / ZOOM_STEP);
  const zoomOut = () => zoomAbout(centre(), ZOOM_STEP);

  // The wheel zooms about the pointer.
  svg.addEventListener(
    'wheel',
    (event) => {
      event.preventDefault();
      const point = new DOMPoint(event.clientX, event.clientY).matrixTransform(
        svg.getScreenCTM().inverse(),
      );
      zoomAbout(point, event.deltaY < 0 ? 1 / ZOOM_STEP : ZOOM_STEP);
    },
    { passive: false },
  );

  // With the keyboard focus: arrows pan, + and - zoom, Enter sets the marker at the centre.
  const keyActions = {
    ArrowLeft: () => {
      setView({ ...view, x: view.x - view.w * PAN_SHARE });
      drawAll();
    },
    ArrowRight: () => {
      setView({ ...view, x: view.x + view.w * PAN_SHARE });
      drawAll();
    },
    ArrowUp: () => {
      setView({ ...view, y: view.y - view.h * PAN_SHARE });
      drawAll();
    },
    ArrowDown: () => {
      setView({ ...view, y: view.y + view.h * PAN_SHARE });
      drawAll();
    },
    '+': zoomIn,
    '=': zoomIn,
    '-': zoomOut,
    '−': zoomOut,
    _: zoomOut,
    Enter: () => {
      const at = centre();
      onClick({ x: round(at.x), y: round(-at.y) });
    },
  };
  const actionFor = (event) => keyActions[event.key] || keyActions[event.code] || null;
  svg.addEventListener('keydown', (event) => {
    const action = actionFor(event);
    if (!action) return;
    event.preventDefault();
    action();
  });
  // The keys the map takes while it has the focus, kept from the game.
  const ownsKey = (event) => event.target === svg && actionFor(event) !== null;

  itemsToggle.addEventListener('change', drawItems);
  new ResizeObserver(drawAll).observe(svg);

  showWhole();
  return {
    update,
    setCatalogue,
    showWhole,
    zoomIn,
    zoomOut,
    ownsKey,
    findMe: () => state && centreOn(state.player),
  };
}
