// The added-idiom file saved by Notepad as Unicode: the input's first byte picks the byte
// order (even: little-endian, odd: big-endian) and its rest follows that byte-order mark.
#include "added_idioms_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string mark = (data[0] & 1) ? "\xFE\xFF" : "\xFF\xFE";
  fuzzing::CheckAddedIdiomFile(mark + fuzzing::Bytes(data + 1, size - 1));
  return 0;
}
