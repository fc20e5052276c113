// The sound component's halt unwinds into the program's normal shut-down, and its debug log
// grows by appending, never losing earlier lines to a failed write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/headless/headless_display.h"
#include "sound_test_support.h"

namespace {

using sound::dsoDebugMessage;
using sound::dsoHaltOnError;

class DDSDHalt : public soundtest::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    platform::headless::ResetClock();
  }
  void TearDown() override {
    platform::headless::ResetClock();
    platform::headless::ResetRecorder();
    SoundFixture::TearDown();
  }
};

TEST_F(DDSDHalt, AFailedDeviceCallInAHandlerEndsTheMessageLoopWithCodeZeroAndNothingElseRuns) {
  auto form = std::make_unique<platform::Form>(platform::FormStyle{});
  auto ddsd = Started({dsoHaltOnError});
  bool restOfHandlerRan = false;
  int laterTicks = 0;
  platform::Timer* failing = form->AddTimer();
  failing->SetInterval(100);
  failing->OnTimer = [&] {
    ddsd->CheckResult(0x88780078, u"テスト");
    restOfHandlerRan = true;
  };
  platform::Timer* later = form->AddTimer();
  later->SetInterval(150);
  later->OnTimer = [&] { ++laterTicks; };
  failing->SetEnabled(true);
  later->SetEnabled(true);

  EXPECT_EQ(platform::RunMessageLoop(), 0);
  EXPECT_FALSE(restOfHandlerRan);
  EXPECT_TRUE(platform::HaltRequested());
  EXPECT_TRUE(platform::headless::Recorded().errorBoxes.empty());
  // Events that still arrive on the way out are not handled.
  form->DispatchTimer(*later);
  form->DispatchKeyDown(0x41, 0);
  EXPECT_EQ(laterTicks, 0);
  // The normal shut-down follows: the component and the form are freed as usual.
  ddsd.reset();
  form.reset();
  EXPECT_EQ(Fake().LiveObjects(), 0);
}

TEST_F(DDSDHalt, AHaltOutsideAnyHandlerReachesTheCaller) {
  auto ddsd = Started({dsoHaltOnError});
  try {
    ddsd->Channel(99);
    FAIL() << "no halt";
  } catch (const platform::ProcessHalt& halt) {
    EXPECT_EQ(halt.exitCode, 0);
  }
  EXPECT_FALSE(platform::HaltRequested());
}

class DDSDLog : public soundtest::SoundFixture {};

// Later lines of a run go onto the end of the same file: bytes the component did not
// write itself stay where they are, and the file is never replaced by a rewritten copy,
// which a reader that opened the file after its first line would not see.
TEST_F(DDSDLog, LaterLinesAreWrittenOntoTheEndOfTheSameFile) {
  auto ddsd = Started({dsoDebugMessage});
  ddsd->ReportMessage(u"一");
  std::ifstream reader(root_ / "DDSD_DebugLog.txt", std::ios::binary);
  ASSERT_TRUE(reader.is_open());
  std::string first;
  std::getline(reader, first);
  std::ofstream(root_ / "DDSD_DebugLog.txt", std::ios::binary | std::ios::app) << "written by another\r\n";
  ddsd->ReportMessage(u"二");
  ddsd->ReportMessage(u"三");
  const std::string later((std::istreambuf_iterator<char>(reader)), {});
  EXPECT_EQ(platform::ToUtf8(platform::FromAnsi(first + "\n" + later)),
            "debug#00001 ... 一\r\nwritten by another\r\ndebug#00002 ... 二\r\ndebug#00003 ... 三\r\n");
  EXPECT_EQ(Log(), "debug#00001 ... 一\r\nwritten by another\r\ndebug#00002 ... 二\r\ndebug#00003 ... 三\r\n");
}

TEST_F(DDSDLog, LinesAreAppendedAndAFailedAppendKeepsTheEarlierLines) {
  auto ddsd = Started({dsoDebugMessage});
  ddsd->ReportMessage(u"一");
  ddsd->ReportMessage(u"二");
  const std::string before = Log();
  ASSERT_EQ(before, "debug#00001 ... 一\r\ndebug#00002 ... 二\r\n");

  // A disk that fills part way through the next line: the file may not grow past a few
  // bytes more than it holds.
  const auto size = std::filesystem::file_size(root_ / "DDSD_DebugLog.txt");
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  limited.rlim_cur = size + 5;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  bool raised = false;
  try {
    ddsd->ReportMessage(u"とても長い三行目の報告です");
  } catch (const platform::HandlerError&) {
    raised = true;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);

  EXPECT_TRUE(raised);
  EXPECT_EQ(Log(), before);
  EXPECT_EQ(sound::DDSDProcess().logSequence, 2);
  ddsd->ReportMessage(u"三");
  EXPECT_EQ(Log(), before + "debug#00003 ... 三\r\n");
}

}  // namespace
