// The installation: folder creation, the ordered copies and the outcome.
#include "installer/installation.h"

#include "installer/payload_digests.h"
#include "installer/registration.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace installer {
namespace {

// Where a row of the copy table goes.
enum class Target { WindowsData, UserData, Windows };

struct CopyRow {
  const char16_t* source;  // relative to the setup folder
  Target target;
  const char16_t* name;  // file name in the target folder
  bool keepExisting;
};

// Copy order matters: the program file comes last because its result is the outcome.
const CopyRow kCopyRows[] = {
    {u"PomuranScrData\\Seikai.wav", Target::WindowsData, u"Seikai.wav", false},
    {u"PomuranScrData\\Shometu2.wav", Target::WindowsData, u"Shometu2.wav", false},
    {u"PomuranScrData\\Shutugen.wav", Target::WindowsData, u"Shutugen.wav", false},
    {u"PomuranScrData\\Haikei.bmp", Target::WindowsData, u"Haikei.bmp", false},
    {u"PomuranScrData\\Haikei1.jpg", Target::WindowsData, u"Haikei1.jpg", false},
    {u"ReadMe.txt", Target::WindowsData, u"ReadMe.txt", false},
    {u"PomuranScrData\\追加問題.txt", Target::UserData, u"追加問題.txt", true},
    {u"ぽむらんセーバー.scr", Target::Windows, u"ぽむらんセーバー.scr", false},
};

}  // namespace

bool SamePath(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char16_t c) -> char16_t {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
    return c == u'/' ? u'\\' : c;
  };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::u16string WindowsDataFolder(const std::u16string& windowsFolder) { return windowsFolder + u"\\PomuranScrData"; }

std::u16string KeptInstallerPath(const std::u16string& windowsFolder) {
  return WindowsDataFolder(windowsFolder) + u"\\PomuranScrSetUp.exe";
}

std::vector<std::u16string> InstalledFiles(const std::u16string& windowsFolder) {
  std::vector<std::u16string> files;
  for (const CopyStep& step : PlanCopies(u"", windowsFolder, u"")) files.push_back(step.to);
  files.push_back(KeptInstallerPath(windowsFolder));
  return files;
}

std::u16string SetupFolderOf(const std::u16string& programPath) { return platform::FolderOfPath(programPath); }

std::u16string UserDataFolderOf(const std::u16string& documentsFolder) {
  if (documentsFolder.empty()) return std::u16string();
  return documentsFolder + u"\\ルルカ工房\\PomuRanScrData";
}

std::vector<CopyStep> PlanCopies(const std::u16string& setupFolder, const std::u16string& windowsFolder,
                                 const std::u16string& userDataFolder) {
  std::vector<CopyStep> steps;
  for (const CopyRow& row : kCopyRows) {
    std::u16string folder;
    switch (row.target) {
      case Target::WindowsData: folder = WindowsDataFolder(windowsFolder); break;
      case Target::UserData: folder = userDataFolder; break;
      case Target::Windows: folder = windowsFolder; break;
    }
    if (folder.empty()) continue;
    steps.push_back({setupFolder + row.source, folder + u"\\" + row.name, row.keepExisting, row.target == Target::UserData});
  }
  return steps;
}

namespace {

// A file of the setup folder, read and checked before anything is installed.
struct CheckedFile {
  std::u16string to;
  bool present = false;
  std::string bytes;
};

// Reads `path` from the setup folder; false when it is there but refused or not as shipped.
bool ReadChecked(const std::u16string& path, const std::u16string& setupFolder, CheckedFile& file, bool isInstaller) {
  std::string bytes;
  switch (platform::ReadFileInFolder(path, setupFolder, bytes, kMaxInstalledFileBytes)) {
    case platform::FolderFileRead::Missing: return true;
    case platform::FolderFileRead::Refused: return false;
    case platform::FolderFileRead::Read: break;
  }
  const PayloadDigestBlock& digests = EmbeddedPayloadDigests();
  const bool shipped = isInstaller ? IsStampedInstaller(digests, bytes)
                                   : MatchesShippedDigest(digests, path.substr(setupFolder.size()), bytes);
  if (!shipped) return false;
  file.present = true;
  file.bytes = std::move(bytes);
  return true;
}

}  // namespace

InstallOutcome InstallForMachine(const std::u16string& setupFolder) {
  // Without a Windows folder every target would land in the root of the current drive.
  const std::u16string windowsFolder = platform::WindowsFolder();
  if (windowsFolder.empty()) return InstallOutcome::NothingCopied;

  // Everything is read and checked first, so a file changed since the user agreed installs
  // nothing; what is written afterwards is the checked bytes, not the files again.
  const std::vector<CopyStep> steps = PlanCopies(setupFolder, windowsFolder, u"");
  std::vector<CheckedFile> files(steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    files[i].to = steps[i].to;
    if (!ReadChecked(steps[i].from, setupFolder, files[i], false)) return InstallOutcome::NotAsShipped;
  }
  CheckedFile installer;
  const std::u16string self = platform::ExecutablePath();
  const std::u16string kept = KeptInstallerPath(windowsFolder);
  if (!SamePath(self, kept) && !ReadChecked(self, setupFolder, installer, true)) return InstallOutcome::NotAsShipped;

  // The folder creation and all copies but the last are not judged: a missing data file
  // only leaves the screen saver without that sound or picture.
  if (!platform::DirectoryExists(WindowsDataFolder(windowsFolder)))
    platform::CreateDirectories(WindowsDataFolder(windowsFolder));
  bool lastCopied = false;
  for (const CheckedFile& file : files) lastCopied = file.present && platform::WriteFileBytes(file.to, file.bytes);
  if (!lastCopied) return InstallOutcome::Failed;

  // The uninstall command runs the kept copy, so the product is listed only with it in place.
  if (SamePath(self, kept) || (installer.present && platform::WriteFileBytes(kept, installer.bytes)))
    RegisterProduct(windowsFolder);
  return InstallOutcome::Installed;
}

void InstallForUser(const std::u16string& setupFolder, const std::u16string& userDataFolder) {
  if (userDataFolder.empty()) return;
  if (!platform::DirectoryExists(userDataFolder)) platform::CreateDirectories(userDataFolder);
  // Not judged either: without the template the settings dialog makes the file later.
  for (const CopyStep& step : PlanCopies(setupFolder, u"", userDataFolder))
    if (step.userFile) platform::CopyFileTo(step.from, step.to, step.keepExisting);
}

int ExitCodeOf(InstallOutcome outcome) { return static_cast<int>(outcome); }

InstallOutcome InstallOutcomeOf(uint32_t exitCode) {
  if (exitCode == static_cast<uint32_t>(InstallOutcome::Installed)) return InstallOutcome::Installed;
  if (exitCode == static_cast<uint32_t>(InstallOutcome::Failed)) return InstallOutcome::Failed;
  if (exitCode == static_cast<uint32_t>(InstallOutcome::NotAsShipped)) return InstallOutcome::NotAsShipped;
  return InstallOutcome::NothingCopied;
}

}  // namespace installer
