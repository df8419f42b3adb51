// The world's controls: on foot or in a vehicle, the screen, the ground at the
// marker, the clock, pause and single steps, and removing the map marker.
import { deleteJson, postJson } from './api.js';

export function createControls({ elements, onState, say }) {
  const { vehicle, resolution, ground, clockWrap, pause, step, markerRemove, clockInfo } = elements;
  let paused = false;
  const pending = new Set(); // controls whose change the server has not answered yet

  async function send(control, action) {
    pending.add(control);
    control.disabled = true;
    const answer = await action();
    pending.delete(control);
    control.disabled = false;
    if (!answer.ok) say(answer.error, true);
    else {
      say('');
      onState(answer.data);
    }
  }

  vehicle.addEventListener('change', () => send(vehicle, () => postJson('/api/world', { inVehicle: vehicle.checked })));
  resolution.addEventListener('change', () => send(resolution, () => postJson('/api/world', { resolution: resolution.value })));
  ground.addEventListener('change', () => send(ground, () => postJson('/api/world', { ground: ground.value })));
  clockWrap.addEventListener('click', () => send(clockWrap, () => postJson('/api/clock', { preset: 'before-wrap' })));
  pause.addEventListener('click', () => send(pause, () => postJson('/api/pause', { paused: !paused })));
  step.addEventListener('click', () => send(step, () => postJson('/api/step', { frames: 1 })));
  markerRemove.addEventListener('click', () => send(markerRemove, () => deleteJson('/api/marker')));

  function setMarker(at) {
    send(markerRemove, () => postJson('/api/marker', at));
  }

  // A value the server reports that the select does not name still shows.
  function showChoice(select, value) {
    if (!value) return;
    if (![...select.options].some((option) => option.value === value)) select.add(new Option(value, value));
    select.value = value;
  }

  // Every frame shows the world as the server has it, except a control that is
  // still waiting for its answer.
  function update(state) {
    paused = state.paused;
    if (!pending.has(vehicle)) vehicle.checked = state.player.inVehicle;
    if (!pending.has(resolution)) showChoice(resolution, state.screen.resolution);
    if (!pending.has(ground)) showChoice(ground, state.ground);
    if (!pending.has(pause)) pause.setAttribute('aria-pressed', String(paused));
    if (!pending.has(step)) step.disabled = !(paused || state.stepped);
    if (!pending.has(markerRemove)) markerRemove.disabled = !state.marker;
    clockInfo.textContent = `tick ${state.tick}`;
  }

  return { update, setMarker };
}
