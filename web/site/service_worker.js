// Keeps the page's files so that it loads offline after the first visit. Every file comes
// from the network while there is one (so a new build shows at once) and is kept; without
// a network the kept copy answers. A page's query (?autostart) does not make another file.
// The music's SoundFont (about 6 MB) is not fetched at install: only a play with music
// fetches it, it is kept then, and from then on the kept copy answers without the network
// (it is the same file until its name changes), so it is downloaded once, not at each visit.
'use strict';

const CACHE = 'pomuran-site';
const FILES = ['./', 'index.html', 'settings.html', 'page.css', 'storage.js', 'pomuran_page.js', 'settings.js',
               'pomuran.js', 'pomuran.wasm', 'pomuran.data', 'manifest.webmanifest', 'icon.png',
               'pomuran_music.js', 'spessasynth_processor.min.js'];
const KEPT_FIRST = /\.sf[23]$/;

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
    if (KEPT_FIRST.test(new URL(request.url).pathname)) {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
    }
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
