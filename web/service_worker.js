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
const resumos = {
@SITE_DIGESTS@
};

// One set of copies for each build, named after the build (a digest of the digests above) and
// after the worker's scope, so that two copies of the page on one host keep theirs apart.
const prefixo = `iluminacao ${self.registration.scope} `;
const nomeDasCopias = prefixo + '@SITE_VERSION@';

const emHexadecimal = (dados) => [...new Uint8Array(dados)].map((octeto) => octeto.toString(16).padStart(2, '0')).join('');

// This build's files, fetched afresh, all checked before any is kept.
async function copiaOSite() {
  const buscados = await Promise.all(
    Object.entries(resumos).map(async ([nome, resumo]) => {
      const resposta = await fetch(nome, { cache: 'no-cache' });
      if (!resposta.ok) throw new Error(`${nome}: HTTP status ${resposta.status}`);
      const conteudo = await resposta.arrayBuffer();
      if (emHexadecimal(await crypto.subtle.digest('SHA-256', conteudo)) !== resumo) {
        throw new Error(`${nome} on the host is not this build's`);
      }
      // A new response of the same bytes and headers: one that came by a redirect would not
      // be taken for the page's own address.
      return [nome, new Response(conteudo, { headers: resposta.headers })];
    }),
  );
  const copias = await caches.open(nomeDasCopias);
  try {
    await Promise.all(buscados.map(([nome, resposta]) => copias.put(nome, resposta)));
  } catch (erro) {
    await caches.delete(nomeDasCopias);
    throw erro;
  }
}

self.addEventListener('install', (evento) => {
  // Once the copies are kept, this worker takes the old one's place at once, rather than once
  // every tab of the page has closed: the next start with no network finds this build.
  evento.waitUntil(copiaOSite().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (evento) => {
  evento.waitUntil(
    caches.keys().then((nomes) =>
      Promise.all(nomes.filter((n) => n.startsWith(prefixo) && n !== nomeDasCopias).map((n) => caches.delete(n))),
    ),
  );
});

self.addEventListener('fetch', (evento) => {
  const pedido = evento.request;
  if (pedido.method !== 'GET' || !pedido.url.startsWith(self.registration.scope)) return;
  // The scope's own address is the page, as the host serves index.html for it.
  const nome = new URL(pedido.url).pathname.slice(new URL(self.registration.scope).pathname.length) || 'index.html';
  if (!Object.hasOwn(resumos, nome)) return;
  evento.respondWith(
    fetch(pedido, { cache: 'no-cache' }).catch(async (erro) => {
      const copia = await caches.match(nome, { cacheName: nomeDasCopias });
      if (!copia) throw erro;
      return copia;
    }),
  );
});
