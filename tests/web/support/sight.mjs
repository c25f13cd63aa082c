// What the reader sees of the page: the program's canvas, or the message in its place.
import assert from 'node:assert/strict';

// Run in the page: whether the canvas shows, the message if one shows, where the message's box
// lies and what is on top at its middle, and the page's language.
export const sight = () => {
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('estado');
  const r = message.getBoundingClientRect();
  const middle = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return {
    canvas: canvas.checkVisibility(),
    message: message.checkVisibility() ? message.textContent : null,
    box: [r.left, r.top, r.right, r.bottom].map(Math.round),
    viewport: [innerWidth, innerHeight],
    uncovered: message.contains(middle),
    lang: document.documentElement.lang,
  };
};

// The message, matching `pattern`, stands whole inside the viewport with nothing over it, and
// the canvas does not show.
export function assertMessageShown(seen, pattern) {
  assert.equal(seen.canvas, false, 'the canvas shows');
  assert.match(seen.message ?? '(no message)', pattern);
  const [left, top, right, bottom] = seen.box;
  const [width, height] = seen.viewport;
  assert.ok(
    left >= 0 && top >= 0 && right <= width && bottom <= height && right > left && bottom > top,
    `the message's box ${seen.box} is not inside the ${width} x ${height} viewport`,
  );
  assert.ok(seen.uncovered, 'something lies over the message');
}
