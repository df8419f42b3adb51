// The play page: the event stream from the server drives every redraw.
import { getJson } from './api.js';
import { createControls } from './controls.js';
import { attachKeyboard, isBound, keyLabel, typingInto } from './keys.js';
import { createMap } from './map.js';
import { createPad } from './pad.js';
import { createCalls, createLegend, createLog, showKeyHeld } from './panels.js';
import { createScreen, preloadFonts } from './screen.js';
import { createSettings } from './settings.js';

const $ = (id) => document.getElementById(id);

let current = null;     // the latest frame's state, whole
let latestFrame = -1;   // frames count from 0 again after a restart
let boundCodes = new Set();
let shownBindings = '';
let restarting = false; // a save is restarting the plugin: a dropped stream is expected
let offline = false;

// Errors go to one alert and leave it once the same source succeeds.
const errors = new Map();
function showError(text, source = 'page') {
  if (text && restarting) return; // the server is expected to be away for a moment
  if (text) errors.set(source, text);
  else errors.delete(source);
  const shown = offline ? ['The game\'s server is not answering. Trying again…'] : [];
  $('alert').textContent = [...shown, ...errors.values()].join(' ');
}

const screen = createScreen({
  canvas: $('screen'), list: $('screen-lines'), empty: $('screen-empty'), announcer: $('highlight-announcer'),
  onDrawn: (drawn) => { hintHidden = drawn; showHint(); },
});
const showLog = createLog({ list: $('log-lines'), empty: $('log-empty') });
const showCalls = createCalls($('calls'));
const showLegend = createLegend($('legend'));
const pad = createPad({
  buttons: [...document.querySelectorAll('.pad-key')],
  onKey: (code, down) => showKeyHeld($('legend'), code, down),
  onError: (error) => showError(error, 'keys'),
});
const settings = createSettings({
  effective: $('settings-effective'), colourList: $('blip-colours'), editor: $('settings-editor'),
  gutter: $('settings-gutter'), notes: $('settings-notes'), apply: $('settings-apply'), reload: $('settings-reload'),
  laptop: $('settings-laptop'), message: $('settings-message'), error: $('settings-error'),
  started: () => latestFrame > 0,
  onSaved: () => { restarting = true; setConnection('restarting'); },
  // The settings may come back after the new game's last frame (a stepped or
  // paused game sends no more): the restart ends with whichever is later.
  onRestarted: () => { if (restarting && latestFrame > 0) endRestart(); },
});

function endRestart() {
  restarting = false;
  if ($('connection').textContent === 'restarting') setConnection('connected');
}

// Which plugin the page plays, in a player's words.
const hostWords = {
  wine: 'Playing the shipped trovelyn.asi, under Wine.',
  linux: 'Playing the plugin built for Linux.',
};

// The first-run hint, while nothing is drawn: the open key in effect and the pad's button.
let hintHidden = false;
function showHint() {
  const hint = $('screen-hint');
  const open = current && current.bindings && current.bindings.open;
  hint.replaceChildren();
  if (hintHidden || !current) return;
  if (!open || current.frame === 0) hint.append('The plugin starts with the game\'s first frame.');
  else if (!open.code) hint.append('No key opens the menu: set OPEN in the settings below.');
  else {
    const key = document.createElement('kbd');
    key.textContent = keyLabel(open.name);
    const button = document.createElement('strong');
    button.textContent = 'Open';
    hint.append('Press ', key, ' or the ', button, ' button below to open the menu.');
  }
}

function isState(data) {
  return data && typeof data === 'object' && Array.isArray(data.lines) && data.screen && data.player;
}

// The position log: its lines come with the state, or, where the stream
// carries only their count, from /api/log when the count changes.
let logCount = -1;
async function showLogOf(state) {
  if (!('logCount' in state)) {
    showLog(state.log || []);
    return;
  }
  if (state.logCount === logCount) return;
  logCount = state.logCount;
  const answer = await getJson('/api/log');
  if (answer.ok && Array.isArray(answer.data.lines)) showLog(answer.data.lines);
}

function showState(state) {
  if (!isState(state) || state.frame < latestFrame) return;
  current = state;
  latestFrame = state.frame;
  boundCodes = new Set(Object.values(state.bindings || {}).map((binding) => binding.code).filter((code) => code));
  // The plugin reads its settings when it starts, on its first frame: the
  // settings in effect change with its bindings.
  const bindings = JSON.stringify(state.bindings);
  if (shownBindings && bindings !== shownBindings) settings.load();
  shownBindings = bindings;
  screen.draw(state);
  map.update(state);
  controls.update(state);
  showLogOf(state);
  if (state.calls) showCalls(state.calls);
  showLegend(state.bindings || {}, state.logEnabled, state.frame > 0);
  pad.update(state.bindings || {}, state.frame > 0);
  showHint();
  $('host').textContent = hostWords[state.host] || hostWords.linux;
  $('frame-info').textContent = `frame ${state.frame}${state.stepped ? ', stepped' : ''}${state.paused ? ', paused' : ''}`;
  // The new game's frames come on the same stream.
  if (restarting && state.frame > 0 && !settings.restarting()) endRestart();
}

const controls = createControls({
  elements: {
    vehicle: $('vehicle'), resolution: $('resolution'), ground: $('ground'), clockWrap: $('clock-wrap'),
    pause: $('pause'), step: $('step'), markerRemove: $('marker-remove'), clockInfo: $('clock-info'),
  },
  onState: showState,
  onError: (error, control) => showError(error, control.id),
});

const map = createMap({
  svg: $('map'), itemsToggle: $('layer-items'), info: $('map-info'),
  onClick: (at) => controls.setMarker(at),
});
$('map-reset').addEventListener('click', () => map.showWhole());
$('map-zoom-in').addEventListener('click', () => map.zoomIn());
$('map-zoom-out').addEventListener('click', () => map.zoomOut());
$('map-follow').addEventListener('click', () => map.findMe());
$('marker-form').addEventListener('submit', (event) => {
  event.preventDefault();
  controls.setMarker({ x: Number($('marker-x').value), y: Number($('marker-y').value) });
});

const keyboard = attachKeyboard({
  getBoundCodes: () => boundCodes,
  onKey: (code, down) => showKeyHeld($('legend'), code, down),
  onError: (error) => showError(error, 'keys'),
  ownKeys: (event) => map.ownsKey(event),
  isScreen: (target) => target === $('screen-frame'),
});
window.addEventListener('blur', pad.releaseAll);
document.addEventListener('visibilitychange', () => { if (document.hidden) pad.releaseAll(); });

// Full screen: the button, or F when no binding in effect uses it.
const stage = $('stage');
function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else stage.requestFullscreen().catch((error) => showError(`Full screen is not available here: ${error.message}`, 'fullscreen'));
}
$('fullscreen').addEventListener('click', toggleFullscreen);
document.addEventListener('keydown', (event) => {
  if (event.code !== 'KeyF' || event.repeat || event.ctrlKey || event.metaKey || event.altKey) return;
  if (typingInto(event.target) || isBound('KeyF', boundCodes)) return;
  toggleFullscreen();
});
document.addEventListener('fullscreenchange', () => {
  $('fullscreen').setAttribute('aria-pressed', String(Boolean(document.fullscreenElement)));
  if (document.fullscreenElement) $('screen-frame').focus();
});

// Say where the keys go while the settings editor has them.
const hint = $('keys-hint');
const playHint = hint.textContent;
$('settings-editor').addEventListener('focus', () => { hint.textContent = 'Keys go to the settings editor now; click outside it to play.'; });
$('settings-editor').addEventListener('blur', () => { hint.textContent = playHint; });

let catalogueLoaded = false;
async function loadCatalogue() {
  const answer = await getJson('/api/catalogue');
  if (answer.ok && Array.isArray(answer.data.categories)) {
    map.setCatalogue(answer.data.categories);
    catalogueLoaded = true;
  }
}

function setConnection(text) {
  $('connection').textContent = text;
  document.body.classList.toggle('connected', text === 'connected');
}

// While the server is gone the page is not the game: dimmed, and nothing to press.
function setOffline(gone) {
  if (gone === offline) return;
  offline = gone;
  document.body.classList.toggle('offline', gone);
  for (const control of document.querySelectorAll('.stage button, .world button, .world input, .panel-world input, .panel-world select, .panel-settings button, .developer button')) {
    control.disabled = gone;
  }
  if (gone) keyboard.releaseAll();
  showError('', 'stream');
}

// EventSource's own retry can wait seconds; we want the game back at once
// after a restart, so each failure closes the stream and opens a new one, a
// little later each time while the server stays away.
const developer = $('developer');
let events = null;
let retryDelay = 250;
let retryTimer = 0;
function connect() {
  clearTimeout(retryTimer);
  events?.close();
  events = new EventSource(developer.open ? '/api/events?calls=1' : '/api/events');
  events.addEventListener('open', async () => {
    retryDelay = 250;
    setConnection('connected');
    setOffline(false);
    // In stepped mode no frame comes until the next step: show the current one now.
    const answer = await getJson('/api/state');
    if (answer.ok) showState(answer.data);
    if (!catalogueLoaded) loadCatalogue();
    settings.load();
  });
  events.addEventListener('frame', (event) => {
    try {
      showState(JSON.parse(event.data));
    } catch (error) {
      // A broken frame is skipped (the next one replaces it), but not hidden.
      console.error('frame not shown:', error);
    }
  });
  events.addEventListener('delta', (event) => {
    if (!current) return;
    try {
      showState({ ...current, ...JSON.parse(event.data) });
    } catch (error) {
      console.error('frame not shown:', error);
    }
  });
  events.addEventListener('restart', () => {
    restarting = true;
    settings.expectRestart();
    setConnection('restarting');
    latestFrame = -1;
  });
  events.addEventListener('error', () => {
    events.close();
    latestFrame = -1;
    if (restarting) setConnection('restarting');
    else {
      setConnection('reconnecting');
      // One failed try may be a blip; the second says the server is gone.
      if (retryDelay > 250) setOffline(true);
    }
    retryTimer = setTimeout(connect, retryDelay);
    retryDelay = Math.min(retryDelay * 2, 4000);
    // A restart that takes too long is no longer a restart.
    if (restarting && retryDelay >= 4000) restarting = false;
  });
}
developer.addEventListener('toggle', connect);

// The game's fonts (the plain one is 760 KB) come after the page has loaded;
// until then the canvas draws in a local font.
if (document.readyState === 'complete') preloadFonts([0, 1]);
else window.addEventListener('load', () => preloadFonts([0, 1]), { once: true });
setConnection('connecting');
connect();
// Keys go to the game from the start, and the page does not scroll under them.
$('screen-frame').focus({ preventScroll: true });
