// Installed fonts on Windows: every face name EnumFontFamiliesExW reports for the screen,
// over all character sets.
#include <windows.h>

#include <algorithm>

#include "platform/fonts.h"

namespace platform {
namespace {

int CALLBACK AddFaceName(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* names = reinterpret_cast<std::vector<std::u16string>*>(param);
  names->push_back(std::u16string(reinterpret_cast<const char16_t*>(font->lfFaceName)));
  return 1;
}

}  // namespace

std::vector<std::u16string> InstalledScreenFonts() {
  std::vector<std::u16string> names;
  HDC dc = GetDC(nullptr);
  if (!dc) return names;
  LOGFONTW query = {};
  query.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &query, AddFaceName, reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, dc);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace platform
