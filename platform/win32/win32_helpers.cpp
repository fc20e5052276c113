// The shared Win32 helpers that are more than one line.
#include "platform/win32/win32_helpers.h"

namespace platform {

HFONT CreateGdiFont(const Font& font) {
  return CreateFontW(-font.height, 0, 0, 0, (font.style & kBold) ? FW_BOLD : FW_NORMAL, (font.style & kItalic) != 0,
                     (font.style & kUnderline) != 0, (font.style & kStrikeOut) != 0, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     Wide(font.name));
}

HICON ProgramIcon(bool small) {
  const int width = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
  const int height = GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON);
  // Shared icons are owned by the system and never destroyed by us.
  HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, width, height, LR_SHARED);
  if (!icon) icon = LoadImageW(nullptr, MAKEINTRESOURCEW(32512) /* IDI_APPLICATION */, IMAGE_ICON, width, height,
                               LR_SHARED);
  return static_cast<HICON>(icon);
}

}  // namespace platform
