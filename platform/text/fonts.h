// The face names of the fonts installed for the screen, as the component library's font
// list gives them (vertical "@" faces included). Names are compared with them exactly and
// case-sensitively to decide whether a stored font name can be used.
#pragma once
#include <string>
#include <vector>

namespace platform {

// Installed screen fonts, sorted, each name once.
std::vector<std::u16string> InstalledScreenFonts();

}  // namespace platform
