// The screen saver's two data folders, as the desktop service (platform/backend.h) names
// them. `ExeFolder` is the folder of the running program file, always ending in a
// backslash; the shipped data lie in its subfolder "PomuranScrData". `UserDataFolder` is
// the user's own data folder (on Windows "ルルカ工房\PomuRanScrData" in the documents
// folder), without a trailing backslash; it holds "Settei.ini", "record.dat" and "追加問題.txt".
// File paths are formed by appending a literal: ExeFolder + u"PomuranScrData\\Haikei.bmp",
// UserDataFolder + u"\\Settei.ini".
#pragma once
#include <string>
#include <string_view>

namespace store {

// The folder part of a program path (up to its last '\' or '/') followed by one backslash.
// A path without any delimiter names a file in the current folder: the result is empty.
std::u16string ExeFolderFromPath(const std::u16string& exePath);
// ExeFolder of the running program (Desktop::ProgramFolder).
std::u16string ComputeExeFolder();
// The per-user data folder (Desktop::UserDataFolder).
std::u16string ComputeUserDataFolder();
// The path of the file `name` in the user's data folder; empty when there is no such folder
// (ComputeUserDataFolder empty), so that no file of the user's is read or written anywhere
// else, such as the current folder or the root of a drive. The file services find no file
// at an empty path and write none there.
std::u16string UserFilePath(const std::u16string& userDataFolder, std::u16string_view name);
// Makes sure the folder exists, creating every missing parent ("ルルカ工房" included).
// True when it exists afterwards. The writers call this before each write; the screen never
// creates folders.
bool EnsureUserDataFolder(const std::u16string& userDataFolder);

}  // namespace store
