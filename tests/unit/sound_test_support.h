// Shared by the sound component's tests: small RIFF WAVE builders and a fixture that
// resets the fake DirectSound device, the component's process-wide state and the
// recorder, and points the program's folder (and so the debug log) at a scratch folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/headless/directsound_fake.h"
#include "platform/headless/headless_config.h"
#include "platform/headless/recorder.h"
#include "platform/text/text.h"
#include "sound/ddsd.h"

namespace soundtest {

inline std::string Le16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
inline std::string Le32(uint32_t v) { return Le16(uint16_t(v & 0xFFFF)) + Le16(uint16_t(v >> 16)); }

// A chunk with its header, padded to an even length as RIFF requires.
inline std::string Chunk(const std::string& id, const std::string& data) {
  std::string out = id + Le32(uint32_t(data.size())) + data;
  if (data.size() % 2) out += '\0';
  return out;
}
inline std::string Riff(const std::string& form, const std::string& chunks) {
  return "RIFF" + Le32(uint32_t(4 + chunks.size())) + form + chunks;
}
// A PCM "fmt " chunk body: 16 bytes, or 18 with a trailing extra size of `extra`.
inline std::string PcmFmt(uint32_t rate = 22050, uint16_t channels = 1, uint16_t bits = 8, int bytes = 16,
                          uint16_t extra = 0) {
  uint16_t align = uint16_t(channels * bits / 8);
  std::string out = Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
  if (bytes >= 18) out += Le16(extra);
  return out;
}
inline std::string PcmWave(const std::string& samples, uint32_t rate = 22050) {
  return Riff("WAVE", Chunk("fmt ", PcmFmt(rate)) + Chunk("data", samples));
}

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::ResetFakeSound();
    platform::headless::ResetRecorder();
    platform::headless::ResetConfig();
    sound::DDSDProcess() = sound::DDSDProcessState();
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("sound_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    folder_ = platform::FromUtf8(root_.string()) + u"\\";
    platform::headless::Config().executablePath = folder_ + u"ぽむらんセーバー.scr";
  }
  void TearDown() override {
    std::filesystem::remove_all(root_);
    sound::DDSDProcess() = sound::DDSDProcessState();
  }

  platform::headless::FakeDirectSound& Fake() { return platform::headless::FakeSound(); }

  // A started component with these options (the screen's are [dsoHaltOnError]).
  std::unique_ptr<sound::TDDSD> Started(sound::TDDSDDebugOptions options = {sound::dsoHaltOnError},
                                        bool use3D = false) {
    auto ddsd = std::make_unique<sound::TDDSD>([] { return uintptr_t(0x1234); });
    ddsd->SetDebugOption(options);
    ddsd->SetUse3D(use3D);
    ddsd->InitDevice();
    return ddsd;
  }

  // Writes a file into the scratch folder; answers its path in the component's form.
  std::u16string WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
    return folder_ + platform::FromUtf8(name);
  }
  // The debug log beside the program, in UTF-8 ("" when there is none).
  std::string Log() {
    std::ifstream in(root_ / "DDSD_DebugLog.txt", std::ios::binary);
    std::string sjis((std::istreambuf_iterator<char>(in)), {});
    return platform::ToUtf8(platform::FromAnsi(sjis));
  }
  bool LogExists() { return std::filesystem::exists(root_ / "DDSD_DebugLog.txt"); }

  std::filesystem::path root_;
  std::u16string folder_;
};

}  // namespace soundtest
