// Noticing that a file changed while a dialog is open: the added-idiom file, when the
// editor it was opened in runs on after the program that started it has ended (a desktop's
// launcher hands the file to the editor and returns at once).
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Calls its handler on the user-interface thread after each change to the file, for as
// long as it lives.
class FileWatch {
 public:
  virtual ~FileWatch() = default;
};

// Watches the file at `path` (which may not exist yet). Null where the system's editor is
// waited for instead (Windows' Notepad) or the file cannot be watched.
std::unique_ptr<FileWatch> WatchFile(const std::u16string& path, std::function<void()> changed);

}  // namespace platform
