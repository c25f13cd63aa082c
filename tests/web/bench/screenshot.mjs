// The page's picture for the README: Chromium's screenshot of the canvas in the specular mode
// with its highlights, at a turn where both cubes show two faces.
//   node screenshot.mjs OUT.png      (scripts/web --docs)
import { launch, newPage } from '../support/browser.mjs';
import { frameAt, openHeld } from '../support/clock.mjs';
import { site } from '../support/paths.mjs';
import { serve } from '../support/server.mjs';

const out = process.argv[2];
if (!out) throw new Error('usage: node screenshot.mjs OUT.png');
const server = await serve(site());
const browser = await launch();
try {
  const page = await newPage(browser);
  await page.setViewport({ width: 700, height: 500 });
  await openHeld(page, server.url);
  await page.keyboard.press('e');
  await frameAt(page, 31);
  // Shown as the browser shows it: the frame is left on the canvas, and no more come.
  await page.screenshot({ path: out, clip: { x: 0, y: 0, width: 700, height: 500 } });
  console.log(`Saved ${out}`);
} finally {
  await browser.close();
  await server.close();
}
