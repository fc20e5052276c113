// Wave data: loading a file into a device buffer, the file errors and the device
// failures of the load, and the release at destruction.
#include <gtest/gtest.h>

#include "sound/ddsd.h"
#include "sound_test_support.h"

namespace {

using namespace sound;
using platform::headless::HaltCalled;
using soundtest::Chunk;
using soundtest::PcmFmt;
using soundtest::PcmWave;
using soundtest::Riff;
using Names = std::vector<std::string>;

// Drives TDDSDWaveData against a fake sound device that records its calls as text and hands out
// numbered handles. A test starts a TDDSD, writes a small RIFF file and constructs the wave, whose
// constructor does the whole load; the test then compares recorded calls, buffer contents or log
// text. Fake() is shared by the TDDSD and its waves, so calls are cleared after Started() wherever
// they are compared. Leak checks destroy the TDDSD first, because it holds device objects of its
// own.
class DDSDWave : public soundtest::SoundFixture {};

TEST_F(DDSDWave, LoadCopiesTheSamplesIntoOneLockedBuffer) {
  auto ddsd = Started();
  Fake().lockSplit = 3;  // the device hands the lock back in two parts
  Fake().calls.clear();
  TDDSDWaveData wave(*ddsd, WriteFile("a.wav", PcmWave("0123456789", 11025)), false);
  EXPECT_EQ(Fake().Names(),
            (Names{"CreateSoundBuffer", "QueryBuffer8", "Release", "Lock", "Unlock", "SetFrequency"}));
  // The ten sample characters give bytes=10. The new buffer gets handle 3, which the later calls
  // must name.
  EXPECT_EQ(Fake().calls[0], "CreateSoundBuffer 1 flags=0x40E0 bytes=10 format=18 -> 3");
  EXPECT_EQ(Fake().calls[3], "Lock 3 0 10 0");
  // With lockSplit at 3, the 10 bytes come as parts of 3 and 7. Both lengths must go back to
  // Unlock, and the copy must continue in the second part at sample byte 3.
  EXPECT_EQ(Fake().calls[4], "Unlock 3 3 7");
  EXPECT_EQ(Fake().calls[5], "SetFrequency 3 11025");
  ASSERT_NE(wave.Buffer(), 0u);
  EXPECT_EQ(*Fake().Find(wave.Buffer())->samples, "0123456789");
  // The file holds a 16-byte fmt chunk, but the device gets 18 bytes: a zero extra size is
  // appended.
  EXPECT_EQ(Fake().Find(wave.Buffer())->format, PcmFmt(11025) + soundtest::Le16(0));
  EXPECT_EQ(wave.BufferBytes(), 10u);
  EXPECT_EQ(wave.Format().samplesPerSec, 11025u);
  EXPECT_EQ(wave.Format().extraSize, 0);
  EXPECT_FALSE(LogExists());
}

// The two switches act independently: sticky focus adds 0x4000 and effects add 0x200 to the common
// 0xE0, so both together give 0x42E0.
TEST_F(DDSDWave, BufferFlagsFollowEffectsAndStickyFocus) {
  struct Case {
    bool withFX, sticky;
    const char* flags;
  } cases[] = {{false, true, "flags=0x40E0"}, {false, false, "flags=0xE0"}, {true, true, "flags=0x42E0"},
               {true, false, "flags=0x2E0"}};
  auto ddsd = Started();
  const std::u16string path = WriteFile("a.wav", PcmWave("ab"));
  for (const Case& c : cases) {
    ddsd->SetStickyFocus(c.sticky);
    Fake().calls.clear();
    TDDSDWaveData wave(*ddsd, path, c.withFX);
    // The text starts at "flags=", so 0xE0 cannot match inside 0x40E0.
    EXPECT_NE(Fake().calls[0].find(c.flags), std::string::npos) << Fake().calls[0];
  }
}

// The halt switch is on, yet the loop runs through all five bad files: only the log shows the
// errors. One TDDSD serves them all, so the numbers run from 00001 to 00005. The shortfmt case
// announces 18 bytes but holds 16, and the datafirst case shows that a data chunk ahead of fmt
// does not count.
TEST_F(DDSDWave, FileErrorsAreReportedButNeverEndTheProcess) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* suffix;
  } cases[] = {
      {"", "", "が、見つかりません"},
      {"midi.wav", "MThd", "は、WAVEファイルではありません"},
      {"nofmt.wav", Riff("WAVE", Chunk("data", "ab")), "には、fmtチャンクが有りません"},
      {"shortfmt.wav", Riff("WAVE", "fmt " + soundtest::Le32(18) + PcmFmt()), "のfmtチャンクが不正です"},
      {"datafirst.wav", Riff("WAVE", Chunk("data", "ab") + Chunk("fmt ", PcmFmt())), "には、dataチャンクが有りません"},
  };
  auto ddsd = Started({dsoHaltOnError, dsoDebugMessage});
  std::string expected;
  int n = 0;
  for (const Case& c : cases) {
    // The empty name stands for the missing file: its path is built but nothing is written there.
    std::u16string path = *c.name ? WriteFile(c.name, c.bytes) : folder_ + u"無い.wav";
    Fake().calls.clear();
    TDDSDWaveData wave(*ddsd, path, false);
    EXPECT_EQ(wave.Buffer(), 0u);
    // The file is checked before the device is touched, so a bad file leaves no buffer to release.
    EXPECT_TRUE(Fake().calls.empty());
    char number[16];
    std::snprintf(number, sizeof number, "%05d", ++n);
    expected += "debug#" + std::string(number) + " ... " + platform::ToUtf8(path) + c.suffix + "\r\n";
  }
  EXPECT_EQ(Log(), expected);

  ddsd->SetDebugOption({dsoExceptOnError});
  try {
    TDDSDWaveData wave(*ddsd, folder_ + u"x.wav", false);
    ADD_FAILURE() << "no exception";
  } catch (const EDDSD& e) {
    // The exception carries the bare text, without the "debug#" number of the log.
    EXPECT_EQ(e.message(), folder_ + u"x.wav" + u"が、見つかりません");
  }
}

// The steps column ends at the failing call, except that QueryBuffer8 is still followed by the
// Release of the first interface. From Lock onwards the wave already owns its buffer and keeps it
// after the failure, until its destruction.
TEST_F(DDSDWave, ADeviceFailureEndsTheLoadAtItsStep) {
  struct Case {
    const char* failing;
    const char* text;
    bool keepsBuffer;
    Names steps;
  } cases[] = {
      {"CreateSoundBuffer", "サウンドバッファの作成に失敗しました(Error Code(8007000E))", false, {"CreateSoundBuffer"}},
      {"QueryBuffer8", "サウンドバッファのQueryInterfaceで失敗しました(Error Code(8007000E))", false,
       {"CreateSoundBuffer", "QueryBuffer8", "Release"}},
      {"Lock", "LoadWAV中に、サウンドバッファのロックが失敗しました(Error Code(8007000E))", true,
       {"CreateSoundBuffer", "QueryBuffer8", "Release", "Lock"}},
      {"Unlock", "LoadWAV中に、サウンドバッファのアンロックが失敗しました(Error Code(8007000E))", true,
       {"CreateSoundBuffer", "QueryBuffer8", "Release", "Lock", "Unlock"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    // Every case needs a fresh fixture. Otherwise the failure set by the previous case would stop
    // this one too early, and the log would not start again at 00001.
    SetUp();
    auto ddsd = Started({dsoDebugMessage});
    const std::u16string path = WriteFile("a.wav", PcmWave("ab"));
    // Set only after Started(), so that the start-up itself does not meet the failure.
    Fake().failures[c.failing] = 0x8007000E;
    Fake().calls.clear();
    {
      TDDSDWaveData wave(*ddsd, path, false);
      // Compared while the wave is alive, so the Release of its destruction is not among the
      // steps.
      EXPECT_EQ(Fake().Names(), c.steps);
      EXPECT_EQ(wave.Buffer() != 0, c.keepsBuffer);
      EXPECT_EQ(Log(), "debug#00001 ... " + std::string(c.text) + "\r\n");
    }
    // Under the halt switch the same failure ends the process.
    ddsd->SetDebugOption({dsoHaltOnError});
    // The failure is still set, so this second load stops at the same step, now by HaltCalled out
    // of the constructor.
    EXPECT_THROW(TDDSDWaveData(*ddsd, path, false), HaltCalled);
    ddsd.reset();
    EXPECT_EQ(Fake().LiveObjects(), 0);  // nothing leaked on any of these roads
  }
}

// Lock fails when the buffer already exists. The constructor throws, so no wave is left to free it
// later: the load must give the buffer back on its way out.
TEST_F(DDSDWave, AnExceptionOutOfTheLoadReleasesWhatItHad) {
  auto ddsd = Started({dsoExceptOnError});
  Fake().failures["Lock"] = 0x80004005;
  EXPECT_THROW(TDDSDWaveData(*ddsd, WriteFile("a.wav", PcmWave("ab")), false), EDDSD);
  ddsd.reset();
  EXPECT_EQ(Fake().LiveObjects(), 0);
  EXPECT_EQ(Fake().badReleases, 0);
}

TEST_F(DDSDWave, AShortDataChunkMakesABufferOfTheBytesPresent) {
  auto ddsd = Started();
  // The data chunk claims 0x7FFFFFFF bytes but only three follow. The size is cut to those three,
  // not taken from the header.
  std::string file = Riff("WAVE", Chunk("fmt ", PcmFmt()) + "data" + soundtest::Le32(0x7FFFFFFF) + "abc");
  TDDSDWaveData wave(*ddsd, WriteFile("cut.wav", file), false);
  EXPECT_EQ(wave.BufferBytes(), 3u);
  EXPECT_EQ(*Fake().Find(wave.Buffer())->samples, "abc");
}

// Free() and the destructor both run here, yet a single Release is allowed, so Free() must leave
// nothing for the destructor to release.
TEST_F(DDSDWave, FreeingReleasesTheBufferOnce) {
  auto ddsd = Started();
  auto wave = std::make_unique<TDDSDWaveData>(*ddsd, WriteFile("a.wav", PcmWave("ab")), false);
  const platform::SoundHandle buffer = wave->Buffer();
  Fake().calls.clear();
  wave->Free();
  wave.reset();
  EXPECT_EQ(Fake().calls, (Names{"Release " + std::to_string(buffer) + " -> 0"}));
}

}  // namespace
