// Small pieces of the settings dialog that stand on their own: how a path is shown in a
// label, and whether a folder tree holds a MIDI song.
#pragma once
#include <string>

// The label text for a stored path: `prefix` followed by the path, shortened when it is
// longer than 35 characters to its first 10 characters, "..." and its last 20.
std::u16string PathDisplay(const std::u16string& prefix, const std::u16string& path);

// True when the folder or any folder below it holds a MIDI song (a file whose extension
// is exactly ".mid"). Hidden and system entries count. The walk stops at the first song.
bool FolderHoldsMidiSong(const std::u16string& folder);
