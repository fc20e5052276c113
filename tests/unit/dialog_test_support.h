// Shared by the dialog tests: a scratch machine for the headless backend (program folder,
// documents folder with a blank in its name, Windows folder), a clean recorder and clean
// user fakes, and small helpers for "Settei.ini", the added-idiom file and the sibling.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/system/files.h"
#include "platform/headless/dialog_fakes.h"
#include "platform/headless/headless_config.h"
#include "platform/headless/recorder.h"
#include "platform/text/text.h"
#include "store/ini_file.h"

namespace dialogtest {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::ResetConfig();
    platform::headless::ResetRecorder();
    platform::headless::ResetDialogFakes();
    char tmpl[] = "/tmp/dialog_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = platform::FromUtf8(tmpl);
    auto& config = platform::headless::Config();
    config.executablePath = root_ + u"\\exe\\ぽむらんセーバー.scr";
    config.documentsFolder = root_ + u"\\My Documents";
    config.windowsFolder = root_ + u"\\windows";
    exeFolder_ = root_ + u"\\exe\\";
    userData_ = config.documentsFolder + u"\\ルルカ工房\\PomuRanScrData";
    ASSERT_TRUE(platform::CreateDirectories(root_ + u"\\exe\\PomuranScrData"));
  }
  void TearDown() override {
    std::system(("rm -rf '" + platform::ToUtf8(root_) + "'").c_str());
    platform::headless::ResetConfig();
    platform::headless::ResetRecorder();
    platform::headless::ResetDialogFakes();
  }

  std::u16string SetteiPath() const { return userData_ + u"\\Settei.ini"; }
  // Writes "Settei.ini" as the user's editor would: Shift-JIS, CRLF.
  void WriteIni(const std::u16string& text) {
    ASSERT_TRUE(platform::CreateDirectories(userData_));
    ASSERT_TRUE(platform::WriteFileBytes(SetteiPath(), platform::ToAnsi(text)));
  }
  std::optional<std::u16string> Ini(const char16_t* section, const char16_t* key) const {
    return store::IniFile(SetteiPath()).Read(section, key);
  }
  std::string IniText() const {
    std::string bytes;
    platform::ReadFileBytes(SetteiPath(), bytes);
    return platform::ToUtf8(platform::FromAnsi(bytes));
  }

  // "追加問題.txt" with 15 header lines and `valid` valid groups.
  void WriteAddedIdioms(int valid) {
    ASSERT_TRUE(platform::CreateDirectories(userData_));
    std::u16string text;
    for (int i = 0; i < 15; ++i) text += u"説明\r\n";
    for (int i = 0; i < valid; ++i) text += u"一石二鳥\r\n一つのことで二つの得\r\nいっせきにちょう\r\n";
    ASSERT_TRUE(platform::WriteFileBytes(userData_ + u"\\追加問題.txt", platform::ToAnsi(text)));
  }
  // The sibling screen saver beside this one: its program file and its data folder.
  void InstallSibling() {
    ASSERT_TRUE(platform::WriteFileBytes(exeFolder_ + u"まるぽこセーバー.scr", "MZ"));
    ASSERT_TRUE(platform::CreateDirectories(exeFolder_ + u"MarupokoData"));
  }
  void MakeFile(const std::u16string& path, const std::string& bytes = "x") {
    size_t cut = path.find_last_of(u"\\/");
    ASSERT_TRUE(platform::CreateDirectories(path.substr(0, cut)));
    ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
  }

  static bool Called(const std::u16string& call) {
    for (const auto& c : platform::headless::Recorded().calls)
      if (c == call) return true;
    return false;
  }
  static int CallsStartingWith(const std::u16string& prefix) {
    int n = 0;
    for (const auto& c : platform::headless::Recorded().calls)
      if (c.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
  }
  static platform::headless::DialogFakes& Fakes() { return platform::headless::Fakes(); }
  static platform::headless::Recorder& Recorded() { return platform::headless::Recorded(); }

  std::u16string root_, exeFolder_, userData_;
};

}  // namespace dialogtest
