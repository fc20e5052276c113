// Where the page's files lie in the virtual file system. The build packs the shipped data
// (PomuranScrData) below kProgramFolder; the page mounts IndexedDB at kDocumentsFolder, so
// the settings and the user's idioms and pictures outlive the visit.
#pragma once

namespace platform::web {

inline constexpr char16_t kProgramFolder[] = u"/pomuran/";
inline constexpr char16_t kDocumentsFolder[] = u"/documents";

}  // namespace platform::web
