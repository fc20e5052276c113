// Where the Linux program's files lie, as pure functions of the environment so that tests
// check them without a desktop: the user's folder after the XDG base directories, the
// shipped data beside the program in a build tree or in the package's share folder.
#pragma once
#include <functional>
#include <string>

namespace platform::xdg {

// The package's folder of the shipped data's parent (PomuranScrData/ lies in it).
constexpr const char* kSharedDataFolder = "/usr/share/pomuran-saver/";

// "$XDG_CONFIG_HOME/pomuran-saver", or "$HOME/.config/pomuran-saver" when the variable is
// empty or not an absolute path (which the XDG base directories rule out). Without a
// home either (an absolute one), empty: the user then has no files.
std::string UserDataFolder(const std::string& xdgConfigHome, const std::string& home);

// The running program's folder (ending in '/') when PomuranScrData/ lies beside it, as in
// the build tree, else kSharedDataFolder. `folderExists` answers for a path.
std::string ProgramFolder(const std::string& executable, const std::function<bool(const std::string&)>& folderExists);

// The running program's file (/proc/self/exe), or "" when it cannot be read.
std::string ExecutableFile();

}  // namespace platform::xdg
