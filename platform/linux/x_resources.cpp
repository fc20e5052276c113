// The DPI of the X resources (see x_resources.h).
#include "platform/linux/x_resources.h"

#include <cstdlib>

namespace platform::x11 {

// Scans the resource text line by line; the first line whose key is exactly Xft.dpi decides, even
// when its value is unusable.
int DpiFromResources(const std::string& resources) {
  size_t at = 0;
  while (at < resources.size()) {
    size_t end = resources.find('\n', at);
    if (end == std::string::npos) end = resources.size();
    const std::string line = resources.substr(at, end - at);
    // After a last line without a newline this passes the end and stops the loop.
    at = end + 1;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    if (key != "Xft.dpi") continue;
    char* rest = nullptr;
    const double value = std::strtod(line.c_str() + colon + 1, &rest);
    if (rest == line.c_str() + colon + 1) return 0;
    // Adding 0.5 before the cut rounds: 95.6 gives 96.
    if (value >= 24 && value <= 768) return static_cast<int>(value + 0.5);
    return 0;
  }
  return 0;
}

}  // namespace platform::x11
