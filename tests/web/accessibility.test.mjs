// What a screen reader meets, checked by axe-core in each of the page's states: running in each
// mode, on a desktop and on a phone; in full screen; ended; and in each of its failures. And the
// names that it reads: the canvas's, the controls', with their pressed state.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, newPage, untilInPage } from './support/browser.mjs';
import { openRunning } from './support/clock.mjs';
import { site } from './support/paths.mjs';
import { serve } from './support/server.mjs';

const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const desktop = { width: 800, height: 600, deviceScaleFactor: 1 };

let server;
before(async () => {
  server = await serve(site());
});
after(() => server?.close());


// axe-core's violations on the page as it is now, one line each.
async function violations(page) {
  await page.evaluate(axeSource);
  const found = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations);
  return found.map((v) => `${v.id} (${v.impact}): ${v.help}, at ${v.nodes.map((n) => n.target.join(' ')).join('; ')}`);
}

const running = (page) => openRunning(page, server.url);
const messageShown = (page) => untilInPage(page, () => !document.getElementById('estado').hidden, 'a message');

// Each state: how to open the page and bring it there, and in what viewport.
const states = [
  { name: 'running, ambient, on a desktop', viewport: desktop, open: running },
  { name: 'running, ambient, on a phone', viewport: phone, open: running },
  ...[['d'], ['e'], ['e', '1']].map((keys) => ({
    name: `running, after ${keys.join(' ')}`,
    viewport: phone,
    open: async (page) => {
      await running(page);
      for (const key of keys) await page.keyboard.press(key);
    },
  })),
  ...[['a desktop', desktop], ['a phone', phone]].map(([where, viewport]) => ({
    name: `in full screen, on ${where}`,
    viewport,
    open: async (page) => {
      await running(page);
      await page.keyboard.press('ArrowUp');
      await untilInPage(page, () => document.fullscreenElement && canvas.style.height === `${screen.height}px`, 'full screen');
    },
  })),
  {
    name: 'ended with Esc',
    viewport: phone,
    open: async (page) => {
      await running(page);
      await page.keyboard.press('Escape');
      await messageShown(page);
    },
  },
  {
    name: 'opened from the disk',
    viewport: phone,
    open: async (page) => {
      await page.goto(pathToFileURL(join(site(), 'index.html')).href);
      await messageShown(page);
    },
  },
  {
    name: 'in a browser with no WebGL',
    viewport: phone,
    open: async (page) => {
      await page.evaluateOnNewDocument(() => delete window.WebGLRenderingContext);
      await page.goto(server.url);
      await messageShown(page);
    },
  },
  {
    name: 'in a browser with WebGL switched off',
    args: ['--disable-webgl'],
    viewport: phone,
    open: async (page) => {
      await page.goto(server.url);
      await messageShown(page);
    },
  },
  {
    name: 'with its WebGL taken away',
    viewport: phone,
    open: async (page) => {
      await running(page);
      await page.evaluate(() => canvas.getContext('webgl').getExtension('WEBGL_lose_context').loseContext());
      await messageShown(page);
    },
  },
  {
    name: 'without index.js',
    viewport: phone,
    open: async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (r) => (r.url().endsWith('/index.js') ? r.respond({ status: 404 }) : r.continue()));
      await page.goto(server.url);
      await messageShown(page);
    },
  },
  {
    name: 'after an error in the program',
    viewport: phone,
    open: async (page) => {
      await running(page);
      await page.evaluate(() => setTimeout(() => { throw new Error('a planted error'); }));
      await messageShown(page);
    },
  },
];

const readers = [
  { languages: 'pt-BR', lang: 'pt' },
  { languages: 'en-US', lang: 'en' },
];

describe('axe-core finds nothing', { concurrency: true }, () => {
  for (const { name, args, viewport, open } of states) {
    for (const { languages } of readers) {
      test(`${name} (${languages})`, async () => {
        const browser = await launch({ args, languages });
        try {
          const page = await newPage(browser, { first: true });
          await page.setViewport(viewport);
          await open(page);
          assert.deepEqual(await violations(page), []);
        } finally {
          await browser.close();
        }
      });
    }
  }
});

// The names in the accessibility tree, as a screen reader reads them.
const names = {
  pt: {
    canvas: 'Dois cubos laranja que giram sobre fundo preto, na iluminação escolhida',
    group: 'Teclas do programa',
    buttons: ['Ambiente a', 'Difusa d', 'Especular e', 'Ambiente branca 1', 'Tela cheia ↑', 'Janela ↓', 'Pausa', 'Terminar Esc'],
  },
  en: {
    canvas: 'Two orange cubes spinning on black, in the chosen lighting',
    group: 'The program\'s keys',
    buttons: ['Ambient a', 'Diffuse d', 'Specular e', 'White ambient 1', 'Full screen ↑', 'Window ↓', 'Pause', 'End Esc'],
  },
};

describe('a screen reader hears', { concurrency: true }, () => {
  for (const { languages, lang } of readers) {
    test(`the canvas and the controls by name, the mode's pressed (${languages})`, async () => {
      const browser = await launch({ languages });
      try {
        const page = await newPage(browser, { first: true });
        await page.setViewport(phone);
        await running(page);
        await page.keyboard.press('d');
        const tree = await page.accessibility.snapshot({ interestingOnly: false });
        const nodes = [];
        const walk = (node) => {
          nodes.push(node);
          for (const child of node.children ?? []) walk(child);
        };
        walk(tree);
        const image = nodes.filter((n) => n.role === 'image' || n.role === 'img');
        assert.deepEqual(image.map((n) => n.name), [names[lang].canvas], 'the canvas');
        const group = nodes.filter((n) => n.role === 'group').map((n) => n.name);
        assert.deepEqual(group, [names[lang].group], 'the controls\' group');
        const buttons = nodes.filter((n) => n.role === 'button' || n.role === 'togglebutton');
        assert.deepEqual(buttons.map((n) => n.name), names[lang].buttons, 'the controls');
        assert.deepEqual(
          buttons.map((n) => n.pressed ?? null),
          [false, true, false, false, null, null, false, null],
          'the controls pressed: diffuse',
        );
        const told = nodes.filter((n) => n.role === 'status' && n.live === 'polite').map((n) => n.name);
        assert.equal(told.length, 1, 'a polite status line');
      } finally {
        await browser.close();
      }
    });
  }
});
