// The installer: its folders, the copies it makes in order, what it keeps, and the
// message, help text and close that follow. Runs on real temp folders through the
// headless backend, with Japanese and blanks in every path. The installer runs as a
// standard user, who cannot change the Windows folder or the machine's registry; its
// elevated copy runs as an administrator with a documents folder and user registry of
// their own, so each step shows by where it lands whose process did it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "installer/headless/payload_digests_fake.h"
#include "installer/installation.h"
#include "installer/machine_part.h"
#include "installer/registration.h"
#include "installer/setup_form.h"
#include "installer/uninstall_program.h"
#include "installer/uninstallation.h"
#include "platform/system/files.h"
#include "platform/headless/dialog_fakes.h"
#include "platform/headless/headless_config.h"
#include "platform/headless/recorder.h"
#include "platform/headless/registry_fake.h"
#include "platform/posix/native_path.h"
#include "platform/system/registry.h"
#include "platform/text/text.h"

namespace {

using platform::FromUtf8;
using platform::ToUtf8;
namespace hl = platform::headless;

// While it lives, the test's own set-up may change the machine, which the installer's
// process may not.
class MachineUnlocked {
 public:
  MachineUnlocked() {
    hl::Config().readOnlyFolders.clear();
    hl::Registry().readOnly.clear();
  }
  ~MachineUnlocked() {
    hl::Config().readOnlyFolders = folders_;
    hl::Registry().readOnly = keys_;
  }

 private:
  std::vector<std::u16string> folders_ = hl::Config().readOnlyFolders;
  std::set<platform::RegistryRoot> keys_ = hl::Registry().readOnly;
};

const std::u16string kDataFiles[] = {u"Seikai.wav", u"Shometu2.wav", u"Shutugen.wav", u"Haikei.bmp", u"Haikei1.jpg"};

class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/installer-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = FromUtf8(pattern);
    delivery_ = root_ + u"/配布 フォルダ";
    windows_ = root_ + u"/ウィンドウズ";
    documents_ = root_ + u"/マイ ドキュメント";
    adminDocuments_ = root_ + u"/管理者 ドキュメント";
    hl::ResetConfig();
    hl::ResetRecorder();
    hl::ResetRegistry();
    hl::ResetDialogFakes();
    hl::Config().executablePath = delivery_ + u"\\PomuranScrSetUp.exe";
    hl::Config().windowsFolder = windows_;
    hl::Config().documentsFolder = documents_;
    ASSERT_TRUE(platform::CreateDirectories(windows_));
    ASSERT_TRUE(platform::CreateDirectories(documents_));
    ASSERT_TRUE(platform::CreateDirectories(adminDocuments_));
    // A standard user's view of the machine.
    hl::Config().readOnlyFolders = {windows_};
    hl::Registry().readOnly.insert(platform::RegistryRoot::LocalMachine);
    hl::Fakes().elevatedRuns = [this](const std::u16string& program, const std::u16string& parameters) {
      return RunAsAdministrator(program, parameters);
    };
  }
  void TearDown() override { std::system(("rm -rf '" + ToUtf8(root_) + "'").c_str()); }

  // The delivery folder: each file gets a content that names it, so a swap shows.
  void MakeDelivery(bool withData = true) {
    ASSERT_TRUE(platform::CreateDirectories(delivery_ + u"\\PomuranScrData"));
    Write(delivery_ + u"\\ぽむらんセーバー.scr", "MZ program");
    Write(delivery_ + u"\\ReadMe.txt", "help text");
    if (withData) {
      for (const auto& name : kDataFiles) Write(delivery_ + u"\\PomuranScrData\\" + name, "data " + ToUtf8(name));
      Write(delivery_ + u"\\PomuranScrData\\追加問題.txt", "template");
    }
    StampDelivery();
  }
  // What the build does: the installer carries the digests of the delivery's files as they
  // are now, and its own file holds that block.
  void StampDelivery() {
    installer::PayloadDigestBlock& block = installer::TestPayloadDigests();
    block = {};
    std::memcpy(block.magic, "PomuranDigests\0", sizeof(block.magic));
    block.stamped = 1;
    std::vector<std::u16string> names = {u"ReadMe.txt", u"ぽむらんセーバー.scr"};
    for (const auto& name : kDataFiles) names.push_back(u"PomuranScrData\\" + name);
    for (const auto& name : names) {
      std::string bytes;
      if (!platform::ReadFileBytes(delivery_ + u"\\" + name, bytes)) continue;
      auto& entry = block.entries[block.count++];
      std::strncpy(entry.name, ToUtf8(name).c_str(), sizeof(entry.name));
      const installer::Sha256Digest digest = installer::Sha256(bytes);
      std::memcpy(entry.sha256, digest.data(), digest.size());
    }
    Write(delivery_ + u"\\PomuranScrSetUp.exe", InstallerFile());
    const installer::Sha256Digest own = installer::Sha256(installerBytes_);
    std::memcpy(block.installer, own.data(), own.size());
    Write(delivery_ + u"\\PomuranScrSetUp.exe", InstallerFile());
  }
  // The installer's file: program bytes around its digest block.
  const std::string& InstallerFile() {
    const auto& block = installer::TestPayloadDigests();
    installerBytes_ = "MZ installer " + std::string(reinterpret_cast<const char*>(&block), sizeof(block)) + " end";
    return installerBytes_;
  }
  static void Write(const std::u16string& path, const std::string& bytes) {
    MachineUnlocked setUp;
    ASSERT_TRUE(platform::WriteFileBytes(path, bytes)) << ToUtf8(path);
  }
  static std::string Read(const std::u16string& path) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadFileBytes(path, bytes)) << ToUtf8(path);
    return bytes;
  }

  // Creates the form and clicks "インストール" as the window would.
  void ClickInstall() {
    installer::TForm1 form;
    auto window = installer::CreateSetupWindow(form);
    form.AttachWindow(window.get());
    form.FormCreate();
    form.ButtonInstClick();
  }

  std::u16string userFolder() const { return documents_ + u"\\ルルカ工房\\PomuRanScrData"; }
  std::u16string windowsData() const { return windows_ + u"\\PomuranScrData"; }
  std::u16string elevatedCall(const char16_t* machineSwitch) const {
    return u"RunElevated " + hl::Config().executablePath + u" " + machineSwitch;
  }

  // What the system does when the installer asks for the administrator's rights: the user
  // agrees (unless `elevation` says otherwise) and the program runs as the administrator,
  // with the administrator's documents folder and user registry, and with
  // write rights on the machine (but for what adminReadOnly names).
  platform::ElevatedRun RunAsAdministrator(const std::u16string& program, const std::u16string& parameters) {
    if (elevation != platform::ElevatedStart::Ran) return {elevation, 0};
    EXPECT_EQ(program, hl::Config().executablePath) << "a copy of the running installer";
    const hl::HeadlessConfig userConfig = hl::Config();
    const auto userReadOnlyKeys = hl::Registry().readOnly;
    const size_t boxesBefore = hl::Recorded().messageBoxes.size();
    SwapUserRegistry();
    hl::Config().documentsFolder = adminDocuments_;
    hl::Config().readOnlyFolders = adminReadOnlyFolders;
    hl::Registry().readOnly = adminReadOnlyKeys;
    const int code = installer::RunSetupProgram({parameters});
    hl::Config() = userConfig;
    hl::Registry().readOnly = userReadOnlyKeys;
    SwapUserRegistry();
    EXPECT_EQ(hl::Recorded().messageBoxes.size(), boxesBefore) << "the elevated copy shows nothing";
    return {platform::ElevatedStart::Ran, static_cast<uint32_t>(code)};
  }
  // Exchanges the HKEY_CURRENT_USER keys in the registry with the administrator's.
  void SwapUserRegistry() {
    auto& keys = hl::Registry().keys;
    decltype(adminUserKeys_) userKeys;
    for (auto it = keys.begin(); it != keys.end();) {
      if (it->first.first == platform::RegistryRoot::CurrentUser) {
        userKeys.insert(*it);
        it = keys.erase(it);
      } else {
        ++it;
      }
    }
    keys.insert(adminUserKeys_.begin(), adminUserKeys_.end());
    adminUserKeys_ = std::move(userKeys);
  }

  std::u16string root_, delivery_, windows_, documents_, adminDocuments_;
  std::string installerBytes_;  // the delivery's installer file as last stamped
  platform::ElevatedStart elevation = platform::ElevatedStart::Ran;
  std::vector<std::u16string> adminReadOnlyFolders;
  std::set<platform::RegistryRoot> adminReadOnlyKeys;
  std::map<std::pair<platform::RegistryRoot, std::u16string>, std::map<std::u16string, hl::RegistryData>> adminUserKeys_;
};

TEST(InstallerFolders, SetupAndUserDataFolders) {
  struct Case {
    std::u16string program, folder;
  } cases[] = {
      {u"C:\\配布\\PomuranScrSetUp.exe", u"C:\\配布\\"},
      {u"C:\\PomuranScrSetUp.exe", u"C:\\"},
      {u"\\\\server\\share\\a b\\PomuranScrSetUp.exe", u"\\\\server\\share\\a b\\"},
      {u"/tmp/x/PomuranScrSetUp.exe", u"/tmp/x\\"},  // a headless path; the backslash maps to a slash
      {u"PomuranScrSetUp.exe", u""},                   // no folder part: the current folder, not a root
  };
  for (const Case& c : cases) EXPECT_EQ(installer::SetupFolderOf(c.program), c.folder) << ToUtf8(c.program);

  EXPECT_EQ(installer::UserDataFolderOf(u"C:\\Users\\太郎\\Documents"),
            u"C:\\Users\\太郎\\Documents\\ルルカ工房\\PomuRanScrData");
  EXPECT_EQ(installer::UserDataFolderOf(u""), u"");
}

TEST(InstallerPlan, CopiesInOrderWithTheProgramLast) {
  auto steps = installer::PlanCopies(u"D:\\d\\", u"C:\\WINDOWS", u"U");
  const std::vector<installer::CopyStep> expected = {
      {u"D:\\d\\PomuranScrData\\Seikai.wav", u"C:\\WINDOWS\\PomuranScrData\\Seikai.wav", false},
      {u"D:\\d\\PomuranScrData\\Shometu2.wav", u"C:\\WINDOWS\\PomuranScrData\\Shometu2.wav", false},
      {u"D:\\d\\PomuranScrData\\Shutugen.wav", u"C:\\WINDOWS\\PomuranScrData\\Shutugen.wav", false},
      {u"D:\\d\\PomuranScrData\\Haikei.bmp", u"C:\\WINDOWS\\PomuranScrData\\Haikei.bmp", false},
      {u"D:\\d\\PomuranScrData\\Haikei1.jpg", u"C:\\WINDOWS\\PomuranScrData\\Haikei1.jpg", false},
      {u"D:\\d\\ReadMe.txt", u"C:\\WINDOWS\\PomuranScrData\\ReadMe.txt", false},
      {u"D:\\d\\PomuranScrData\\追加問題.txt", u"U\\追加問題.txt", true},
      {u"D:\\d\\ぽむらんセーバー.scr", u"C:\\WINDOWS\\ぽむらんセーバー.scr", false},
  };
  ASSERT_EQ(steps.size(), expected.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].from, expected[i].from) << i;
    EXPECT_EQ(steps[i].to, expected[i].to) << i;
    EXPECT_EQ(steps[i].keepExisting, expected[i].keepExisting) << i;
  }
  // Without a documents folder only the template is left out.
  EXPECT_EQ(installer::PlanCopies(u"D:\\d\\", u"C:\\WINDOWS", u"").size(), expected.size() - 1);
}

TEST_F(InstallerTest, FormCreateWorksOutFoldersAndWelcomeText) {
  installer::TForm1 form;
  form.FormCreate();
  EXPECT_EQ(form.SetupFolder(), delivery_ + u"\\");
  EXPECT_EQ(form.UserDataFolder(), userFolder());
  EXPECT_EQ(form.Label1Caption(),
            u"ぽむらんセーバーのインストールを開始します。\r「インストール」ボタンを押してください。");
}

TEST_F(InstallerTest, FirstInstallCopiesEverythingThenTellsOpensHelpAndCloses) {
  MakeDelivery();
  ClickInstall();

  EXPECT_EQ(Read(windows_ + u"\\ぽむらんセーバー.scr"), "MZ program");
  for (const auto& name : kDataFiles) EXPECT_EQ(Read(windowsData() + u"\\" + name), "data " + ToUtf8(name));
  EXPECT_EQ(Read(windowsData() + u"\\ReadMe.txt"), "help text");
  // Both levels of the per-user folder are made; the template goes only there.
  EXPECT_EQ(Read(userFolder() + u"\\追加問題.txt"), "template");
  EXPECT_FALSE(platform::FileExists(windowsData() + u"\\追加問題.txt"));

  auto& rec = hl::Recorded();
  ASSERT_EQ(rec.messageBoxes.size(), 1u);
  EXPECT_EQ(rec.messageBoxes[0],
            u"ぽむらんセーバーをインストールしました。\r「コントロールパネル」－「画面」－「スクリーンセーバー」で\r"
            u"「ぽむらんセーバー」 を設定してください。");
  // The machine's part runs elevated first; the help text beside the installer opens after
  // the message, then the window closes.
  std::vector<std::u16string> expectedCalls = {elevatedCall(installer::kMachineInstallSwitch),
                                               u"ShellExecute open " + delivery_ + u"\\ReadMe.txt",
                                               u"SetupWindow Close"};
  EXPECT_EQ(rec.calls, expectedCalls);
  // The template is this user's, not the administrator's who gave the rights.
  EXPECT_TRUE(platform::ListDirectory(adminDocuments_).empty());
}

TEST_F(InstallerTest, SecondInstallOverwritesShippedFilesButKeepsTheUsersIdioms) {
  MakeDelivery();
  ClickInstall();
  Write(userFolder() + u"\\追加問題.txt", "my own idioms");
  Write(delivery_ + u"\\ぽむらんセーバー.scr", "MZ program v2");
  Write(delivery_ + u"\\PomuranScrData\\Seikai.wav", "new sound");
  Write(delivery_ + u"\\ReadMe.txt", "new help");
  StampDelivery();  // the installer of the new version
  Write(windowsData() + u"\\Haikei.bmp", "damaged");
  hl::ResetRecorder();

  ClickInstall();

  EXPECT_EQ(Read(windows_ + u"\\ぽむらんセーバー.scr"), "MZ program v2");
  EXPECT_EQ(Read(windowsData() + u"\\Seikai.wav"), "new sound");
  EXPECT_EQ(Read(windowsData() + u"\\ReadMe.txt"), "new help");
  EXPECT_EQ(Read(windowsData() + u"\\Haikei.bmp"), "data Haikei.bmp");
  EXPECT_EQ(Read(userFolder() + u"\\追加問題.txt"), "my own idioms");
  ASSERT_EQ(hl::Recorded().messageBoxes.size(), 1u);
  EXPECT_EQ(hl::Recorded().messageBoxes[0].substr(0, 20), u"ぽむらんセーバーをインストールしました。");
}

TEST_F(InstallerTest, WithoutDataFolderStillSucceedsWithNoDataFiles) {
  MakeDelivery(/*withData=*/false);
  ClickInstall();

  EXPECT_EQ(Read(windows_ + u"\\ぽむらんセーバー.scr"), "MZ program");
  for (const auto& name : kDataFiles) EXPECT_FALSE(platform::FileExists(windowsData() + u"\\" + name));
  EXPECT_TRUE(platform::DirectoryExists(userFolder()));
  EXPECT_FALSE(platform::FileExists(userFolder() + u"\\追加問題.txt"));
  ASSERT_EQ(hl::Recorded().messageBoxes.size(), 1u);
  EXPECT_EQ(hl::Recorded().messageBoxes[0].substr(0, 20), u"ぽむらんセーバーをインストールしました。");
  EXPECT_EQ(hl::Recorded().calls.at(1), u"ShellExecute open " + delivery_ + u"\\ReadMe.txt");
}

TEST_F(InstallerTest, FailedProgramCopyShowsFailureAndKeepsWhatWasCopied) {
  struct Case {
    const char* what;
    bool removeProgram;  // the program file is missing beside the installer
    bool blockTarget;    // a folder of the program's name is in the Windows folder
  } cases[] = {{"target blocked", false, true}, {"program missing", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hl::ResetRecorder();
    std::system(("rm -rf '" + ToUtf8(windows_) + "'/*").c_str());
    MakeDelivery();
    if (c.removeProgram) {
      ASSERT_TRUE(platform::DeleteFileAt(delivery_ + u"\\ぽむらんセーバー.scr"));
    }
    if (c.blockTarget) {
      MachineUnlocked setUp;
      ASSERT_TRUE(platform::CreateDirectories(windows_ + u"\\ぽむらんセーバー.scr"));
    }

    ClickInstall();

    std::vector<std::u16string> messages = {u"ぽむらんセーバーのインストールに失敗しました。"};
    EXPECT_EQ(hl::Recorded().messageBoxes, messages);
    // No help text after a failure.
    std::vector<std::u16string> calls = {elevatedCall(installer::kMachineInstallSwitch), u"SetupWindow Close"};
    EXPECT_EQ(hl::Recorded().calls, calls);
    EXPECT_EQ(Read(windowsData() + u"\\Seikai.wav"), "data Seikai.wav");
    EXPECT_FALSE(platform::FileExists(windows_ + u"\\ぽむらんセーバー.scr"));
    // The template went in before the program's copy was judged, as it always did.
    EXPECT_EQ(Read(userFolder() + u"\\追加問題.txt"), "template");
  }
}

TEST_F(InstallerTest, CancelCopiesNothingAndCloses) {
  MakeDelivery();
  installer::TForm1 form;
  auto window = installer::CreateSetupWindow(form);
  form.AttachWindow(window.get());
  form.FormCreate();
  form.ButtonCancelClick();

  EXPECT_TRUE(platform::ListDirectory(windows_).empty());
  EXPECT_TRUE(platform::ListDirectory(documents_).empty());
  EXPECT_TRUE(hl::Recorded().messageBoxes.empty());
  EXPECT_EQ(hl::Recorded().calls, std::vector<std::u16string>{u"SetupWindow Close"});
}

TEST_F(InstallerTest, MissingSystemFoldersNeverTurnIntoDriveRootPaths) {
  MakeDelivery();
  // No documents folder: the program is installed, no per-user folder is made anywhere.
  hl::Config().documentsFolder.clear();
  ClickInstall();
  EXPECT_TRUE(platform::FileExists(windows_ + u"\\ぽむらんセーバー.scr"));
  EXPECT_FALSE(platform::DirectoryExists(u"\\ルルカ工房"));
  EXPECT_EQ(hl::Recorded().messageBoxes.at(0).substr(0, 20), u"ぽむらんセーバーをインストールしました。");

  // No Windows folder: nothing is copied, the user's folder is not made either, and the
  // installation fails.
  hl::ResetRecorder();
  hl::Config().documentsFolder = documents_;
  hl::Config().windowsFolder.clear();
  ClickInstall();
  EXPECT_FALSE(platform::DirectoryExists(u"\\PomuranScrData"));
  EXPECT_FALSE(platform::FileExists(u"\\ぽむらんセーバー.scr"));
  EXPECT_FALSE(platform::DirectoryExists(userFolder()));
  EXPECT_EQ(hl::Recorded().messageBoxes, std::vector<std::u16string>{installer::kFailedMessage});
}

TEST_F(InstallerTest, WithoutTheAdministratorsRightsNothingIsDoneAndTheUserIsTold) {
  MakeDelivery();
  struct Case {
    const char* what;
    platform::ElevatedStart start;
    uint32_t exitCode;
    const char16_t* message;
    bool windowCloses;
  } cases[] = {
      // The user says no, or knows no administrator's password: the window stays for
      // another try or キャンセル.
      {"refused", platform::ElevatedStart::Refused, 0, installer::kInstallRefusedMessage, false},
      {"not started", platform::ElevatedStart::Failed, 0, installer::kFailedMessage, true},
      {"crashed", platform::ElevatedStart::Ran, 0xC0000005, installer::kFailedMessage, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hl::ResetRecorder();
    hl::Fakes().elevatedRuns = [&c](const std::u16string&, const std::u16string&) {
      return platform::ElevatedRun{c.start, c.exitCode};
    };
    ClickInstall();
    EXPECT_EQ(hl::Recorded().messageBoxes, std::vector<std::u16string>{c.message});
    std::vector<std::u16string> calls = {elevatedCall(installer::kMachineInstallSwitch)};
    if (c.windowCloses) calls.push_back(u"SetupWindow Close");
    EXPECT_EQ(hl::Recorded().calls, calls);
    EXPECT_TRUE(platform::ListDirectory(windows_).empty());
    EXPECT_TRUE(platform::ListDirectory(documents_).empty());
  }
  EXPECT_EQ(std::u16string(installer::kInstallRefusedMessage),
            u"ぽむらんセーバーのインストールには管理者の権限が必要です。\r何もインストールしませんでした。");

  // Agreeing on the second try installs as usual.
  hl::ResetRecorder();
  hl::Fakes().elevatedRuns = [this](const std::u16string& program, const std::u16string& parameters) {
    return RunAsAdministrator(program, parameters);
  };
  ClickInstall();
  EXPECT_EQ(hl::Recorded().messageBoxes, std::vector<std::u16string>{installer::kInstalledMessage});
  EXPECT_EQ(Read(userFolder() + u"\\追加問題.txt"), "template");
}

TEST_F(InstallerTest, AFileChangedAfterConsentOrALinkInstallsNothingAndSaysSo) {
  const std::u16string outside = root_ + u"/よそ";
  const std::u16string data = delivery_ + u"\\PomuranScrData";
  auto link = [](const std::u16string& target, const std::u16string& at) {
    ASSERT_EQ(symlink(platform::posix::NativePath(target).c_str(), platform::posix::NativePath(at).c_str()), 0);
  };
  struct Case {
    const char* what;
    std::function<void()> afterConsent;  // what another program of the user does meanwhile
  } cases[] = {
      {"the program changed", [&] { Write(delivery_ + u"\\ぽむらんセーバー.scr", "MZ other program"); }},
      {"a sound changed", [&] { Write(data + u"\\Seikai.wav", "other sound"); }},
      {"the installer replaced", [&] { Write(delivery_ + u"\\PomuranScrSetUp.exe", "MZ other installer"); }},
      {"a sound made a link to the same bytes outside",
       [&] {
         Write(outside + u"\\Seikai.wav", Read(data + u"\\Seikai.wav"));
         ASSERT_TRUE(platform::DeleteFileAt(data + u"\\Seikai.wav"));
         link(outside + u"\\Seikai.wav", data + u"\\Seikai.wav");
       }},
      {"the data folder made a link to the same files outside",
       [&] {
         ASSERT_EQ(std::system(("mv '" + platform::posix::NativePath(data) + "' '" + ToUtf8(outside) + "/data'").c_str()), 0);
         link(outside + u"\\data", data);
       }},
      {"a build that was never stamped", [&] { installer::TestPayloadDigests().stamped = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::system(("rm -rf '" + ToUtf8(delivery_) + "' '" + ToUtf8(outside) + "'").c_str());
    ASSERT_TRUE(platform::CreateDirectories(outside));
    MakeDelivery();
    hl::ResetRecorder();
    // The user agrees; before the elevated copy reads the delivery, it is changed.
    hl::Fakes().elevatedRuns = [&](const std::u16string& program, const std::u16string& parameters) {
      c.afterConsent();
      return RunAsAdministrator(program, parameters);
    };

    ClickInstall();

    EXPECT_EQ(hl::Recorded().messageBoxes, std::vector<std::u16string>{installer::kNotAsShippedMessage});
    EXPECT_EQ(hl::Recorded().calls,
              (std::vector<std::u16string>{elevatedCall(installer::kMachineInstallSwitch), u"SetupWindow Close"}));
    EXPECT_TRUE(platform::ListDirectory(windows_).empty());
    EXPECT_TRUE(platform::ListDirectory(documents_).empty()) << "not even the template";
    EXPECT_FALSE(platform::RegistryKeyExists(platform::RegistryRoot::LocalMachine, installer::kUninstallKey));
  }
  EXPECT_EQ(std::u16string(installer::kNotAsShippedMessage),
            u"ぽむらんセーバーのファイルが配布されたときのものと違います。\r"
            u"配布ファイルを展開し直してから、もう一度インストールしてください。\r何もインストールしませんでした。");
}

TEST(InstallerDigests, Sha256OfKnownTextsAndTheInstallersOwnDigest) {
  auto hex = [](const installer::Sha256Digest& digest) {
    std::string text;
    for (uint8_t byte : digest) text += "0123456789abcdef"[byte >> 4], text += "0123456789abcdef"[byte & 15];
    return text;
  };
  // FIPS 180-4's examples, and lengths about the one- and two-block padding edges.
  EXPECT_EQ(hex(installer::Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(installer::Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hex(installer::Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(hex(installer::Sha256(std::string(1000000, 'a'))),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(hex(installer::Sha256(std::string(55, 'a'))),
            "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
  EXPECT_EQ(hex(installer::Sha256(std::string(64, 'a'))),
            "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");

  // The installer's own digest is of its file with the digest zero; the block must be in the
  // file once, and any other change of the file is seen.
  installer::PayloadDigestBlock block = {};
  std::memcpy(block.magic, "PomuranDigests\0", sizeof(block.magic));
  block.stamped = 1;
  const std::string blockBytes(reinterpret_cast<const char*>(&block), sizeof(block));
  const std::string file = "MZ head " + blockBytes + " tail";
  const installer::Sha256Digest own = installer::Sha256(file);
  std::memcpy(block.installer, own.data(), own.size());
  const std::string stamped = "MZ head " + std::string(reinterpret_cast<const char*>(&block), sizeof(block)) + " tail";
  EXPECT_TRUE(installer::IsStampedInstaller(block, stamped));
  std::string changed = stamped;
  changed[1] = 'X';
  EXPECT_FALSE(installer::IsStampedInstaller(block, changed));
  EXPECT_FALSE(installer::IsStampedInstaller(block, stamped + stamped)) << "the block twice";
  EXPECT_FALSE(installer::IsStampedInstaller(block, "MZ without a block"));
  block.stamped = 0;
  EXPECT_FALSE(installer::IsStampedInstaller(block, stamped));
}

// ---- the product's registration and the uninstallation ----

using platform::RegistryRoot;

std::u16string RegistryText(RegistryRoot root, const std::u16string& key, const std::u16string& name) {
  std::u16string value;
  return platform::ReadRegistryString(root, key, name, value) ? value : u"(missing)";
}

// Every file below a folder, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const std::u16string& folder, const std::string& prefix = "") {
  std::vector<std::string> files;
  for (const auto& entry : platform::ListDirectory(folder)) {
    const std::string name = prefix + ToUtf8(entry.name);
    if (entry.isDirectory) {
      files.push_back(name + "/");
      for (auto& inner : FilesBelow(folder + u"\\" + entry.name, name + "/")) files.push_back(inner);
    } else {
      files.push_back(name);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class UninstallTest : public InstallerTest {
 protected:
  std::u16string keptInstaller() const { return windowsData() + u"\\PomuranScrSetUp.exe"; }
  std::u16string ourScreenSaver() const { return windows_ + u"\\ぽむらんセーバー.scr"; }
  // The uninstall command as the list of installed programs starts it, answered Yes or No.
  int Uninstall(platform::MessageResult answer = platform::MessageResult::Yes) {
    hl::ResetRecorder();
    hl::Recorded().queuedAnswers.push_back(answer);
    return installer::RunSetupProgram({u"/uninstall"});
  }
  const std::u16string& report() const { return hl::Recorded().messageBoxes.back(); }
};

TEST_F(UninstallTest, InstallationKeepsTheInstallerAndListsTheProduct) {
  MakeDelivery();
  Write(delivery_ + u"\\PomuranScrData\\Haikei.bmp", std::string(3000, 'b'));
  Write(delivery_ + u"\\ぽむらんセーバー.scr", std::string(2000, 'p'));
  StampDelivery();
  ClickInstall();

  EXPECT_EQ(Read(keptInstaller()), installerBytes_);
  const std::u16string key = installer::kUninstallKey;
  EXPECT_EQ(key, u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PomuranScr");
  EXPECT_EQ(RegistryText(RegistryRoot::LocalMachine, key, u"DisplayName"), u"ぽむらんセーバー");
  EXPECT_EQ(RegistryText(RegistryRoot::LocalMachine, key, u"Publisher"), u"ルルカ工房");
  EXPECT_EQ(RegistryText(RegistryRoot::LocalMachine, key, u"DisplayIcon"), keptInstaller() + u",0");
  EXPECT_EQ(RegistryText(RegistryRoot::LocalMachine, key, u"UninstallString"),
            u"\"" + keptInstaller() + u"\" /uninstall");
  const std::u16string version = RegistryText(RegistryRoot::LocalMachine, key, u"DisplayVersion");
  EXPECT_TRUE(version.size() >= 5 && version.find(u'.') != std::u16string::npos) << ToUtf8(version);
  // The size of what went into the Windows folder in kilobytes, rounded up: 5000 bytes, the
  // kept installer (under a kilobyte) and six small files (the template in the user's folder
  // does not count).
  auto& values = hl::Registry().keys.at({RegistryRoot::LocalMachine, u"software\\microsoft\\windows\\currentversion\\uninstall\\pomuranscr"});
  EXPECT_EQ(std::get<uint32_t>(values.at(u"estimatedsize")), 6u);
}

TEST_F(UninstallTest, AFailedInstallationListsNothing) {
  MakeDelivery();
  ASSERT_TRUE(platform::DeleteFileAt(delivery_ + u"\\ぽむらんセーバー.scr"));
  ClickInstall();
  EXPECT_FALSE(platform::RegistryKeyExists(RegistryRoot::LocalMachine, installer::kUninstallKey));
  EXPECT_FALSE(platform::FileExists(keptInstaller()));
}

TEST_F(UninstallTest, RemovesExactlyWhatWasInstalledAndKeepsTheUsersFolder) {
  Write(windows_ + u"\\notepad.exe", "system file");
  const auto windowsBefore = FilesBelow(windows_);
  MakeDelivery();
  ClickInstall();
  Write(userFolder() + u"\\追加問題.txt", "my own idioms");
  Write(userFolder() + u"\\Settei.ini", "[Settei]\r\n");
  const auto userBefore = FilesBelow(documents_);
  // The user and the administrator who gives the rights both chose this screen saver.
  for (int account = 0; account < 2; ++account) {
    ASSERT_TRUE(platform::WriteRegistryString(RegistryRoot::CurrentUser, installer::kDesktopKey, u"SCRNSAVE.EXE",
                                              ourScreenSaver()));
    SwapUserRegistry();
  }

  EXPECT_EQ(Uninstall(), 0);

  EXPECT_EQ(FilesBelow(windows_), windowsBefore);
  EXPECT_EQ(FilesBelow(documents_), userBefore);
  EXPECT_EQ(Read(userFolder() + u"\\追加問題.txt"), "my own idioms");
  EXPECT_FALSE(platform::RegistryKeyExists(RegistryRoot::LocalMachine, installer::kUninstallKey));
  // The user's own choice is cleared, not the administrator's.
  EXPECT_EQ(RegistryText(RegistryRoot::CurrentUser, installer::kDesktopKey, u"SCRNSAVE.EXE"), u"(missing)");
  SwapUserRegistry();
  EXPECT_EQ(RegistryText(RegistryRoot::CurrentUser, installer::kDesktopKey, u"SCRNSAVE.EXE"), ourScreenSaver());
  SwapUserRegistry();
  // The question and the report both say the user's own folder stays, and name it.
  ASSERT_EQ(hl::Recorded().messageBoxes.size(), 2u);
  EXPECT_EQ(hl::Recorded().messageBoxes[0], installer::UninstallQuestion(userFolder()));
  for (const auto& text : hl::Recorded().messageBoxes) {
    EXPECT_NE(text.find(u"削除しません"), std::u16string::npos) << ToUtf8(text);
    EXPECT_NE(text.find(userFolder()), std::u16string::npos) << ToUtf8(text);
  }
  EXPECT_EQ(report().substr(0, 22), u"ぽむらんセーバーをアンインストールしました。");
}

TEST_F(UninstallTest, AnsweringNoChangesNothing) {
  MakeDelivery();
  ClickInstall();
  const auto before = FilesBelow(windows_);
  EXPECT_EQ(Uninstall(platform::MessageResult::No), 1);
  EXPECT_EQ(FilesBelow(windows_), before);
  EXPECT_TRUE(platform::RegistryKeyExists(RegistryRoot::LocalMachine, installer::kUninstallKey));
  EXPECT_EQ(hl::Recorded().messageBoxes.size(), 1u);
}

TEST_F(UninstallTest, ClearsTheScreenSaverChoiceOnlyWhenItNamesThisOne) {
  MakeDelivery();
  struct Case {
    std::u16string chosen;
    bool cleared;
  } cases[] = {
      {windows_ + u"\\ぽむらんセーバー.scr", true},
      {windows_ + u"/ぽむらんセーバー.SCR", true},  // letter case and delimiter aside
      {windows_ + u"\\system32\\Mystify.scr", false},
      {documents_ + u"\\ぽむらんセーバー.scr", false},  // a copy elsewhere is not the one removed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.chosen));
    ClickInstall();
    ASSERT_TRUE(platform::WriteRegistryString(RegistryRoot::CurrentUser, installer::kDesktopKey, u"SCRNSAVE.EXE",
                                              c.chosen));
    EXPECT_EQ(Uninstall(), 0);
    EXPECT_EQ(RegistryText(RegistryRoot::CurrentUser, installer::kDesktopKey, u"SCRNSAVE.EXE"),
              c.cleared ? u"(missing)" : c.chosen);
  }
}

TEST_F(UninstallTest, APartialInstallationIsRemovedAndWhatStaysIsReported) {
  // Only the program and one sound made it; the user put a picture of their own into the
  // data folder, and the machine's keys cannot be changed, not even by the administrator.
  {
    MachineUnlocked setUp;
    ASSERT_TRUE(platform::CreateDirectories(windowsData()));
    ASSERT_TRUE(platform::WriteRegistryString(RegistryRoot::LocalMachine, installer::kUninstallKey, u"DisplayName",
                                              u"ぽむらんセーバー"));
  }
  Write(ourScreenSaver(), "MZ program");
  Write(windowsData() + u"\\Seikai.wav", "sound");
  Write(windowsData() + u"\\mine.jpg", "the user's picture");
  adminReadOnlyKeys.insert(RegistryRoot::LocalMachine);

  EXPECT_EQ(Uninstall(), 2);

  EXPECT_FALSE(platform::FileExists(ourScreenSaver()));
  EXPECT_FALSE(platform::FileExists(windowsData() + u"\\Seikai.wav"));
  EXPECT_EQ(Read(windowsData() + u"\\mine.jpg"), "the user's picture");
  const std::u16string text = report();
  EXPECT_EQ(text.find(u"ぽむらんセーバーのアンインストールで、次のものを削除できませんでした。"), 0u) << ToUtf8(text);
  EXPECT_NE(text.find(u"\r" + windowsData() + u"\r"), std::u16string::npos) << ToUtf8(text);
  EXPECT_NE(text.find(std::u16string(u"HKEY_LOCAL_MACHINE\\") + installer::kUninstallKey), std::u16string::npos);
}

TEST_F(UninstallTest, TheKeptInstallerElevatesItselfWhereItLiesAndGoesAtTheRestart) {
  MakeDelivery();
  ClickInstall();
  ASSERT_TRUE(platform::FileExists(keptInstaller()));

  // Started from the list of installed programs: the kept copy asks, and the copy it has
  // elevated is its own file in the Windows folder, not a copy in a folder the user can change.
  hl::Config().executablePath = keptInstaller();
  EXPECT_EQ(Uninstall(), 0);
  EXPECT_EQ(hl::Recorded().calls,
            (std::vector<std::u16string>{u"RunElevated " + keptInstaller() + u" /machine-uninstall",
                                         u"RemoveAtRestart " + keptInstaller(), u"RemoveAtRestart " + windowsData()}));
  // Everything else is gone; the kept copy, in use, and its folder wait for the restart.
  EXPECT_EQ(FilesBelow(windows_), (std::vector<std::string>{"PomuranScrData/", "PomuranScrData/PomuranScrSetUp.exe"}));
  EXPECT_FALSE(platform::RegistryKeyExists(RegistryRoot::LocalMachine, installer::kUninstallKey));
  EXPECT_EQ(report().find(u"ぽむらんセーバーをアンインストールしました。"), 0u) << ToUtf8(report());
  EXPECT_NE(report().find(u"次回起動時に削除されます。\r" + keptInstaller() + u"\r" + windowsData()), std::u16string::npos)
      << ToUtf8(report());
}

TEST_F(UninstallTest, WithoutTheMachinesPartNothingIsClaimedOrCleared) {
  MakeDelivery();
  ClickInstall();
  const auto installed = FilesBelow(windows_);
  struct Case {
    const char* what;
    platform::ElevatedStart start;
    uint32_t exitCode;
    int expectedExit;
  } cases[] = {
      {"refused", platform::ElevatedStart::Refused, 0, 1},
      {"not started", platform::ElevatedStart::Failed, 0, 2},
      {"crashed", platform::ElevatedStart::Ran, 0xC0000005, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::WriteRegistryString(RegistryRoot::CurrentUser, installer::kDesktopKey, u"SCRNSAVE.EXE",
                                              ourScreenSaver()));
    hl::Fakes().elevatedRuns = [&c](const std::u16string&, const std::u16string&) {
      return platform::ElevatedRun{c.start, c.exitCode};
    };
    EXPECT_EQ(Uninstall(), c.expectedExit);
    EXPECT_EQ(FilesBelow(windows_), installed);
    EXPECT_TRUE(platform::RegistryKeyExists(RegistryRoot::LocalMachine, installer::kUninstallKey));
    // The screen saver is still installed, so the user's choice of it stays.
    EXPECT_EQ(RegistryText(RegistryRoot::CurrentUser, installer::kDesktopKey, u"SCRNSAVE.EXE"), ourScreenSaver());
    if (c.start == platform::ElevatedStart::Refused) {
      EXPECT_EQ(report(), installer::kUninstallRefusedMessage);
    } else {
      // What is still there, as this process finds it.
      EXPECT_EQ(report().find(u"ぽむらんセーバーのアンインストールで、次のものを削除できませんでした。"), 0u)
          << ToUtf8(report());
      EXPECT_NE(report().find(u"\r" + ourScreenSaver() + u"\r"), std::u16string::npos);
      EXPECT_NE(report().find(std::u16string(u"HKEY_LOCAL_MACHINE\\") + installer::kUninstallKey),
                std::u16string::npos);
    }
  }
}

TEST(UninstallExitCode, CarriesEachRemovalAndRejectsOtherCodes) {
  using installer::Removal;
  const std::vector<std::vector<Removal>> results = {
      std::vector<Removal>(10, Removal::Removed),
      std::vector<Removal>(10, Removal::NotRemoved),
      {Removal::Removed, Removal::NotRemoved, Removal::AtRestart, Removal::Removed, Removal::Removed,
       Removal::Removed, Removal::Removed, Removal::AtRestart, Removal::AtRestart, Removal::NotRemoved},
  };
  for (const auto& removals : results) {
    const auto back = installer::RemovalsOf(installer::ExitCodeOf(removals), removals.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, removals);
  }
  // Plain exit codes, a crash, and a code with more items than asked for carry no result.
  for (uint32_t code : {0u, 1u, 2u, 0xC0000005u, 0xFFFFFFFFu}) EXPECT_FALSE(installer::RemovalsOf(code, 10)) << code;
  EXPECT_FALSE(installer::RemovalsOf(installer::ExitCodeOf(std::vector<Removal>(11, Removal::NotRemoved)), 10));
  EXPECT_EQ(installer::MachineItems(u"C:\\WINDOWS").size(), 10u);
}

TEST_F(UninstallTest, OnlyTheExactSwitchUninstalls) {
  MakeDelivery();
  ClickInstall();
  const auto before = FilesBelow(windows_);
  for (const std::u16string argument : {u"/uninstallx", u"-uninstall", u"uninstall"}) {
    hl::ResetRecorder();
    EXPECT_EQ(installer::RunSetupProgram({argument}), 0);
    // The installer's own window, as without arguments.
    EXPECT_EQ(hl::Recorded().calls, std::vector<std::u16string>{u"SetupWindow Show"}) << ToUtf8(argument);
  }
  EXPECT_EQ(FilesBelow(windows_), before);
  hl::Recorded().queuedAnswers.push_back(platform::MessageResult::No);
  EXPECT_EQ(installer::RunSetupProgram({u"/UnInstall"}), 1);
  EXPECT_EQ(hl::Recorded().messageBoxes.back(), installer::UninstallQuestion(userFolder()));
}

}  // namespace
