// Win32-only: the description of a 32-bit top-down DIB, the pixel layout of Bitmap and of
// every back buffer, used wherever our pixels meet GDI.
#pragma once
#include <windows.h>

namespace platform {

inline BITMAPINFO TopDownDibInfo(int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace platform
