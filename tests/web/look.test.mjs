// How the page reads: zoomed in, the picture takes the page's width, with no sideways scroll; at
// a fractional device pixel ratio each of the drawing buffer's pixels is one of the screen's;
// nothing unseen makes the page taller than what it shows; a focus ring wherever the focus can
// be, and the pressed controls told apart, in the page's colours and in forced colours (Windows'
// high contrast); and the program's Portuguese title marked as Portuguese in the English page.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { untilInPage } from './support/browser.mjs';
import { frameAt, openHeld, openRunning } from './support/clock.mjs';
import { inBrowserOfItsOwn, sharedBrowser } from './support/session.mjs';

const session = sharedBrowser({ languages: 'en-US' });
const touch = { isMobile: true, hasTouch: true };

// Run in the page: the boxes of what shows, the page's width (less any scrollbar's gutter) and
// how far it scrolls, the drawing buffer and the ratio.
const layout = () => {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const page = document.documentElement;
  const shown = [canvas, ...document.querySelectorAll('#controles button, #licao')].filter((e) => e.checkVisibility());
  return {
    ratio: devicePixelRatio,
    width: document.body.clientWidth,
    height: page.clientHeight,
    scroll: { width: page.scrollWidth, height: page.scrollHeight },
    bottom: Math.max(...shown.map((e) => e.getBoundingClientRect().bottom)),
    canvas: box(canvas),
    buffer: [canvas.width, canvas.height],
    controls: [...document.querySelectorAll('#controles button')].map((b) => ({ name: b.textContent, ...box(b) })),
  };
};

const layoutOn = (viewport) =>
  session.inTab(async (page, seen) => {
    await page.setViewport(viewport);
    await openRunning(page, session.url);
    const shown = await page.evaluate(layout);
    assert.deepEqual(seen.errors, [], 'errors on the console');
    return shown;
  });

// Nothing scrolls sideways, and the page ends where the last thing that shows ends.
function assertNothingUnseen(seen) {
  assert.ok(seen.scroll.width <= seen.width, `the page is ${seen.scroll.width} wide in ${seen.width}: it scrolls sideways`);
  assert.ok(
    seen.scroll.height <= Math.max(seen.height, Math.ceil(seen.bottom)),
    `the page is ${seen.scroll.height} tall, though what shows ends at ${seen.bottom}`,
  );
}

describe('the page at any zoom', { concurrency: true }, () => {
  // A 1280 x 800 window zoomed in: the browser lays the page out in fewer CSS pixels, each of
  // more device pixels.
  for (const zoom of [2, 4]) {
    test(`at ${zoom * 100} %, the picture takes the page's width, the controls below it`, async () => {
      const seen = await layoutOn({ width: 1280 / zoom, height: 800 / zoom, deviceScaleFactor: zoom });
      assertNothingUnseen(seen);
      const { canvas } = seen;
      assert.ok(
        canvas.left >= 0 && seen.width - canvas.width < 1 / seen.ratio + 1e-6,
        `the canvas is ${canvas.width} wide at ${canvas.left}, in a page ${seen.width} wide`,
      );
      assert.ok(Math.abs(canvas.width * 5 - canvas.height * 7) <= 7, `the canvas is ${canvas.width} x ${canvas.height}, not 7 : 5`);
      for (const c of seen.controls) {
        assert.ok(c.top >= canvas.bottom && c.left >= 0 && c.right <= seen.width, `${c.name}: ${JSON.stringify(c)}`);
        assert.ok(c.width >= 44 && c.height >= 44, `${c.name} is ${c.width} x ${c.height}`);
      }
    });
  }
});

describe('the page to the pixel', { concurrency: true }, () => {
  const screens = [
    { name: 'a 700 x 500 window', viewport: { width: 700, height: 500, deviceScaleFactor: 1 } },
    { name: 'a phone at 2.625', viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, ...touch } },
    { name: 'a desktop at 2.625', viewport: { width: 1280, height: 800, deviceScaleFactor: 2.625 } },
    { name: 'a desktop at 1.5', viewport: { width: 1000, height: 700, deviceScaleFactor: 1.5 } },
  ];
  for (const { name, viewport } of screens) {
    test(`${name}: each buffer pixel one device pixel, the window and its controls in view`, async () => {
      const seen = await layoutOn(viewport);
      assertNothingUnseen(seen);
      const { canvas, ratio } = seen;
      // Chromium lays boxes out in 64ths of a CSS pixel.
      const shown = [canvas.width, canvas.height].map((n) => n * ratio);
      assert.ok(
        shown.every((n, i) => Math.abs(n - seen.buffer[i]) <= ratio / 64),
        `the canvas shows its ${seen.buffer.join(' x ')} pixels on ${shown.join(' x ')} device pixels`,
      );
      for (const c of [canvas, ...seen.controls]) {
        assert.ok(c.bottom <= seen.height + 1e-6, `${c.name ?? 'the canvas'} ends at ${c.bottom}, below the ${seen.height} of the window`);
      }
    });
  }
});

// Screenshots of a box of the page, a few pixels around it.
async function shot(page, selector) {
  const r = await page.$eval(selector, (e) => {
    const b = e.getBoundingClientRect();
    return { x: b.left, y: b.top, width: b.width, height: b.height };
  });
  const around = 6;
  const clip = { x: Math.max(0, r.x - around), y: Math.max(0, r.y - around), width: r.width + 2 * around, height: r.height + 2 * around };
  return page.screenshot({ clip, encoding: 'base64' });
}

// Two looks of a box told apart, each the same when taken again.
async function assertTellsApart(page, selector, before, after, what) {
  await before();
  const a = await shot(page, selector);
  assert.equal(await shot(page, selector), a, `${what}: the same look taken twice differs`);
  await after();
  const b = await shot(page, selector);
  assert.equal(await shot(page, selector), b, `${what}: the same look taken twice differs`);
  assert.notEqual(a, b, `${what}: no pixel differs`);
}

// One after the other, each tab in front: the browser draws the frames of screenshots only for
// the tab it shows.
describe('the focus and the pressed controls show', () => {
  for (const forced of [false, true]) {
    test(forced ? 'in forced colours' : 'in the page\'s colours', () =>
      session.inTab(async (page, seen) => {
        await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
        await page.bringToFront();
        const devtools = await page.createCDPSession();
        if (forced) await devtools.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
        // The clock held: the picture stays as the second frame left it.
        await openHeld(page, session.url);
        await frameAt(page, 2);
        // The page gives the canvas the focus once it has loaded.
        await untilInPage(page, () => document.activeElement === canvas, 'the canvas focused');
        assert.equal(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), forced, 'forced colours');
        const blur = () => page.evaluate(() => document.activeElement?.blur());
        const focused = (selector) => page.$eval(selector, (e) => document.activeElement === e && e.matches(':focus-visible'));

        const pressed = () => page.$eval('[data-tecla="d"]', (b) => b.getAttribute('aria-pressed'));
        await assertTellsApart(page, '[data-tecla="d"]', async () => assert.equal(await pressed(), 'false'), async () => {
          await page.keyboard.press('d');
          assert.equal(await pressed(), 'true', 'd pressed');
        }, 'Diffuse pressed and not');

        // The canvas has the focus from the start; a control from the keyboard.
        assert.ok(await focused('#canvas'), 'the canvas\'s focus is not shown at the start');
        await assertTellsApart(page, '#canvas', async () => {}, blur, 'the canvas focused and not');
        await page.keyboard.press('Tab');
        assert.ok(await focused('[data-tecla="a"]'), 'Tab brings the focus to the first control');
        await assertTellsApart(page, '[data-tecla="a"]', async () => {}, blur, 'a control focused and not');
        assert.deepEqual(seen.errors, [], 'errors on the console');
      }));
  }
});

describe('the title in its language', { concurrency: true }, () => {
  for (const languages of ['en-US', 'pt-BR']) {
    test(`for a reader of ${languages}: the program's title is Brazilian Portuguese`, () =>
      inBrowserOfItsOwn({ languages }, async (page) => {
        await openRunning(page, session.url);
        const title = await page.$eval('h1', (h) => ({ text: h.textContent, lang: h.closest('[lang]').lang, page: document.documentElement.lang }));
        assert.deepEqual(title, { text: 'Computação Gráfica - Exemplo de Iluminação', lang: 'pt-BR', page: languages.slice(0, 2) });
      }));
  }
});
