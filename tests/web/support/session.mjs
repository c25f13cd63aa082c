// The two set-ups of the page tests: a browser shared by a file's tests, one tab each, or a
// browser of a test's own.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { launch, newPage, watch } from './browser.mjs';
import { site } from './paths.mjs';
import { serve } from './server.mjs';

// The built page served on the loopback address and one headless Chromium, both started before
// the file's first test and ended after its last, with each test in a tab of its own.
// `launching`: as launch() takes it (the browser's switches, the reader's languages). Returns
// { url, browser, inTab }, the first two set once the file's tests start.
export function sharedBrowser(launching = {}) {
  let server;
  const session = {
    url: null,
    browser: null,
    // Runs body(page, seen) in a new tab, `seen` being what the tab says on its console
    // (watch()), and closes the tab after; resolves to what body resolves to. The tab passes
    // by the page's service worker, which an earlier tab has installed, so that each is a
    // first visit, as in a browser of its own (offline.test.mjs tests the worker).
    async inTab(body) {
      const page = await newPage(session.browser);
      await page.setBypassServiceWorker(true);
      const seen = watch(page);
      try {
        return await body(page, seen);
      } finally {
        await page.close();
      }
    },
  };
  before(async () => {
    server = await serve(site());
    session.url = server.url;
    session.browser = await launch(launching);
  });
  after(async () => {
    await session.browser?.close();
    await server?.close();
  });
  return session;
}

// Runs body(page, seen) in the one tab of a new browser of its own (a fresh profile, the tab
// shown, so that its animation frames and full screen are a foreground page's), `seen` being
// what the tab says on its console, which must stay free of errors throughout; the browser is
// closed after. `launching`: as launch() takes it.
export async function inBrowserOfItsOwn(launching, body) {
  const browser = await launch(launching);
  try {
    const page = await newPage(browser, { first: true });
    const seen = watch(page);
    const result = await body(page, seen);
    assert.deepEqual(seen.errors, [], 'errors on the console');
    return result;
  } finally {
    await browser.close();
  }
}
