// The browser's frames against the desktop build's, in each look of the lighting modes and
// after runs of modes whose state carries over: the same keys pressed, the same frame drawn,
// compared pixel by pixel away from the faces' edges, within the desktop tests' tolerance.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { frameAt, openHeld, play } from './support/clock.mjs';
import { compare, outlineDifference, outlineMisses, scaleDown, tolerance } from './support/compare.mjs';
import { desktopFrame } from './support/desktop.mjs';
import { desktopTool } from './support/paths.mjs';
import { sharedBrowser } from './support/session.mjs';

// Keys pressed and frames drawn, in order. The last frames fall at 29, 30, 120, 210 and 300
// degrees, so each lit mode is seen with every side face turned to the lights.
const cases = [
  { name: 'flat (ambient mode)', steps: [30] },
  { name: 'ambient after specular with the white flag', steps: ['e', 1, 'a', '1', 30] },
  { name: 'diffuse first', steps: [1, 'd', 30] },
  { name: 'diffuse first, white ambient', steps: [1, 'd', 20, '1', 100] },
  { name: 'diffuse after specular', steps: ['e', 1, 'd', 210] },
  { name: 'diffuse after specular, white ambient', steps: ['e', '1', 1, 'd', '1', 300] },
  { name: 'specular', steps: [1, 'e', 30] },
  { name: 'specular, white ambient', steps: ['e', 20, '1', 101] },
  { name: 'specular after diffuse', steps: ['d', 100, 'e', 111] },
  { name: 'specular after diffuse, white ambient', steps: ['d', '1', 100, 'e', '1', 201] },
];

const session = sharedBrowser();

describe('the browser draws what the desktop draws', { concurrency: true }, () => {
  for (const { name, steps } of cases) {
    test(name, async (t) => {
      const reference = desktopFrame(desktopTool(), steps);
      await session.inTab(async (page, seen) => {
        await openHeld(page, session.url);
        const { frame, frames } = await play(page, steps);
        const desktop = await reference;
        const result = compare(frame, desktop.frame, desktop.parts);
        const outline = outlineMisses(frame, desktop.frame, desktop.outline);
        t.diagnostic(
          `angle ${frames - 1}: ${result.compared} pixels compared (${result.onCubes} on the cubes), ` +
            `mean difference ${result.mean.toFixed(4)}/255, largest ${result.largest}/255; ` +
            `${outline.onOutline} pixels on the outline are cube in one frame only`,
        );
        // The cubes stand where the desktop's stand, turned as far.
        assert.deepEqual(outline.misses, [], 'cube in one frame, background in the other, off the outline');
        assert.deepEqual(result.failures, [], `more than ${tolerance}/255 apart`);
        // Both cubes fill a good part of the frame: the background alone would prove nothing.
        assert.ok(result.onCubes > 15000, `only ${result.onCubes} pixels on the cubes compared`);
        assert.deepEqual(seen.errors, []);
      });
    });
  }
});

// What all the comparisons rest on: frame n is the cubes turned by n - 1 degrees, as on the
// desktop. Its outline is nearer the desktop's at that angle than one degree either side.
describe('the frames count as on the desktop', { concurrency: true }, () => {
  for (const n of [1, 2, 11, 46, 91]) {
    test(`frame ${n} shows the cubes at ${n - 1} degrees`, async (t) => {
      await session.inTab(async (page) => {
        await openHeld(page, session.url);
        const frame = await frameAt(page, n);
        const [before, at, next] = await Promise.all(
          [n - 1, n, n + 1].map((m) => (m > 0 ? desktopFrame(desktopTool(), [m]) : null)),
        );
        const apart = (desktop) => (desktop ? outlineDifference(frame, desktop.frame) : Infinity);
        const [a, b, c] = [apart(before), apart(at), apart(next)];
        t.diagnostic(`outline pixels apart from the desktop's frames ${n - 1}, ${n}, ${n + 1}: ${a}, ${b}, ${c}`);
        assert.ok(b < a && b < c, `pixels apart from the desktop's frames ${n - 1}, ${n}, ${n + 1}: ${a}, ${b}, ${c}`);
      });
    });
  }
});

// On a screen of two device pixels to the CSS pixel, the drawing buffer has the device's
// pixels and the same frame on them: brought back to CSS pixels (each 2 x 2 block's mean), it
// is the frame drawn at one device pixel to the CSS pixel, away from the faces' edges.
describe('at a device pixel ratio of 2, the same frames on four times the pixels', { concurrency: true }, () => {
  const ratio = 2;
  const shown = ['flat (ambient mode)', 'diffuse first, white ambient', 'specular after diffuse'];
  for (const { name, steps } of cases.filter((c) => shown.includes(c.name))) {
    test(name, async (t) => {
      const reference = desktopFrame(desktopTool(), steps);
      const frameAtRatio = (deviceScaleFactor) =>
        session.inTab(async (page, seen) => {
          await page.setViewport({ width: 800, height: 600, deviceScaleFactor });
          await openHeld(page, session.url);
          const { frame } = await play(page, steps);
          assert.deepEqual(seen.errors, []);
          return frame;
        });
      const [sharp, plain] = await Promise.all([frameAtRatio(ratio), frameAtRatio(1)]);
      assert.deepEqual([sharp.width, sharp.height], [700 * ratio, 500 * ratio], 'the drawing buffer');
      const scaled = scaleDown(sharp, ratio);
      const desktop = await reference;
      assert.deepEqual(outlineMisses(scaled, plain, desktop.outline).misses, [], 'the cubes stand elsewhere');
      const result = compare(scaled, plain, desktop.parts);
      t.diagnostic(`mean difference ${result.mean.toFixed(4)}/255, largest ${result.largest}/255`);
      assert.deepEqual(result.failures, [], `more than ${tolerance}/255 apart`);
      assert.ok(result.onCubes > 15000, `only ${result.onCubes} pixels on the cubes compared`);
    });
  }
});
