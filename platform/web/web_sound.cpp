// Effects through WebAudio. The page makes its AudioContext at the start gesture (a page
// may not start sound without one) and decodes the shipped wave files before the play
// starts (decoding is asynchronous, Load is not): Load finds the decoded sound by its path,
// Play starts a fresh source node on the channel's sound and stops the channel's last one,
// as a DirectSound buffer restarts from its beginning. The context runs only while the
// device is open (Open to Close, which the core calls when the effects have gone quiet):
// the page suspends it otherwise, since a running context costs CPU even in silence. (The
// music's output is web_music.cpp; it holds the context while a song plays.)
#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/backend.h"
#include "platform/text/text.h"

namespace platform {
namespace {

EM_JS(int, pomu_js_audio_open, (), {
  const audio = Module.pomuranAudio;
  if (!audio || !audio.context || audio.context.state === 'closed') return 0;
  audio.channels = audio.channels || {};
  if (audio.hold) audio.hold('effects', true);
  return 1;
});

// The decoded sound's length in ms, 0 when the file was not decoded, -1 without a device.
EM_JS(double, pomu_js_audio_load, (int channel, const char* path), {
  const audio = Module.pomuranAudio;
  if (!audio || !audio.context) return -1;
  const buffer = audio.decoded && audio.decoded[UTF8ToString(path)];
  audio.channels[channel] = {buffer : buffer || null, source : null};
  return buffer ? buffer.duration * 1000 : 0;
});

EM_JS(int, pomu_js_audio_play, (int channel), {
  const audio = Module.pomuranAudio;
  if (!audio || !audio.context || audio.context.state === 'closed') return 0;
  const slot = audio.channels[channel];
  if (!slot || !slot.buffer) return 1;
  if (slot.source) {
    try { slot.source.stop(); } catch (e) {}
  }
  const source = audio.context.createBufferSource();
  source.buffer = slot.buffer;
  source.connect(audio.context.destination);
  slot.source = source;
  // A suspended context plays the sound once it runs again, unless the channel was
  // restarted or closed meanwhile.
  const start = () => { if (slot.source === source) source.start(); };
  if (audio.whenRunning) audio.whenRunning(start); else start();
  audio.started = (audio.started || 0) + 1;
  return 1;
});

EM_JS(void, pomu_js_audio_close, (), {
  const audio = Module.pomuranAudio;
  if (!audio || !audio.channels) return;
  for (const slot of Object.values(audio.channels)) {
    if (slot.source) try { slot.source.stop(); } catch (e) {}
    slot.source = null;  // a start still waiting for the context is dropped
  }
  audio.channels = {};
  if (audio.hold) audio.hold('effects', false);
});

class WebAudioEffectOutput : public EffectOutput {
 public:
  bool Open(uintptr_t) override { return pomu_js_audio_open() != 0; }
  uint64_t Load(int channel, const std::u16string& path) override {
    std::string file = ToUtf8(path);
    for (char& c : file)
      if (c == '\\') c = '/';
    const double ms = pomu_js_audio_load(channel, file.c_str());
    if (ms < 0) return kDeviceFailed;
    // A sound shorter than a millisecond still counts as loaded.
    return ms > 0 ? std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(ms))) : 0;
  }
  bool Play(int channel) override { return pomu_js_audio_play(channel) != 0; }
  bool Close() override {
    pomu_js_audio_close();
    return true;
  }
};

}  // namespace

std::unique_ptr<EffectOutput> CreateEffectOutput() { return std::make_unique<WebAudioEffectOutput>(); }

}  // namespace platform
