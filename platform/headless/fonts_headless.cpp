// Installed fonts of the headless backend: the list the test configuration names.
#include <algorithm>

#include "platform/fonts.h"
#include "platform/headless/headless_config.h"

namespace platform {

std::vector<std::u16string> InstalledScreenFonts() {
  std::vector<std::u16string> names = headless::Config().installedFonts;
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace platform
