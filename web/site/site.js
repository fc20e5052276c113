// What both pages share before anything else: the release they belong to, the service
// worker that keeps the site for offline visits (service_worker.js), the music's
// SoundFont, which is kept only once music is chosen, and the shipped data files.
'use strict';

// The release this page belongs to: the build writes the name it gives the site's
// content. Every file the page asks for names it, so that the service worker answers
// with files of this one release, never mixed with another's.
window.pomuranRelease = (function () {
  const version = '@POMURAN_RELEASE@';
  return {
    version,
    url: (name) => name + (name.includes('?') ? '&' : '?') + 'v=' + encodeURIComponent(version),
  };
})();

// Registers the service worker once the page is ready (pomuranKeepOffline), so that its
// install does not compete with what the page loads first. Its own script is always asked
// of the server (never of the HTTP cache), so a new release is seen at the next start.
// The app's manifest is linked then too: the browser fetches its icons (0.2 MB) as soon as
// it sees it.
function pomuranRegisterWorker() {
  if (!document.querySelector('link[rel="manifest"]')) {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
  }
  if (!('serviceWorker' in navigator)) return Promise.resolve(null);
  return navigator.serviceWorker.register('service_worker.js', { updateViaCache: 'none' })
    .catch((error) => { console.warn('service worker:', error); return null; });
}

// Starts the module (pomuran.js, which fetches pomuran.wasm) once the page has painted its
// text: the page's first paint then never waits for the module, however the browser orders
// its work (a page measure takes every fetch begun before a paint as one it waited for).
function pomuranStartModule() {
  requestAnimationFrame(() => setTimeout(() => {
    const script = document.createElement('script');
    script.src = pomuranRelease.url('pomuran.js');
    document.body.append(script);
  }, 0));
}

// Asks the service worker to keep what a ready page wants offline ('all', 'settings').
function pomuranKeepOffline(what) {
  if (!('serviceWorker' in navigator)) return;
  pomuranRegisterWorker().then((registered) => registered && navigator.serviceWorker.ready).then((registration) => {
    if (registration && registration.active) registration.active.postMessage({ keep: what });
  });
}

// The General MIDI SoundFont the music plays with (6 MB).
window.pomuranSoundFont = (function () {
  const name = 'TimGM6mb.sf2';
  const offline = 'オフラインのため、ＢＧＭの音色（SoundFont）を読み込めませんでした。' +
    '選んだＢＧＭの設定はそのまま保存してあり、ネットワークにつながると音色を読み込んで流します。';
  let fetching = null;
  return {
    name,
    offline,
    // Music was chosen: the SoundFont and the music's scripts are fetched now (the service
    // worker keeps them), so the music plays offline later. Without a network `tell` hears
    // that it cannot be yet.
    wanted(tell) {
      if (!fetching) {
        const one = (file) => fetch(pomuranRelease.url(file))
          .then((response) => { if (!response.ok) throw new Error(file + ': HTTP ' + response.status); return response.arrayBuffer(); });
        fetching = Promise.all([name, 'pomuran_music.js', 'spessasynth_processor.min.js'].map(one))
          .then(() => true, (error) => { console.warn('music:', error); fetching = null; return false; });
      }
      return fetching.then((kept) => { if (!kept && tell) tell(offline); return kept; });
    },
  };
})();

// The picture decoder (pomuran_pictures.js and .wasm, 0.4 MB compressed): the WebP, HEIC
// and AVIF decoders and the colour conversion, a module of its own that the page's module
// calls once it is here (platform/web/picture_libraries_web.cpp). It is fetched only when a
// picture needs it: before a play whose pictures need it, and when such a picture is picked
// on the settings page; the service worker keeps it then, for offline visits.
window.pomuranPictureDecoder = (function () {
  let loading = null;
  const decoder = {
    module: null,  // the decoder's instance, once loaded
    loading: 'HEIC・WebP・AVIF の画像と色の情報を読むための部品を読み込んでいます…',
    failed: 'HEIC・WebP・AVIF の画像と色の情報を読むための部品を読み込めませんでした。' +
      'ネットワークにつながってから、もう一度お試しください。',
    // A decoder that stopped inside a call (out of memory, or a C++ exception, which this
    // build does not catch: its stack is left as it was) is of no more use; the next picture
    // that needs one loads a fresh instance.
    discard() {
      decoder.module = null;
      loading = null;
    },
    // Resolves true once the decoder is loaded, false when it could not be (told on the
    // console; a later call tries again).
    load() {
      if (decoder.module) return Promise.resolve(true);
      if (loading) return loading;
      const tag = document.createElement('script');
      loading = new Promise((resolve, reject) => {
        tag.src = pomuranRelease.url('pomuran_pictures.js');
        tag.onload = () => (typeof window.PomuranPictures === 'function' ? resolve() : reject(new Error('no factory')));
        tag.onerror = () => reject(new Error('pomuran_pictures.js could not be fetched'));
        document.head.append(tag);
      }).then(() => window.PomuranPictures({
        locateFile: (name) => pomuranRelease.url(name),
        onAbort: () => decoder.discard(),
      }))
        .then((instance) => {
          decoder.module = instance;
          pomuranKeepOffline('pictures');
          return true;
        }, (error) => {
          console.warn('picture decoder:', error);
          tag.remove();
          loading = null;
          return false;
        });
      return loading;
    },
  };
  return decoder;
})();

// The play's background pictures that need the picture decoder (a phone's HEIC takes a
// second or more) are decoded in a Web Worker (picture_worker.js) with the decoder's own
// instance, so that the page's thread, which runs the play, is never held by them. The
// page's module posts each file (platform/web/picture_aside_web.cpp) and is given the
// pixels when they come back. Each owner (the play's picture decode worker) has a worker of
// its own, ended with it. Where the worker cannot be made or its decoder fetched, its
// requests are handed back ({refusal: -1}) once the decoder is loaded on the page's thread
// (or could not be), and the module decodes them itself as before.
window.pomuranPictureAside = (function () {
  const owners = new Map();  // owner -> {worker, replies: Map(ticket -> reply)}
  let handingBack = 0;  // requests waiting for the decoder on the page's thread
  const aside = {
    decodedMs: null,  // how long the last decoding took in a worker (the tests read it)
    // The requests not answered yet (nor dropped).
    get pending() {
      let count = handingBack;
      for (const entry of owners.values()) count += entry.replies.size;
      return count;
    },
    decode(owner, request, reply) {
      let entry = owners.get(owner);
      if (!entry) owners.set(owner, entry = start(owner));
      if (!entry.worker) { handBack(owner, [reply]); return; }
      entry.replies.set(request.ticket, reply);
      entry.worker.postMessage(request, [request.file.buffer]);
    },
    drop(owner, ticket) {
      const entry = owners.get(owner);
      if (entry) entry.replies.delete(ticket);
    },
    end(owner) {
      const entry = owners.get(owner);
      if (!entry) return;
      owners.delete(owner);
      if (entry.worker) entry.worker.terminate();
    },
  };
  function handBack(owner, replies) {
    handingBack += replies.length;
    pomuranPictureDecoder.load().then(() => {
      handingBack -= replies.length;
      if (owners.has(owner)) replies.forEach((reply) => reply({ refusal: -1 }));
    });
  }
  function failed(owner, entry, error) {
    console.warn('picture worker:', error);
    if (entry.worker) entry.worker.terminate();
    entry.worker = null;
    const replies = [...entry.replies.values()];
    entry.replies.clear();
    handBack(owner, replies);
  }
  function start(owner) {
    const entry = { worker: null, replies: new Map() };
    try {
      entry.worker = new Worker(pomuranRelease.url('picture_worker.js'));
    } catch (error) {
      console.warn('picture worker:', error);
      return entry;
    }
    entry.worker.onmessage = (event) => {
      const answer = event.data;
      if (answer.failed) { failed(owner, entry, answer.failed); return; }
      if (answer.ms != null) aside.decodedMs = answer.ms;
      const reply = entry.replies.get(answer.ticket);
      entry.replies.delete(answer.ticket);
      if (reply) reply(answer);
    };
    entry.worker.onerror = (event) => {
      event.preventDefault();
      failed(owner, entry, event.message || 'picture_worker.js could not be run');
    };
    return entry;
  }
  return aside;
})();

// The shipped data files (the build writes their names and sizes), fetched into the
// module's folder of shipped data as a page needs them rather than packed in one file.
window.pomuranShippedData = (function () {
  const folder = '/pomuran/PomuranScrData';
  // [{name, size}], in the order of the folder.
  const files = /*@POMURAN_DATA_FILES@*/[];
  const loaded = new Set();

  async function fetchInto(name) {
    if (loaded.has(name)) return;
    const response = await fetch(pomuranRelease.url('PomuranScrData/' + encodeURIComponent(name)));
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    const bytes = new Uint8Array(await response.arrayBuffer());
    FS.mkdirTree(folder);
    FS.writeFile(folder + '/' + name, bytes);
    loaded.add(name);
  }

  return {
    folder,
    files,
    // Fetches the named files; resolves when all are in (a failed one is told on the
    // console and left out: the screen goes on without it, as without a missing file).
    load(names) {
      return Promise.all(names.map((name) => fetchInto(name).catch((error) => console.warn('shipped data:', error))));
    },
    // A preRun step: the module starts once these files are in.
    preRun(names) {
      return () => {
        addRunDependency('shipped-data');
        this.load(names).then(() => removeRunDependency('shipped-data'));
      };
    },
  };
})();
