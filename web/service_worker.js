// The page's service worker: after a first visit, the page starts with no network too.
//  - With a network, each of the page's files comes from the web host, checked afresh (a
//    conditional request, whatever the host's cache headers say), so that a new build's files
//    are the ones taken on the very next visit.
//  - With none (the fetch fails), each comes from the copies kept here: the whole of one
//    build, taken when this worker installs, checked against the SHA-256 digests that the
//    build wrote in below, and kept only if every one matches. A new build is thus a new
//    worker: the browser fetches it on the next visit with a network, and it replaces the old
//    build's copies with its own. A host caught halfway through an upload fails the check, and
//    the previous whole build stays.
// Other requests are left to the browser.

// The site's files, with the hex SHA-256 of each as built (web/CMakeLists.txt writes them in).
const digests = {
@SITE_DIGESTS@
};

// One set of copies for each build, named after the build (a digest of the digests above) and
// after the worker's scope, so that two copies of the page on one host keep theirs apart.
const prefix = `iluminacao ${self.registration.scope} `;
const cacheName = prefix + '@SITE_VERSION@';

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

// This build's files, fetched afresh, all checked before any is kept.
async function copyTheSite() {
  const fetched = await Promise.all(
    Object.entries(digests).map(async ([name, digest]) => {
      const response = await fetch(name, { cache: 'no-cache' });
      if (!response.ok) throw new Error(`${name}: HTTP status ${response.status}`);
      const bytes = await response.arrayBuffer();
      if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== digest) {
        throw new Error(`${name} on the host is not this build's`);
      }
      // A new response of the same bytes and headers: one that came by a redirect would not
      // be taken for the page's own address.
      return [name, new Response(bytes, { headers: response.headers })];
    }),
  );
  const cache = await caches.open(cacheName);
  try {
    await Promise.all(fetched.map(([name, response]) => cache.put(name, response)));
  } catch (error) {
    await caches.delete(cacheName);
    throw error;
  }
}

self.addEventListener('install', (event) => {
  // Once the copies are kept, this worker takes the old one's place at once, rather than once
  // every tab of the page has closed: the next start with no network finds this build.
  event.waitUntil(copyTheSite().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys().then((names) =>
      Promise.all(names.filter((n) => n.startsWith(prefix) && n !== cacheName).map((n) => caches.delete(n))),
    ),
  );
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  // The scope's own address is the page, as the host serves index.html for it.
  const name = new URL(request.url).pathname.slice(new URL(self.registration.scope).pathname.length) || 'index.html';
  if (!Object.hasOwn(digests, name)) return;
  event.respondWith(
    fetch(request, { cache: 'no-cache' }).catch(async (error) => {
      const copy = await caches.match(name, { cacheName });
      if (!copy) throw error;
      return copy;
    }),
  );
});
