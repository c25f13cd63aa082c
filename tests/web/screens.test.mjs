// The page on a phone held upright, a phone turned sideways and a desktop browser: the canvas and
// every control in view with no sideways scroll, the canvas as large as fits, at the device's
// pixels, drawing the desktop program's frame for a window of that size; a turn of the device
// redraws at the new size.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, newPage, untilInPage, watch } from './support/browser.mjs';
import { frameAt, openHeld, play } from './support/clock.mjs';
import { compare, outlineMisses, tolerance } from './support/compare.mjs';
import { desktopFrame } from './support/desktop.mjs';
import { desktopTool, site } from './support/paths.mjs';
import { serve } from './support/server.mjs';

const touch = { isMobile: true, hasTouch: true };
const devices = {
  upright: { width: 390, height: 844, deviceScaleFactor: 3, ...touch },
  sideways: { width: 844, height: 390, deviceScaleFactor: 3, ...touch },
  desktop: { width: 1280, height: 800, deviceScaleFactor: 1 },
  // A fractional ratio: the buffer has the whole device pixels that fit, 1081 of 1081.5.
  fractional: { width: 412, height: 915, deviceScaleFactor: 2.625, ...touch },
};
// A finger's size, in CSS pixels.
const finger = 44;

let server;
let browser;
before(async () => {
  server = await serve(site());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Run in the page: the boxes of the canvas and of each control, the drawing buffer, the
// viewport, and how wide the page is against how wide it shows.
const layout = () => {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const page = document.documentElement;
  return {
    viewport: [innerWidth, innerHeight],
    ratio: devicePixelRatio,
    scroll: [page.scrollWidth, page.clientWidth],
    canvas: box(canvas),
    buffer: [canvas.width, canvas.height],
    controls: [...document.querySelectorAll('#controles button')].map((b) => ({ name: b.textContent, ...box(b) })),
  };
};

function assertFits(seen, device) {
  const [width, height] = seen.viewport;
  assert.deepEqual(seen.viewport, [device.width, device.height], 'the viewport');
  assert.ok(seen.scroll[0] <= seen.scroll[1], `the page is ${seen.scroll[0]} wide in ${seen.scroll[1]}: it scrolls sideways`);
  const inside = (b) => b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height;
  assert.ok(inside(seen.canvas), `the canvas ${JSON.stringify(seen.canvas)} is not all in the ${width} x ${height} view`);
  assert.equal(seen.controls.length, 8, 'the controls');
  for (const c of seen.controls) {
    assert.ok(inside(c), `${c.name}: ${JSON.stringify(c)} is not all in view`);
    assert.ok(c.width >= finger && c.height >= finger, `${c.name} is ${c.width} x ${c.height}`);
  }
  const { width: w, height: h } = seen.canvas;
  assert.ok(Math.abs(w * 5 - h * 7) <= 7, `the canvas is ${w} x ${h}, not 7 : 5`);
  assert.deepEqual(seen.buffer, [w, h].map((n) => Math.round(n * seen.ratio)), 'the drawing buffer');
}

// The frame that the page draws after the steps, and the page's layout then; `turn`, a device
// to turn to after the steps, and `more` frames drawn after it.
async function frameOn(device, steps, { turn, more = 0 } = {}) {
  const page = await newPage(browser);
  const seen = watch(page);
  try {
    await page.setViewport(device);
    await openHeld(page, server.url);
    let { frame, frames } = await play(page, steps);
    if (turn) {
      // The browser tells the page of the turn before its next animation frame. The listener
      // is in place before the turn: one added alongside it could miss it.
      await page.evaluate(() => {
        window.__turned = false;
        addEventListener('resize', () => (window.__turned = true), { once: true });
      });
      await page.setViewport(turn);
      await untilInPage(page, () => window.__turned, 'the page told of the turn');
      frame = await frameAt(page, frames + more);
    }
    const shown = await page.evaluate(layout);
    assert.deepEqual(seen.errors, [], 'errors on the console');
    return { frame, layout: shown };
  } finally {
    await page.close();
  }
}

// The page's frame against the desktop program's, in a window the size of the drawing buffer.
async function assertDesktopFrame(t, frame, steps) {
  const desktop = await desktopFrame(desktopTool(), steps, { size: [frame.width, frame.height] });
  const result = compare(frame, desktop.frame, desktop.parts);
  t.diagnostic(
    `${frame.width} x ${frame.height}: ${result.compared} pixels compared (${result.onCubes} on the cubes), ` +
      `largest difference ${result.largest}/255`,
  );
  assert.deepEqual(outlineMisses(frame, desktop.frame, desktop.outline).misses, [], 'the cubes stand elsewhere');
  assert.deepEqual(result.failures, [], `more than ${tolerance}/255 apart`);
  assert.ok(result.onCubes > 15000, `only ${result.onCubes} pixels on the cubes compared`);
}

// Where each device's canvas and controls stand, beyond fitting.
const placed = {
  upright: (seen) => {
    assert.equal(seen.canvas.width, devices.upright.width, 'the canvas takes the width there is');
    assert.ok(seen.controls.every((c) => c.top >= seen.canvas.bottom), 'the controls are below the canvas');
  },
  fractional: (seen) => {
    const short = devices.fractional.width - seen.canvas.width;
    assert.ok(short >= 0 && short < 1 / seen.ratio, `the canvas is ${seen.canvas.width} wide: not the width there is`);
    assert.ok(seen.controls.every((c) => c.top >= seen.canvas.bottom), 'the controls are below the canvas');
  },
  sideways: (seen) => {
    assert.equal(seen.canvas.height, devices.sideways.height, 'the canvas takes the height there is');
    assert.ok(seen.controls.every((c) => c.left >= seen.canvas.right), 'the controls are beside the canvas');
  },
  desktop: (seen) => {
    const { left, top, width, height } = seen.canvas;
    assert.deepEqual([top, width, height], [0, 700, 500], 'the canvas: the program\'s window at the top');
    const under = (c) => c.top >= seen.canvas.bottom && c.left >= left && c.right <= left + width;
    assert.ok(seen.controls.every(under), 'the controls are below the canvas');
  },
};

const steps = ['e', 10, '1', 20];

describe('the page fits the screen', { concurrency: true }, () => {
  for (const name of Object.keys(devices)) {
    test(`${name}: ${devices[name].width} x ${devices[name].height} at ${devices[name].deviceScaleFactor}`, async (t) => {
      const { frame, layout: seen } = await frameOn(devices[name], steps);
      assertFits(seen, devices[name]);
      placed[name](seen);
      await assertDesktopFrame(t, frame, steps);
    });
  }

  for (const [from, to] of [['upright', 'sideways'], ['sideways', 'upright']]) {
    test(`turned from ${from} to ${to}, the next frame is drawn at the new size`, async (t) => {
      const { frame, layout: seen } = await frameOn(devices[from], ['e', 10], { turn: devices[to], more: 1 });
      assertFits(seen, devices[to]);
      placed[to](seen);
      assert.deepEqual([frame.width, frame.height], seen.buffer, 'the frame after the turn');
      await assertDesktopFrame(t, frame, ['e', 11]);
    });
  }
});
