import { patience } from './browser.mjs';

// The page's animation frames in the test's hands: installed before the page's own scripts run,
// it holds back every animation frame callback that the page asks for, and runs them one at a
// time when the test says. The program's loop takes a step in each animation frame, drawing
// one frame that starts with a clear, so the test knows which frame is on the canvas: frame n
// shows the cubes at n - 1 degrees. Timers run as the browser runs them, counted: the program
// should set none of its own.
const script = () => {
  const queue = [];
  let frames = 0;
  let draws = 0;
  let timers = 0;
  window.requestAnimationFrame = (callback) => queue.push(() => callback(performance.now()));
  for (const name of ['setTimeout', 'setInterval']) {
    const set = window[name];
    window[name] = function (...a) {
      timers += 1;
      return set.apply(this, a);
    };
  }
  const gl = WebGLRenderingContext.prototype;
  const { clear, drawArrays, drawElements } = gl;
  gl.clear = function (...a) { frames += 1; return clear.apply(this, a); };
  gl.drawArrays = function (...a) { draws += 1; return drawArrays.apply(this, a); };
  gl.drawElements = function (...a) { draws += 1; return drawElements.apply(this, a); };

  window.__clock = {
    frames: () => frames,
    draws: () => draws,
    timers: () => timers,
    pending: () => queue.length,
    // Runs held callbacks until frame n has been drawn whole, or none is left.
    runTo(n) {
      while (frames < n && queue.length > 0) {
        // What a callback throws is reported as the browser reports it when it runs them.
        try {
          queue.shift()();
        } catch (e) {
          reportError(e);
        }
      }
      return frames;
    },
    // Runs the callbacks held now, as the browser runs them in its next animation frame: not
    // those that they ask for.
    runFrame() {
      for (const callback of queue.splice(0)) {
        try {
          callback();
        } catch (e) {
          reportError(e);
        }
      }
      return frames;
    },
    // The canvas's pixels as RGB, top row first, read in the task that drew them, before the
    // browser shows them (and may clear the drawing buffer).
    pixels() {
      const canvas = document.getElementById('canvas');
      const context = canvas.getContext('webgl');
      const { width, height } = canvas;
      const rgba = new Uint8Array(width * height * 4);
      context.readPixels(0, 0, width, height, context.RGBA, context.UNSIGNED_BYTE, rgba);
      const rgb = new Uint8Array(width * height * 3);
      for (let y = 0; y < height; y++) {
        const from = (height - 1 - y) * width * 4;
        for (let x = 0; x < width; x++) {
          rgb.set(rgba.subarray(from + x * 4, from + x * 4 + 3), (y * width + x) * 3);
        }
      }
      let text = '';
      for (let i = 0; i < rgb.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
      }
      return { width, height, rgb: btoa(text) };
    },
  };
};

// Opens the page with its clock running freely, counting the frames in window.__frames, and
// waits for the first frame: from then on the program takes the keys.
export async function openRunning(page, url) {
  await page.evaluateOnNewDocument(() => {
    const { clear } = WebGLRenderingContext.prototype;
    window.__frames = 0;
    WebGLRenderingContext.prototype.clear = function (...a) {
      window.__frames += 1;
      return clear.apply(this, a);
    };
  });
  await page.goto(url);
  await page.waitForFunction(() => window.__frames > 0, { timeout: patience });
}

// Holds the clock of the pages that the tab opens from now on.
export const holdClock = (page) => page.evaluateOnNewDocument(script);

// Opens the page with the clock held, and waits until the program has started (its first
// callbacks are waiting), so that key presses reach its handlers.
export async function openHeld(page, url) {
  await holdClock(page);
  await page.goto(url);
  await untilStarted(page);
}

// Waits until the program in a page whose clock is held has started.
export async function untilStarted(page) {
  const deadline = Date.now() + patience;
  while (!(await page.evaluate(() => window.__clock.pending() > 0))) {
    if (Date.now() > deadline) throw new Error('the program never started');
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

// Runs the program to frame n and returns that frame.
export async function frameAt(page, n) {
  return framePixels(
    await page.evaluate((n) => {
      const reached = window.__clock.runTo(n);
      return { reached, ...window.__clock.pixels() };
    }, n),
    n,
  );
}

function framePixels(result, n) {
  if (result.reached !== n) throw new Error(`the program stopped at frame ${result.reached}, before ${n}`);
  return { width: result.width, height: result.height, rgb: Buffer.from(result.rgb, 'base64') };
}

// Presses keys and runs frames as a list of steps says: a number of frames, a key's name, or
// keys held together (e.g. ['Shift', 'KeyA']). Returns the last frame and the frames drawn.
export async function play(page, steps) {
  let frames = 0;
  let last = null;
  for (const step of steps) {
    if (typeof step === 'number') {
      frames += step;
      last = await frameAt(page, frames);
    } else if (Array.isArray(step)) {
      for (const key of step) await page.keyboard.down(key);
      for (const key of [...step].reverse()) await page.keyboard.up(key);
    } else {
      await page.keyboard.press(step);
    }
  }
  return { frame: last, frames };
}
