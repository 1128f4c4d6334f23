// The page's service worker: the page's files kept in a cache named by their digest, which
// the build stamps in, and answered from there first, so that after one visit the page
// starts and searches with no network. A new page has a new digest and so a cache of its
// own; the old one is dropped once the new worker is in charge.
const CACHE = 'orbitalis-@PAGE_DIGEST@';
const FILES = ['index.html', 'orbitalis.js', 'orbitalis.wasm', 'orbitalis.webmanifest', 'orbitalis.svg'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
      .then(names => Promise.all(names.filter(name => name.startsWith('orbitalis-') && name !== CACHE)
          .map(name => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The page's folder itself (however the server names its index) is the page.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(async cache =>
      await cache.match(request, {ignoreSearch: true}) ||
      (request.mode === 'navigate' && await cache.match('index.html')) ||
      fetch(request)));
});
