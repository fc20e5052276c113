// The form pictures built into the programs (ball templates, well frame, preview still,
// dialog banner), by file name as in assets/forms. Empty when there is no such asset. The
// bytes are the program's own, where the system loaded it: nothing is copied.
#pragma once
#include <string_view>

namespace platform {

std::string_view EmbeddedAsset(const char* name);

}  // namespace platform
