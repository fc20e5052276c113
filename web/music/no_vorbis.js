// Stands in for the "stb-vorbis" package in the page's bundle (esbuild --alias). The page's
// main thread only parses MIDI files; SoundFont samples (Vorbis in SF3 files, which the
// site's SF2 does not have) are decoded in the AudioWorklet, whose processor has its own
// decoder. The real package instantiates its WebAssembly decoder as soon as it is loaded,
// which would cost the page a 16 MB WebAssembly memory for nothing.
export const StbVorbis = {
  ready: Promise.resolve(),
  decode() {
    throw new Error('the page decodes no Vorbis on its main thread');
  },
};
