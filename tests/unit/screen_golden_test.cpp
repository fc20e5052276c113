// The golden frames: every case recorded in tests/golden/frames.txt (screen size, seed,
// settings) is played again in this process on the headless backend, and the frame after
// each recorded tick must hash as recorded. The same seed must play the same game, frame
// for frame; tests/golden/record.sh writes the file from the simulator.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/files.h"
#include "platform/headless/headless_config.h"
#include "platform/headless/headless_display.h"
#include "platform/text/text.h"
#include "screen/screen_form.h"
#include "tests/golden/frame_hash.h"

namespace {

// The source tree's tests/golden. The compiler names this file relative to the build
// folder, which is where the test program lives, so a relative name is taken from there.
std::string GoldenFolder() {
  std::string source = __FILE__;
  std::string folder = source.substr(0, source.rfind("/tests/unit/")) + "/tests/golden";
  if (!folder.empty() && folder[0] == '/') return folder;
  char program[4096];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return folder;
  std::string path(program, static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1) + folder;
}

struct GoldenCase {
  int width = 0, height = 0;
  uint64_t seed = 0;
  std::string settings;                  // "plain" or "meanings"
  std::vector<std::pair<long long, std::string>> frames;  // tick, hash
};

// Reads "WxH/seedN/SETTINGS TICK HASH" lines, one case per name, in the file's order.
bool ReadGoldenCases(const std::string& path, std::vector<GoldenCase>& cases, std::string& problem) {
  std::ifstream in(path);
  if (!in) {
    problem = "cannot read " + path;
    return false;
  }
  std::map<std::string, size_t> byName;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, tick, hash;
    if (!(fields >> name >> tick >> hash)) continue;
    if (tick == "events") continue;  // the event stream is compared by the script
    auto found = byName.find(name);
    if (found == byName.end()) {
      GoldenCase c;
      char settings[32] = {0};
      unsigned long long seed = 0;
      if (std::sscanf(name.c_str(), "%dx%d/seed%llu/%31s", &c.width, &c.height, &seed, settings) != 4) {
        problem = "bad case name " + name;
        return false;
      }
      c.seed = seed;
      c.settings = settings;
      found = byName.emplace(name, cases.size()).first;
      cases.push_back(c);
    }
    cases[found->second].frames.emplace_back(std::stoll(tick), hash);
  }
  return true;
}

class GoldenFrames : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pomuran-golden-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    platform::headless::ResetClock();
    std::system(("rm -rf '" + root_ + "'").c_str());
  }

  // The folders the simulator gives the screen: the golden program folder, and a
  // documents folder whose user data holds the case's settings (none for "plain").
  void PrepareFolders(const GoldenCase& c, int index) {
    const std::string documents = root_ + "/docs" + std::to_string(index);
    const std::string userData = documents + "/ルルカ工房/PomuRanScrData";
    ASSERT_TRUE(platform::CreateDirectories(platform::FromUtf8(documents + "/ルルカ工房")));
    if (c.settings != "plain") {
      ASSERT_TRUE(platform::CreateDirectories(platform::FromUtf8(userData)));
      std::string bytes;
      ASSERT_TRUE(platform::ReadFileBytes(platform::FromUtf8(GoldenFolder() + "/" + c.settings + "/Settei.ini"), bytes));
      ASSERT_TRUE(platform::WriteFileBytes(platform::FromUtf8(userData + "/Settei.ini"), bytes));
    }
    platform::headless::ResetConfig();
    platform::headless::ResetClock();
    auto& config = platform::headless::Config();
    config.screenWidth = c.width;
    config.screenHeight = c.height;
    config.documentsFolder = platform::FromUtf8(documents);
    config.executablePath = platform::FromUtf8(GoldenFolder() + "/exe/ぽむらんセーバー.scr");
  }

  std::string root_;
};

TEST_F(GoldenFrames, EverySeedPlaysTheRecordedFrames) {
  std::vector<GoldenCase> cases;
  std::string problem;
  ASSERT_TRUE(ReadGoldenCases(GoldenFolder() + "/frames.txt", cases, problem)) << problem;
  ASSERT_GE(cases.size(), 3u);
  for (size_t i = 0; i < cases.size(); ++i) {
    const GoldenCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " seed " << c.seed << " " << c.settings);
    ASSERT_FALSE(c.frames.empty());
    PrepareFolders(c, static_cast<int>(i));
    ScreenOptions options;
    options.fixedSeed = true;
    options.waitForPictures = true;
    options.seed = c.seed;
    options.withoutSoundDevice = true;
    TPomuranScrForm screen(options);
    long long tick = 0;
    int differing = 0;
    for (const auto& [at, expected] : c.frames) {
      for (; tick < at; ++tick) ASSERT_TRUE(platform::headless::RunNextTimer()) << "tick " << tick;
      char hash[17];
      std::snprintf(hash, sizeof hash, "%016" PRIx64, golden::FrameHash(platform::headless::FrameOf(screen)));
      if (expected != hash && ++differing <= 3) ADD_FAILURE() << "frame after tick " << at << " hashes " << hash;
    }
    EXPECT_EQ(differing, 0) << "frames differ from the recording";
  }
}

}  // namespace
