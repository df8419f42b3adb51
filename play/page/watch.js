// Watching a recorded session: the player opens a trovelyn-session.json, the
// server plays it again on a game of its own (/api/watch) and says of each
// frame what it shows and what differs from the recording. The live game
// and its screen go on untouched; the watched frames have a screen of their
// own, drawn by the same code.
import { createScreen } from './screen.js';

// The server's limit on a session to watch; a larger file is refused here
// before it is sent.
export const MAX_SESSION_BYTES = 2 * 1024 * 1024;
export const SPEEDS = [1, 2, 4, 8];

// A frame's observable fields in a player's words.
const FIELD_WORDS = {
  lines: 'the text on screen',
  calls: 'the calls to the game',
  player: 'the player',
  marker: 'the map marker',
  blips: 'the map blips',
  logCount: 'the position log',
  logLast: 'the position log',
  screen: 'the screen size',
  ground: 'the ground',
  bindings: 'the keys in effect',
  logEnabled: 'whether the log is on',
  commands: 'a command the recording gave the game',
};

// "the text on screen, the player and the map blips"
export function fieldWords(fields) {
  const words = [...new Set(fields.map((field) => FIELD_WORDS[field] || field))];
  if (words.length <= 1) return words.join('');
  return `${words.slice(0, -1).join(', ')} and ${words.at(-1)}`;
}

// The frames that differ as runs of frames in a row with the same fields:
// [{from, to, fields, difference (the first frame's)}].
export function addDifference(runs, n, fields, difference) {
  const last = runs.at(-1);
  if (last && last.to === n - 1 && last.fields.join() === fields.join()) {
    last.to = n;
    return runs;
  }
  runs.push({ from: n, to: n, fields, difference });
  return runs;
}

const framesText = (run) =>
  run.from === run.to ? `Frame ${run.from}` : `Frames ${run.from} to ${run.to}`;

// Why a watch's socket closed without the server saying so first.
function closedWhy(code) {
  if (code === 1009)
    return `This file is too big to watch: a session can be at most ${MAX_SESSION_BYTES / 1048576} MB.`;
  return 'The watch was cut off: the server closed it.';
}

export function createWatch({ doc = document, origin = location } = {}) {
  const $ = (id) => doc.getElementById(id);
  const file = $('watch-file');
  const play = $('watch-play');
  const step = $('watch-step');
  const speed = $('watch-speed');
  const leave = $('watch-leave');
  const counter = $('watch-frame');
  const status = $('watch-status');
  const error = $('watch-error');
  const first = $('watch-first');
  const list = $('watch-differences');
  const marks = $('watch-marks');
  const screen = createScreen({
    canvas: $('watch-screen'),
    list: $('watch-lines'),
    empty: $('watch-empty'),
    announcer: $('watch-announcer'),
    onDrawn: () => {},
  });

  let socket = null;
  let total = 0;
  let shown = 0;
  let playing = false;
  let ended = false;
  let state = null;
  let runs = [];

  function setControls() {
    const live = socket !== null && !ended && total > 0;
    play.setAttribute('aria-disabled', String(!live));
    play.setAttribute('aria-pressed', String(playing));
    play.textContent = playing ? 'Pause' : 'Play';
    step.setAttribute('aria-disabled', String(!live || playing));
    leave.setAttribute('aria-disabled', String(socket === null));
  }

  function showCounter() {
    counter.textContent = total > 0 ? `frame ${shown} of ${total}` : '';
  }

  function showDifferences() {
    list.replaceChildren(
      ...runs.map((run) => {
        const li = doc.createElement('li');
        li.dataset.from = String(run.from);
        li.dataset.to = String(run.to);
        li.dataset.fields = run.fields.join(' ');
        li.textContent = `${framesText(run)}: ${fieldWords(run.fields)} ${run.fields.length > 1 ? 'differ' : 'differs'} (${run.difference})`;
        return li;
      }),
    );
    marks.replaceChildren(
      ...runs.map((run) => {
        const mark = doc.createElement('span');
        mark.className = 'watch-mark';
        mark.dataset.from = String(run.from);
        mark.title = framesText(run);
        mark.style.left = `${(100 * (run.from - 1)) / Math.max(total, 1)}%`;
        mark.style.width = `${Math.max((100 * (run.to - run.from + 1)) / Math.max(total, 1), 0.5)}%`;
        return mark;
      }),
    );
    const firstRun = runs[0];
    first.textContent = firstRun
      ? `First difference at frame ${firstRun.from}: ${fieldWords(firstRun.fields)} (${firstRun.difference}).`
      : ended
        ? 'No frame differs from the recording.'
        : shown > 0
          ? 'No difference from the recording so far.'
          : '';
  }

  function send(message) {
    if (socket && socket.readyState === 1) socket.send(JSON.stringify(message));
  }

  function draw(next) {
    if (!next || !next.screen || !Array.isArray(next.lines)) return;
    state = next;
    screen.draw(state);
  }

  const messages = {
    ready(message) {
      total = message.frames;
      draw(message.state);
      playing = true;
      send({ do: 'play', speed: Number(speed.value) });
      status.textContent = `Watching ${status.dataset.name}: ${total} frames, played again here.`;
      showCounter();
      showDifferences();
    },
    frame(message) {
      shown = message.n;
      if (message.state) draw(message.state);
      if (message.differs.length > 0)
        addDifference(runs, message.n, message.differs, message.difference);
      if (message.differs.length > 0 || shown === 1) showDifferences();
      showCounter();
    },
    end(message) {
      ended = true;
      playing = false;
      shown = message.frames;
      if (message.refused) addDifference(runs, message.frames + 1, ['commands'], message.refused);
      status.textContent =
        runs.length === 0
          ? `All ${message.frames} frames were as recorded.`
          : `The session ended: ${runs.length === 1 ? 'one stretch of frames differs' : `${runs.length} stretches of frames differ`} from the recording.`;
      showCounter();
      showDifferences();
    },
    refused(message) {
      error.textContent = message.message;
    },
    failed(message) {
      error.textContent = message.message;
      ended = true;
      playing = false;
    },
    error(message) {
      error.textContent = message.message;
    },
  };

  function stop() {
    if (socket) {
      const old = socket;
      socket = null;
      old.close();
    }
    playing = false;
    setControls();
  }

  // Starts watching a file: {name, size, text()}, as a file input gives it.
  async function watchFile(chosen) {
    stop();
    total = 0;
    shown = 0;
    ended = false;
    runs = [];
    error.textContent = '';
    status.textContent = '';
    showCounter();
    showDifferences();
    if (!chosen) return;
    if (chosen.size > MAX_SESSION_BYTES) {
      error.textContent = `${chosen.name} is too big to watch: a session can be at most ${MAX_SESSION_BYTES / 1048576} MB.`;
      return;
    }
    const text = await chosen.text();
    status.dataset.name = chosen.name;
    status.textContent = `Reading ${chosen.name}…`;
    const opened = new WebSocket(`ws://${origin.host}/api/watch`);
    socket = opened;
    opened.addEventListener('open', () => opened.send(text));
    opened.addEventListener('message', (event) => {
      if (socket !== opened) return;
      let message = null;
      try {
        message = JSON.parse(event.data);
      } catch {
        return;
      }
      if (Object.hasOwn(messages, message?.type)) messages[message.type](message);
      setControls();
    });
    opened.addEventListener('close', (event) => {
      if (socket !== opened) return;
      socket = null;
      if (!ended && !error.textContent) error.textContent = closedWhy(event.code);
      playing = false;
      setControls();
    });
    setControls();
  }

  file.addEventListener('change', () => watchFile(file.files[0]));
  play.addEventListener('click', () => {
    if (play.getAttribute('aria-disabled') === 'true') return;
    playing = !playing;
    send(playing ? { do: 'play', speed: Number(speed.value) } : { do: 'pause' });
    setControls();
  });
  step.addEventListener('click', () => {
    if (step.getAttribute('aria-disabled') === 'true') return;
    send({ do: 'step' });
  });
  speed.addEventListener('change', () => {
    if (playing) send({ do: 'play', speed: Number(speed.value) });
  });
  leave.addEventListener('click', () => {
    if (socket === null) return;
    stop();
    status.textContent = 'You left the watch; open a file to watch another.';
  });
  // A tab that goes ends its watch, and with it the watch's game.
  window.addEventListener('pagehide', stop);
  setControls();
  return { watchFile, leave: stop };
}
