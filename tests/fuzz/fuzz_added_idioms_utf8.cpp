// The added-idiom file saved by Notepad as UTF-8: the input follows the byte-order mark.
#include "added_idioms_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::CheckAddedIdiomFile("\xEF\xBB\xBF" + fuzzing::Bytes(data, size));
  return 0;
}
