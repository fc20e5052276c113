// The sound component: start-up and shut-down against the recording device, the
// reporting path (log, exception, halt) and its switches, channel access and playback.
#include <gtest/gtest.h>

#include <algorithm>

#include "sound/ddsd.h"
#include "sound_test_support.h"

namespace {

using namespace sound;
using platform::headless::FakeDirectSound;
using platform::headless::HaltCalled;
using soundtest::PcmWave;
using soundtest::SoundFixture;
using Names = std::vector<std::string>;

// Adds nothing to SoundFixture; gtest names a suite after its fixture class, so this gives the
// component's general tests a suite of their own beside DDSDChannel.
class DDSD : public SoundFixture {};

TEST_F(DDSD, StartUpCreatesDevicePrimaryBufferAndEightChannels) {
  auto ddsd = Started();
  EXPECT_TRUE(ddsd->Available());
  // Compares the full call list, so an extra or reordered device call fails too. Handles count up
  // from 1 in order of creation: the device is 1 and the primary buffer 2, which later tests rely
  // on.
  EXPECT_EQ(Fake().Names(), (Names{"CreateDevice", "Initialize", "SetCooperativeLevel", "CreateSoundBuffer"}));
  EXPECT_EQ(Fake().calls[2], "SetCooperativeLevel 1 4660 2");  // owner window 0x1234, DSSCL_PRIORITY
  // Flag 0x1 is DSBCAPS_PRIMARYBUFFER; DirectSound requires a primary buffer to be asked for with
  // size 0 and no format.
  EXPECT_EQ(Fake().calls[3], "CreateSoundBuffer 1 flags=0x1 bytes=0 format=0 -> 2");
  EXPECT_EQ(ddsd->PrimaryBuffer(), 2u);
  EXPECT_EQ(ddsd->Listener(), nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_NE(ddsd->Channel(i), nullptr);
}

TEST_F(DDSD, StartUpWith3DMakesTheListenerAndSendsItsDefaults) {
  auto ddsd = Started({}, true);
  EXPECT_EQ(Fake().Names(), (Names{"CreateDevice", "Initialize", "SetCooperativeLevel", "CreateSoundBuffer",
                                   "QueryListener", "SetListenerParameters"}));
  // 0x11 is the primary flag 0x1 plus DSBCAPS_CTRL3D, 0x10; without the latter DirectSound gives
  // no listener interface for the buffer.
  EXPECT_EQ(Fake().calls[3], "CreateSoundBuffer 1 flags=0x11 bytes=0 format=0 -> 2");
  ASSERT_NE(ddsd->Listener(), nullptr);
  const auto& sent = Fake().Find(ddsd->Listener3D())->listener;
  // DirectSound checks this size field: 4 bytes for itself, four vectors of 12 and three floats of
  // 4 make 64.
  EXPECT_EQ(sent.size, 64u);
  EXPECT_EQ(sent.orientFront.z, 1.0f);
  EXPECT_EQ(sent.orientTop.y, 1.0f);
  EXPECT_EQ(sent.distanceFactor, 1.0f);
  EXPECT_EQ(sent.rolloffFactor, 1.0f);
  EXPECT_EQ(sent.dopplerFactor, 1.0f);
  EXPECT_EQ(sent.position.x + sent.position.y + sent.position.z, 0.0f);
}

TEST_F(DDSD, WithoutASoundDeviceEverythingIsSilent) {
  for (const char* failing : {"CreateDevice", "Initialize"}) {
    SCOPED_TRACE(failing);
    // Starts each pass from a fresh fixture, so that the second pass meets a failing Initialize
    // and not the CreateDevice failure left from the first.
    SetUp();
    Fake().failures[failing] = 0x80070057;
    // With every switch on, a single report would log, raise or halt, so reaching the end shows
    // that nothing was reported, not even for the missing file.
    auto ddsd = Started({dsoHaltOnError, dsoDebugMessage, dsoExceptOnError});
    EXPECT_FALSE(ddsd->Available());
    TDDSDWaveData missing(*ddsd, folder_ + u"missing.wav", false);
    TDDSDWaveData present(*ddsd, WriteFile("a.wav", PcmWave("abcd")), false);
    ddsd->Channel(0)->setWaveData(&missing);
    ddsd->Channel(1)->setWaveData(&present);
    ddsd->Channel(0)->Play();
    ddsd->Channel(1)->Play();
    EXPECT_EQ(present.Buffer(), 0u);
    EXPECT_EQ(ddsd->Channel(1)->Buffer(), 0u);
    EXPECT_FALSE(LogExists());
    EXPECT_TRUE(platform::headless::Recorded().messageBoxes.empty());
    Names names = Fake().Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "CreateSoundBuffer"), 0);
  }
}

TEST_F(DDSD, TheDebugLogIsStartedAnewEachRunAndNumbered) {
  WriteFile("DDSD_DebugLog.txt", "old contents of an earlier run\r\n");
  auto ddsd = Started({dsoDebugMessage});
  ddsd->ReportMessage(u"一つ目");
  ddsd->ReportMessage(u"二つ目");
  EXPECT_EQ(Log(), "debug#00001 ... 一つ目\r\ndebug#00002 ... 二つ目\r\n");

  // Five digits are a minimum width, not a limit: the number after 99999 is written in full as
  // 100000.
  DDSDProcess().logSequence = 99999;
  ddsd->ReportMessage(u"x");
  EXPECT_EQ(Log().substr(Log().rfind("debug#")), "debug#100000 ... x\r\n");

  // A sequence of 0 is what marks the start of a run: the next report replaces the file, dropping
  // the three lines above, and takes number 1.
  DDSDProcess().logSequence = 0;  // a new run
  ddsd->ReportMessage(u"新しい");
  EXPECT_EQ(Log(), "debug#00001 ... 新しい\r\n");
}

TEST_F(DDSD, ALogThatCannotBeWrittenRaisesWithoutCounting) {
  std::filesystem::create_directories(root_ / "DDSD_DebugLog.txt");  // a folder where the file should be
  auto ddsd = Started({dsoDebugMessage, dsoHaltOnError});
  // The halt switch is on as well, yet HandlerError comes out: the log line is written before the
  // halt is reached, and the failed write ends the report there.
  EXPECT_THROW(ddsd->CheckResult(5, u"x"), platform::HandlerError);
  EXPECT_EQ(DDSDProcess().logSequence, 0);
}

TEST_F(DDSD, CheckResultFormatsTheCodeInUpperCaseHex) {
  struct Case {
    uint32_t code;
    const char* logged;
  } cases[] = {
      {1, "debug#00001 ... 失敗(Error Code(1))\r\n"},  // a success code other than 0 is a failure too
      {0x88780078, "debug#00001 ... 失敗(Error Code(88780078))\r\n"},
      {0xabcdef, "debug#00001 ... 失敗(Error Code(ABCDEF))\r\n"},
  };
  auto ddsd = Started({dsoDebugMessage});
  for (const Case& c : cases) {
    // Makes each case the first line of a new log, so that Log() holds that case's line alone.
    DDSDProcess().logSequence = 0;
    EXPECT_EQ(ddsd->CheckResult(c.code, u"失敗"), c.code);
    EXPECT_EQ(Log(), c.logged);
  }
  EXPECT_EQ(ddsd->CheckResult(0, u"失敗"), 0u);
  // Still 1 from the last case of the loop, which set it to 0 and wrote one line.
  EXPECT_EQ(DDSDProcess().logSequence, 1);  // 0 is success: nothing written
}

// The last rows pin the order inside a report: first the log line, then the exception, then the
// halt. A halt comes from CheckResult but not from ReportMessage.
TEST_F(DDSD, TheThreeSwitchesAndTheirCombinations) {
  enum Outcome { Returned, Raised, Halted };
  struct Case {
    TDDSDDebugOptions options;
    bool logged;
    Outcome checkResult;
    Outcome reportMessage;
  } cases[] = {
      {{}, false, Returned, Returned},
      {{dsoHaltOnError}, false, Halted, Returned},  // a plain report never ends the process
      {{dsoDebugMessage}, true, Returned, Returned},
      {{dsoExceptOnError}, false, Raised, Raised},
      {{dsoHaltOnError, dsoDebugMessage}, true, Halted, Returned},
      {{dsoDebugMessage, dsoExceptOnError, dsoHaltOnError}, true, Raised, Raised},  // raised before the halt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.options.Bits()));
    SetUp();
    // InitDevice is not called here: reporting works from the switches alone, without a device or
    // an owner window.
    TDDSD ddsd([] { return uintptr_t(0); });
    ddsd.SetDebugOption(c.options);
    // Route 0 is CheckResult and route 1 ReportMessage. Both use the same object, so the second
    // must still work, and take log number 2, after the first has raised or halted.
    for (int route = 0; route < 2; ++route) {
      Outcome outcome = Returned;
      try {
        // Where nothing is thrown, the failing code comes back unchanged, so a caller can still
        // test it.
        if (route == 0)
          EXPECT_EQ(ddsd.CheckResult(0x80004005, u"失敗"), 0x80004005u);
        else
          ddsd.ReportMessage(u"報告");
      } catch (const EDDSD& e) {
        outcome = Raised;
        EXPECT_EQ(e.message(), route == 0 ? u"失敗(Error Code(80004005))" : u"報告");
      } catch (const HaltCalled& h) {
        outcome = Halted;
        EXPECT_EQ(h.exitCode, 0);
      }
      EXPECT_EQ(outcome, route == 0 ? c.checkResult : c.reportMessage);
    }
    EXPECT_EQ(LogExists(), c.logged);
    if (c.logged) {
      EXPECT_EQ(Log(), "debug#00001 ... 失敗(Error Code(80004005))\r\ndebug#00002 ... 報告\r\n");
    }
  }
}

// The switches live in DDSDProcess(), not in the object, but each object also keeps the options it
// was given, and InitDevice writes those back.
TEST_F(DDSD, TheSwitchesAreSharedAndStartUpReassignsThem) {
  TDDSD first([] { return uintptr_t(0); });
  TDDSD second([] { return uintptr_t(0); });
  first.SetDebugOption({dsoExceptOnError});
  second.SetDebugOption({});
  EXPECT_FALSE(DDSDProcess().exceptOnError);  // the last assignment decides for all
  EXPECT_NO_THROW(first.ReportMessage(u"x"));
  // Puts first's own dsoExceptOnError back over the empty set from second, so the next report
  // through second raises.
  first.InitDevice();
  EXPECT_TRUE(DDSDProcess().exceptOnError);
  EXPECT_THROW(second.ReportMessage(u"x"), EDDSD);
}

TEST_F(DDSD, AnInvalidChannelIsReportedWithTheValidRange) {
  auto ddsd = Started({dsoDebugMessage});
  EXPECT_EQ(ddsd->Channel(8), nullptr);
  EXPECT_EQ(ddsd->Channel(-1), nullptr);
  EXPECT_EQ(Log(),
            "debug#00001 ... チャンネル番号8は無効です、0～7の範囲で指定してください\r\n"
            "debug#00002 ... チャンネル番号-1は無効です、0～7の範囲で指定してください\r\n");
  // A plain ReportMessage does not halt under this switch, but a bad channel number does, so
  // Channel counts it as an error although its log line carries no error code.
  ddsd->SetDebugOption({dsoHaltOnError});
  EXPECT_THROW(ddsd->Channel(8), HaltCalled);
}

TEST_F(DDSD, ChannelCountIsAtLeastOneAndFixedAtStartUp) {
  TDDSD ddsd([] { return uintptr_t(0); });
  ddsd.SetDebugOption({});
  // A count of 0 is raised to 1. The 3 set before InitDevice then holds, the later 5 is ignored,
  // and valid numbers are 0 to 2.
  ddsd.SetChannelCount(0);
  EXPECT_EQ(ddsd.ChannelCount(), 1u);
  ddsd.SetChannelCount(3);
  ddsd.InitDevice();
  ddsd.SetChannelCount(5);
  EXPECT_EQ(ddsd.ChannelCount(), 3u);
  EXPECT_NE(ddsd.Channel(2), nullptr);
  EXPECT_EQ(ddsd.Channel(3), nullptr);
}

TEST_F(DDSD, AFailedStartUpStepHaltsOrIsSkippedOver) {
  Fake().failures["SetCooperativeLevel"] = 0x88780032;
  EXPECT_THROW(Started({dsoHaltOnError}), HaltCalled);

  // With no switch on, start-up goes on; without a primary buffer there is no listener.
  SetUp();
  Fake().failures["CreateSoundBuffer"] = 0x8007000E;
  auto ddsd = Started({dsoDebugMessage}, true);
  // Available() depends on the device alone; a missing primary buffer does not turn the sound off.
  EXPECT_TRUE(ddsd->Available());
  EXPECT_EQ(ddsd->PrimaryBuffer(), 0u);
  EXPECT_EQ(ddsd->Listener(), nullptr);
  EXPECT_EQ(Log(), "debug#00001 ... 一次バッファの作成に失敗しました(Error Code(8007000E))\r\n");
  EXPECT_EQ(Fake().Names().back(), "CreateSoundBuffer");
}

TEST_F(DDSD, ShutDownReleasesChannelsListenerPrimaryAndDevice) {
  auto ddsd = Started({dsoHaltOnError}, true);
  TDDSDWaveData wave(*ddsd, WriteFile("a.wav", PcmWave("abcd")), false);
  ddsd->Channel(0)->setWaveData(&wave);
  const platform::SoundHandle channelBuffer = ddsd->Channel(0)->Buffer();
  // Gives up the wave's own buffer before the call list is cleared, so the releases below are
  // those of Shutdown alone, with the channel's duplicate first.
  wave.Free();
  Fake().calls.clear();
  ddsd->Shutdown();
  // Users go before what they depend on: channel buffer, listener 3, primary buffer 2, device 1.
  // Each release must leave a count of 0, as a remainder is reported as an error.
  EXPECT_EQ(Fake().calls, (Names{"Release " + std::to_string(channelBuffer) + " -> 0", "Release 3 -> 0",
                                 "Release 2 -> 0", "Release 1 -> 0"}));
  EXPECT_EQ(Fake().LiveObjects(), 0);
  EXPECT_EQ(Fake().badReleases, 0);
}

TEST_F(DDSD, ARemainingReferenceAtShutDownIsReportedWithTheCountAsCode) {
  auto ddsd = Started({dsoDebugMessage});
  // Two references on top of the component's one make 3; its release at shut-down leaves 2, and
  // that remainder is logged as the error code.
  Fake().AddRef(ddsd->DirectSound());
  Fake().AddRef(ddsd->DirectSound());
  ddsd->Shutdown();
  EXPECT_EQ(Log(), "debug#00001 ... DirectSoundの解放に失敗しました(Error Code(2))\r\n");

  SetUp();
  ddsd = Started({dsoHaltOnError});
  Fake().AddRef(ddsd->PrimaryBuffer());
  EXPECT_THROW(ddsd->Shutdown(), HaltCalled);
}

// Runs with dsoHaltOnError, so an unexpected device failure in a test surfaces as HaltCalled.
// wave_ is loaded without effects, which makes channels duplicate its buffer.
class DDSDChannel : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    ddsd_ = Started({dsoHaltOnError});
    wave_ = std::make_unique<TDDSDWaveData>(*ddsd_, WriteFile("a.wav", PcmWave("abcdef")), false);
  }
  void TearDown() override {
    // The wave was built on *ddsd_, so it goes first; both must be gone before the live objects
    // are counted. The reset does nothing if a test has already freed the wave.
    wave_.reset();
    ddsd_.reset();
    // Every interface handed out was released exactly once.
    EXPECT_EQ(Fake().LiveObjects(), 0);
    EXPECT_EQ(Fake().badReleases, 0);
    SoundFixture::TearDown();
  }
  int Plays(platform::SoundHandle buffer) { return Fake().Find(buffer)->plays; }

  std::unique_ptr<TDDSD> ddsd_;
  std::unique_ptr<TDDSDWaveData> wave_;
};

TEST_F(DDSDChannel, BindingDuplicatesAndPlayingRestartsFromTheStart) {
  TDDSDChannel* channel = ddsd_->Channel(0);
  Fake().calls.clear();
  channel->setWaveData(wave_.get());
  const platform::SoundHandle dup = channel->Buffer();
  // The duplicate is asked for its newer interface and the first one is then released, leaving the
  // channel with one reference.
  EXPECT_EQ(Fake().Names(), (Names{"DuplicateSoundBuffer", "QueryBuffer8", "Release"}));
  EXPECT_NE(dup, wave_->Buffer());
  EXPECT_EQ(*Fake().Find(dup)->samples, "abcdef");  // the samples are shared, not copied
  EXPECT_EQ(channel->WaveData(), wave_.get());

  Fake().calls.clear();
  channel->Play();
  channel->Play();
  // DirectSound's Play does not restart a buffer that is already sounding, so each Play is
  // preceded by a rewind to 0. The zero flags mean no looping.
  const std::string pos = "SetCurrentPosition " + std::to_string(dup) + " 0";
  const std::string play = "Play " + std::to_string(dup) + " 0 0 0";
  EXPECT_EQ(Fake().calls, (Names{pos, play, pos, play}));
}

TEST_F(DDSDChannel, TwoChannelsOfOneWavePlayIndependently) {
  ddsd_->Channel(0)->setWaveData(wave_.get());
  ddsd_->Channel(1)->setWaveData(wave_.get());
  ASSERT_NE(ddsd_->Channel(0)->Buffer(), ddsd_->Channel(1)->Buffer());
  ddsd_->Channel(1)->Play();
  EXPECT_EQ(Plays(ddsd_->Channel(0)->Buffer()), 0);
  EXPECT_EQ(Plays(ddsd_->Channel(1)->Buffer()), 1);
}

TEST_F(DDSDChannel, RebindingReleasesFirstAndNoneEmptiesTheChannel) {
  TDDSDChannel* channel = ddsd_->Channel(0);
  channel->setWaveData(wave_.get());
  const platform::SoundHandle old = channel->Buffer();
  Fake().calls.clear();
  channel->setWaveData(wave_.get());
  // The old buffer is released before the new one is made, even when the same wave is bound again.
  EXPECT_EQ(Fake().calls.front(), "Release " + std::to_string(old) + " -> 0");

  channel->setWaveData(nullptr);
  EXPECT_EQ(channel->Buffer(), 0u);
  EXPECT_EQ(channel->WaveData(), nullptr);
  Fake().calls.clear();
  channel->Play();
  EXPECT_TRUE(Fake().calls.empty());
  EXPECT_FALSE(LogExists());
}

TEST_F(DDSDChannel, FreeingTheWaveLeavesTheChannelPlayable) {
  ddsd_->Channel(0)->setWaveData(wave_.get());
  wave_.reset();
  ddsd_->Channel(0)->Play();
  EXPECT_EQ(Plays(ddsd_->Channel(0)->Buffer()), 1);
}

TEST_F(DDSDChannel, WaveWithEffectsIsSharedWithAnAddedReference) {
  // The last argument asks for effects. DirectSound cannot duplicate a buffer with effect control,
  // so the channel takes the wave's own buffer and adds a reference, making 2.
  TDDSDWaveData fx(*ddsd_, WriteFile("fx.wav", PcmWave("ab")), true);
  ddsd_->Channel(2)->setWaveData(&fx);
  EXPECT_EQ(ddsd_->Channel(2)->Buffer(), fx.Buffer());
  EXPECT_EQ(Fake().Find(fx.Buffer())->refs, 2u);
  // Freeing the wave data leaves the channel's reference; that count is no failure.
  EXPECT_NO_THROW(fx.Free());
  ddsd_->Channel(2)->Play();
  EXPECT_EQ(Plays(ddsd_->Channel(2)->Buffer()), 1);
}

TEST_F(DDSDChannel, AMissingEffectFileCostsOnlyThatEffect) {
  // Under the screen's [dsoHaltOnError] the broken effects are skipped; the others play.
  TDDSDWaveData missing(*ddsd_, folder_ + u"Shutugen.wav", false);
  // A readable RIFF file whose form type is not WAVE, so this covers a bad file beside the missing
  // one above.
  TDDSDWaveData broken(*ddsd_, WriteFile("Seikai.wav", soundtest::Riff("AVI ", "")), true);
  ddsd_->Channel(0)->setWaveData(&missing);
  ddsd_->Channel(1)->setWaveData(&broken);
  ddsd_->Channel(2)->setWaveData(wave_.get());
  EXPECT_EQ(ddsd_->Channel(0)->Buffer(), 0u);
  EXPECT_EQ(ddsd_->Channel(1)->Buffer(), 0u);
  ddsd_->Channel(0)->Play();
  ddsd_->Channel(1)->Play();
  ddsd_->Channel(2)->Play();
  EXPECT_EQ(Plays(ddsd_->Channel(2)->Buffer()), 1);
  Names names = Fake().Names();
  // The one duplicate is the good wave's; an unloaded wave stops at the binding, before the device
  // is asked for anything.
  EXPECT_EQ(std::count(names.begin(), names.end(), "DuplicateSoundBuffer"), 1);
}

TEST_F(DDSDChannel, ADeviceThatCannotDuplicateStillEndsTheProcess) {
  // A file that fails to load is passed over, but a device call that fails while binding goes
  // through the error report, and so halts under this switch.
  Fake().failures["DuplicateSoundBuffer"] = 0x8007000E;
  EXPECT_THROW(ddsd_->Channel(0)->setWaveData(wave_.get()), HaltCalled);

  ddsd_->SetDebugOption({dsoDebugMessage});
  ddsd_->Channel(0)->setWaveData(wave_.get());
  EXPECT_EQ(ddsd_->Channel(0)->Buffer(), 0u);
  // Lets duplication succeed again, so that the second step, the interface query, is reached and
  // fails. TearDown's count of live objects then also checks that the duplicate was released on
  // this path.
  Fake().failures.clear();
  Fake().failures["QueryBuffer8"] = 0x80004002;
  ddsd_->Channel(1)->setWaveData(wave_.get());
  EXPECT_EQ(ddsd_->Channel(1)->Buffer(), 0u);
  EXPECT_EQ(Log(),
            "debug#00001 ... setWaveData サウンドバッファの複製に失敗しました(Error Code(8007000E))\r\n"
            "debug#00002 ... setWaveData QueryInterfaceに失敗しました(Error Code(80004002))\r\n");
}

TEST_F(DDSDChannel, ChannelThreeDParametersHaveTheirDefaults) {
  const auto& p = ddsd_->Channel(0)->Params3D().Params;
  // The size DirectSound expects for a 3D buffer's parameters: three vectors of 12 bytes and seven
  // fields of 4 make 64.
  EXPECT_EQ(p.size, 64u);
  // Both cones span the full circle, so the direction a source faces does not change its volume.
  EXPECT_EQ(p.insideConeAngle, 360u);
  EXPECT_EQ(p.outsideConeAngle, 360u);
  EXPECT_EQ(p.coneOrientation.z, 1.0f);
  EXPECT_EQ(p.minDistance, 5.0f);
  EXPECT_EQ(p.maxDistance, 100.0f);
  EXPECT_EQ(p.mode, 0u);
  EXPECT_EQ(&ddsd_->Channel(0)->Params3D().Channel(), ddsd_->Channel(0));
}

}  // namespace
