// The user's background pictures as the page keeps them (the list of "Settei.ini"), and
// whether they need the picture decoder, the module the page fetches only for them.
#pragma once
#include <string>
#include <vector>

#include "store/settings_file.h"

namespace app::web {

// The stored entries of the picture list, in their order.
std::vector<std::u16string> StoredPicturePaths(const store::SettingsSnapshot& s);

}  // namespace app::web
