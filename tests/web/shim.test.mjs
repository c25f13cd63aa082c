// The web build's mending of the GL emulation rewrites the vertex shader text that Emscripten
// 3.1.6 generates. Served an index.js whose emulation generates other text, as another
// Emscripten version might, the program must stop with an error on the page as soon as it
// would light the cubes, and draw no lit frame at all.
import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { frameAt, openHeld } from './support/clock.mjs';
import { site } from './support/paths.mjs';
import { sharedBrowser } from './support/session.mjs';
import { assertMessageShown, sight } from './support/sight.mjs';

// Pieces of the emulation's shader generator in index.js, each changed into valid shader text
// that the mending does not expect.
const changes = [
  {
    name: 'the light direction',
    stock: '"    vec3 lightDirection = normalize(u_lightPosition"',
    other: '"    vec3 lightDirection = normalize(1.0 * u_lightPosition"',
    expected: /vec3 lightDirection = normalize\(u_lightPosition0\)\.xyz;/,
  },
  {
    name: 'the eye-space position',
    stock: '"  vec4 ecPosition = u_modelView * a_position;"',
    other: '"  vec4 ecPosition = (u_modelView * a_position);"',
    expected: /vec4 ecPosition = u_modelView \* a_position;/,
  },
];

const session = sharedBrowser({ languages: 'pt-BR' });
let stockScript;
before(async () => {
  stockScript = await readFile(join(site(), 'index.js'), 'utf8');
});

// Opens the page with index.js as given, draws 10 flat frames, presses d and lets the program
// run on. Returns the draw calls made after d, what the page shows and the console's errors.
const pressDWith = (script) =>
  session.inTab(async (page, seen) => {
    await page.setRequestInterception(true);
    page.on('request', (request) =>
      request.url().endsWith('/index.js')
        ? request.respond({ contentType: 'text/javascript', body: script })
        : request.continue(),
    );
    await openHeld(page, session.url);
    await frameAt(page, 10);
    const before = await page.evaluate(() => window.__clock.draws());
    await page.keyboard.press('d');
    const after = await page.evaluate(() => {
      window.__clock.runTo(20);
      return window.__clock.draws();
    });
    return { drawn: after - before, sight: await page.evaluate(sight), errors: seen.errors };
  });

describe('the mended shader text', { concurrency: true }, () => {
  test('as built, d lights the cubes', async () => {
    const { drawn, sight: { canvas, message }, errors } = await pressDWith(stockScript);
    assert.deepEqual({ drawn, canvas, message, errors }, { drawn: 20, canvas: true, message: null, errors: [] });
  });

  for (const { name, stock, other, expected } of changes) {
    test(`another text for ${name} stops the program with an error on the page`, async (t) => {
      assert.equal(stockScript.split(stock).length, 2, `index.js has not once ${stock}`);
      const result = await pressDWith(stockScript.replace(stock, other));
      t.diagnostic(`${result.sight.message} / console: ${result.errors.join(' / ')}`);
      assert.equal(result.drawn, 0, 'lit cubes were drawn');
      assertMessageShown(result.sight, /^Erro: .*cannot draw this faithfully/);
      assert.match(result.sight.message, expected, 'the message names the text it did not find');
      assert.ok(result.errors.length > 0, 'nothing on the console');
    });
  }
});
