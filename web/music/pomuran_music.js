// The page's MIDI music: a General MIDI SoundFont played by spessasynth's synthesizer in an
// AudioWorklet, on the effects' AudioContext. Bundled by esbuild into pomuran_music.js,
// which sets window.pomuranMusic (the page loads it only for a play with music); the
// play's music output (platform/web/web_music.cpp) drives it from the core's music player,
// one song at a time:
//   start(bytes, name)  parse and play a song from its start; false when it does not parse
//   state()             -1 nothing open, 1 playing, 0 ended (or stopped)
//   rewind()            the open song again from its start
//   stop()              the song stops and is closed
//   pause(), resume()   the hidden page rests
// The synthesizer and its SoundFont (about 6 MB) are loaded only when a play wants music
// (prepare), once per page. The page suspends its AudioContext when nobody holds it (a
// running context costs CPU even in silence): the music holds it while a song is open and
// not paused, through the `hold` function the page hands to prepare.
import { WorkletSynthesizer, Sequencer } from 'spessasynth_lib';
import { BasicMIDI } from 'spessasynth_core';

const PROCESSOR = 'spessasynth_processor.min.js';
const SOUND_FONT = 'TimGM6mb.sf2';

let synth = null, sequencer = null, analyser = null, preparing = null;
let song = null;  // the open song: { midi, name }
let started = 0;  // songs started, for the page's tests
let holdContext = () => {};

// The SoundFont's bytes, telling `progress(received, total)` as they arrive (total 0 when
// the server does not say).
async function fetchSoundFont(progress) {
  const response = await fetch(window.pomuranRelease ? window.pomuranRelease.url(SOUND_FONT) : SOUND_FONT);
  if (!response.ok) throw new Error(`${SOUND_FONT}: HTTP ${response.status}`);
  const total = Number(response.headers.get('Content-Length')) || 0;
  if (!response.body || !progress) return response.arrayBuffer();
  const parts = [];
  let received = 0;
  progress(0, total);
  for (const reader = response.body.getReader(); ;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    received += value.length;
    progress(received, total);
  }
  const bank = new Uint8Array(received);
  let at = 0;
  for (const part of parts) { bank.set(part, at); at += part.length; }
  return bank.buffer;
}

// Loads the worklet and the SoundFont into `context` once; later calls wait for the first.
// A failure (no AudioWorklet, the SoundFont not fetched) leaves the page without music and
// lets a later play try again. `hold(true)` keeps the context running, `hold(false)` lets
// it rest; `progress(received, total)` hears the SoundFont's download.
function prepare(context, hold, progress) {
  if (hold) holdContext = hold;
  if (synth) return Promise.resolve(true);
  if (!preparing) {
    preparing = (async () => {
      if (!context.audioWorklet) throw new Error('this browser has no AudioWorklet');
      await context.audioWorklet.addModule(window.pomuranRelease ? window.pomuranRelease.url(PROCESSOR) : PROCESSOR);
      const bank = await fetchSoundFont(progress);
      const made = new WorkletSynthesizer(context);
      await made.soundBankManager.addSoundBank(bank, 'main');
      await made.isReady;
      // The output passes an analyser, so the page's tests can hear whether anything sounds.
      analyser = context.createAnalyser();
      analyser.fftSize = 2048;
      made.connect(analyser);
      analyser.connect(context.destination);
      sequencer = new Sequencer(made);
      // A song ends at its end (the player restarts or replaces it), never loops by itself.
      sequencer.loopCount = 0;
      synth = made;
    })().then(() => true, (error) => {
      console.warn('music:', error);
      preparing = null;
      return false;
    });
  }
  return preparing;
}

function silence() {
  if (!sequencer) return;
  sequencer.pause();
  synth.stopAll(true);
  holdContext(false);
}

function play(midi) {
  holdContext(true);
  sequencer.loadNewSongList([midi]);
  sequencer.play();
  started++;
}

window.pomuranMusic = {
  prepare,
  start(bytes, name) {
    this.stop();
    if (!sequencer) return false;
    let midi;
    try {
      midi = BasicMIDI.fromArrayBuffer(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length), name);
    } catch (error) {
      console.warn('music: ' + name + ' does not parse:', error);
      return false;
    }
    song = { midi, name };
    play(midi);
    return true;
  },
  state() {
    if (!song) return -1;
    return sequencer.isFinished || sequencer.paused ? 0 : 1;
  },
  rewind() {
    if (song) play(song.midi);
  },
  stop() {
    silence();
    song = null;
  },
  pause() {
    if (song && !sequencer.paused) sequencer.pause();
    holdContext(false);
  },
  resume() {
    if (song && sequencer.paused && !sequencer.isFinished) {
      holdContext(true);
      sequencer.play();
    }
  },
  // For the page's tests: the open song's name, whether it rests, the songs started, and the loudest sample
  // of the output's last 2048 (0 when silent; a suspended context sounds nothing, while its
  // analyser still holds the samples of the moment it was suspended).
  get songName() { return song ? song.name : ''; },
  get paused() { return Boolean(song && sequencer.paused && !sequencer.isFinished); },
  get started() { return started; },
  level() {
    if (!analyser || analyser.context.state !== 'running') return 0;
    const samples = new Float32Array(analyser.fftSize);
    analyser.getFloatTimeDomainData(samples);
    return samples.reduce((peak, v) => Math.max(peak, Math.abs(v)), 0);
  },
};
