// The desktop build's frame for the same steps, drawn by the program's own code in a window on
// an X server of its own (Xvfb, started by scripts/lib/with-x-server for this one frame), with
// which cube face each pixel shows.
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { compare, outlineMisses, tolerance } from './compare.mjs';
import { desktopTool } from './paths.mjs';

// Runs a command on an X server of its own, reachable only with its cookie, ended with it.
const withXServer = fileURLToPath(new URL('../../../scripts/lib/with-x-server', import.meta.url));

function run(program, args, env) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let log = '';
    child.stderr.on('data', (d) => (log += d));
    child.once('error', reject);
    child.once('exit', (code) =>
      code === 0 ? resolve() : reject(new Error(`${program} ${args.join(' ')}: status ${code}: ${log}`)),
    );
  });
}

// Netpbm's binary grey (P5) and colour (P6) images, as { width, height, data }.
function parseNetpbm(buffer) {
  const header = buffer.toString('latin1', 0, 64).match(/^P([56])\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error('not a binary PGM or PPM image');
  const [, kind, width, height] = header;
  const data = buffer.subarray(header[0].length);
  const size = Number(width) * Number(height) * (kind === '6' ? 3 : 1);
  if (data.length !== size) throw new Error(`image data is ${data.length} bytes, not ${size}`);
  return { width: Number(width), height: Number(height), data };
}

// The desktop frame after the steps (keys and frame counts, as the browser is given them):
// { frame: { width, height, rgb }, parts, outline } with a byte a pixel: in parts 0 for the
// background and 1 + cube * 6 + face on the cubes, in outline 1 where the cubes' outline
// crosses the pixel. `size`, [width, height] in pixels, is the window's if not 700 x 500, on a
// screen large enough for it.
export async function desktopFrame(tool, steps, { size } = {}) {
  const folder = await mkdtemp(join(tmpdir(), 'iluminacao-desktop-'));
  try {
    const framePath = join(folder, 'frame.ppm');
    const partsPath = join(folder, 'parts.pgm');
    const stepArgs = steps.map((s) => (typeof s === 'number' ? String(s) : `key=${s}`));
    const sizeArgs = size ? [`size=${size[0]}x${size[1]}`] : [];
    const screen = size ? ['--screen', `${Math.max(1280, size[0])}x${Math.max(1024, size[1])}x24`] : [];
    await run(withXServer, [...screen, '--', tool, framePath, partsPath, ...sizeArgs, ...stepArgs], process.env);
    const frame = parseNetpbm(await readFile(framePath));
    const parts = parseNetpbm(await readFile(partsPath));
    return {
      frame: { width: frame.width, height: frame.height, rgb: frame.data },
      parts: parts.data.map((v) => v & 127),
      outline: parts.data.map((v) => v >> 7),
    };
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

// Asserts that the page's frame is the desktop program's after the same steps, in a window the
// size of the drawing buffer: the cubes where the desktop has them, every pixel compared
// within the tolerance. `t`: the test, told the largest difference.
export async function assertDesktopFrame(t, frame, steps) {
  const reference = await desktopFrame(desktopTool(), steps, { size: [frame.width, frame.height] });
  const result = compare(frame, reference.frame, reference.parts);
  t.diagnostic(`${frame.width} x ${frame.height} after ${JSON.stringify(steps)}: largest difference ${result.largest}/255`);
  assert.deepEqual(outlineMisses(frame, reference.frame, reference.outline).misses, [], 'the cubes stand elsewhere');
  assert.deepEqual(result.failures, [], `more than ${tolerance}/255 apart`);
}
