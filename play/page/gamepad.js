// A gamepad, through the browser's Gamepad API: its d-pad, A, B, Start and
// Y press the keys bound to the pad's actions, as the on-screen pad does.

// The standard mapping's buttons, by the pad action each presses.
export const GAMEPAD_ACTIONS = { up: 12, down: 13, select: 0, back: 1, open: 9, log: 3 };

// The actions whose buttons are down on the gamepads given.
export function actionsHeld(gamepads) {
  const held = new Set();
  for (const gamepad of gamepads) {
    if (!gamepad || gamepad.mapping !== 'standard') continue;
    for (const [action, index] of Object.entries(GAMEPAD_ACTIONS))
      if (gamepad.buttons[index]?.pressed) held.add(action);
  }
  return held;
}

// Reads the gamepads each animation frame while one is connected, and
// presses and lets go of the pad's actions as their buttons go down and up.
export function attachGamepad({ press, release }) {
  let held = new Set();
  let polling = false;
  function poll() {
    const pads = [...(navigator.getGamepads?.() || [])].filter(Boolean);
    const now = actionsHeld(pads);
    for (const action of now) if (!held.has(action)) press(action);
    for (const action of held) if (!now.has(action)) release(action);
    held = now;
    polling = pads.length > 0;
    if (polling) requestAnimationFrame(poll);
  }
  window.addEventListener('gamepadconnected', () => {
    if (!polling) poll();
  });
  return { poll };
}
