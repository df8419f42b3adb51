// The note that Num Lock is off, on its own: which bindings make it possible,
// and what it says before the frames have told it anything.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createNumLockNote, NUM_LOCK_NOTE } from '../../../play/page/numlock.js';

const VK_NUMPAD8 = 0x68;
const VK_UP = 0x26;
const laptop = {
  open: { code: 0x4d },
  up: { code: VK_UP },
  down: { code: 0x28 },
  select: { code: 0x0d },
  back: { code: 0x08 },
  back2: { code: 0x25 },
};

test('any one menu key on the keypad is enough for the note; the open key alone is not', () => {
  for (const role of ['up', 'down', 'select', 'back', 'back2', 'open']) {
    const element = { textContent: '' };
    const note = createNumLockNote(element);
    note.bindings({ ...laptop, [role]: { code: VK_NUMPAD8 } });
    note.key('Numpad8', 'ArrowUp');
    assert.equal(element.textContent, role === 'open' ? '' : NUM_LOCK_NOTE, role);
  }
});

test('the note waits for a keypad key with Num Lock off, and for the bindings', () => {
  const element = { textContent: '' };
  const note = createNumLockNote(element);
  note.key('Numpad8', 'ArrowUp');
  assert.equal(element.textContent, '', 'no bindings known yet');
  note.bindings({ back2: { code: VK_NUMPAD8 } }); // a frame naming only some roles
  assert.equal(element.textContent, NUM_LOCK_NOTE);

  const fresh = { textContent: '' };
  createNumLockNote(fresh).bindings({ ...laptop, up: { code: VK_NUMPAD8 } });
  assert.equal(fresh.textContent, '', 'no keypad key has come yet');
});
