// Path display and the MIDI folder check of the settings dialog.
#include "dialogs/settei_support.h"

#include "platform/system/files.h"
#include "sound/music_player.h"

// Shortens stored paths for the dialog's labels and searches a folder tree, depth first in listing
// order, for a MIDI song.
std::u16string PathDisplay(const std::u16string& prefix, const std::u16string& path) {
  constexpr size_t kLongest = 35, kHead = 10, kTail = 20;
  if (path.size() <= kLongest) return prefix + path;
  // A 36-character path shows as 10 + 3 + 20 = 33.
  return prefix + path.substr(0, kHead) + u"..." + path.substr(path.size() - kTail);
}

bool FolderHoldsMidiSong(const std::u16string& folder) {
  std::u16string base = folder;
  if (base.empty() || (base.back() != u'\\' && base.back() != u'/')) base += u'\\';
  for (const platform::DirectoryEntry& entry : platform::ListDirectory(base)) {
    if (entry.isDirectory) {
      // Skipping these two entries keeps the recursion from entering the same folder or its parent
      // without end.
      if (entry.name != u"." && entry.name != u".." && FolderHoldsMidiSong(base + entry.name)) return true;
    } else if (sound::IsMidiSong(entry.name)) {
      return true;
    }
  }
  return false;
}
