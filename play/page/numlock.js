// The note under the game screen that Num Lock is off while the menus'
// keys are the keypad's: the keypad then sends arrow keys, and the menu
// does not move, in the game as on this page.
import { isKeypadKey, numLockOf } from './keys.js';

export const NUM_LOCK_NOTE =
  "Num Lock is off: the keypad sends arrow keys, and the menu keys are the keypad's. " +
  'Press Num Lock, or choose Laptop keys in Settings.';

const MENU_KEYS = ['up', 'down', 'select', 'back', 'back2'];

export function createNumLockNote(element) {
  let off = false; // the latest keypad key came with Num Lock off
  let keypadBound = false;
  const show = () => {
    element.textContent = off && keypadBound ? NUM_LOCK_NOTE : '';
  };

  // A key pressed for the game: a keypad key tells Num Lock's state; Num Lock
  // itself, pressed, is the player acting on the note.
  function key(code, name) {
    const numLock = numLockOf(code, name);
    if (numLock) off = numLock === 'off';
    if (code === 'NumLock') off = false;
    show();
  }

  // The bindings in effect, as the frames carry them; while no menu key is a
  // keypad key, as after Laptop keys, the note has nothing to say.
  function bindings(bound) {
    keypadBound = MENU_KEYS.some((role) => isKeypadKey(bound[role]?.code));
    show();
  }

  return { key, bindings };
}
