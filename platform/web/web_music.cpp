// Music through the page's SoundFont synthesizer (web/music/pomuran_music.js, which sets
// window.pomuranMusic once the page has loaded it for a play that wants music). A song is
// read from the module's file system here and handed over whole; the synthesizer parses
// it. As with MCI, a song that could not be opened leaves nothing open: the player's
// status queries then answer Unknown and nothing more happens.
#include <emscripten.h>

#include <string>

#include "platform/backend.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/text/text.h"

namespace platform {
namespace {

// 1 when the song parsed and started, 0 when it did not or there is no synthesizer.
EM_JS(int, pomu_js_music_start, (const char* bytes, int length, const char* name), {
  const music = window.pomuranMusic;
  if (!music) return 0;
  return music.start(HEAPU8.slice(bytes, bytes + length), UTF8ToString(name)) ? 1 : 0;
});

// -1 nothing open, 1 playing, 0 not playing.
EM_JS(int, pomu_js_music_state, (), {
  const music = window.pomuranMusic;
  return music ? music.state() : -1;
});

// One call of the synthesizer's by name: rewind, stop, pause or resume.
EM_JS(void, pomu_js_music_call, (const char* what), {
  const music = window.pomuranMusic;
  if (music) music[UTF8ToString(what)]();
});

// The largest song the page hands over; MIDI files are small, the limit keeps a stray
// large file from being copied whole into the page's memory.
constexpr size_t kMaxSongBytes = 16u << 20;

class SynthMusicOutput : public MusicOutput {
 public:
  void Start(const std::u16string& path) override {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, kMaxSongBytes)) {
      pomu_js_music_call("stop");
      return;
    }
    const std::string name = ToUtf8(FileNameOfPath(path));
    pomu_js_music_start(bytes.data(), static_cast<int>(bytes.size()), name.c_str());
  }
  State Query() override {
    const int state = pomu_js_music_state();
    return state < 0 ? State::Unknown : state > 0 ? State::Playing : State::NotPlaying;
  }
  void Rewind() override { pomu_js_music_call("rewind"); }
  void Replace() override { pomu_js_music_call("stop"); }
  void Pause() override { pomu_js_music_call("pause"); }
  void Resume() override { pomu_js_music_call("resume"); }
  void StopAtClose() override { pomu_js_music_call("stop"); }
};

}  // namespace

MusicOutput& Music() {
  static SynthMusicOutput output;
  return output;
}

}  // namespace platform
