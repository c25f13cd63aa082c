// The lesson beside the picture: in the reader's language, the words for the mode and the lights'
// ambient that the program has, changed by each key; the scene's numbers as src/scene/numbers.h
// has them, written in by the build (web/lesson.cmake), so that a changed number there is the
// page's; beside the picture or below its controls, never over either; out of sight in full
// screen.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { launch, newPage, untilInPage, watch } from './support/browser.mjs';
import { openRunning } from './support/clock.mjs';
import { root, site } from './support/paths.mjs';
import { serve } from './support/server.mjs';

let server;
let scratch;
before(async () => {
  server = await serve(site());
  scratch = await mkdtemp(join(tmpdir(), 'iluminacao-lesson-'));
});
after(async () => {
  await server?.close();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

// The page written as the build writes it (web/CMakeLists.txt), from the given numbers.h: its
// Content-Security-Policy written in, then its lesson's numbers.
async function pageFrom(numbers) {
  const name = Math.random().toString(36).slice(2);
  const withPolicy = join(scratch, `policy-${name}.html`);
  const output = join(scratch, `index-${name}.html`);
  const web = join(root, 'web');
  const cmake = (...args) => promisify(execFile)('cmake', args);
  await cmake(`-DPAGE=${join(web, 'index.html')}`, `-DOUTPUT=${withPolicy}`, '-P', join(web, 'content_policy.cmake'));
  await cmake(`-DNUMBERS=${numbers}`, `-DTEMPLATE=${withPolicy}`, `-DOUTPUT=${output}`, '-P', join(web, 'lesson.cmake'));
  return readFile(output);
}

// Runs body(page) in a tab of a browser of its own, for a reader of `languages`, with the page
// (from `url`, the built site's if none) running in `viewport`; no errors on its console.
async function withPage({ languages = 'en-US', viewport = { width: 1280, height: 800, deviceScaleFactor: 1 }, url }, body) {
  const browser = await launch({ languages });
  try {
    const page = await newPage(browser, { first: true });
    const seen = watch(page);
    await page.setViewport(viewport);
    await openRunning(page, url ?? server.url);
    await body(page);
    assert.deepEqual(seen.errors, [], 'errors on the console');
  } finally {
    await browser.close();
  }
}

// Run in the page: the lesson's words as they show, in which language, and the parts shown.
const lesson = () => {
  const licao = document.getElementById('licao');
  const shown = [...licao.querySelectorAll('[lang]')].filter((p) => p.checkVisibility());
  return {
    shown: licao.checkVisibility(),
    text: licao.innerText.replace(/\s+/g, ' ').trim(),
    langs: shown.map((p) => p.lang),
    page: document.documentElement.lang,
  };
};

// The mode that each key leaves, with the white ambient or not, and what the words say of it:
// its name, as the mode's control has it, and the terms that make it.
const runs = [
  { key: null, mode: 0, white: false },
  { key: 'd', mode: 1, white: false },
  { key: '1', mode: 1, white: true },
  { key: 'e', mode: 2, white: false },
  { key: '1', mode: 2, white: true },
  { key: 'a', mode: 0, white: false },
];
const names = { 'pt-BR': ['Ambiente', 'Difusa', 'Especular'], 'en-US': ['Ambient', 'Diffuse', 'Specular'] };
const terms = [
  { has: [], lacks: ['N·L', 'N·H'] },
  { has: ['N·L'], lacks: ['N·H'] },
  { has: ['N·L', 'N·H'], lacks: [] },
];

describe('the lesson', { concurrency: true }, () => {
  for (const languages of Object.keys(names)) {
    test(`says what each mode shows, in the reader's language (${languages})`, () =>
      withPage({ languages }, async (page) => {
        let before = null;
        for (const { key, mode, white } of runs) {
          if (key) await page.keyboard.press(key);
          const now = await page.evaluate(lesson);
          const after = `after ${key ?? 'the start'}`;
          assert.ok(now.shown, `${after}: the lesson does not show`);
          assert.deepEqual(now.langs, [now.page], `${after}: the lesson's language`);
          assert.ok(now.text.includes(`${names[languages][mode]} (`), `${after}: "${now.text}" does not name the mode`);
          for (const term of terms[mode].has) assert.ok(now.text.includes(term), `${after}: no ${term} in "${now.text}"`);
          for (const term of terms[mode].lacks) assert.ok(!now.text.includes(term), `${after}: ${term} in "${now.text}"`);
          const parts = await page.evaluate(() =>
            [...document.querySelectorAll('#licao [data-branca]')].filter((p) => p.checkVisibility()).map((p) => p.dataset.branca),
          );
          assert.deepEqual(parts, mode === 0 ? [] : [white ? '1' : '0'], `${after}: the lights' ambient`);
          assert.notEqual(now.text, before, `${after}: the words did not change`);
          before = now.text;
        }
      }));
  }

  test('is written by the build from src/scene/numbers.h', async () => {
    const built = await readFile(join(site(), 'index.html'));
    assert.ok(built.equals(await pageFrom(join(root, 'src', 'scene', 'numbers.h'))), 'the built page is not lesson.cmake\'s');
  });

  // As a teacher would: the lights' diffuse colour, light 1's its own, a sharper highlight.
  test('shows a number changed in numbers.h', async () => {
    const numbers = await readFile(join(root, 'src', 'scene', 'numbers.h'), 'utf8');
    const changes = [
      [/const GLfloat LuzDifusa\[\] = \{[^}]*\};/, 'const GLfloat LuzDifusa[] = {0.2f, 0.4f, 1.0f, 1.0f};'],
      [/const GLfloat \*const CorDifusaLuz1 = \w+;/, 'const GLfloat CorDifusaLuz1[] = {0.125f, 0.5f, 0.75f, 1.0f};'],
      [/const GLint ExpoenteEspecular = \d+;/, 'const GLint ExpoenteEspecular = 37;'],
    ];
    let changed = numbers;
    for (const [from, to] of changes) {
      assert.match(changed, from, 'numbers.h has changed its form');
      changed = changed.replace(from, to);
    }
    const path = join(scratch, 'numbers.h');
    await writeFile(path, changed);
    // A host of its own, serving the site with that page.
    const host = await serve(site());
    host.replace('index.html', await pageFrom(path));
    try {
      await withPage({ url: host.url }, async (page) => {
        await page.keyboard.press('d');
        const diffuse = (await page.evaluate(lesson)).text;
        assert.ok(diffuse.includes('(0.2, 0.4, 1) and (0.125, 0.5, 0.75)'), `"${diffuse}"`);
        await page.keyboard.press('e');
        const specular = (await page.evaluate(lesson)).text;
        assert.ok(specular.includes('shininess, 37,'), `"${specular}"`);
        const portuguese = await page.$eval('#licao [lang="pt"] [data-modo="1"]', (p) => p.textContent.replace(/\s+/g, ' '));
        assert.ok(portuguese.includes('(0,2, 0,4, 1) e (0,125, 0,5, 0,75)'), `"${portuguese}"`);
      });
    } finally {
      await host.close();
    }
  });

  // Beside the picture where the page is wide, below the controls where it is narrow (a phone
  // held upright), and never over either, in the mode with the most words too.
  const screens = [
    { name: 'a desktop', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 }, place: 'beside' },
    { name: 'a phone held upright', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, place: 'below' },
    { name: 'a phone turned', viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, place: 'below' },
    { name: 'a 700 x 500 window', viewport: { width: 700, height: 500, deviceScaleFactor: 1 }, place: 'below' },
    { name: '400 %', viewport: { width: 320, height: 200, deviceScaleFactor: 4 }, place: 'below' },
  ];
  for (const { name, viewport, place } of screens) {
    test(`on ${name}, ${place} the picture and never over it`, () =>
      withPage({ viewport }, async (page) => {
        for (const keys of [[], ['e', '1']]) {
          for (const key of keys) await page.keyboard.press(key);
          const seen = await page.evaluate(() => {
            const box = (e) => {
              const r = e.getBoundingClientRect();
              return { name: e.id || e.textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
            };
            return {
              width: document.body.clientWidth,
              lesson: box(document.getElementById('licao')),
              others: [canvas, ...document.querySelectorAll('#controles button')].map(box),
            };
          });
          const { lesson: l, others } = seen;
          for (const o of others) {
            const apart = l.right <= o.left || o.right <= l.left || l.bottom <= o.top || o.bottom <= l.top;
            assert.ok(apart, `the lesson ${JSON.stringify(l)} lies over ${JSON.stringify(o)}`);
          }
          const [picture] = others;
          const right = Math.max(...others.map((o) => o.right));
          const bottom = Math.max(...others.map((o) => o.bottom));
          if (place === 'beside') {
            assert.ok(l.left >= right && l.top < picture.bottom, `the lesson ${JSON.stringify(l)} is not beside the picture`);
            // The picture and the words centred in the page.
            const margins = [picture.left, seen.width - l.right];
            assert.ok(Math.abs(margins[0] - margins[1]) <= 1, `margins of ${margins} either side`);
          } else {
            assert.ok(l.top >= bottom, `the lesson ${JSON.stringify(l)} is not below the picture and its controls`);
          }
        }
      }));
  }

  test('is out of sight in full screen, and back in the window', () =>
    withPage({}, async (page) => {
      const shown = () => page.evaluate(() => document.getElementById('licao').checkVisibility());
      assert.ok(await shown(), 'the lesson does not show');
      await page.keyboard.press('ArrowUp');
      await untilInPage(page, () => document.fullscreenElement && canvas.style.width === `${screen.width}px`, 'full screen');
      assert.equal(await shown(), false, 'the lesson shows in full screen');
      await page.keyboard.press('ArrowDown');
      await untilInPage(page, () => !document.fullscreenElement && canvas.style.width === '700px', 'the window again');
      assert.ok(await shown(), 'the lesson does not show again');
    }));
});
