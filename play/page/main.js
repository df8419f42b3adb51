// The play page: the frames on the tab's WebSocket drive every redraw.
import { channel, getJson } from './api.js';
import { createControls } from './controls.js';
import { attachGamepad } from './gamepad.js';
import { attachKeyboard, isBound, keyLabel, typingInto } from './keys.js';
import { createMap } from './map.js';
import { createNews, placeInList, placeName, teleported } from './news.js';
import { createNumLockNote } from './numlock.js';
import { createPad } from './pad.js';
import {
  createCalls,
  createLegend,
  createLog,
  showKeyHeld,
  showKeysHint,
  showKeysTable,
} from './panels.js';
import { createScreen, preloadFonts } from './screen.js';
import { createSettings, KEYPAD_KEYS, LAPTOP_KEYS } from './settings.js';
import { createWatch } from './watch.js';

const $ = (id) => document.getElementById(id);

let current = null; // the latest frame's state, whole
// Frames are ordered by game, then frame: each game counts its frames from 0,
// so a newer game's frames are shown at once and an older game's never again.
let shownGame = -1;
let latestFrame = -1;
let boundCodes = new Set();
let shownBindings = '';
let shownKeys = ''; // the bindings, and whether the plugin runs, that the keys' hint shows
// A restart of the game, by a save or after the game died: {from: the game
// it leaves, awaitingReply: this tab's save not yet answered, why}.
let restart = null;
let offline = false;
let gameDown = null; // the server's words once it has given up starting the game

// Errors go to one alert and leave it once the same source succeeds.
const errors = new Map();
function showError(text, source = 'page') {
  if (text && restart) return; // the game is expected to be away for a moment
  if (text) errors.set(source, text);
  else errors.delete(source);
  const shown = gameDown
    ? [gameDown.message]
    : offline
      ? ["The game's server is not answering. Trying again…"]
      : [];
  $('alert').textContent = [...shown, ...errors.values()].join(' ');
}

const screen = createScreen({
  canvas: $('screen'),
  list: $('screen-lines'),
  empty: $('screen-empty'),
  announcer: $('highlight-announcer'),
  onDrawn: (drawn) => {
    hintHidden = drawn;
    showHint();
  },
});
const showLog = createLog({ list: $('log-lines'), empty: $('log-empty') });
const showCalls = createCalls($('calls'));
const showLegend = createLegend($('legend'));
const numLockNote = createNumLockNote($('numlock-note'));
const screenNews = createNews($('screen-news'));
let categories = []; // the catalogue's, once read

// A key pressed for the game: lit in the legend, and the log key, while the
// log is off, says so over the screen.
function gameKey(code, down) {
  showKeyHeld($('legend'), code, down);
  const log = current?.bindings?.log;
  if (down && log?.code && code === log.code && current.logEnabled !== 1)
    screenNews(
      'The position log is off: switch on "Position log" under the screen to write your position.',
    );
}

const pad = createPad({
  buttons: [...document.querySelectorAll('.pad-key')],
  onKey: gameKey,
  onError: (error) => showError(error, 'keys'),
});
attachGamepad({ press: pad.press, release: pad.release });
const settings = createSettings({
  effective: $('settings-effective'),
  colourList: $('blip-colours'),
  editor: $('settings-editor'),
  gutter: $('settings-gutter'),
  notes: $('settings-notes'),
  apply: $('settings-apply'),
  reload: $('settings-reload'),
  laptop: $('settings-laptop'),
  keys: $('settings-keys'),
  message: $('settings-message'),
  error: $('settings-error'),
  started: () => latestFrame > 0,
  onSaving: () => {
    restart = { from: shownGame, awaitingReply: true, why: 'save' };
    showConnection();
    screenNews('Saving your settings: the plugin starts again as at game start.');
  },
  // The reply and the new game's first frame may come in either order.
  onSaveAnswered: (ok) => {
    if (!restart) return;
    restart.awaitingReply = false;
    if (ok) restartMayEnd();
    else endRestart();
  },
});

function restartMayEnd() {
  if (restart && !restart.awaitingReply && shownGame > restart.from) endRestart();
}

function endRestart() {
  const saved = restart.why === 'save';
  restart = null;
  showConnection();
  if (saved) {
    settings.restarted();
    screenNews('The plugin started again with your settings: menus closed, blips off the map.');
  }
}

// What happened to the game, in a player's words, until the next thing they do.
let newsTimer = 0;
function showNews(text) {
  clearTimeout(newsTimer);
  $('game-news').textContent = text;
  if (text) newsTimer = setTimeout(() => showNews(''), 20000);
}
for (const type of ['keydown', 'pointerdown']) {
  document.addEventListener(type, () => {
    if ($('game-news').textContent) showNews('');
  });
}

// Which plugin the page plays (the Developer section says).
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
  if (!open || current.frame === 0) hint.append("The plugin starts with the game's first frame.");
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
  return (
    data && typeof data === 'object' && Array.isArray(data.lines) && data.screen && data.player
  );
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

function isNewer(state) {
  const game = state.game ?? shownGame;
  return game > shownGame || (game === shownGame && state.frame >= latestFrame);
}

// What the frame did that the screen does not show: a teleport, a line written.
let seenLogCount = -1;
function tellNews(before, state) {
  if (before && before.game === state.game && teleported(before.player, state.player))
    screenNews(`Teleported to ${placeName(categories, state.player, state.marker)}`);
  const count = 'logCount' in state ? state.logCount : (state.log || []).length;
  if (seenLogCount >= 0 && count > seenLogCount)
    screenNews(`Line ${count} written to coordinates.txt`);
  seenLogCount = count;
  $('screen-paused').textContent = state.paused ? 'Paused: press Resume to go on.' : '';
  $('screen-place').textContent = placeInList(categories, state.lines);
}

function showState(state) {
  if (!isState(state) || !isNewer(state)) return;
  const before = current;
  current = state;
  shownGame = state.game ?? shownGame;
  latestFrame = state.frame;
  if (gameDown && shownGame > gameDown.game) showGameDown(null);
  boundCodes = new Set(
    Object.values(state.bindings || {})
      .map((binding) => binding.code)
      .filter((code) => code),
  );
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
  numLockNote.bindings(state.bindings || {});
  pad.update(state.bindings || {}, state.frame > 0, state.logEnabled === 1);
  // A game not yet past its first frame has read no settings: its state says
  // nothing of the log, so the switch keeps what it shows.
  if (!logSwitchBusy && state.frame > 0) $('log-switch').checked = state.logEnabled === 1;
  // The keys' hint and table change with the bindings alone: drawn again only then,
  // not at every frame.
  const keys = `${bindings}|${state.frame > 0}`;
  if (keys !== shownKeys && document.activeElement !== $('settings-editor')) {
    shownKeys = keys;
    showKeysHint($('keys-hint'), state.bindings || {}, state.frame > 0);
    showKeysTable($('help-keys'), state.bindings || {});
  }
  tellNews(before, state);
  showHint();
  $('host').textContent = hostWords[state.host] || hostWords.linux;
  $('frame-info').textContent =
    `frame ${state.frame}${state.stepped ? ', stepped' : ''}${state.paused ? ', paused' : ''}`;
  restartMayEnd();
}

const controls = createControls({
  elements: {
    vehicle: $('vehicle'),
    resolution: $('resolution'),
    ground: $('ground'),
    clockWrap: $('clock-wrap'),
    pause: $('pause'),
    step: $('step'),
    markerRemove: $('marker-remove'),
    clockInfo: $('clock-info'),
  },
  onState: showState,
  onError: (error, control) => showError(error, control.id),
});

const map = createMap({
  svg: $('map'),
  itemsToggle: $('layer-items'),
  info: $('map-info'),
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

// The page's own keys, which never reach the game: Escape takes the focus
// back to the screen, ? shows the keys, and while they show, every key pressed is theirs.
const help = $('help');
function pageKey(event) {
  // A key let go while the help shows still lets go of what it held in the game.
  if (help.open) return event.type === 'keydown';
  if (
    event.code === 'Escape' &&
    event.target !== $('screen-frame') &&
    event.target !== document.body
  ) {
    if (event.type === 'keydown') $('screen-frame').focus();
    return true;
  }
  if (event.key !== '?' || typingInto(event.target)) return false;
  if (event.type === 'keydown') help.showModal();
  return true;
}
$('help-open').addEventListener('click', () => help.showModal());
$('help-close').addEventListener('click', () => help.close());
help.addEventListener('close', () => $('screen-frame').focus());

const keyboard = attachKeyboard({
  getBoundCodes: () => boundCodes,
  onKey: gameKey,
  onError: (error) => showError(error, 'keys'),
  ownKeys: (event) => map.ownsKey(event) || pageKey(event),
  isScreen: (target) => target === $('screen-frame'),
});
document.addEventListener('keydown', (event) => {
  if (!typingInto(event.target)) numLockNote.key(event.code, event.key);
});
window.addEventListener('blur', pad.releaseAll);
document.addEventListener('visibilitychange', () => {
  if (document.hidden) pad.releaseAll();
});

// Full screen: the button, or F when no binding in effect uses it.
const stage = $('stage');
function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else
    stage
      .requestFullscreen()
      .catch((error) =>
        showError(`Full screen is not available here: ${error.message}`, 'fullscreen'),
      );
}
$('fullscreen').addEventListener('click', toggleFullscreen);
document.addEventListener('keydown', (event) => {
  if (event.code !== 'KeyF' || event.repeat || event.ctrlKey || event.metaKey || event.altKey)
    return;
  if (typingInto(event.target) || isBound('KeyF', boundCodes)) return;
  toggleFullscreen();
});
document.addEventListener('fullscreenchange', () => {
  $('fullscreen').setAttribute('aria-pressed', String(Boolean(document.fullscreenElement)));
  $('fullscreen-label').textContent = document.fullscreenElement
    ? 'Leave full screen'
    : 'Full screen';
  if (document.fullscreenElement) $('screen-frame').focus();
});

// Say where the keys go while the settings editor has them.
const hint = $('keys-hint');
$('settings-editor').addEventListener('focus', () => {
  hint.textContent = 'Keys go to the settings editor now; press Esc or click the screen to play.';
});
$('settings-editor').addEventListener('blur', () => {
  showKeysHint(hint, current?.bindings || {}, current?.frame > 0);
});

// The first visit asks which keys the player has, once: a laptop's are
// saved as the bindings at once; a keypad's are the shipped ones.
const KEYS_CHOSEN = 'trovelyn-keys';
function keysChosen() {
  try {
    return window.localStorage.getItem(KEYS_CHOSEN);
  } catch {
    return 'unknown'; // no storage: ask no question that cannot be remembered
  }
}
function showKeysChoice() {
  const ask = !keysChosen();
  $('keys-choice').hidden = !ask;
  hint.hidden = ask;
}
for (const [id, kind, keys] of [
  ['keys-keypad', 'keypad', KEYPAD_KEYS],
  ['keys-laptop', 'laptop', LAPTOP_KEYS],
]) {
  $(id).addEventListener('click', () => {
    try {
      window.localStorage.setItem(KEYS_CHOSEN, kind);
    } catch {
      // remembered for this visit only
    }
    showKeysChoice();
    settings.useKeys(keys);
    $('screen-frame').focus();
  });
}
showKeysChoice();

// The position log's switch: WRITE_COORDS saved as any setting is.
let logSwitchBusy = false;
$('log-switch').addEventListener('change', async () => {
  logSwitchBusy = true;
  await settings.setLog($('log-switch').checked);
  logSwitchBusy = false;
});

// The screen as a picture, on the screen's own background colour.
$('screenshot').addEventListener('click', () => {
  const canvas = $('screen');
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  const ctx = copy.getContext('2d');
  ctx.fillStyle = '#19232d';
  ctx.fillRect(0, 0, copy.width, copy.height);
  ctx.drawImage(canvas, 0, 0);
  const link = document.createElement('a');
  link.href = copy.toDataURL('image/png');
  link.download = `trovelyn-screen-${latestFrame}.png`;
  link.click();
});

let catalogueLoaded = false;
async function loadCatalogue() {
  const answer = await getJson('/api/catalogue');
  if (answer.ok && Array.isArray(answer.data.categories)) {
    categories = answer.data.categories;
    map.setCatalogue(answer.data.categories);
    catalogueLoaded = true;
  }
}

let connection = 'connecting'; // the socket's: connecting, open or reconnecting
function showConnection() {
  const text = connection === 'open' ? (restart ? 'restarting' : 'connected') : connection;
  $('connection').textContent = text;
  document.body.classList.toggle('connected', text === 'connected');
}

// While the server is gone the page is not the game: dimmed, and nothing to press.
function setOffline(gone) {
  if (gone !== offline) {
    offline = gone;
    document.body.classList.toggle('offline', gone);
    for (const control of document.querySelectorAll(
      '.top .toggles button, .stage button, .stage input, .panel-map button, .panel-map input, .panel-world input, .panel-settings button, .developer button, .developer select',
    )) {
      control.disabled = gone;
    }
    if (gone) keyboard.releaseAll();
  }
  showError('', 'stream');
}

// The game the server has given up starting again: its words, and the page
// dimmed as when the server is gone, until a newer game's frames come.
function showGameDown(down) {
  gameDown = down;
  setOffline(Boolean(down));
}

// The server's messages other than replies: frames, deltas and restarts.
const messages = {
  frame: (message) => showState(message.state),
  delta: (message) => {
    // A delta builds on the frame before it, of the same game.
    if (!current || !message.state || message.state.game !== current.game) return;
    showState({ ...current, ...message.state });
  },
  restart: (message) => {
    restart ??= {
      from: Number.isInteger(message.game) ? message.game - 1 : shownGame,
      awaitingReply: false,
      why: message.why,
    };
    showConnection();
    if (message.why === 'stopped')
      showNews(
        message.message || 'The game stopped unexpectedly and was started again where you were.',
      );
    else settings.expectRestart();
  },
  down: (message) => {
    restart = null;
    showConnection();
    showGameDown({
      message:
        message.message || 'The game keeps stopping; the server has given up starting it again.',
      game: shownGame,
    });
  },
};

// After a drop the page tries again at once, then a little later each time
// while the server stays away.
const developer = $('developer');
let retryDelay = 250;
let retryTimer = 0;
function connect() {
  clearTimeout(retryTimer);
  channel.open(developer.open ? '/api/ws?calls=1' : '/api/ws', {
    onOpen: () => {
      retryDelay = 250;
      // The first frame on a new socket is the server's now, whatever its number.
      shownGame = -1;
      latestFrame = -1;
      seenLogCount = -1;
      connection = 'open';
      showConnection();
      showGameDown(null);
      if (!catalogueLoaded) loadCatalogue();
      settings.load();
    },
    onMessage: (message) => {
      try {
        if (Object.hasOwn(messages, message?.type)) messages[message.type](message);
      } catch (error) {
        // A broken frame is skipped (the next one replaces it), but not hidden.
        console.error('message not shown:', error);
      }
    },
    onClose: () => {
      // Whatever the server did meanwhile, the next frame shows it.
      if (restart) restart.from = -1;
      connection = 'reconnecting';
      showConnection();
      gameDown = null;
      // One failed try may be a blip; the second says the server is gone.
      setOffline(offline || retryDelay > 250);
      retryTimer = setTimeout(connect, retryDelay);
      retryDelay = Math.min(retryDelay * 2, 4000);
    },
  });
}
developer.addEventListener('toggle', connect);

// The game's fonts (the plain one is 760 KB) come after the page has loaded;
// until then the canvas draws in a local font.
if (document.readyState === 'complete') preloadFonts([0, 1]);
else window.addEventListener('load', () => preloadFonts([0, 1]), { once: true });
showConnection();
connect();
createWatch();
// Keys go to the game from the start, and the page does not scroll under them.
$('screen-frame').focus({ preventScroll: true });
