// Picking the decoder for picture bytes, and reading picture files.
#include "platform/picture.h"

#include "platform/files.h"

namespace platform {

bool DecodePicture(std::string_view bytes, Bitmap& out) {
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, out);
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
    return DecodeJpeg(bytes, out);
  if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8)) return DecodePng(bytes, out);
  return false;
}

bool LoadPictureFile(const std::u16string& path, Bitmap& out) {
  // Read where the system keeps the file: a full-screen BMP is six megabytes, which a copy
  // would first have to fault into fresh memory.
  MappedFile file(path, 128u << 20);
  return DecodePicture(file.Bytes(), out);
}

}  // namespace platform
