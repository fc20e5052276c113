// Keeps the page's files so that it loads offline after the first visit. Every file comes
// from the network while there is one (so a new build shows at once) and is kept; without
// a network the kept copy answers. A page's query (?autostart) does not make another file.
'use strict';

const CACHE = 'pomuran-site';
const FILES = ['./', 'index.html', 'settings.html', 'page.css', 'storage.js', 'pomuran_page.js', 'settings.js',
               'pomuran.js', 'pomuran.wasm', 'pomuran.data', 'manifest.webmanifest', 'icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(new Request(request.url.split('?')[0]), response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw error;
    }
  })());
});
