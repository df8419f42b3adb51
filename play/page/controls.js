// The world's controls: on foot or in a vehicle, the screen, the ground at the
// marker, the clock, pause and single steps, and the map marker.
import { deleteJson, postJson } from './api.js';

export function createControls({ elements, onState, onError }) {
  const { vehicle, resolution, ground, clockWrap, pause, step, markerRemove, clockInfo } = elements;
  let paused = false;
  let stepped = false;
  let hasMarker = false;
  const pending = new Set(); // controls whose change the server has not answered yet

  // A control keeps the keyboard focus while its request runs: it is marked
  // busy, not disabled, and a second use meanwhile is ignored.
  async function send(control, action) {
    if (pending.has(control)) return;
    pending.add(control);
    control.setAttribute('aria-busy', 'true');
    const answer = await action();
    pending.delete(control);
    control.removeAttribute('aria-busy');
    onError(answer.ok ? '' : answer.error, control);
    if (answer.ok) onState(answer.data);
  }

  const usable = (control) => control.getAttribute('aria-disabled') !== 'true';
  const enable = (control, on) => control.setAttribute('aria-disabled', String(!on));

  vehicle.addEventListener('change', () =>
    send(vehicle, () => postJson('/api/world', { inVehicle: vehicle.checked })),
  );
  resolution.addEventListener('change', () =>
    send(resolution, () => postJson('/api/world', { resolution: resolution.value })),
  );
  ground.addEventListener('change', () =>
    send(ground, () => postJson('/api/world', { ground: ground.value })),
  );
  clockWrap.addEventListener('click', () =>
    send(clockWrap, () => postJson('/api/clock', { preset: 'before-wrap' })),
  );
  pause.addEventListener('click', () =>
    send(pause, () => postJson('/api/pause', { paused: !paused })),
  );
  step.addEventListener('click', () => {
    if (usable(step)) send(step, () => postJson('/api/step', { frames: 1 }));
  });
  markerRemove.addEventListener('click', () => {
    if (usable(markerRemove)) send(markerRemove, () => deleteJson('/api/marker'));
  });

  function setMarker(at) {
    send(markerRemove, () => postJson('/api/marker', at));
  }

  // A value the server reports that the select does not name still shows.
  function showChoice(select, value) {
    if (!value) return;
    if (![...select.options].some((option) => option.value === value))
      select.add(new Option(value, value));
    select.value = value;
  }

  // Every frame shows the world as the server has it, except a control that is
  // still waiting for its answer.
  function update(state) {
    paused = state.paused;
    stepped = state.stepped;
    hasMarker = Boolean(state.marker);
    if (!pending.has(vehicle)) vehicle.checked = state.player.inVehicle;
    if (!pending.has(resolution)) showChoice(resolution, state.screen.resolution);
    if (!pending.has(ground)) showChoice(ground, state.ground);
    if (!pending.has(pause)) {
      pause.setAttribute('aria-pressed', String(paused));
      pause.textContent = paused ? 'Resume' : 'Pause';
    }
    enable(step, paused || stepped);
    enable(markerRemove, hasMarker);
    clockInfo.textContent = `tick ${state.tick}`;
  }

  return { update, setMarker };
}
