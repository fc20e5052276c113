// Shared set-up of the screen tests: a fresh program folder and documents folder per test
// (with the shipped pictures written as small BMPs), settings and added-idiom files in
// Shift-JIS, an observer that records what the screen does, and helpers that run the
// virtual clock tick by tick.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <functional>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pictures/bitmap.h"
#include "platform/system/files.h"
#include "platform/headless/headless_config.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/recorder.h"
#include "platform/text/text.h"
#include "screen/screen_form.h"

namespace screen_test {

inline std::u16string U(const std::string& utf8) { return platform::FromUtf8(utf8); }
inline std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

struct Pos {
  int x = 0, y = 0;
  bool operator==(const Pos& o) const { return x == o.x && y == o.y; }
};
inline std::ostream& operator<<(std::ostream& out, const Pos& p) { return out << "(" << p.x << "," << p.y << ")"; }
inline Pos PosOf(const platform::GraphicControl& control) { return Pos{control.Left(), control.Top()}; }

// One thing the screen told its observer, with the virtual time it happened at.
struct Event {
  enum Kind { Chosen, Dropped, Landed, Completed, ClearStarted, Removed, ClearFinished, Background, Effect } kind;
  int a = -1, b = -1, c = -1, d = -1;  // the arguments in the observer's order
  std::u16string idiom;
  uint64_t time = 0;
};

class RecordingObserver : public ScreenObserver {
 public:
  std::vector<Event> events;
  // Called after each event is recorded, with the screen (null while it is being made).
  std::function<void(const Event&)> onEvent;

  void IdiomChosen(int slot, int row, const std::u16string& idiom) override {
    Add({Event::Chosen, slot, row, -1, -1, idiom});
  }
  void BallDropped(int slot, int index, int column) override { Add({Event::Dropped, slot, index, column}); }
  void BallLanded(int slot, int index, int row, int column) override {
    Add({Event::Landed, slot, index, row, column});
  }
  void RowCompleted(int row, bool clearAll) override { Add({Event::Completed, row, clearAll ? 1 : 0}); }
  void ClearStarted(int throughRow) override { Add({Event::ClearStarted, throughRow}); }
  void RowRemoved(int row) override { Add({Event::Removed, row}); }
  void ClearFinished(int rows) override { Add({Event::ClearFinished, rows}); }
  void BackgroundChanged(int index, bool loaded) override { Add({Event::Background, index, loaded ? 1 : 0}); }
  void EffectPlayed(int channel) override { Add({Event::Effect, channel}); }

  int Count(Event::Kind kind) const {
    int n = 0;
    for (const Event& e : events) n += e.kind == kind;
    return n;
  }

 private:
  void Add(Event e) {
    e.time = platform::headless::Now();
    events.push_back(e);
    if (onEvent) onEvent(events.back());
  }
};

// Writes a small one-coloured 24-bit BMP.
inline void WriteBmp(const std::string& path, platform::Color colour, int width = 8, int height = 8) {
  ASSERT_TRUE(platform::headless::SaveFrameBmp(platform::Bitmap(width, height, colour), path)) << path;
}

// Writes text lines joined by CRLF, in Shift-JIS.
inline void WriteSjisLines(const std::u16string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += platform::ToAnsi(U(line)) + "\r\n";
  ASSERT_TRUE(platform::WriteFileBytes(path, bytes)) << Utf8(path);
}

// The folders of one test: a program folder with "PomuranScrData" beside the program
// and a documents folder whose "ルルカ工房\PomuRanScrData" is the user's data folder.
// The clock, the recorder and the headless configuration start afresh.
class ScreenFixture : public testing::Test {
 protected:
  void SetUp() override {
    platform::headless::ResetConfig();
    platform::headless::ResetClock();
    platform::headless::ResetRecorder();
    char pattern[] = "/tmp/pomuran-screen-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    exeDir_ = root_ + "/exe";
    dataDir_ = exeDir_ + "/PomuranScrData";
    userDir_ = root_ + "/docs/ルルカ工房/PomuRanScrData";
    ASSERT_TRUE(platform::CreateDirectories(U(dataDir_)));
    ASSERT_TRUE(platform::CreateDirectories(U(userDir_)));
    // The loader goes by the file's content, so a BMP stands in for the shipped JPEG.
    WriteBmp(dataDir_ + "/Haikei.bmp", kPicture0);
    WriteBmp(dataDir_ + "/Haikei1.jpg", kPicture1);
    auto& config = platform::headless::Config();
    config.executablePath = U(exeDir_ + "/ぽむらんセーバー.scr");
    config.documentsFolder = U(root_ + "/docs");
  }

  void TearDown() override {
    screen_.reset();
    platform::headless::ResetClock();
    if (!root_.empty()) std::system(("rm -rf '" + root_ + "'").c_str());
  }

  void SetScreenSize(int width, int height) {
    platform::headless::Config().screenWidth = width;
    platform::headless::Config().screenHeight = height;
  }

  // "Settei.ini" in the user's data folder, lines as given.
  void WriteSettings(const std::vector<std::string>& lines) { WriteSjisLines(U(userDir_ + "/Settei.ini"), lines); }

  // "追加問題.txt": 15 header lines, then idiom, meaning and reading per entry.
  void WriteAddedIdioms(const std::vector<std::string>& idioms) {
    std::vector<std::string> lines;
    for (int i = 0; i < 15; ++i) lines.push_back("見出し" + std::to_string(i + 1));
    for (size_t i = 0; i < idioms.size(); ++i) {
      lines.push_back(idioms[i]);
      lines.push_back("意味" + std::to_string(i));
      lines.push_back("よみ" + std::to_string(i));
    }
    WriteSjisLines(U(userDir_ + "/追加問題.txt"), lines);
  }

  // The screen decodes its backgrounds before each step goes on unless `pictureWorker`: then
  // on its worker, as the real screen does.
  TPomuranScrForm& Start(uint64_t seed = 1, bool pictureWorker = false) {
    ScreenOptions options;
    options.fixedSeed = true;
    options.waitForPictures = !pictureWorker;
    options.seed = seed;
    options.observer = &observer_;
    options.withoutSoundDevice = true;
    options.mayStackBars = mayStackBars_;
    screen_ = std::make_unique<TPomuranScrForm>(options);
    return *screen_;
  }

  // Runs one timer event; false when no timer is enabled.
  bool Tick() { return platform::headless::RunNextTimer(); }

  // Ticks until `done` holds; fails the test when it does not within `maxTicks`.
  bool RunUntil(const std::function<bool()>& done, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
      if (done()) return true;
      if (!Tick()) break;
    }
    if (done()) return true;
    ADD_FAILURE() << "condition not reached within " << maxTicks << " ticks";
    return false;
  }

  // Ticks until the observer has recorded an event matching `match`; returns its index.
  int RunUntilEvent(const std::function<bool(const Event&)>& match, int maxTicks, size_t from = 0) {
    size_t seen = from;
    for (int i = 0; i <= maxTicks; ++i) {
      for (; seen < observer_.events.size(); ++seen)
        if (match(observer_.events[seen])) return static_cast<int>(seen);
      if (i == maxTicks || !Tick()) break;
    }
    ADD_FAILURE() << "event not seen within " << maxTicks << " ticks";
    return -1;
  }

  // The controls that show the play's slots, and those of the ball in motion.
  const PlayControls& Controls() const { return screen_->Controls(); }
  // With no ball in motion (or a slot the controls do not have) the test fails with the
  // exception's text instead of reading outside the tables.
  const platform::PictureControl& FallingBall() const { return FallingControl(Controls().BallImages, "ball"); }
  const platform::LabelControl& FallingLabel() const { return FallingControl(Controls().LetterLabels, "letter"); }

  template <typename Control>
  const Control& FallingControl(const std::vector<std::array<Control*, 4>>& table, const char* what) const {
    const int slot = screen_->Field().FallSlot, index = screen_->Field().FallIndex;
    if (slot < 0 || static_cast<size_t>(slot) >= table.size() || index < 0 || index >= 4 || !table[slot][index]) {
      throw std::out_of_range(std::string("no falling ") + what + " control: FallSlot " + std::to_string(slot) +
                              ", FallIndex " + std::to_string(index) + ", slots " + std::to_string(table.size()));
    }
    return *table[slot][index];
  }

  // Screen position of the top-left corner of row `row`, column `column`.
  Pos CellPosition(int row, int column) const {
    const auto& g = screen_->Geometry();
    return Pos{g.wellInside.left + g.cell * column, g.wellInside.top + g.cell * (g.TopRow - row)};
  }

  static constexpr platform::Color kPicture0 = platform::Rgb(10, 200, 30);
  static constexpr platform::Color kPicture1 = platform::Rgb(200, 40, 90);

  std::string root_, exeDir_, dataDir_, userDir_;
  RecordingObserver observer_;
  std::unique_ptr<TPomuranScrForm> screen_;
  bool mayStackBars_ = false;  // Start lets a narrow portrait screen stack its bars (as the browser does)
};

}  // namespace screen_test
