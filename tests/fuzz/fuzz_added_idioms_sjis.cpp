// The added-idiom file as its bytes stand: the system code page (Shift-JIS), or whatever
// the reader recognises in them (a byte-order mark, UTF-8 without one).
#include "added_idioms_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::CheckAddedIdiomFile(fuzzing::Bytes(data, size));
  return 0;
}
