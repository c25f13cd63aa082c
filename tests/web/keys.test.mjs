// Real key presses: each key the program takes changes the very next frame as it does on the
// desktop, and the keys it does not take change nothing.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openHeld, play } from './support/clock.mjs';
import { compare, outlineMisses } from './support/compare.mjs';
import { desktopFrame } from './support/desktop.mjs';
import { desktopTool } from './support/paths.mjs';
import { sharedBrowser } from './support/session.mjs';

// Each ends on the first frame after the key under test. The desktop is given the character
// the keys type, where it is not the key's own name.
const acting = [
  { name: 'd lights the next frame, diffuse', steps: [10, 'd', 1] },
  { name: 'e lights the next frame, specular', steps: [10, 'e', 1] },
  { name: '1 makes the ambient white', steps: ['d', 10, '1', 1] },
  { name: '1 again makes it dim', steps: ['e', '1', 10, '1', 1] },
  { name: 'a puts lighting off', steps: ['e', 10, 'a', 1] },
  { name: 'choosing the mode already on makes the ambient dim', steps: ['d', '1', 10, 'd', 1] },
  { name: 'Alt leaves the character: Alt+d, Alt+1', steps: [10, ['Alt', 'KeyD'], ['Alt', 'Digit1'], 1], desktop: [10, 'd', '1', 1] },
];

// Keys the program leaves alone: other letters; upper case, with Shift and with Caps Lock (the
// browser is given no Caps Lock state, so its letters come as a key typing the capital with no
// Shift held, as with Caps Lock on); other digits and the characters Shift makes of digits;
// punctuation; other arrows and function keys; the keys that edit text; and the browser's own
// Ctrl and Meta combinations, the table's keys among them.
const ignored = [
  ['Shift', 'KeyA'], ['Shift', 'KeyD'], ['Shift', 'KeyE'], 'CapsLock', 'A', 'D', 'E', 'CapsLock',
  'KeyB', 'KeyS', 'Digit2', 'Digit0', ['Shift', 'Digit1'], ['Shift', 'Digit2'], ['Shift', 'Digit0'],
  'Minus', 'Equal', 'Period', 'Slash', 'Semicolon', 'Quote', 'BracketLeft', 'Backquote', 'Backslash',
  ['Shift', 'Minus'], ['Shift', 'Semicolon'], 'NumpadAdd', ['Alt', 'KeyB'], ['Alt', 'Digit2'],
  ['Control', 'KeyD'], ['Control', 'Digit1'], ['Control', 'BracketLeft'], ['Meta', 'KeyE'],
  'ArrowLeft', 'ArrowRight', 'F1', 'F11', 'Home', 'PageDown', 'Enter', 'Space', 'Backspace', 'Tab',
];

const session = sharedBrowser();

const frameAfter = (steps) =>
  session.inTab(async (page, seen) => {
    await openHeld(page, session.url);
    const { frame } = await play(page, steps);
    assert.deepEqual(seen.errors, [], 'errors on the console');
    return frame;
  });

describe('keys', { concurrency: true }, () => {
  for (const { name, steps, desktop: typed = steps } of acting) {
    test(name, async () => {
      const [frame, desktop] = await Promise.all([frameAfter(steps), desktopFrame(desktopTool(), typed)]);
      const result = compare(frame, desktop.frame, desktop.parts);
      assert.deepEqual(result.failures, [], 'the frame after the key is not the desktop one');
      const outline = outlineMisses(frame, desktop.frame, desktop.outline);
      assert.deepEqual(outline.misses, [], 'the cubes stand elsewhere');
    });
  }

  for (const mode of [['d'], ['e', '1']]) {
    test(`other keys change nothing (after ${mode.join(' ')})`, async () => {
      const [pressed, left] = await Promise.all([
        frameAfter([...mode, 10, ...ignored, 10]),
        frameAfter([...mode, 20]),
      ]);
      let differ = 0;
      for (let i = 0; i < left.rgb.length; i++) differ += pressed.rgb[i] !== left.rgb[i];
      assert.equal(differ, 0, 'bytes of the frame differ from the one drawn with no keys pressed');
    });
  }
});
