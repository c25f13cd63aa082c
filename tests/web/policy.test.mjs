// The page's Content-Security-Policy: only its own files, the wasm that index.js compiles, and
// its one style. Every page that the tests open reports a violation as an error on its console
// (support/browser.mjs, watch()), so that none goes unseen; here the program runs through its
// keys and controls with the policy in force, and a script or style that the policy does not
// allow is refused, and reported.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { untilInPage } from './support/browser.mjs';
import { openRunning } from './support/clock.mjs';
import { sharedBrowser } from './support/session.mjs';

const session = sharedBrowser();

const policy = () => document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? null;

describe('the Content-Security-Policy', { concurrency: true }, () => {
  test('allows no inline script, no eval and nothing from elsewhere', () =>
    session.inTab(async (page) => {
      await page.goto(session.url);
      const directives = Object.fromEntries(
        (await page.evaluate(policy)).split(';').map((d) => d.trim().split(/\s+/)).map(([name, ...values]) => [name, values]),
      );
      assert.deepEqual(directives['default-src'], ["'self'"], 'default-src');
      assert.deepEqual(directives['script-src'], ["'self'", "'wasm-unsafe-eval'"], 'script-src');
      assert.equal(directives['style-src'].length, 2, 'style-src');
      assert.match(directives['style-src'][1], /^'sha256-[A-Za-z0-9+/]{43}='$/, 'the style\'s digest');
    }));

  test('the program runs through its keys, controls and full screen with no violation', () =>
    session.inTab(async (page, seen) => {
      await openRunning(page, session.url);
      for (const key of ['d', 'e', '1', 'a']) await page.keyboard.press(key);
      await page.click('#controles button[data-acao="pausa"]');
      await page.click('#controles button[data-acao="pausa"]');
      await page.keyboard.press('ArrowUp');
      await untilInPage(page, () => document.fullscreenElement, 'full screen');
      await page.keyboard.press('ArrowDown');
      await untilInPage(page, () => !document.fullscreenElement, 'out of full screen');
      const frames = await page.evaluate(() => window.__frames);
      await untilInPage(page, (n) => window.__frames > n + 5, 'more frames', frames);
      assert.deepEqual(seen.errors, [], 'errors on the console, violations among them');
    }));

  test('refuses an inline script and an inline style, and says so', () =>
    session.inTab(async (page, seen) => {
      await openRunning(page, session.url);
      await page.evaluate(() => {
        const script = document.createElement('script');
        script.textContent = 'window.__ran = true;';
        document.body.append(script);
        const style = document.createElement('style');
        style.textContent = 'body { background: red; }';
        document.head.append(style);
      });
      const violations = () => seen.errors.filter((e) => e.startsWith('Content-Security-Policy violation'));
      await new Promise((resolve) => {
        const poll = () => (violations().length >= 2 ? resolve() : setTimeout(poll, 20));
        poll();
      });
      assert.equal(await page.evaluate(() => window.__ran ?? false), false, 'the inline script ran');
      assert.deepEqual(
        violations().map((v) => v.split(' ')[2]).sort(),
        ['script-src-elem', 'style-src-elem'],
        'the violations reported',
      );
    }));
});
