// The product's entry in the list of installed programs, and the user's screen saver choice.
#include "installer/registration.h"

#include "installer/installation.h"
#include "platform/system/files.h"
#include "platform/system/registry.h"

#ifndef POMU_VERSION
// Writes and deletes the product's entry under the machine's registry root, and compares a screen
// saver path with the installed one. RegisterProduct derives its paths from the Windows folder and
// measures the files already lying there, so it belongs after the copying: run earlier, it would
// record a wrong size.
#define POMU_VERSION "0.0.0"
#endif

namespace installer {

const char16_t kUninstallKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PomuranScr";
const char16_t kDesktopKey[] = u"Control Panel\\Desktop";
const char16_t kScreenSaverValue[] = u"SCRNSAVE.EXE";

namespace {

std::u16string VersionText() {
  std::u16string text;
  // Widens byte by byte, which is right only while the version text is ASCII.
  for (const char* c = POMU_VERSION; *c; ++c) text += static_cast<char16_t>(*c);
  return text;
}

// The size Windows shows for the product: the installed files, in kilobytes, rounded up.
uint32_t InstalledKilobytes(const std::u16string& windowsFolder) {
  uint64_t bytes = 0;
  for (const std::u16string& file : InstalledFiles(windowsFolder)) {
    platform::MappedFile mapped(file, size_t(1) << 30);
    bytes += mapped.Bytes().size();
  }
  // Adding 1023 before dividing rounds up: 1024 bytes give 1, 1025 give 2048 / 1024 = 2.
  return static_cast<uint32_t>((bytes + 1023) / 1024);
}

}  // namespace

bool RegisterProduct(const std::u16string& windowsFolder) {
  using platform::RegistryRoot;
  const std::u16string kept = KeptInstallerPath(windowsFolder);
  const auto text = [](const char16_t* name, const std::u16string& value) {
    return platform::WriteRegistryString(RegistryRoot::LocalMachine, kUninstallKey, name, value);
  };
  const auto number = [](const char16_t* name, uint32_t value) {
    return platform::WriteRegistryNumber(RegistryRoot::LocalMachine, kUninstallKey, name, value);
  };
  bool ok = text(u"DisplayName", u"ぽむらんセーバー");
  // The call stands left of "&& ok" so that a refused value doesn't keep the later ones from being
  // written, while one failure still makes the result false.
  ok = text(u"DisplayIcon", kept + u",0") && ok;
  ok = text(u"Publisher", u"ルルカ工房") && ok;
  ok = text(u"DisplayVersion", VersionText()) && ok;
  ok = text(u"InstallLocation", WindowsDataFolder(windowsFolder)) && ok;
  // The quotes keep a path with spaces together as the program, apart from its argument.
  ok = text(u"UninstallString", u"\"" + kept + u"\" /uninstall") && ok;
  ok = number(u"EstimatedSize", InstalledKilobytes(windowsFolder)) && ok;
  // There is nothing to change or repair: the list offers only removal.
  ok = number(u"NoModify", 1) && ok;
  ok = number(u"NoRepair", 1) && ok;
  return ok;
}

bool UnregisterProduct() { return platform::DeleteRegistryKey(platform::RegistryRoot::LocalMachine, kUninstallKey); }

bool NamesInstalledScreenSaver(const std::u16string& value, const std::u16string& windowsFolder) {
  // Without a Windows folder the comparison would be against a bare root path, so the answer is
  // false at once.
  return !windowsFolder.empty() && SamePath(value, windowsFolder + u"\\ぽむらんセーバー.scr");
}

}  // namespace installer
