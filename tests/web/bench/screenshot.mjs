// The page's picture for docs/web.md: Chromium's screenshot of the canvas in the specular mode
// with its highlights, at a turn where both cubes show two faces, the controls below it and the
// lesson beside it, in Portuguese, as a desktop browser shows them.
//   node screenshot.mjs OUT.png      (scripts/web --docs)
import { launch, newPage } from '../support/browser.mjs';
import { frameAt, openHeld } from '../support/clock.mjs';
import { site } from '../support/paths.mjs';
import { serve } from '../support/server.mjs';

const out = process.argv[2];
if (!out) throw new Error('usage: node screenshot.mjs OUT.png');
const server = await serve(site());
const browser = await launch({ languages: 'pt-BR' });
try {
  const page = await newPage(browser);
  await page.setViewport({ width: 1200, height: 620 });
  await openHeld(page, server.url);
  await page.keyboard.press('e');
  await frameAt(page, 31);
  // Shown as the browser shows it: the frame is left on the canvas, and no more come.
  const clip = await page.evaluate(() => {
    const boxes = ['programa', 'licao'].map((id) => document.getElementById(id).getBoundingClientRect());
    const left = Math.floor(Math.min(...boxes.map((b) => b.left)));
    const right = Math.ceil(Math.max(...boxes.map((b) => b.right)));
    return { x: left, y: 0, width: right - left, height: Math.ceil(Math.max(...boxes.map((b) => b.bottom))) };
  });
  await page.screenshot({ path: out, clip });
  console.log(`Saved ${out}`);
} finally {
  await browser.close();
  await server.close();
}
