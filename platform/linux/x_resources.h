// The desktop's DPI as X resources carry it ("Xft.dpi: 192", which desktops set for their
// scale and xrdb loads). Pure text, so it is tested without a server.
#pragma once
#include <string>

namespace platform::x11 {

// The Xft.dpi value of an X resource string (XResourceManagerString), rounded; 0 when it
// has none or one no screen has (below 24 or above 768).
int DpiFromResources(const std::string& resources);

}  // namespace platform::x11
