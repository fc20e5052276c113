// The page around the WebAssembly play: the first page with the start button, going full
// screen, driving the play from timeouts and animation frames, the input, the user's
// folder (storage.js), the shipped data (site.js), the effects' AudioContext, and the
// hooks the browser tests read.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const autostart = params.has('autostart');
  const stay = params.has('stay');  // the play ignores input (tests, a kiosk)
  const dataFolder = pomuranShippedData.folder;
  // The first frame waits only for what it draws: the wave files and the smallest picture
  // (the screen shows the next readable picture of its list when the one it chose is not
  // there yet). The other pictures come after the first frame.
  const shipped = pomuranShippedData.files;
  const smallestPicture = shipped.filter((f) => /\.(bmp|jpe?g|png)$/i.test(f.name))
    .reduce((a, b) => (!a || b.size < a.size ? b : a), null);
  const firstFiles = shipped.filter((f) => !/\.(bmp|jpe?g|png)$/i.test(f.name) || f === smallestPicture).map((f) => f.name);
  const laterFiles = shipped.map((f) => f.name).filter((name) => !firstFiles.includes(name));

  let playing = false, starting = false;
  let timeout = 0, frame = 0, nextDue = -1;
  let startedAt = 0, firstFrameMs = null, firstFrameAt = null;
  let wentFullScreen = false;
  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  const $ = (id) => document.getElementById(id);

  function showMessage(text) {
    const box = $('message');
    box.textContent = text;
    box.hidden = !text;
  }


  // A running AudioContext renders all the time, silence too (a thread of the page and
  // the browser's audio service): it runs only while one of its users holds it, as the
  // effects' device does from its opening to its release when quiet (web_sound.cpp), and
  // is suspended otherwise. A user that plays on it waits for it to run (whenRunning).
  function makeAudioHolds(audio) {
    const users = new Set();
    const wanted = () => users.size > 0 && !document.hidden;
    audio.settle = () => {
      const context = audio.context;
      if (!context || context.state === 'closed') return;
      if (wanted() && context.state === 'suspended') context.resume().catch(() => {});
      else if (!wanted() && context.state === 'running') context.suspend().catch(() => {});
    };
    audio.hold = (user, held) => {
      if (held) users.add(user); else users.delete(user);
      audio.settle();
    };
    audio.whenRunning = (run) => {
      const context = audio.context;
      if (!context || context.state === 'running') { run(); return; }
      context.resume().then(run, () => {});
    };
  }

  // The page's one AudioContext, for the effects and the music. Made in the start gesture,
  // or earlier when the music's synthesizer is loaded before the play; it runs while one of
  // its users holds it (makeAudioHolds).
  function audioContext() {
    const audio = Module.pomuranAudio || (Module.pomuranAudio = { decoded: {}, channels: {}, started: 0 });
    if (!audio.hold) makeAudioHolds(audio);
    if (!audio.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      try { audio.context = new Context(); } catch (e) { return null; }
    }
    return audio.context;
  }

  // The music's script (pomuran_music.js, which sets window.pomuranMusic), the synthesizer
  // and its SoundFont load only when the settings play music; a play without music parses
  // none of them. The play waits for them (a song the player starts before would stay
  // silent).
  let musicScript = null;
  function loadMusicScript() {
    if (window.pomuranMusic) return Promise.resolve(true);
    if (!musicScript) {
      musicScript = new Promise((resolve) => {
        const tag = document.createElement('script');
        tag.src = 'pomuran_music.js';
        tag.onload = () => resolve(Boolean(window.pomuranMusic));
        tag.onerror = () => { musicScript = null; tag.remove(); resolve(false); };
        document.head.append(tag);
      });
    }
    return musicScript;
  }
  // The SoundFont's download shows on the first page (it is 6 MB: a slow network takes a
  // while, and a play with music waits for it); a download that fails says why.
  function soundFontProgress(received, total) {
    const status = $('status');
    status.hidden = received >= total && total > 0;
    status.textContent = 'ＢＧＭの音色を読み込んでいます… ' +
      (total ? Math.floor((100 * received) / total) + ' %' : Math.round(received / 1e5) / 10 + ' MB');
  }
  function prepareMusic() {
    const context = Module._pomuran_music_wanted() ? audioContext() : null;
    if (!context) return Promise.resolve(false);
    return loadMusicScript().then((loaded) => loaded &&
      window.pomuranMusic.prepare(context, (held) => Module.pomuranAudio.hold('music', held), soundFontProgress))
      .then((ready) => {
        $('status').hidden = true;
        if (!ready) showMessage(pomuranSoundFont.offline);
        return ready;
      });
  }

  // The effects' sounds: the shipped wave files decoded before the play starts (the play
  // loads them by path), and the music's synthesizer when the settings want it.
  async function prepareAudio() {
    const context = audioContext();
    if (!context) return;
    const audio = Module.pomuranAudio;
    // Made in the gesture, the context may run; it waits suspended until a sound is played.
    audio.settle();
    const jobs = [];
    for (const name of FS.readdir(dataFolder)) {
      const path = dataFolder + '/' + name;
      if (!/\.wav$/i.test(name) || audio.decoded[path]) continue;
      const bytes = FS.readFile(path);
      jobs.push(audio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
        .then((buffer) => { audio.decoded[path] = buffer; }, () => {}));
    }
    jobs.push(prepareMusic());
    await Promise.all(jobs);
  }

  // A play whose pictures' colours are to be converted loads the picture decoder before it
  // starts, so that its first picture and every later one are shown as on the other
  // programs. Where it cannot be fetched the play goes on with the colours as decoded.
  // HEIC, WebP and AVIF pictures need no wait: they are decoded in the picture worker
  // (pomuranPictureAside), which loads a decoder of its own while the play begins over black.
  function preparePictures() {
    if (!(Module._pomuran_pictures_need_decoder() & 1)) return Promise.resolve(false);
    const status = $('status');
    status.textContent = pomuranPictureDecoder.loading;
    status.hidden = false;
    return pomuranPictureDecoder.load().then((loaded) => {
      status.hidden = true;
      return loaded;
    });
  }

  // Timers run from a timeout at the time the core's schedule asked to be woken at (it
  // says so at every change, onWakeAt). The core asks for a paint when it has areas to
  // paint (onPaintWanted): what a pass of the timers changed is painted at the end of the
  // pass, in the same task, as any canvas animation draws in its timer (an animation frame
  // of its own would cost the browser one more task and frame callback per step); other
  // changes (the start, input) are painted on the next animation frame. A pass may change
  // the schedule several times (a timer stopped, another restarted): the timeout is armed
  // once, for where the schedule ended up.
  let inTimers = false, paintAfterTimers = false;
  function armTimeout(due) {
    if (inTimers) { nextDue = due; return; }
    if (due === nextDue && timeout) return;
    nextDue = due;
    if (timeout) clearTimeout(timeout);
    timeout = 0;
    // The schedule counts whole milliseconds: a timeout for a fraction of one less would
    // come before the timer is due and find nothing to run.
    if (playing && !document.hidden && due >= 0) timeout = setTimeout(timeoutCame, Math.max(0, Math.ceil(due - performance.now())));
  }
  function timeoutCame() {
    timeout = 0;
    // A browser may run a timeout a little early: it waits on rather than running a pass
    // that fires nothing.
    if (nextDue >= 0 && performance.now() < nextDue) { armTimeout(nextDue); return; }
    runTimers();
  }
  function runTimers() {
    if (timeout) clearTimeout(timeout);
    timeout = 0;
    if (!playing || document.hidden) return;
    inTimers = true;
    paintAfterTimers = false;
    let next;
    try {
      next = Module._pomuran_run_timers();
    } finally {
      inTimers = false;
    }
    if (next < 0 && Module._pomuran_playing() === 0) { endPlay(); return; }
    armTimeout(next);
    if (paintAfterTimers) {
      paintAfterTimers = false;
      if (frame) cancelAnimationFrame(frame);
      paint();
    }
  }
  function requestPaint() {
    if (inTimers) { paintAfterTimers = true; return; }
    if (!frame && playing && !document.hidden) frame = requestAnimationFrame(paint);
  }
  function paint() {
    frame = 0;
    if (playing && !document.hidden) Module._pomuran_paint();
  }
  function stopDriving() {
    if (timeout) clearTimeout(timeout);
    if (frame) cancelAnimationFrame(frame);
    timeout = frame = 0;
  }

  // What the play itself writes is stored when it ends; see endPlay.
  let folderAtStart = null;
  let laterFilesAsked = false;

  async function startPlay(fromGesture) {
    if (playing || starting) return;
    starting = true;
    showMessage('');
    if (fromGesture && document.documentElement.requestFullscreen) {
      try {
        await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
        wentFullScreen = true;
        // The viewport takes its full-screen size before the next frame.
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      } catch (e) {
        wentFullScreen = false;  // the play goes on in the window
      }
    }
    // The play reads the settings at its start, as the Windows screen does: what a settings
    // tab stored since this page loaded counts.
    try {
      await pomuranStorage.refresh();
    } catch (error) {
      console.warn('storage:', error);
    }
    try {
      folderAtStart = pomuranStorage.snapshot();
      await Promise.all([prepareAudio(), preparePictures()]);
    } finally {
      starting = false;
    }
    $('home').hidden = true;
    $('play').hidden = false;
    startedAt = performance.now();
    firstFrameMs = null;
    Module.onBandPresented = () => {
      if (firstFrameMs !== null) return;
      firstFrameMs = performance.now() - startedAt;
      firstFrameAt = Date.now();
      afterFirstFrame();
    };
    playing = true;
    Module._pomuran_start();
    runTimers();
    requestPaint();
  }

  // After the first frame: the other shipped pictures, and the service worker keeps the
  // rest of the site for offline visits.
  function afterFirstFrame() {
    if (laterFilesAsked) return;
    laterFilesAsked = true;
    setTimeout(() => {
      pomuranShippedData.load(laterFiles);
      pomuranKeepOffline('all');
    }, 0);
  }

  function endPlay() {
    if (!playing) return;
    playing = false;
    stopDriving();
    Module._pomuran_stop();
    $('play').hidden = true;
    $('home').hidden = false;
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
    wentFullScreen = false;
    // Only what the play itself changed is stored (never this tab's copy of the rest).
    if (folderAtStart) pomuranStorage.keep(folderAtStart, showMessage).catch((error) => console.warn('storage:', error));
    folderAtStart = null;
    $('start').focus();  // the keyboard goes on where it was
  }

  // Input ends the play as on Windows: a key, any button or touch, or a real movement of the
  // mouse (not the events a browser makes when the page moves under a resting pointer),
  // wherever it is on the screen (the core's rule). The play takes the pointer's events:
  // neither the page under the canvas nor the first page coming back under the finger sees
  // any part of the touch or click that ended it.
  function canvasPoint(event) {
    const rect = $('screen').getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    return [Math.round((event.clientX - rect.left) * ratio), Math.round((event.clientY - rect.top) * ratio)];
  }
  function takesInput() { return playing && !stay; }
  let swallowing = false, swallowEnd = 0;  // the rest of the gesture that ended the play
  function swallowGesture() {
    swallowing = true;
    clearTimeout(swallowEnd);
    // Should its release never come, the page takes clicks again after a while all the same.
    swallowEnd = setTimeout(() => { swallowing = false; }, 5000);
  }
  // The click of a touch comes just after its release; a while later the next gesture is the user's.
  function gestureReleased() {
    if (!swallowing) return;
    clearTimeout(swallowEnd);
    swallowEnd = setTimeout(() => { swallowing = false; }, 700);
  }
  function swallowed(event) {
    if (!swallowing && !playing) return false;
    event.preventDefault();
    event.stopPropagation();
    return true;
  }
  document.addEventListener('keydown', (event) => {
    if (!takesInput()) return;
    event.preventDefault();
    const shift = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
    Module._pomuran_key_down(event.keyCode || 0, shift);
    if (Module._pomuran_playing() === 0) endPlay();
  });
  window.addEventListener('pointerdown', (event) => {
    if (!takesInput()) return;
    // Taken from the page: no mouse events are made of a touch, no focus moves, no text is selected.
    event.preventDefault();
    event.stopPropagation();
    swallowGesture();
    const [x, y] = canvasPoint(event);
    Module._pomuran_mouse_down(event.pointerType === 'mouse' ? event.button : 0, x, y);
    if (Module._pomuran_playing() === 0) endPlay();
  }, { capture: true });
  window.addEventListener('pointermove', (event) => {
    if (!takesInput() || (!event.movementX && !event.movementY)) return;
    const [x, y] = canvasPoint(event);
    Module._pomuran_mouse_move(x, y);
    if (Module._pomuran_playing() === 0) endPlay();
  }, { capture: true });
  for (const type of ['pointerup', 'pointercancel']) {
    window.addEventListener(type, (event) => { if (swallowed(event)) gestureReleased(); }, { capture: true });
  }
  // A touch's release would become a click (and its mouse events) on whatever the first
  // page puts under the finger: cancelled while the gesture is taken.
  window.addEventListener('touchend', (event) => { if (swallowed(event)) gestureReleased(); },
    { capture: true, passive: false });
  for (const type of ['mousedown', 'mouseup', 'click', 'auxclick', 'dblclick', 'contextmenu']) {
    window.addEventListener(type, swallowed, { capture: true });
  }
  // Leaving full screen (the Esc key of the browser) ends the play.
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && wentFullScreen && takesInput()) endPlay();
  });
  // The screen is laid out for the viewport it starts in. When the viewport takes another
  // size during the play (full screen reached late, a window resized, a device turned),
  // the play starts again laid out for the new size.
  let resizeTimer = 0;
  window.addEventListener('resize', () => {
    if (!playing) return;
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(() => {
      const canvas = $('screen'), ratio = window.devicePixelRatio || 1;
      const width = Math.round(document.documentElement.clientWidth * ratio);
      const height = Math.round(document.documentElement.clientHeight * ratio);
      if (!playing || (canvas.width === width && canvas.height === height)) return;
      stopDriving();
      Module._pomuran_stop();
      Module._pomuran_start();
      runTimers();
    }, 250);
  });

  // While the page is hidden nothing runs or draws, and the effects and the music are
  // silent: the screen rests (its timers stop, the song pauses) and the audio is suspended.
  // Shown again, the screen's timers start again, the song goes on and the screen is painted.
  document.addEventListener('visibilitychange', () => {
    const audio = Module.pomuranAudio;
    if (document.hidden) {
      stopDriving();
      if (playing) Module._pomuran_page_shown(0);
      if (audio && audio.settle) audio.settle();
    } else if (playing) {
      if (audio && audio.settle) audio.settle();
      Module._pomuran_page_shown(1);
      runTimers();
      requestPaint();  // what waited while hidden
    }
  });

  // What ends the play, said for the device: on a touch screen a tap.
  function showEndHint() {
    const hint = $('endHint');
    if (!hint) return;
    const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    const touch = coarse || navigator.maxTouchPoints > 0;
    if (coarse) hint.textContent = '画面をタップすると終わります。';
    else if (touch) hint.textContent = 'キーを押すか、マウスを動かすか、画面をタップすると終わります。';
  }
  // Said at once, not when the module is ready: the first page's text is its largest paint,
  // and a change of it seconds later would count as a late one.
  showEndHint();

  window.Module = {
    preRun: [pomuranStorage.preRun(showMessage), pomuranShippedData.preRun(firstFiles)],
    locateFile: (name) => pomuranRelease.url(name),
    onWakeAt: (due) => armTimeout(due),
    onPaintWanted: () => requestPaint(),
    onRuntimeInitialized: () => {
      const button = $('start');
      button.textContent = 'スタート';
      button.disabled = false;
      button.addEventListener('click', () => startPlay(true));
      prepareMusic();  // the SoundFont loads while the first page waits for its start
      pomuranRegisterWorker();
      resolveReady();
      if (autostart) startPlay(false);
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };

  // Hooks for the browser tests (device pixels; rectangles as {left, top, width, height}).
  window.pomuran = {
    ready,
    playing: () => playing,
    layout: () => {
      if (!playing) return null;
      const at = Module._pomuran_layout() >> 2;
      if (!at) return null;
      const figures = Module.HEAP32.subarray(at, at + 24);
      const rect = (i) => ({ left: figures[i], top: figures[i + 1], width: figures[i + 2], height: figures[i + 3] });
      return { dpi: figures[0], width: figures[1], height: figures[2], wellInside: rect(3), wellFrame: rect(7),
               readingBar: rect(11), meaningBar: rect(15), stackedBars: figures[19] === 1, barPanel: rect(20) };
    },
    // The reading and meaning bars shown now, with how far down each one's text reaches when
    // nothing cuts it (textHeight).
    shownBars: () => {
      if (!playing) return [];
      const at = Module._pomuran_shown_bars() >> 2;
      const bars = [];
      for (let i = 0, count = Module.HEAP32[at]; i < count; i++) {
        const f = Module.HEAP32.subarray(at + 1 + 6 * i, at + 7 + 6 * i);
        bars.push({ kind: f[0] ? 'meaning' : 'reading', left: f[1], top: f[2], width: f[3], height: f[4],
                    textHeight: f[5] });
      }
      return bars;
    },
    get startedAt() { return startedAt; },  // performance.now() at the play's start
    get firstFrameMs() { return firstFrameMs; },
    get firstFrameAt() { return firstFrameAt; },  // Date.now() then
    get music() { return window.pomuranMusic || null; },
    get pictureDecoderLoaded() { return Boolean(pomuranPictureDecoder.module); },
    get pictureWorkerMs() { return pomuranPictureAside.decodedMs; },  // the last decoding in the picture worker
    get picturesPending() { return pomuranPictureAside.pending; },  // pictures the picture worker has not answered
    get effectsStarted() { return (Module.pomuranAudio && Module.pomuranAudio.started) || 0; },
  };
  pomuranStartModule();
})();
