// The on-screen pad: one button per action, each pressing the key bound to
// it, so the game plays without a keypad, by mouse or by touch.
import { codeForKey, keyLabel, sendKey } from './keys.js';

// Long enough for the plugin to read the key in a frame or two, and well
// short of the menu's 150 ms before it repeats a held key.
export const TAP_MS = 60;

// When the key-up of a press that began at downAt and ended at upAt goes:
// never before the tap's length, so a quick click is one tap.
export const releaseAt = (downAt, upAt) => Math.max(upAt, downAt + TAP_MS);

export function createPad({ buttons, onKey, onError }) {
  let bindings = {};
  const held = new Map(); // button -> {code, downAt}

  const codeOf = (button) => {
    const binding = bindings[button.dataset.action];
    return binding && binding.code ? codeForKey(binding.code) : null;
  };

  function press(button) {
    const code = codeOf(button);
    if (!code || held.has(button)) return;
    const downAt = performance.now();
    held.set(button, { code, downAt });
    button.classList.add('held');
    onKey(bindings[button.dataset.action].code, true);
    sendKey('keydown', code, { t: downAt }, onError);
  }

  function release(button) {
    const press = held.get(button);
    if (!press) return;
    held.delete(button);
    button.classList.remove('held');
    const upAt = releaseAt(press.downAt, performance.now());
    setTimeout(
      () => {
        onKey(bindings[button.dataset.action]?.code, false);
        sendKey('keyup', press.code, { t: upAt }, onError);
      },
      Math.max(0, upAt - performance.now()),
    );
  }

  for (const button of buttons) {
    button.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      button.setPointerCapture(event.pointerId);
      press(button);
    });
    for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(end, () => release(button));
    }
    // Enter or Space on a focused pad button (when the game does not use them): one tap.
    button.addEventListener('click', (event) => {
      if (event.detail !== 0) return; // a pointer's click: the press already went
      press(button);
      release(button);
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // logOn: the position log is on; while it is off its button looks off too.
  function update(next, started, logOn = true) {
    bindings = next;
    for (const button of buttons) {
      const binding = bindings[button.dataset.action];
      const bound = started && binding && binding.code !== 0;
      button.querySelector('kbd').textContent = bound ? keyLabel(binding.name) : 'no key';
      button.classList.toggle('unbound', !bound);
      button.setAttribute('aria-disabled', String(!bound));
      if (button.dataset.action === 'log') button.classList.toggle('off', bound && !logOn);
    }
  }

  const releaseAll = () => {
    for (const button of [...held.keys()]) release(button);
  };
  // An action pressed by other means than its button (a gamepad).
  const byAction = (action) => buttons.find((button) => button.dataset.action === action);
  return {
    update,
    releaseAll,
    press: (action) => byAction(action) && press(byAction(action)),
    release: (action) => byAction(action) && release(byAction(action)),
  };
}
