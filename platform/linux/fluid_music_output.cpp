// MIDI music through FluidSynth into the shared SDL2 device, with a General MIDI SoundFont
// from Debian's standard places (the package depends on one). The synthesizer and its
// SoundFont are made at the first song and kept for the next; each song gets a player of
// its own. While a song plays, the mixer's audio thread renders it; a pause lets the
// device go (nothing renders, so the rest costs nothing), a resume claims it again. As
// with MCI, a song that cannot be opened leaves nothing open, and the status then answers
// Unknown. A machine without a SoundFont, FluidSynth or a device plays no music.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/system/files.h"
#include "platform/linux/fluid_api.h"
#include "platform/linux/sdl_mixer.h"
#include "platform/text/text.h"

namespace platform {
namespace {

// The General MIDI SoundFonts Debian's packages provide, the system's choice first
// (default-GM.sf2 is an alternative every GM SoundFont package can provide).
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/FluidR3_GM.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/soundfonts/default.sf2",
};

// The largest song read; MIDI files are small.
constexpr size_t kMaxSongBytes = 16u << 20;

// A standard MIDI file, bare or in a RIFF RMID wrapper (which FluidSynth reads too).
bool IsMidiSong(const std::string& bytes) { return bytes.rfind("MThd", 0) == 0 || bytes.rfind("RIFF", 0) == 0; }

std::string FindSoundFont() {
  if (const char* chosen = std::getenv("POMURAN_SOUNDFONT"))
    if (FileExists(FromUtf8(chosen))) return chosen;
  for (const char* path : kSoundFonts)
    if (FileExists(FromUtf8(path))) return path;
  return "";
}

class FluidMusicOutput : public MusicOutput, private sdl::Source {
 public:
  ~FluidMusicOutput() override { Shut(); }

  void Start(const std::u16string& path) override {
    Stop();
    std::string bytes;
    if (!ReadFileBytes(path, bytes, kMaxSongBytes) || !IsMidiSong(bytes))
      return;
    if (!MakeSynth()) return;
    song_ = std::move(bytes);
    if (!StartPlayer()) {
      song_.clear();
      return;
    }
    if (!sdl::Claim(*this)) {
      DropPlayer();
      song_.clear();
      return;
    }
    claimed_ = true;
  }

  State Query() override {
    if (!player_) return State::Unknown;
    sdl::Lock lock;
    return api_->PlayerStatus(player_) == FLUID_PLAYER_PLAYING ? State::Playing : State::NotPlaying;
  }

  void Rewind() override {
    if (!player_) return;
    {
      sdl::Lock lock;
      DropPlayer();
      api_->SystemReset(synth_);
    }
    StartPlayer();
  }

  void Replace() override { Stop(); }

  void Pause() override {
    if (!claimed_) return;
    sdl::Release(*this);
    claimed_ = false;
    paused_ = true;
  }

  void Resume() override {
    if (!paused_ || !player_) return;
    paused_ = false;
    claimed_ = sdl::Claim(*this);
  }

  void StopAtClose() override { Shut(); }

 private:
  void Mix(float* out, int frames) override {
    if (!synth_ || !player_) return;
    buffer_.resize(static_cast<size_t>(frames) * 2);
    if (api_->WriteFloat(synth_, frames, buffer_.data(), 0, 2, buffer_.data(), 1, 2) != FLUID_OK) return;
    for (size_t i = 0; i < buffer_.size(); ++i) out[i] += buffer_[i];
  }

  bool MakeSynth() {
    if (synth_) return true;
    // FluidSynth is loaded with the first song: a play without music never maps it.
    api_ = fluid::Fluid();
    if (!api_) return false;
    const std::string soundFont = FindSoundFont();
    if (soundFont.empty()) {
      std::fprintf(stderr, "pomuran-saver: no General MIDI SoundFont found; the music stays silent\n");
      return false;
    }
    // Only errors reach the log; FluidSynth's notices would fill xscreensaver's.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) api_->SetLogFunction(level, nullptr, nullptr);
    settings_ = api_->NewSettings();
    api_->SetNum(settings_, "synth.sample-rate", sdl::kRate);
    api_->SetNum(settings_, "synth.gain", 1.0);
    // Rendered from the mixer's thread only: no thread of its own, no lock of its own.
    api_->SetInt(settings_, "synth.threadsafe-api", 0);
    api_->SetInt(settings_, "synth.cpu-cores", 1);
    synth_ = api_->NewSynth(settings_);
    if (!synth_ || api_->SoundFontLoad(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
      std::fprintf(stderr, "pomuran-saver: the SoundFont %s cannot be read; the music stays silent\n", soundFont.c_str());
      Shut();
      return false;
    }
    return true;
  }

  bool StartPlayer() {
    fluid_player_t* player = api_->NewPlayer(synth_);
    if (!player) return false;
    if (api_->PlayerAddMem(player, song_.data(), song_.size()) != FLUID_OK || api_->PlayerPlay(player) != FLUID_OK) {
      api_->DeletePlayer(player);
      return false;
    }
    sdl::Lock lock;
    player_ = player;
    return true;
  }

  void DropPlayer() {
    if (!player_) return;
    api_->PlayerStop(player_);
    api_->DeletePlayer(player_);
    player_ = nullptr;
  }

  // The song ends and the device is let go; the synthesizer stays for the next song.
  void Stop() {
    if (claimed_) sdl::Release(*this);
    claimed_ = false;
    paused_ = false;
    DropPlayer();
    if (synth_) api_->SystemReset(synth_);
    song_.clear();
  }

  void Shut() {
    Stop();
    if (synth_) api_->DeleteSynth(synth_);
    if (settings_) api_->DeleteSettings(settings_);
    synth_ = nullptr;
    settings_ = nullptr;
  }

  const fluid::Api* api_ = nullptr;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  std::string song_;
  std::vector<float> buffer_;
  bool claimed_ = false, paused_ = false;
};

}  // namespace

MusicOutput& Music() {
  static FluidMusicOutput output;
  return output;
}

}  // namespace platform
