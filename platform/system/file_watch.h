// Noticing that a file changed while a dialog is open: the added-idiom file, when the
// editor it was opened in runs on after the program that started it has ended (a desktop's
// launcher hands the file to the editor and returns at once).
#pragma once

namespace platform {

// Calls its handler on the user-interface thread after each change to the file, for as
// long as it lives. Made by WatchFile (platform/backend_dialogs.h).
class FileWatch {
 public:
  virtual ~FileWatch() = default;
};

}  // namespace platform
