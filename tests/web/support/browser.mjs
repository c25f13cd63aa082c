// Real headless Chromium (the machine's own, found on PATH), driven by puppeteer-core, with
// WebGL drawn on the CPU by SwiftShader: no GPU is needed.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, delimiter } from 'node:path';
import { accessSync, constants } from 'node:fs';
import puppeteer from 'puppeteer-core';

const names = ['chromium', 'chromium-browser', 'google-chrome'];

// How long a load or a wait may take before the test gives up on it: only a guard against a
// hang, as long as a slow machine running many tests at once can need.
export const patience = 120000;

// Polls until probe() gives something truthy, and gives that; fails after `patience`.
export async function until(probe, what) {
  const deadline = Date.now() + patience;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`waited in vain for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The same for a probe run in the page, with its arguments.
export function untilInPage(page, probe, what, ...args) {
  return until(() => page.evaluate(probe, ...args), what);
}

export function findChromium() {
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of names) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not there, or not runnable: the next
      }
    }
  }
  throw new Error(`no Chromium on PATH (looked for ${names.join(', ')}): scripts/web installs it`);
}

// A browser with a profile of its own, removed when it closes; `args`, more of Chromium's
// switches; `languages`, the reader's languages in order (as Accept-Language has them, e.g.
// 'fr,pt-BR'), which headless Chromium takes from --accept-lang (it leaves --lang aside).
export async function launch({ args: more = [], languages } = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'iluminacao-chromium-'));
  const args = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--window-size=1024,768',
    ...(languages ? [`--accept-lang=${languages}`] : []),
    ...more,
  ];
  // Chromium's sandbox refuses to start as root; as anyone else it stays on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await rm(profile, { recursive: true, force: true });
  };
  return browser;
}

// A new tab, or the browser's first one, with waits as long as `patience`.
export async function newPage(browser, { first = false } = {}) {
  const page = first ? (await browser.pages())[0] : await browser.newPage();
  page.setDefaultTimeout(patience);
  return page;
}

// What the page says on its console and what it throws, as lines of text; a violation of the
// page's Content-Security-Policy is an error too ("Content-Security-Policy violation: DIRECTIVE
// BLOCKED"), reported from each document that the tab opens from now on.
export function watch(page) {
  const errors = [];
  const messages = [];
  page
    .evaluateOnNewDocument(() => {
      document.addEventListener('securitypolicyviolation', (e) => {
        console.error(`Content-Security-Policy violation: ${e.effectiveDirective} ${e.blockedURI}`);
      });
    })
    .catch(() => {});
  page.on('console', (m) => {
    messages.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(`uncaught: ${e.message}`));
  return { errors, messages };
}
