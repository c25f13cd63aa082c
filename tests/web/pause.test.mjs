// The page's Pausa control: it stops the spin, with no frame drawn, as in a hidden tab, but for
// one for each key that the program takes meanwhile, and lets it go on from the angle where it
// stopped; its pressed state is the program's. A reader whose system asks for less motion
// (prefers-reduced-motion) gets the cubes still from the first frame, the control pressed.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { untilInPage } from './support/browser.mjs';
import { frameAt, openHeld, openRunning } from './support/clock.mjs';
import { assertDesktopFrame } from './support/desktop.mjs';
import { sharedBrowser } from './support/session.mjs';

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1 };
const lessMotion = [{ name: 'prefers-reduced-motion', value: 'reduce' }];

const session = sharedBrowser();

const pausa = '#controles button[data-acao="pausa"]';
const pressed = (page) => page.$eval(pausa, (b) => b.getAttribute('aria-pressed'));
const press = (page, device, control) => (device.hasTouch ? page.tap(control) : page.click(control));
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Runs the held animation frames until frame n or until the page asks for none: the frames
// drawn by then, and the frames that it still asks for.
const runTo = (page, n) => page.evaluate((n) => [window.__clock.runTo(n), window.__clock.pending()], n);

// Runs body(page) in a tab of the shared browser, whose console must stay free of errors.
const inTab = (body) =>
  session.inTab(async (page, seen) => {
    await body(page);
    assert.deepEqual(seen.errors, [], 'errors on the console');
  });

// What happens while the spin is stopped, after frame 10: nothing; a key, from the keyboard or
// its control, which changes what the program shows and so draws one frame, showing the new mode on the
// same pose but for the degree that a frame turns it (`drawn`: the desktop's steps to it); Down
// in the window, whose resize draws one; or the tab hidden and shown again, which must not start
// the spin. `after`: the desktop's steps to the first frame once the spin goes on.
const difusa = '#controles button[data-tecla="d"]';
const whilePaused = {
  nothing: { do: async () => {}, after: [11] },
  'd pressed': { do: (page) => page.keyboard.press('d'), drawn: [10, 'd', 1], after: [10, 'd', 2] },
  'Difusa pressed': { do: (page, size) => press(page, size, difusa), drawn: [10, 'd', 1], after: [10, 'd', 2] },
  // Keys that change nothing the frame shows, Tab from control to control among them: no frame.
  'Tab and x pressed': {
    do: async (page) => {
      await page.keyboard.press('Tab');
      await page.keyboard.press('x');
    },
    after: [11],
  },
  // The program resizes the window a step after the key, on a timer of no delay, which has run
  // once a timer of no delay set after it has.
  'Down pressed': {
    do: async (page) => {
      await page.keyboard.press('ArrowDown');
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    },
    drawn: [11],
    after: [12],
  },
  'the tab hidden and shown': {
    do: async (page) => {
      const other = await page.browser().newPage();
      await other.bringToFront();
      await untilInPage(page, () => document.hidden, 'the tab hidden');
      await page.bringToFront();
      await untilInPage(page, () => !document.hidden, 'the tab shown');
      await other.close();
    },
    after: [11],
  },
};

describe('the Pausa control', { concurrency: true }, () => {
  for (const [device, size] of [['phone', phone], ['desktop', desktop]]) {
    for (const [name, { do: meanwhile, drawn, after }] of Object.entries(whilePaused)) {
      test(`${device}: stopped at frame 10, ${name}, then going on`, (t) =>
        inTab(async (page) => {
          await page.setViewport(size);
          await openHeld(page, session.url);
          await frameAt(page, 10);
          assert.equal(await pressed(page), 'false', 'Pausa pressed while the cubes spin');
          await press(page, size, pausa);
          assert.equal(await pressed(page), 'true', 'Pausa not pressed once stopped');
          await meanwhile(page, size);
          const stopped = drawn ? 11 : 10;
          if (drawn) await assertDesktopFrame(t, await frameAt(page, 11), drawn);
          assert.deepEqual(await runTo(page, 40), [stopped, 0], 'frames drawn, and asked for, while stopped');
          assert.equal(await pressed(page), 'true', 'Pausa not pressed while stopped');
          const diffuse = await page.$eval(difusa, (b) => b.getAttribute('aria-pressed'));
          assert.equal(diffuse, String(Boolean(drawn?.includes('d'))), 'Difusa pressed while stopped');
          await press(page, size, pausa);
          assert.equal(await pressed(page), 'false', 'Pausa pressed once going on');
          // The frame after the last one drawn: the cubes turned one degree more.
          await assertDesktopFrame(t, await frameAt(page, stopped + 1), after);
        }));
    }
  }

  test('from the keyboard: Tab to Pausa, Enter stops the spin and Space lets it go on, the focus staying', (t) =>
    inTab(async (page) => {
      await page.setViewport(desktop);
      await openHeld(page, session.url);
      await frameAt(page, 10);
      for (let i = 0; i < 7; i++) await page.keyboard.press('Tab');
      const focused = () => page.evaluate(() => document.activeElement.dataset.acao ?? document.activeElement.id);
      assert.equal(await focused(), 'pausa', 'the focus after seven Tabs');
      await page.keyboard.press('Enter');
      assert.equal(await pressed(page), 'true', 'Pausa not pressed after Enter');
      assert.deepEqual(await runTo(page, 40), [10, 0], 'frames drawn, and asked for, while stopped');
      await page.keyboard.press('Space');
      assert.equal(await pressed(page), 'false', 'Pausa pressed after Space');
      assert.equal(await focused(), 'pausa', 'the focus after Enter and Space');
      await assertDesktopFrame(t, await frameAt(page, 11), [11]);
    }));

  test('with less motion asked for, the cubes are still from the first frame, and go on from there', (t) =>
    inTab(async (page) => {
      await page.setViewport(desktop);
      await page.emulateMediaFeatures(lessMotion);
      await openHeld(page, session.url);
      assert.equal(await pressed(page), 'true', 'Pausa not pressed at the start');
      assert.deepEqual(await runTo(page, 40), [1, 0], 'frames drawn, and asked for, at the start');
      await assertDesktopFrame(t, await frameAt(page, 1), [1]);
      await press(page, desktop, pausa);
      assert.equal(await pressed(page), 'false', 'Pausa pressed once going on');
      await assertDesktopFrame(t, await frameAt(page, 5), [5]);
    }));

  // With the browser's own animation frames, as the tab's: no frame drawn while stopped, none
  // but the first with less motion asked for.
  for (const [name, motion, stop] of [
    ['stopped by the control', [], true],
    ['still from the start, with less motion asked for', lessMotion, false],
  ]) {
    test(`${name}: no frame drawn, in real time`, () =>
      inTab(async (page) => {
        await page.setViewport(desktop);
        await page.emulateMediaFeatures(motion);
        await openRunning(page, session.url);
        if (stop) {
          await untilInPage(page, () => window.__frames > 10, 'ten frames');
          await page.click(pausa);
        }
        const stopped = await page.evaluate(() => window.__frames);
        await pause(1500);
        assert.equal(await page.evaluate(() => window.__frames), stopped, 'frames drawn while stopped');
        if (!stop) assert.equal(stopped, 1, 'frames drawn at the start');
        await page.click(pausa);
        await untilInPage(page, (n) => window.__frames > n + 10, 'ten more frames', stopped);
      }));
  }
});
