// The offline copy of the site: on its first visit every file of the build
// goes into one cache named by the build's hash, and from then on the page
// and its files come from there, with or without a network.
//
// A new build is a new worker (its file list below differs). It fills a
// cache of its own, checking every file against the list, and waits until
// a page that has all its files in hand tells it to take over (app.js):
// only then does it serve, and the old cache goes whole. A page still
// loading never gets files of two builds. The store (IndexedDB) is not the
// worker's business and stays as it is.
'use strict';

// The build's files, their SHA-256 and the hash of them all (web/stamp_worker.py).
const SITE = {"hash": "unbuilt", "files": {}};

const PREFIX = 'pimbrella-';
const CACHE = PREFIX + SITE.hash;
const scope = new URL(self.registration.scope);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// A file of the build from the network (not the browser's HTTP cache),
// refused unless its bytes are the listed ones.
async function fetchChecked(name) {
  const response = await fetch(new URL(name, scope), { cache: 'reload' });
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const bytes = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== SITE.files[name]) {
    throw new Error(`${name} is not the one of build ${SITE.hash}`);
  }
  return new Response(bytes, { headers: response.headers });
}

// All of the build or nothing: a file that fails leaves the install failed,
// and the browser tries again on a later visit.
async function fillCache() {
  const names = Object.keys(SITE.files);
  const responses = await Promise.all(names.map(fetchChecked));
  await caches.delete(CACHE);  // what an earlier, failed install of this build left
  const cache = await caches.open(CACHE);
  await Promise.all(names.map((name, i) => cache.put(new URL(name, scope), responses[i])));
}

self.addEventListener('install', (event) => {
  event.waitUntil(fillCache());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const old = (await caches.keys()).filter((name) => name.startsWith(PREFIX) && name !== CACHE);
    await Promise.all(old.map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// The site's file a request asks for, or null: navigations inside the
// scope's folder (with any query: ?trace, ?seed=N) get the page.
function siteFile(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) return 'index.html';
  return Object.prototype.hasOwnProperty.call(SITE.files, name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const name = siteFile(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(new URL(name, scope))) || fetch(event.request);
  })());
});
