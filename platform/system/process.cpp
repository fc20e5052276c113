// The Notepad command line the Windows backends start the text editor with.
#include "platform/system/files.h"
#include "platform/system/process.h"

namespace platform {

std::u16string NotepadCommandLine(const std::u16string& path) {
  return u"\"" + WindowsFolder() + u"\\notepad.exe\" \"" + path + u"\"";
}

}  // namespace platform
