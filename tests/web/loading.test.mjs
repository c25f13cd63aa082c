// The page while index.wasm is on its way (a slow school network): index.js has run, GLUT's
// listeners are in place, and the reader turns the phone, resizes the window or taps a control,
// again and again. None of it may end the program: once index.wasm arrives the program starts
// as ever, its first frame the desktop's in a window that fits the page as it is then, with
// the controls showing its state, and the controls work from then on.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { untilInPage } from './support/browser.mjs';
import { frameAt, holdClock, untilStarted } from './support/clock.mjs';
import { assertDesktopFrame } from './support/desktop.mjs';
import { sharedBrowser } from './support/session.mjs';

const touch = { isMobile: true, hasTouch: true };
const upright = { width: 390, height: 844, deviceScaleFactor: 3, ...touch };
const sideways = { width: 844, height: 390, deviceScaleFactor: 3, ...touch };
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1 };
const smallWindow = { width: 600, height: 560, deviceScaleFactor: 1 };

// What happens while the program loads, in order: a device to turn or resize to, or a control
// to tap (or click, with no touch screen). Each case ends on the device it names last, whose
// page the program must fit once it starts. The desktop's canvas fits in 1280 x 800 as it is,
// and is shrunk in 600 x 560.
const cases = [
  { name: 'a phone turned sideways and back, three times', start: upright, during: [sideways, upright, sideways, upright, sideways, upright] },
  { name: 'a phone turned sideways, and left so', start: upright, during: [sideways] },
  { name: 'a phone tapped on its controls', start: upright, during: ['tap:e', 'tap:1', 'tap:ArrowUp', 'tap:d', 'tap:e'] },
  { name: 'a phone turned and tapped in turn', start: upright, during: ['tap:d', sideways, 'tap:e', upright, 'tap:1', sideways] },
  { name: 'a desktop window resized, three times', start: desktop, during: [smallWindow, desktop, smallWindow, desktop, smallWindow, desktop] },
  { name: 'a desktop window resized smaller, and left so', start: desktop, during: [smallWindow] },
  { name: 'a desktop page clicked on its controls and resized', start: desktop, during: ['tap:e', smallWindow, 'tap:1', desktop, 'tap:d'] },
];

const session = sharedBrowser();

// Holds index.wasm back, by request interception, until release() is called; `asked` resolves
// once the page has asked for it, which it does as index.js runs.
async function holdWasm(page) {
  let release;
  const released = new Promise((resolve) => (release = resolve));
  let asked;
  const wasAsked = new Promise((resolve) => (asked = resolve));
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (new URL(request.url()).pathname.endsWith('/index.wasm')) {
      asked();
      released.then(() => request.continue());
    } else {
      request.continue();
    }
  });
  return { asked: wasAsked, release };
}

// Run in the page: whether the program is still there (no message in its place), the canvas's
// size and its drawing buffer's, the viewport, and the controls shown as pressed.
const state = () => ({
  message: document.getElementById('estado').hidden ? null : document.getElementById('estado').textContent,
  canvasShown: !canvas.hidden,
  css: [canvas.getBoundingClientRect().width, canvas.getBoundingClientRect().height],
  buffer: [canvas.width, canvas.height],
  viewport: [innerWidth, innerHeight],
  ratio: devicePixelRatio,
  zoom: visualViewport.scale,
  pressed: [...document.querySelectorAll('#controles button[aria-pressed="true"]')].map((b) => b.dataset.tecla),
});

describe('while index.wasm loads, nothing the reader does ends the program', { concurrency: true }, () => {
  for (const { name, start, during } of cases) {
    test(name, (t) =>
      session.inTab(async (page, seen) => {
        await page.setViewport(start);
        // The page's animation frames held, and run by the test after each thing done: a step
        // that the page asks for runs while the program is still loading, as it would in the
        // browser's next frame.
        await holdClock(page);
        const wasm = await holdWasm(page);
        await page.goto(session.url, { waitUntil: 'domcontentloaded' });
        await wasm.asked;
        // The page's resizes, counted from now on: the test waits for each one it makes.
        await page.evaluate(() => {
          window.__resizes = 0;
          addEventListener('resize', () => (window.__resizes += 1));
        });
        let device = start;
        for (const thing of during) {
          if (typeof thing === 'string') {
            const control = `#controles button[data-tecla="${thing.slice(4)}"]`;
            if (device.hasTouch) await page.tap(control);
            else await page.click(control);
          } else {
            const resizes = await page.evaluate(() => window.__resizes);
            await page.setViewport(thing);
            await untilInPage(page, (n) => window.__resizes > n, 'the page resized', resizes);
            device = thing;
          }
          // Three of the browser's frames go by.
          await page.evaluate(() => [1, 2, 3].map(() => window.__clock.runFrame()));
          assert.equal((await page.evaluate(state)).message, null, `the page says so after ${JSON.stringify(thing)}`);
        }
        wasm.release();
        await untilStarted(page);

        const first = await frameAt(page, 1);
        const shown = await page.evaluate(state);
        assert.equal(shown.message, null, 'the page says the program has ended');
        assert.ok(shown.canvasShown, 'the canvas is hidden');
        assert.deepEqual(shown.viewport, [device.width, device.height], 'the viewport');
        assert.equal(shown.zoom, 1, 'the page zoomed, as when it was wider than the screen');
        // The window as the page fits it (screens.test.mjs checks the fit itself): in view, at
        // the device's pixels, the program's window where it has room.
        assert.ok(shown.css[0] <= device.width && shown.css[1] <= device.height, `the canvas ${shown.css} is not in view`);
        if (device === desktop) assert.deepEqual(shown.css, [700, 500], 'the canvas on a desktop with room');
        else assert.ok(shown.css[0] < 700, `the canvas ${shown.css} is not fitted to the page`);
        assert.deepEqual(shown.buffer, shown.css.map((n) => Math.round(n * shown.ratio)), 'the drawing buffer');
        assert.deepEqual(shown.pressed, ['a'], 'the controls shown as pressed');
        await assertDesktopFrame(t, first, [1]);

        // The controls and the keys reach the program from then on.
        const control = '#controles button[data-tecla="e"]';
        if (device.hasTouch) await page.tap(control);
        else await page.click(control);
        const next = await frameAt(page, 3);
        assert.deepEqual((await page.evaluate(state)).pressed, ['e'], 'the controls after e');
        await assertDesktopFrame(t, next, [1, 'e', 2]);
        assert.deepEqual(seen.errors, [], 'errors on the console');
      }));
  }
});
