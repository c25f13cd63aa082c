// The page after a first visit, in a browser of its own for each test: with the network gone,
// a reload starts the program from the copies that the page's service worker keeps; a new
// build on the host is the one taken on the next visit with a network, and then the one
// kept; a host caught halfway through an upload leaves the copies whole; and the page can be
// added to a home screen, with the program's title and icon.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { until } from './support/browser.mjs';
import { frameAt, holdClock, untilStarted } from './support/clock.mjs';
import { compare, outlineMisses, tolerance } from './support/compare.mjs';
import { desktopFrame } from './support/desktop.mjs';
import { desktopTool, root, site } from './support/paths.mjs';
import { serve } from './support/server.mjs';
import { inBrowserOfItsOwn } from './support/session.mjs';
import { sight } from './support/sight.mjs';

const title = 'Computação Gráfica - Exemplo de Iluminação';
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The cubes' flat colour, red 0.5, as index.wasm holds it; and another build's, red 0.25.
const colour = Buffer.from(new Float32Array([0.5, 0.3, 0]).buffer);
const otherRed = 0.25;

// Another build of the page, made as the build makes one: index.wasm with the cubes' red
// changed, and the service worker written for it by web/service_worker.cmake, with the
// digests of the files it copies. Resolves to those two files' bytes, by name.
async function anotherBuild() {
  const folder = await mkdtemp(join(tmpdir(), 'iluminacao-build-'));
  try {
    await cp(site(), folder, { recursive: true });
    const wasm = await readFile(join(site(), 'index.wasm'));
    const at = wasm.indexOf(colour);
    assert.ok(at >= 0 && wasm.indexOf(colour, at + 1) < 0, 'index.wasm has not once the cubes\' colour');
    const other = Buffer.from(wasm);
    other.writeFloatLE(otherRed, at);
    await writeFile(join(folder, 'index.wasm'), other);
    const worker = await readFile(join(site(), 'service_worker.js'), 'utf8');
    assert.ok(worker.includes(`'index.wasm': '${sha256(wasm)}'`), 'the worker lacks index.wasm\'s digest');
    const copied = [...worker.matchAll(/^ {2}'([^']+)': '[0-9a-f]{64}',$/gm)].map((m) => m[1]);
    await promisify(execFile)('cmake', [
      `-DSITE=${folder}`,
      `-DFILES=${copied.join(',')}`,
      `-DTEMPLATE=${join(root, 'web/service_worker.js')}`,
      `-DOUTPUT=${join(folder, 'service_worker.js')}`,
      '-P',
      join(root, 'web/service_worker.cmake'),
    ]);
    return { 'index.wasm': other, 'service_worker.js': await readFile(join(folder, 'service_worker.js')) };
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

// The red of the cubes in the first frame (the ambient mode: their flat colour), in 255ths:
// the commonest colour other than black.
function cubesRed({ rgb }) {
  const counts = new Map();
  for (let i = 0; i < rgb.length; i += 3) {
    if (rgb[i] + rgb[i + 1] + rgb[i + 2] === 0) continue;
    counts.set(rgb[i], (counts.get(rgb[i]) ?? 0) + 1);
  }
  return [...counts].sort((a, b) => b[1] - a[1])[0]?.[0];
}

// The first frame's cubes are red `red` (0 to 1), within the rounding that WebGL's dither
// gives either way.
function assertRed(frame, red, when) {
  const got = cubesRed(frame);
  assert.ok(Math.abs(got - 255 * red) <= 1, `${when}, the cubes' red is ${got}/255, not ${255 * red}`);
}


// A browser of its own (a new profile: no worker installed yet) and a host of its own:
// body(page, server) in its one tab, whose clock is held on every visit, and whose console
// must stay free of errors throughout.
async function withHost(body) {
  const server = await serve(site());
  try {
    await inBrowserOfItsOwn({}, async (page) => {
      await holdClock(page);
      await body(page, server);
    });
  } finally {
    await server.close();
  }
}

// A visit to the page (the tab's first, or a reload): its first frame, and the paths that the
// host served for it.
async function visit(page, server) {
  const from = server.served.length;
  await page.goto(server.url);
  await untilStarted(page);
  const frame = await frameAt(page, 1);
  return { frame, served: server.served.slice(from) };
}

// The page's service workers as the browser reports them (new, installing, installed,
// activating, activated or redundant), numbered in the order they came.
async function watchWorkers(page) {
  const client = await page.createCDPSession();
  const versions = new Map();
  client.on('ServiceWorker.workerVersionUpdated', ({ versions: updated }) => {
    for (const { versionId, status } of updated) versions.set(versionId, status);
  });
  await client.send('ServiceWorker.enable');
  // The status that the n-th worker ends in, installed and active or given up.
  return (n, what) =>
    until(() => {
      const status = [...versions.values()][n];
      return ['activated', 'redundant'].includes(status) && status;
    }, what);
}

// Once the first visit's worker is active, with its copies kept.
const installed = (page) => page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active.state));

describe('after a first visit', { concurrency: true }, () => {
  test('a reload with the network gone draws the program\'s first frame', () =>
    withHost(async (page, server) => {
      const reference = desktopFrame(desktopTool(), [1]);
      await visit(page, server);
      await installed(page);
      server.network(false);
      const { frame, served } = await visit(page, server);
      assert.deepEqual(served, [], 'the host served a request with the network gone');
      const desktop = await reference;
      const result = compare(frame, desktop.frame, desktop.parts);
      assert.deepEqual(outlineMisses(frame, desktop.frame, desktop.outline).misses, [], 'the cubes stand elsewhere');
      assert.deepEqual(result.failures, [], `more than ${tolerance}/255 apart`);
      assert.ok(result.onCubes > 15000, `only ${result.onCubes} pixels on the cubes compared`);
      const { canvas, message } = await page.evaluate(sight);
      assert.deepEqual({ canvas, message }, { canvas: true, message: null });
    }));

  test('a new build on the host is taken on the next visit with a network, and kept for one without', () =>
    withHost(async (page, server) => {
      const build = await anotherBuild();
      const first = await visit(page, server);
      assertRed(first.frame, 0.5, 'on the first visit');
      await installed(page);
      const workers = await watchWorkers(page);
      for (const [name, bytes] of Object.entries(build)) server.replace(name, bytes);
      const next = await visit(page, server);
      assert.ok(next.served.includes('/index.wasm'), `the next visit fetched ${next.served.join(' ')}`);
      assertRed(next.frame, otherRed, 'on the next visit');
      // The browser fetches the new worker after the visit, and it copies the new build.
      assert.equal(await workers(1, 'the new build\'s worker'), 'activated', 'the new build\'s worker');
      server.network(false);
      const offline = await visit(page, server);
      assertRed(offline.frame, otherRed, 'then with no network');
    }));

  // The host has the new build's worker but still the old index.wasm: that worker finds a file
  // that is not its build's and is not installed, so the old build's copies stay; once the
  // upload is whole, the next visit installs it, with the new build's copies.
  test('a host caught halfway through an upload leaves the copies whole', () =>
    withHost(async (page, server) => {
      const build = await anotherBuild();
      await visit(page, server);
      await installed(page);
      const workers = await watchWorkers(page);
      server.replace('service_worker.js', build['service_worker.js']);
      const halfway = await visit(page, server);
      assertRed(halfway.frame, 0.5, 'halfway through the upload');
      assert.equal(await workers(1, 'the new worker'), 'redundant', 'the new worker, halfway through the upload');
      server.network(false);
      const old = await visit(page, server);
      assertRed(old.frame, 0.5, 'then with no network');
      server.network(true);
      server.replace('index.wasm', build['index.wasm']);
      await visit(page, server);
      assert.equal(await workers(2, 'the new build\'s worker'), 'activated', 'the new build\'s worker, once uploaded');
      server.network(false);
      const offline = await visit(page, server);
      assertRed(offline.frame, otherRed, 'then with no network');
    }));
});

// Browsers run no service worker for a page from plain http other than localhost's: there
// the page runs as ever, from the host each time.
test('from plain http elsewhere (a lab server), the page runs as ever, with no worker', async () => {
  const server = await serve(site());
  const port = new URL(server.url).port;
  try {
    await inBrowserOfItsOwn({ args: ['--host-resolver-rules=MAP lab.example 127.0.0.1'] }, async (page) => {
      const reference = desktopFrame(desktopTool(), [1]);
      await holdClock(page);
      const url = `http://lab.example:${port}/`;
      await page.goto(url);
      await untilStarted(page);
      const frame = await frameAt(page, 1);
      const desktop = await reference;
      assert.deepEqual(compare(frame, desktop.frame, desktop.parts).failures, [], `more than ${tolerance}/255 apart`);
      await page.waitForSelector('link[rel="manifest"]');
      const { canvas, message } = await page.evaluate(sight);
      const browser = await page.evaluate(() => ({ secure: isSecureContext, workers: 'serviceWorker' in navigator }));
      assert.deepEqual(browser, { secure: false, workers: false }, 'the page is not one that browsers run workers for');
      assert.deepEqual({ canvas, message }, { canvas: true, message: null });
    });
  } finally {
    await server.close();
  }
});

test('the page can be added to a home screen, under the program\'s title, with its icon', () =>
  withHost(async (page, server) => {
    await visit(page, server);
    await page.waitForSelector('link[rel="manifest"]');
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'the browser would not install the page');
    const { url, errors, data } = await client.send('Page.getAppManifest');
    assert.deepEqual(errors, [], 'the manifest\'s errors');
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, title);
    assert.equal(manifest.short_name, 'Iluminação');
    assert.equal(new URL(manifest.start_url, url).href, server.url, 'the start is not the page');
    const sizes = [];
    for (const { src, sizes: side } of manifest.icons) {
      const icon = await page.evaluate(async (href) => {
        const image = new Image();
        image.src = href;
        await image.decode();
        const bytes = new Uint8Array(await (await fetch(href)).arrayBuffer());
        return { size: `${image.naturalWidth}x${image.naturalHeight}`, bytes: [...bytes] };
      }, new URL(src, url).href);
      assert.equal(icon.size, side, `${src}'s size`);
      const program = await readFile(join(root, `data/icons/hicolor/${side}/apps/iluminacao.png`));
      assert.ok(Buffer.from(icon.bytes).equals(program), `${src} is not the program's ${side} icon`);
      sizes.push(side);
    }
    // A home screen takes an icon of 144 pixels or more.
    assert.ok(sizes.includes('256x256'), `icons of ${sizes.join(', ')}`);
  }));
