// Picking the decoder for picture bytes, and reading picture files.
#include "platform/picture.h"

#include "platform/files.h"

namespace platform {

bool DecodePicture(std::string_view bytes, Bitmap& out, PixelLayout layout) {
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
    return DecodeJpeg(bytes, out, layout);
  Bitmap decoded;
  bool ok = false;
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    ok = DecodeBmp(bytes, decoded);
  } else if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8)) {
    ok = DecodePng(bytes, decoded);
  }
  if (ok) out = WithLayout(std::move(decoded), layout);
  return ok;
}

bool LoadPictureFile(const std::u16string& path, Bitmap& out, PixelLayout layout) {
  {
    FileReader reader(path);
    char magic[2] = {0, 0};
    if (reader.IsOpen() && reader.ReadAt(0, magic, 2) && magic[0] == 'B' && magic[1] == 'M') {
      const BmpFileResult result = DecodeBmpFile(reader, out, layout);
      if (result != BmpFileResult::kNeedsWholeFile) return result == BmpFileResult::kDecoded;
    }
  }
  // Compressed files are read where the system keeps them: mapped, not copied into fresh
  // memory first.
  MappedFile file(path, 128u << 20);
  return DecodePicture(file.Bytes(), out, layout);
}

}  // namespace platform
