// The settings editor's own handling of the file: line ends and the laptop keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { LAPTOP_KEYS, lineEndOf, withBindings, withLineEnd } from '../page/settings.js';

test('a CR LF file is saved with CR LF, an LF file with LF', () => {
  const edited = 'a\nb\n'; // as a textarea gives it back
  assert.equal(withLineEnd(edited, lineEndOf('x\r\ny\r\n')), 'a\r\nb\r\n');
  assert.equal(withLineEnd(edited, lineEndOf('x\ny\n')), 'a\nb\n');
  assert.equal(withLineEnd('a\r\nb', '\r\n'), 'a\r\nb', 'no CR CR LF');
});

test('the laptop keys replace the bindings read, add the missing ones, and leave the rest', () => {
  const keys = { OPEN: 'M', UP: 'VK_UP' };
  const cases = [
    ['changed in place, comments and other sections kept',
      '; mine\r\n[CONTROLS]\r\n; opens\r\nopen = VK_F5\r\n[COLOURS]\r\nUP=3\r\n',
      '; mine\r\n[CONTROLS]\r\nUP=VK_UP\r\n; opens\r\nOPEN=M\r\n[COLOURS]\r\nUP=3\r\n'],
    ['only the first of a repeated key, the one the plugin reads',
      '[CONTROLS]\nOPEN=VK_F5\nOPEN=VK_F6\nUP=VK_NUMPAD8\n',
      '[CONTROLS]\nOPEN=M\nOPEN=VK_F6\nUP=VK_UP\n'],
    ['a file without the section gets one', '[SETTINGS]\nWRITE_COORDS=1\n',
      '[SETTINGS]\nWRITE_COORDS=1\n[CONTROLS]\nOPEN=M\nUP=VK_UP\n'],
    ['an empty file', '', '[CONTROLS]\nOPEN=M\nUP=VK_UP\n'],
    ['a commented-out key is not a binding', '[CONTROLS]\n;OPEN=VK_F5\n', '[CONTROLS]\nOPEN=M\nUP=VK_UP\n;OPEN=VK_F5\n'],
  ];
  for (const [what, text, expected] of cases) assert.equal(withBindings(text, keys), expected, what);
  assert.deepEqual(Object.keys(LAPTOP_KEYS).sort(), ['BACK', 'BACK2', 'DOWN', 'ENTER', 'OPEN', 'UP', 'WRITE_COORDS']);
});
