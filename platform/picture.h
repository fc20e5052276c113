// Loading BMP and JPEG pictures into a Bitmap, from bytes or from a file. The same code
// runs on both backends (our own BMP reader, libjpeg-turbo for JPEG). Every size in a
// file header is checked before it is trusted; a broken file gives false, never a crash.
#pragma once
#include <string>
#include <string_view>

#include "platform/bitmap.h"

namespace platform {

bool DecodeBmp(std::string_view bytes, Bitmap& out);
bool DecodeJpeg(std::string_view bytes, Bitmap& out);
// Picks the decoder by the file's first bytes ("BM" or the JPEG start marker).
bool DecodePicture(std::string_view bytes, Bitmap& out);
bool LoadPictureFile(const std::u16string& path, Bitmap& out);

}  // namespace platform
