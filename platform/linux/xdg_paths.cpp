// The Linux program's folders (see xdg_paths.h).
#include "platform/linux/xdg_paths.h"

#include <limits.h>
#include <unistd.h>

namespace platform::xdg {

std::string UserDataFolder(const std::string& xdgConfigHome, const std::string& home) {
  std::string config;
  if (!xdgConfigHome.empty() && xdgConfigHome[0] == '/') {
    config = xdgConfigHome;
  } else if (!home.empty() && home[0] == '/') {
    config = home + "/.config";
  } else {
    // No folder named for the user: no files, rather than files in the current folder.
    return "";
  }
  while (config.size() > 1 && config.back() == '/') config.pop_back();
  return config + "/pomuran-saver";
}

std::string ProgramFolder(const std::string& executable, const std::function<bool(const std::string&)>& folderExists) {
  const size_t slash = executable.rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = executable.substr(0, slash + 1);
    if (folderExists(folder + "PomuranScrData")) return folder;
  }
  return kSharedDataFolder;
}

std::string ExecutableFile() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "";
  return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace platform::xdg
