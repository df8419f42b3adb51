// The play page: the event stream from the server drives every redraw.
import { getJson } from './api.js';
import { createControls } from './controls.js';
import { attachKeyboard } from './keys.js';
import { createMap } from './map.js';
import { createCalls, createLegend, createLog, createSettings, showKeyHeld, showMessage } from './panels.js';
import { createScreen, preloadFonts } from './screen.js';

const $ = (id) => document.getElementById(id);

const say = (text, isError) => showMessage($('control-message'), text, isError);

const screen = createScreen({
  canvas: $('screen'), list: $('screen-lines'), empty: $('screen-empty'), announcer: $('highlight-announcer'),
});
const showLog = createLog({ list: $('log-lines'), empty: $('log-empty') });
const showCalls = createCalls($('calls'));
const showLegend = createLegend($('legend'));
const settings = createSettings({
  effective: $('settings-effective'), colourList: $('blip-colours'), editor: $('settings-editor'),
  apply: $('settings-apply'), reload: $('settings-reload'), message: $('settings-message'),
  started: () => latestFrame > 0,
});

let latestFrame = -1; // frames count from 0 again after a restart

// Which plugin the page plays, in a player's words.
const hostWords = {
  wine: 'Playing the shipped trovelyn.asi, under Wine.',
  linux: 'Playing the plugin built for Linux.',
};
let boundCodes = new Set();
let shownBindings = '';

function isState(data) {
  return data && typeof data === 'object' && Array.isArray(data.lines) && data.screen && data.player;
}

function showState(state) {
  if (!isState(state) || state.frame < latestFrame) return;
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
  refreshLog(state.logCount);
  showCalls(state.calls || []);
  showLegend(state.bindings || {}, state.logEnabled, state.frame > 0);
  $('host').textContent = hostWords[state.host] || hostWords.linux;
  $('frame-info').textContent = `frame ${state.frame}${state.stepped ? ', stepped' : ''}${state.paused ? ', paused' : ''}`;
}

// Frames carry the log's line count; its lines are asked for when it changes.
let logCount = null;
async function refreshLog(count) {
  if (count === logCount) return;
  logCount = count;
  const answer = await getJson('/api/log');
  if (answer.ok && count === logCount) showLog(answer.data.lines);
}

const controls = createControls({
  elements: {
    vehicle: $('vehicle'), resolution: $('resolution'), ground: $('ground'), clockWrap: $('clock-wrap'),
    pause: $('pause'), step: $('step'), markerRemove: $('marker-remove'), clockInfo: $('clock-info'),
  },
  onState: showState,
  say,
});

const map = createMap({
  svg: $('map'), itemsToggle: $('layer-items'), info: $('map-info'),
  onClick: (at) => controls.setMarker(at),
});

$('map-reset').addEventListener('click', () => map.showWhole());

attachKeyboard({
  getBoundCodes: () => boundCodes,
  onKey: (code, down) => showKeyHeld($('legend'), code, down),
  onError: (error) => say(error, true),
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

// EventSource's own retry can wait seconds; after a restart we want the game
// back at once, so each failure closes the stream and opens a new one soon.
let events = null;
let retryDelay = 250;
function connect() {
  events = new EventSource('/api/events');
  events.addEventListener('open', async () => {
    retryDelay = 250;
    setConnection('connected');
    // In stepped mode no frame comes until the next step: show the current one now.
    const answer = await getJson('/api/state');
    if (answer.ok) showState(answer.data);
    if (!catalogueLoaded) loadCatalogue();
    settings.load();
  });
  events.addEventListener('frame', (event) => {
    if ($('connection').textContent === 'restarting') setConnection('connected'); // the new game's first frame
    try {
      showState(JSON.parse(event.data));
    } catch (error) {
      // A broken frame is skipped (the next one replaces it), but not hidden.
      console.error('frame not shown:', error);
    }
  });
  events.addEventListener('restart', () => {
    setConnection('restarting');
    latestFrame = -1;
  });
  events.addEventListener('error', () => {
    events.close();
    latestFrame = -1;
    if ($('connection').textContent !== 'restarting') setConnection('reconnecting');
    setTimeout(connect, retryDelay);
    retryDelay = Math.min(retryDelay * 2, 2000);
  });
}

preloadFonts([0, 1]);
setConnection('connecting');
connect();
