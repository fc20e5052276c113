// The form pictures built into the programs (ball templates, well frame, preview still,
// dialog banner), by file name as in assets/forms. Empty when there is no such asset.
#pragma once
#include <string>

namespace platform {

std::string EmbeddedAsset(const char* name);

}  // namespace platform
