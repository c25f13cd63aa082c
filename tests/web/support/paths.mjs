// Where scripts/web puts what the tests use: the built page (the web preset's build), and the
// desktop reference tool (the default preset's); and the project's root.
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const build = process.env.ILUMINACAO_WEB_BUILD ?? join(root, 'build-web');

function built(path) {
  if (!existsSync(path)) throw new Error(`${path} is missing: scripts/web builds it`);
  return path;
}

export const site = () => built(join(build, 'site'));
export const desktopTool = () =>
  built(
    process.env.ILUMINACAO_DESKTOP_FRAMES ??
      join(root, 'build', 'tests', 'web', 'reference', 'desktop_frames'),
  );
