// The controls on a phone: tapping each one does what its key does (the same frame), the mode's
// and the white ambient's controls show as the program has them, and a screen reader is told the
// mode in the reader's language; from the keyboard, Tab reaches them and Enter or Space presses
// them. After a tap the focus goes back to the canvas, which keeps the keys; after a press from
// the keyboard it stays on the control, so that Tab goes on from there.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, newPage, untilInPage, watch } from './support/browser.mjs';
import { frameAt, openHeld } from './support/clock.mjs';
import { site } from './support/paths.mjs';
import { serve } from './support/server.mjs';

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Taps (tap:K, the control of key K) and keys pressed, and frames drawn, in order. Each ends on
// the first frame after the control under test; `keys` is the same run with the keys.
const taps = [
  { name: 'd: diffuse', steps: [10, 'tap:d', 1], pressed: ['d'], said: { pt: /^Iluminação difusa\.$/, en: /^Lighting: diffuse\.$/ } },
  { name: 'e: specular', steps: [10, 'tap:e', 1], pressed: ['e'], said: { pt: /^Iluminação especular\.$/, en: /^Lighting: specular\.$/ } },
  {
    name: '1: the white ambient',
    steps: ['d', 10, 'tap:1', 1],
    pressed: ['d', '1'],
    said: { pt: /^Iluminação difusa, com a luz ambiente branca\.$/, en: /^Lighting: diffuse, with the white ambient light\.$/ },
  },
  { name: '1 again: the dim ambient', steps: ['e', '1', 10, 'tap:1', 1], pressed: ['e'], said: { pt: /^Iluminação especular\.$/, en: /^Lighting: specular\.$/ } },
  { name: 'a: lighting off', steps: ['e', 10, 'tap:a', 1], pressed: ['a'], said: { pt: /^Iluminação ambiente\.$/, en: /^Lighting: ambient\.$/ } },
  {
    name: 'the mode already on: the dim ambient',
    steps: ['d', '1', 10, 'tap:d', 1],
    pressed: ['d'],
    said: { pt: /^Iluminação difusa\.$/, en: /^Lighting: diffuse\.$/ },
  },
  // From the keyboard: Tab from the canvas to the third control (e), Enter presses it; one more
  // Tab reaches the fourth (1), which Space presses, and the focus stays there.
  {
    name: 'the keyboard: Tab to e and Enter, Tab to 1 and Space',
    steps: [10, 'Tab', 'Tab', 'Tab', 'Enter', 1, 'Tab', 'Space', 1],
    keys: [10, 'e', 1, '1', 1],
    pressed: ['e', '1'],
    focus: '1',
    said: { pt: /^Iluminação especular, com a luz ambiente branca\.$/, en: /^Lighting: specular, with the white ambient light\.$/ },
  },
];

const readers = [
  { languages: 'pt-BR', lang: 'pt' },
  { languages: 'en-US', lang: 'en' },
];

let server;
const browsers = {};
before(async () => {
  server = await serve(site());
  for (const { languages, lang } of readers) browsers[lang] = await launch({ languages });
});
after(async () => {
  for (const browser of Object.values(browsers)) await browser.close();
  await server?.close();
});

// Run in the page: what the controls and the status line say, and where the focus is.
const controls = () => ({
  pressed: [...document.querySelectorAll('#controles button[aria-pressed="true"]')].map((b) => b.dataset.tecla),
  said: document.getElementById('modo').textContent,
  focused: document.activeElement === canvas ? 'canvas' : document.activeElement.dataset.tecla,
});

// Runs the steps on a phone's page, and returns the last frame and what the controls show.
async function run(lang, steps) {
  const page = await newPage(browsers[lang]);
  const seen = watch(page);
  try {
    await page.setViewport(phone);
    await openHeld(page, server.url);
    let frames = 0;
    let frame = null;
    for (const step of steps) {
      if (typeof step === 'number') frame = await frameAt(page, (frames += step));
      else if (step.startsWith('tap:')) await page.tap(`#controles button[data-tecla="${step.slice(4)}"]`);
      else await page.keyboard.press(step);
    }
    const shown = await page.evaluate(controls);
    assert.deepEqual(seen.errors, [], 'errors on the console');
    return { frame, ...shown };
  } finally {
    await page.close();
  }
}

describe('each control does what its key does', { concurrency: true }, () => {
  for (const { name, steps, keys, pressed, said, focus = 'canvas' } of taps) {
    for (const { languages, lang } of readers) {
      test(`${name} (${languages})`, async () => {
        const byKey = keys ?? steps.map((s) => (typeof s === 'string' && s.startsWith('tap:') ? s.slice(4) : s));
        const [tapped, typed] = await Promise.all([run(lang, steps), run(lang, byKey)]);
        let differ = 0;
        for (let i = 0; i < typed.frame.rgb.length; i++) differ += tapped.frame.rgb[i] !== typed.frame.rgb[i];
        assert.equal(differ, 0, 'bytes of the frame differ from the one after the key');
        assert.deepEqual(tapped.pressed.sort(), [...pressed].sort(), 'the controls shown as pressed');
        assert.match(tapped.said, said[lang], 'what a screen reader is told');
        assert.equal(tapped.focused, focus, 'where the focus is');
        // The keys themselves show the same.
        assert.deepEqual([typed.pressed.sort(), typed.said], [tapped.pressed, tapped.said], 'after the keys');
      });
    }
  }
});


describe('the controls for full screen and the end', { concurrency: true }, () => {
  test('Full screen fills the screen, Window brings back the window that fits, both from the controls', async () => {
    const page = await newPage(browsers.pt);
    const seen = watch(page);
    try {
      await page.setViewport(phone);
      await page.goto(server.url);
      await untilInPage(page, () => canvas.style.width === '390px', 'the window fitted to the screen');
      for (let round = 0; round < 2; round++) {
        await page.tap('#controles button[data-tecla="ArrowUp"]');
        await untilInPage(page, () => document.fullscreenElement && canvas.style.height === `${screen.height}px`, 'full screen');
        const full = await page.evaluate(() => ({
          buffer: [canvas.width, canvas.height],
          screen: [screen.width, screen.height],
          focused: document.activeElement === canvas,
        }));
        assert.deepEqual(full.buffer, full.screen.map((n) => n * phone.deviceScaleFactor), 'the drawing buffer');
        assert.ok(full.focused, 'the canvas keeps the keys');
        // In full screen the controls lie over the picture, where a finger finds them.
        await page.tap('#controles button[data-tecla="ArrowDown"]');
        await untilInPage(page, () => !document.fullscreenElement && canvas.style.height === '279px', 'the window again');
        const back = await page.evaluate(() => [canvas.width, canvas.height, canvas.style.height, document.activeElement === canvas]);
        assert.deepEqual(back, [1170, 837, '279px', true], 'the window as it fits the screen, with the keys');
      }
      assert.deepEqual(seen.errors, [], 'errors on the console');
    } finally {
      await page.close();
    }
  });

  for (const { languages, lang } of readers) {
    for (const full of [false, true]) {
      test(`End ends the program as Esc does${full ? ', from full screen' : ''} (${languages})`, async () => {
        const page = await newPage(browsers[lang]);
        const seen = watch(page);
        try {
          await page.setViewport(phone);
          await openHeld(page, server.url);
          await frameAt(page, 5);
          if (full) {
            // GLUT asks for full screen in the loop's step after the key.
            await page.tap('#controles button[data-tecla="ArrowUp"]');
            await frameAt(page, 6);
            await untilInPage(page, () => document.fullscreenElement, 'full screen');
          }
          await page.tap('#controles button[data-tecla="Escape"]');
          await untilInPage(page, () => !document.fullscreenElement, 'out of full screen');
          const ended = await page.evaluate(() => ({
            message: document.getElementById('estado').textContent,
            canvas: canvas.checkVisibility(),
            controls: document.getElementById('controles')?.checkVisibility() ?? 'gone',
          }));
          const message = { pt: 'O programa terminou (Esc), com o código de saída 0.', en: 'The program ended (Esc), with exit status 0.' };
          assert.deepEqual(ended, { message: message[lang], canvas: false, controls: false });
          const drawn = full ? 6 : 5;
          assert.equal(await page.evaluate(() => window.__clock.runTo(window.__clock.frames() + 10)), drawn, 'frames drawn after the end');
          assert.deepEqual(seen.errors, [], 'errors on the console');
        } finally {
          await page.close();
        }
      });
    }
  }
});
