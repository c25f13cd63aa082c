// The page's weight and its time to first frame, as a first visit meets them.
//   node page_bench.mjs [RUNS]      (scripts/web --bench)
// Weight: the bytes of index.html, page.js, icon.png, index.js and index.wasm, as they are and gzipped
// (level 9, as a web host may serve them; a PNG gains little). First frame: from the start of
// the navigation to the end of the rendering update that shows the program's first frame; each
// run in a fresh browser context, so nothing comes from a cache. Served from 127.0.0.1, so the
// network adds nothing: on the web the download comes on top.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch } from '../support/browser.mjs';
import { site } from '../support/paths.mjs';
import { serve } from '../support/server.mjs';

const runs = Number(process.argv[2] ?? 15);
const files = ['index.html', 'page.js', 'icon.png', 'index.js', 'index.wasm'];

let raw = 0;
let gzipped = 0;
for (const file of files) {
  const bytes = await readFile(join(site(), file));
  const packed = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gzipped += packed;
  console.log(`${file.padEnd(11)} ${String(bytes.length).padStart(7)} bytes, gzipped ${String(packed).padStart(6)}`);
}
console.log(`${'page'.padEnd(11)} ${String(raw).padStart(7)} bytes, gzipped ${String(gzipped).padStart(6)}`);

// Records, in the page, when the program asked for its WebGL context (in main, once index.js
// and index.wasm are in), when it made its first draw call, and when the browser had updated
// the rendering with that frame: after the animation frame that the draw call was made in, or
// after the next one for a draw call made outside any.
const watchFirstFrame = () => {
  const { getContext } = HTMLCanvasElement.prototype;
  HTMLCanvasElement.prototype.getContext = function (...a) {
    window.__context ??= performance.now();
    return getContext.apply(this, a);
  };
  const request = window.requestAnimationFrame;
  let inFrame = false;
  window.requestAnimationFrame = (callback) =>
    request.call(window, (time) => {
      inFrame = true;
      try {
        callback(time);
      } finally {
        inFrame = false;
      }
    });
  // A message posted in an animation frame is taken once the rendering it belongs to is done.
  const afterRendering = () => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => (window.__painted = performance.now());
    channel.port2.postMessage(0);
  };
  const gl = WebGLRenderingContext.prototype;
  const { drawElements } = gl;
  gl.drawElements = function (...a) {
    const result = drawElements.apply(this, a);
    if (window.__drawn === undefined) {
      window.__drawn = performance.now();
      if (inFrame) afterRendering();
      else request.call(window, afterRendering);
    }
    return result;
  };
};

const server = await serve(site());
const browser = await launch();
const loaded = [];
const started = [];
const drawn = [];
const painted = [];
try {
  for (let run = 0; run < runs; run++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(watchFirstFrame);
    await page.goto(server.url);
    await page.waitForFunction(() => window.__painted !== undefined, { timeout: 60000 });
    const times = await page.evaluate(() => [
      Math.max(
        ...performance
          .getEntriesByType('resource')
          .filter((r) => /\/index\.(js|wasm)$/.test(r.name))
          .map((r) => r.responseEnd),
      ),
      window.__context,
      window.__drawn,
      window.__painted,
    ]);
    loaded.push(times[0]);
    started.push(times[1]);
    drawn.push(times[2]);
    painted.push(times[3]);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const summary = (values) =>
  `median ${median(values).toFixed(1)} ms (${Math.min(...values).toFixed(1)} to ${Math.max(...values).toFixed(1)})`;
console.log(`over ${runs} runs, from the start of the navigation:`);
console.log(`  index.js and index.wasm in  ${summary(loaded)}`);
console.log(`  WebGL context asked for     ${summary(started)}`);
console.log(`  first frame drawn           ${summary(drawn)}`);
console.log(`  first frame painted         ${summary(painted)}`);
