// A static file server for one folder, on the loopback address only, for the page under test.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// As many static hosts do, each file is served with the time it was put there and no
// Cache-Control, which lets a browser take it from its cache, unasked, for a tenth of its age:
// the folder's files as put there a year ago, and replaced ones as they are replaced.
const longAgo = new Date(Date.now() - 365 * 24 * 3600 * 1000).toUTCString();

// Resolves to { url, close(), served, replace(name, bytes), network(on) } once the server
// listens on a free port of 127.0.0.1. `served`: the paths of the requests answered, in order.
// replace(): from then on, serves those bytes for that file of the folder (a host given
// another build). network(false): from then on every connection is cut as it comes, and the
// open ones at once, as when the network drops, until network(true).
export function serve(folder) {
  const served = [];
  const replaced = new Map(); // a file's name: { bytes, at }
  const sockets = new Set();
  let up = true;
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const name = path.endsWith('/') ? join(path, 'index.html') : path;
    const file = join(folder, name);
    try {
      const replacement = replaced.get(name.slice(1));
      const body = replacement?.bytes ?? (await readFile(file));
      response.writeHead(200, {
        'Content-Type': types[extname(file)] ?? 'application/octet-stream',
        'Last-Modified': replacement?.at ?? longAgo,
      });
      response.end(body);
      served.push(path);
    } catch {
      response.writeHead(404).end();
    }
  });
  server.on('connection', (socket) => {
    if (!up) return socket.destroy();
    sockets.add(socket);
    socket.once('close', () => sockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        served,
        replace: (name, bytes) => replaced.set(name, { bytes, at: new Date().toUTCString() }),
        network(on) {
          up = on;
          if (!on) for (const socket of sockets) socket.destroy();
        },
        close: () =>
          new Promise((done) => {
            server.close(done);
            server.closeAllConnections();
          }),
      });
    });
  });
}
