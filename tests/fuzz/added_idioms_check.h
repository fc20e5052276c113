// What the three added-idiom fuzz programs check on a file's bytes: the parse, the count
// the settings dialog makes and the export to the sibling screen saver agree with each
// other and with the file's rules.
#pragma once
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/system/files.h"
#include "store/added_idioms.h"

namespace fuzzing {

inline bool HasText(const std::u16string& line) { return !line.empty() && line != u" " && line != u"\u3000"; }

inline void CheckAddedIdiomFile(const std::string& bytes) {
  const std::vector<IdiomEntry> entries = ParseAddedIdioms(bytes);
  FUZZ_CHECK(static_cast<int>(entries.size()) == CountValidAddedIdioms(bytes));
  for (const IdiomEntry& e : entries) {
    FUZZ_CHECK(e.Idiom.size() == 4);
    FUZZ_CHECK(HasText(e.Meaning) && HasText(e.Reading));
  }

  // The export holds whole lines, each ended by CR LF, and no other line break; a file with
  // entries has at least three lines after its header.
  const std::string exported = MakeMarupokoExport(bytes);
  size_t lines = 0;
  for (size_t i = 0; i < exported.size(); ++i) {
    if (exported[i] == '\n') FUZZ_CHECK(i > 0 && exported[i - 1] == '\r');
    if (exported[i] == '\r') {
      FUZZ_CHECK(i + 1 < exported.size() && exported[i + 1] == '\n');
      ++lines;
    }
  }
  FUZZ_CHECK(exported.empty() || (exported.size() >= 2 && exported.compare(exported.size() - 2, 2, "\r\n") == 0));
  FUZZ_CHECK(lines >= 3 * entries.size());

  // The same file read from disk, as the screen and the settings dialog do.
  const std::u16string folder = ScratchFolder();
  FUZZ_CHECK(platform::WriteFileBytes(AddedIdiomFilePath(folder), bytes));
  FUZZ_CHECK(LoadAddedIdioms(folder).size() == entries.size());
  FUZZ_CHECK(CountAddedIdioms(folder) == static_cast<int>(entries.size()));
}

}  // namespace fuzzing
