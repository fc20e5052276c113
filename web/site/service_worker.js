// Keeps the site's files so that it loads offline, one release at a time. The build names
// the release from the site's content and writes here the release and every file's
// SHA-256; this worker's cache holds the files of its release only, and each page asks
// for its files with its release's name (?v=, site.js), so a page is always answered with
// files of the release it was loaded from, never a mix:
//  - a page of this release is answered from this release's cache; a file not kept yet
//    comes from the network (bypassing the HTTP cache) and is kept only when its bytes
//    are this release's; bytes of another release are refused, not mixed in;
//  - a page of an earlier release, still open (a tab that plays), is answered from that
//    release's cache, which stays until the release after the next;
//  - a new release (this script changed) is installed whole in the background: every file
//    the earlier release had kept, taken from the earlier cache when unchanged, from the
//    network otherwise. It then takes over at once, and the next start (a new tab, a
//    reload) shows it; no open page is reloaded under the user.
// A first visit keeps only the pages, their scripts and the licences at install; the rest
// is kept as the page fetches it and after the play's first frame ({keep: 'all'}), so the
// install does not compete with what the first frame needs. The music's files (the
// SoundFont is 6 MB) are kept only once music is chosen (fetched then), and the picture
// decoder's with its worker's script (0.4 MB compressed) once a picture needs it ({keep: 'pictures'} when the page
// has loaded it); an update keeps them again when the earlier release had them.
'use strict';

const RELEASE = '@POMURAN_RELEASE@';
// name inside the site -> SHA-256 (hex) of its bytes in this release.
const FILES = /*@POMURAN_FILES@*/{};
const CACHE = 'pomuran-' + RELEASE;
const PREFIX = 'pomuran-';
const RELEASE_LIST = 'release.json';  // FILES, kept in each release's cache
const PAGES = /^(index\.html|settings\.html|page\.css|[a-z_]+\.js|manifest\.webmanifest|icons\/.*|licenses\/.*)$/;
const MUSIC = /^(pomuran_music\.js|spessasynth_processor\.min\.js|.*\.sf[23])$/;
const PICTURES = /^(pomuran_pictures\.(js|wasm)|picture_worker\.js)$/;
// Kept only when the page wants them (not at install nor with the rest of the release).
const ON_DEMAND = (name) => MUSIC.test(name) || PICTURES.test(name);

const scope = new URL(self.registration.scope);

// The site's name of a request's path ('' and a folder are their index.html), or null
// for a path outside the site.
function nameOf(url) {
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  let name;
  try {
    name = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  } catch (e) {
    return null;
  }
  return name === '' || name.endsWith('/') ? name + 'index.html' : name;
}

function urlOf(name) {
  return new URL(name.split('/').map(encodeURIComponent).join('/'), scope).href;
}

// The address a page asks the file by: its scripts, style sheet, module and data with the
// release's name (site.js), the pages, manifest, icons and licences without. The network
// is asked by the same address, so that the browser's copy of the page's own fetch is
// revalidated (a 304) rather than sent again.
function pageUrlOf(name) {
  return /^([^/]+\.html|manifest\.webmanifest|icons\/.*|licenses\/.*)$/.test(name) ? urlOf(name)
    : urlOf(name) + '?v=' + encodeURIComponent(RELEASE);
}

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file from the network, never from the HTTP cache (a host that sends no cache
// headers would otherwise let it answer for hours); its bytes must be this release's.
async function fetchOfRelease(name) {
  const response = await fetch(pageUrlOf(name), { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const bytes = await response.arrayBuffer();
  if (FILES[name] && (await sha256(bytes)) !== FILES[name]) throw new Error(`${name}: the server has another release`);
  return new Response(bytes, { status: 200, headers: response.headers });
}

// The other releases' caches with their file lists, newest first.
async function otherReleases() {
  const names = (await caches.keys()).filter((n) => n.startsWith(PREFIX) && n !== CACHE).reverse();
  const found = [];
  for (const name of names) {
    const cache = await caches.open(name);
    const list = await cache.match(urlOf(RELEASE_LIST));
    found.push({ name, cache, files: list ? await list.json().catch(() => ({})) : {} });
  }
  return found;
}

// Keeps one file of this release: the same bytes from an earlier release's cache, or else
// from the network.
async function keep(cache, name, others) {
  if (await cache.match(urlOf(name))) return;
  for (const other of others) {
    if (other.files[name] !== FILES[name]) continue;
    const kept = await other.cache.match(urlOf(name));
    if (kept) { await cache.put(urlOf(name), kept); return; }
  }
  await cache.put(urlOf(name), await fetchOfRelease(name));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const others = await otherReleases();
    const wanted = new Set(Object.keys(FILES).filter((name) => PAGES.test(name) && !ON_DEMAND(name)));
    // An update keeps at least what the earlier release had kept, so nothing that worked
    // offline stops working.
    for (const other of others.slice(0, 1)) {
      for (const request of await other.cache.keys()) {
        const name = nameOf(new URL(request.url));
        if (name && FILES[name]) wanted.add(name);
      }
    }
    await Promise.all([...wanted].map((name) => keep(cache, name, others)));
    await cache.put(urlOf(RELEASE_LIST), new Response(JSON.stringify(FILES), { headers: { 'Content-Type': 'application/json' } }));
    await self.skipWaiting();
  })());
});

// Takes over at once; the caches of releases before the previous one go (the previous one
// stays for a page of it that is still open).
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const others = (await caches.keys()).filter((n) => n !== CACHE && (n.startsWith(PREFIX) || n === 'pomuran-site'));
    for (const name of others.slice(0, -1).concat(others.includes('pomuran-site') ? ['pomuran-site'] : [])) {
      await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// What a page asks to keep once it is ready: {keep: 'all'} after the play's first frame
// (the rest of the release but the music's and the picture decoder's files), {keep:
// 'settings'} when the settings page is ready (what it needs besides the pages: the module
// and the idiom template), {keep: 'pictures'} once a page has loaded the picture decoder.
const KEEP = {
  all: (name) => !ON_DEMAND(name),
  settings: (name) => /^(pomuran\.wasm|icons\/.*|PomuranScrData\/.*\.txt)$/.test(name),
  pictures: (name) => PICTURES.test(name),
};
self.addEventListener('message', (event) => {
  const wanted = event.data && KEEP[event.data.keep];
  if (!wanted) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const name of Object.keys(FILES).filter(wanted)) {
      await keep(cache, name, []).catch((error) => console.warn('service worker:', error));
    }
  })());
});

async function answer(request, name, release) {
  const cacheName = release && release !== RELEASE ? PREFIX + release : CACHE;
  if (cacheName !== CACHE && !(await caches.has(cacheName))) {
    // A page of a release no longer kept: the network's file, as it is.
    return fetch(request.url, { cache: 'no-cache' });
  }
  const cache = await caches.open(cacheName);
  const kept = await cache.match(urlOf(name));
  if (kept) return kept;
  if (cacheName !== CACHE) return fetch(request.url, { cache: 'no-cache' });
  if (!(name in FILES)) return fetch(request.url, { cache: 'no-cache' });
  try {
    const response = await fetchOfRelease(name);
    await cache.put(urlOf(name), response.clone());
    return response;
  } catch (error) {
    // Another release on the server: look for it now, and answer nothing of it here.
    self.registration.update().catch(() => {});
    console.warn('service worker:', error);
    return new Response('', { status: 503, statusText: 'not available in this release' });
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const name = nameOf(url);
  if (name === null) return;
  event.respondWith(answer(request, name, url.searchParams.get('v')));
});
