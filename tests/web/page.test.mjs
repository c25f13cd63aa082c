// The page as a user meets it: its title, the program's window, the first frames, full screen
// on Up and back on Down, and the end on Esc.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { untilInPage } from './support/browser.mjs';
import { frameAt, holdClock, openHeld, openRunning, untilStarted } from './support/clock.mjs';
import { root, site } from './support/paths.mjs';
import { serve } from './support/server.mjs';
import { inBrowserOfItsOwn } from './support/session.mjs';
import { assertMessageShown, sight } from './support/sight.mjs';

const title = 'Computação Gráfica - Exemplo de Iluminação';
// A window smaller than the canvas: what the page says must still be seen there.
const small = { width: 800, height: 400 };
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let server;
before(async () => {
  server = await serve(site());
});
after(() => server?.close());

// A fresh page for each test, in a browser of its own, opened with its clock held or running.
const withPage = (body, { held = false, before, ratio = 1 } = {}) =>
  inBrowserOfItsOwn({}, async (page) => {
    await page.setViewport({ width: 800, height: 600, deviceScaleFactor: ratio });
    if (before) await page.evaluateOnNewDocument(before);
    await (held ? openHeld : openRunning)(page, server.url);
    await body(page);
  });


// Run in the page before its scripts: for each of the browser's animation frames (the time
// that its callbacks are given), how many frames the page drew (clears) in its callbacks; how
// many it drew outside them; and the timers set once the program runs, from the first frame.
const pace = () => {
  const request = window.requestAnimationFrame;
  const { clear } = WebGLRenderingContext.prototype;
  const frames = new Map();
  let now = null;
  let outside = 0;
  let timers = 0;
  window.requestAnimationFrame = (callback) =>
    request.call(window, (time) => {
      now = time;
      if (!frames.has(time)) frames.set(time, 0);
      try {
        callback(time);
      } finally {
        now = null;
      }
    });
  WebGLRenderingContext.prototype.clear = function (...a) {
    if (now === null) outside += 1;
    else frames.set(now, frames.get(now) + 1);
    return clear.apply(this, a);
  };
  for (const name of ['setTimeout', 'setInterval']) {
    const set = window[name];
    window[name] = function (...a) {
      if (frames.size > 0) timers += 1;
      return set.apply(this, a);
    };
  }
  window.__pace = () => ({ frames: [...frames.values()], outside, timers });
};

// The program's window: the drawing buffer's size, the CSS size it is shown at, the GL viewport
// that the program set, and what the browser has.
const state = () => {
  const box = canvas.getBoundingClientRect();
  const gl = canvas.getContext('webgl');
  return {
    fullscreen: document.fullscreenElement !== null,
    width: canvas.width,
    height: canvas.height,
    css: [box.width, box.height],
    viewport: [...gl.getParameter(gl.VIEWPORT)],
    screen: [screen.width, screen.height],
    shown: canvas.checkVisibility(),
    focused: document.activeElement === canvas,
    message: document.getElementById('estado').hidden ? null : document.getElementById('estado').textContent,
  };
};

describe('the page', { concurrency: true }, () => {
  test('has the window title, and the program window that takes the keys', () =>
    withPage(async (page) => {
      assert.equal(await page.title(), title);
      const charset = await page.evaluate(() => document.characterSet);
      assert.equal(charset, 'UTF-8');
      const s = await page.evaluate(state);
      assert.deepEqual([s.width, s.height, s.shown, s.focused, s.message], [700, 500, true, true, null]);
    }));

  test('has the program\'s icon for its tab', () =>
    withPage(async (page) => {
      const icon = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="icon"]');
        const response = await fetch(link.href);
        const image = new Image();
        image.src = link.href;
        await image.decode();
        return {
          type: response.headers.get('Content-Type'),
          bytes: [...new Uint8Array(await response.arrayBuffer())],
          size: [image.naturalWidth, image.naturalHeight],
        };
      });
      const program = await readFile(join(root, 'data/icons/hicolor/64x64/apps/iluminacao.png'));
      assert.equal(icon.type, 'image/png');
      assert.deepEqual(icon.size, [64, 64]);
      assert.ok(Buffer.from(icon.bytes).equals(program), 'the icon is not the program\'s');
    }));

  test('draws frame after frame on its own', () =>
    withPage(async (page) => {
      const first = await page.evaluate(() => window.__frames);
      await untilInPage(page, (n) => window.__frames > n + 10, 'ten more frames', first);
    }));

  test('draws one frame in each of the browser\'s animation frames, and sets no timer', () =>
    withPage(async (page) => {
      await untilInPage(page, () => window.__pace().frames.length > 60, 'sixty animation frames');
      const pace = await page.evaluate(() => window.__pace());
      // The first animation frames may come before the program has started.
      const drawn = pace.frames.slice(pace.frames.findIndex((n) => n > 0));
      const other = drawn.filter((n) => n !== 1);
      assert.deepEqual(other, [], `frames drawn in an animation frame, other than one, in ${drawn.length}`);
      assert.equal(pace.outside, 0, 'frames drawn outside any animation frame');
      assert.equal(pace.timers, 0, 'timers set while running');
    }, { before: pace }));

  test('draws nothing while its tab is hidden, and goes on once it shows again', () =>
    withPage(async (page) => {
      const other = await page.browser().newPage();
      await other.bringToFront();
      await untilInPage(page, () => document.hidden, 'the tab hidden');
      const hidden = await page.evaluate(() => window.__frames);
      await pause(1500);
      assert.equal(await page.evaluate(() => window.__frames), hidden, 'frames drawn in the hidden tab');
      await page.bringToFront();
      await untilInPage(page, (n) => window.__frames > n + 10, 'ten more frames', hidden);
    }));

  test('first shows the cubes in their flat base colour on black, and nothing else', () =>
    withPage(
      async (page) => {
        for (const n of [1, 2, 3]) {
          const { rgb } = await frameAt(page, n);
          const colours = new Map();
          for (let i = 0; i < rgb.length; i += 3) {
            const colour = `${rgb[i]},${rgb[i + 1]},${rgb[i + 2]}`;
            colours.set(colour, (colours.get(colour) ?? 0) + 1);
          }
          const black = colours.get('0,0,0') ?? 0;
          colours.delete('0,0,0');
          // (0.5, 0.3, 0) is 127.5 and 76.5 of 255: WebGL dithers, so both roundings show.
          const other = [...colours.keys()].filter((c) => !/^12[78],7[67],0$/.test(c));
          assert.deepEqual(other, [], `frame ${n} shows more than black and the base colour`);
          const cubes = rgb.length / 3 - black;
          assert.ok(black > 0 && cubes > 15000, `frame ${n}: ${black} pixels black, ${cubes} of the cubes`);
        }
      },
      { held: true },
    ));

  // In the window and in full screen, the drawing buffer has the device's pixels, the CSS size
  // is the window's or the screen's, and the program's viewport is the whole buffer.
  for (const ratio of [1, 2]) {
    test(`goes full screen on Up, and back to 700 x 500 on Down, at a device pixel ratio of ${ratio}`, () =>
      withPage(
        async (page) => {
          const at = (w, h) => [w, h].map((n) => Math.round(n * ratio));
          for (let round = 0; round < 2; round++) {
            await page.keyboard.press('ArrowUp');
            await untilInPage(page, () => document.fullscreenElement && canvas.style.width === `${screen.width}px`, 'full screen');
            const full = await page.evaluate(state);
            assert.deepEqual(full.css, full.screen, 'the canvas fills the screen');
            assert.deepEqual([full.width, full.height], at(...full.screen), 'the drawing buffer');
            assert.deepEqual(full.viewport, [0, 0, full.width, full.height], 'the viewport');
            assert.ok(full.focused, 'the canvas keeps the keys');
            await page.keyboard.press('ArrowDown');
            await untilInPage(page, () => !document.fullscreenElement && canvas.style.width === '700px', 'the window again');
            const back = await page.evaluate(state);
            assert.deepEqual([back.css, back.shown, back.focused], [[700, 500], true, true]);
            assert.deepEqual([back.width, back.height], at(700, 500), 'the drawing buffer');
            assert.deepEqual(back.viewport, [0, 0, back.width, back.height], 'the viewport');
          }
        },
        { ratio },
      ));
  }

  test('follows the device pixel ratio as it changes (a zoom, the window on another screen)', () =>
    withPage(async (page) => {
      for (const ratio of [2, 1.5, 1]) {
        await page.setViewport({ width: 800, height: 600, deviceScaleFactor: ratio });
        const buffer = [700 * ratio, 500 * ratio];
        await untilInPage(page, (w, h) => canvas.width === w && canvas.height === h, `a ${buffer.join(' x ')} buffer`, ...buffer);
        // The viewport is set in the step that resized the buffer, before its frame.
        await untilInPage(page, (n) => window.__frames > n + 1, 'two more frames', await page.evaluate(() => window.__frames));
        const s = await page.evaluate(state);
        assert.deepEqual([s.css, s.viewport], [[700, 500], [0, 0, ...buffer]], `at ${ratio}`);
      }
    }));
});

// Where the program cannot run, or ends: the page says so in place of the canvas, in the
// reader's language, in a viewport smaller than the canvas, and the program draws nothing more.
// Each case opens the page (its clock held) its own way.
const endings = [
  {
    name: 'ends on Esc, with status 0',
    open: async (page) => {
      await started(page);
      await frameAt(page, 5);
      await page.keyboard.press('Escape');
    },
    message: {
      pt: /^O programa terminou \(Esc\), com o código de saída 0\.$/,
      en: /^The program ended \(Esc\), with exit status 0\.$/,
    },
  },
  {
    name: 'opened from the disk, asks for a web server',
    open: (page) => page.goto(pathToFileURL(join(site(), 'index.html')).href),
    message: { pt: /^Erro: .*servidor web/, en: /^Error: .*web server/ },
  },
  {
    name: 'in a browser with no WebGL at all',
    open: async (page) => {
      await page.evaluateOnNewDocument(() => delete window.WebGLRenderingContext);
      await page.goto(server.url);
    },
    message: { pt: /^Erro: .*não tem WebGL/, en: /^Error: .*has no WebGL/ },
  },
  {
    name: 'in a browser with WebGL switched off',
    args: ['--disable-webgl'],
    open: (page) => page.goto(server.url),
    // With the browser's reason in brackets.
    message: { pt: /^Erro: .*não deu ao programa o WebGL.*\(.+\)\.$/, en: /^Error: .*did not give the program the WebGL.*\(.+\)\.$/ },
  },
  {
    name: 'when the browser takes the WebGL context away, after 5 frames',
    open: async (page) => {
      await started(page);
      await frameAt(page, 5);
      await page.evaluate(() => canvas.getContext('webgl').getExtension('WEBGL_lose_context').loseContext());
    },
    message: { pt: /^Erro: .*tirou do programa o seu WebGL/, en: /^Error: .*took the program's WebGL away/ },
  },
];

// Readers whose browsers prefer Portuguese, and English.
const readers = [
  { languages: 'pt-BR', lang: 'pt' },
  { languages: 'en-US', lang: 'en' },
];

// (Not page.waitForFunction: its polling asks for animation frames, which the held clock
// keeps back, so it never sees a program that starts after the page's load event.)
async function started(page) {
  await page.goto(server.url);
  await untilStarted(page);
}

describe('where the program cannot run or ends, the page says so where the reader sees it', { concurrency: true }, () => {
  for (const { name, args, open, message } of endings) {
    for (const { languages, lang } of readers) {
      test(`${name} (${languages})`, () =>
        inBrowserOfItsOwn({ args, languages }, async (page) => {
          await page.setViewport(small);
          await holdClock(page);
          await open(page);
          await untilInPage(page, () => !document.getElementById('estado').hidden, 'a message');
          const drawn = await page.evaluate(() => window.__clock.frames());
          const sighted = await page.evaluate(sight);
          assertMessageShown(sighted, message[lang]);
          assert.equal(sighted.lang, lang, 'the page\'s language');
          assert.equal(await page.title(), title);
          // Whatever the program had asked for before runs now, and draws nothing (a program
          // still running would draw a second's frames); keys after the end reach nothing.
          const run = () => {
            window.__clock.runTo(window.__clock.frames() + 60);
            return [window.__clock.frames(), window.__clock.pending()];
          };
          assert.deepEqual(await page.evaluate(run), [drawn, 0], 'frames drawn, callbacks waiting');
          for (const key of ['d', 'ArrowUp', 'Escape']) await page.keyboard.press(key);
          assert.deepEqual(await page.evaluate(run), [drawn, 0], 'after keys, frames drawn, callbacks waiting');
        }));
    }
  }
});

// The page's language is the first of the reader's languages that it has, English when it has
// none of them; the title stays the program's.
const choices = [
  { languages: 'pt', lang: 'pt' },
  { languages: 'pt-PT', lang: 'pt' },
  { languages: 'fr,pt-BR,en', lang: 'pt' },
  { languages: 'en-GB,pt-BR', lang: 'en' },
  { languages: 'de,fr', lang: 'en' },
];

describe('the page speaks its reader\'s language', { concurrency: true }, () => {
  for (const { languages, lang } of choices) {
    test(`${languages}: ${lang}`, () =>
      inBrowserOfItsOwn({ languages }, async (page) => {
        await page.goto(pathToFileURL(join(site(), 'index.html')).href);
        const sighted = await page.evaluate(sight);
        assert.equal(sighted.lang, lang);
        assert.match(sighted.message ?? '', endings[1].message[lang]);
        assert.equal(await page.title(), title);
      }));
  }
});
