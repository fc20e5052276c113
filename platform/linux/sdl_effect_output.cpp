// The effects through the shared SDL2 device: each channel holds one wave file converted
// to the mixer's format (once per file), and Play starts it from its beginning, as a
// DirectSound buffer restarts; channels play over each other. Open claims the device and
// Close lets it go, so the device is held only while the core's effect policy keeps the
// effects open (sound/effect_device.h).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/system/files.h"
#include "platform/linux/sdl_api.h"
#include "platform/linux/sdl_mixer.h"

namespace platform {
namespace {

// The largest wave file an effect takes; the shipped ones are a few kilobytes.
constexpr size_t kMaxWaveBytes = 16u << 20;

// A wave file's samples as the mixer's stereo floats, or nothing when SDL cannot read it.
// Only while the device is open, so SDL is loaded.
bool DecodeWave(const std::string& bytes, std::vector<float>& samples) {
  SDL_RWops* source = sdl::Sdl()->RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source) return false;
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!sdl::Sdl()->LoadWAV_RW(source, 1, &spec, &data, &length)) return false;
  SDL_AudioCVT convert{};
  const int built = sdl::Sdl()->BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, sdl::kChannels,
                                      sdl::kRate);
  if (built < 0) {
    sdl::Sdl()->FreeWAV(data);
    return false;
  }
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, convert.len_mult)));
  std::memcpy(buffer.data(), data, length);
  sdl::Sdl()->FreeWAV(data);
  convert.buf = buffer.data();
  convert.len = static_cast<int>(length);
  if (built > 0 && sdl::Sdl()->ConvertAudio(&convert) != 0) return false;
  const size_t converted = built > 0 ? static_cast<size_t>(convert.len_cvt) : length;
  samples.resize(converted / sizeof(float));
  std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
  return true;
}

class SdlEffectOutput : public EffectOutput, private sdl::Source {
 public:
  ~SdlEffectOutput() override { Close(); }

  bool Open(uintptr_t) override {
    open_ = sdl::Claim(*this);
    return open_;
  }

  uint64_t Load(int channel, const std::u16string& path) override {
    if (!open_ || sdl::DeviceFailed()) return kDeviceFailed;
    std::shared_ptr<const std::vector<float>> samples = Decoded(path);
    if (!samples) {
      sdl::Lock lock;
      channels_[channel] = Channel();
      return 0;
    }
    const size_t frames = samples->size() / sdl::kChannels;
    sdl::Lock lock;
    Channel& slot = channels_[channel];
    slot.samples = std::move(samples);
    slot.position = slot.samples->size();  // loaded, not playing
    // A sound shorter than a millisecond still counts as loaded.
    return std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(frames * 1000.0 / sdl::kRate)));
  }

  bool Play(int channel) override {
    if (!open_ || sdl::DeviceFailed()) return false;
    sdl::Lock lock;
    auto found = channels_.find(channel);
    if (found != channels_.end()) found->second.position = 0;
    return true;
  }

  bool Close() override {
    if (open_) sdl::Release(*this);
    open_ = false;
    channels_.clear();
    return true;
  }

 private:
  struct Channel {
    std::shared_ptr<const std::vector<float>> samples;
    size_t position = 0;
  };

  // A wave file's samples in the mixer's format, decoded at its first load: the device is
  // opened for each effect and the same three files are loaded into it every time. Null
  // when the file cannot be read (it is tried again at its next load).
  std::shared_ptr<const std::vector<float>> Decoded(const std::u16string& path) {
    auto found = decoded_.find(path);
    if (found != decoded_.end()) return found->second;
    std::string bytes;
    std::vector<float> samples;
    if (!ReadFileBytes(path, bytes, kMaxWaveBytes) || !DecodeWave(bytes, samples)) return nullptr;
    auto kept = std::make_shared<const std::vector<float>>(std::move(samples));
    decoded_[path] = kept;
    return kept;
  }

  void Mix(float* out, int frames) override {
    for (auto& entry : channels_) {
      Channel& channel = entry.second;
      if (!channel.samples) continue;
      const std::vector<float>& samples = *channel.samples;
      const size_t count = std::min(samples.size() - std::min(channel.position, samples.size()),
                                    static_cast<size_t>(frames) * sdl::kChannels);
      const float* in = samples.data() + channel.position;
      for (size_t i = 0; i < count; ++i) out[i] += in[i];
      channel.position += count;
    }
  }

  bool open_ = false;
  std::map<int, Channel> channels_;
  std::map<std::u16string, std::shared_ptr<const std::vector<float>>> decoded_;
};

}  // namespace

std::unique_ptr<EffectOutput> CreateEffectOutput() { return std::make_unique<SdlEffectOutput>(); }

}  // namespace platform
