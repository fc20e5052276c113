// Picking the decoder for picture bytes, and reading picture files.
#include "platform/pictures/picture.h"

#include <algorithm>
#include <new>

#include "platform/system/files.h"

namespace platform {
namespace {

bool IsJpeg(std::string_view bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8;
}
bool IsBmp(std::string_view bytes) { return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M'; }
bool IsPng(std::string_view bytes) { return bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8); }

}  // namespace

bool DecodePicture(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, out, layout, fit, why);
  if (IsPng(bytes)) return DecodePng(bytes, out, layout, fit, why);
  if (!IsBmp(bytes)) {
    Refuse(why, PictureRefusal::kUnknownKind);
    return false;
  }
  Bitmap decoded;
  if (!DecodeBmp(bytes, decoded, fit, why)) return false;
  try {
    out = WithLayout(std::move(decoded), layout);
  } catch (const std::bad_alloc&) {
    Refuse(why, PictureRefusal::kTooLarge);
    return false;
  }
  return true;
}

bool LoadPictureFile(const std::u16string& path, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why,
                     const std::atomic<bool>* cancelled) {
  {
    FileReader reader(path);
    reader.WatchCancel(cancelled);
    char magic[8] = {0};
    const size_t magicBytes = static_cast<size_t>(std::min<uint64_t>(reader.Size(), sizeof magic));
    if (!reader.IsOpen() || !reader.ReadAt(0, magic, magicBytes)) {
      Refuse(why, PictureRefusal::kCannotOpen);
      return false;
    }
    const std::string_view head(magic, magicBytes);
    if (IsJpeg(head)) return DecodeJpegFile(reader, out, layout, fit, why);
    if (IsPng(head)) return DecodePngFile(reader, out, layout, fit, why);
    if (!IsBmp(head)) {
      Refuse(why, PictureRefusal::kUnknownKind);
      return false;
    }
    const BmpFileResult result = DecodeBmpFile(reader, out, layout, fit, why);
    if (result != BmpFileResult::kNeedsWholeFile) return result == BmpFileResult::kDecoded;
  }
  // The rare BMP files that need their whole bytes are read where the system keeps them:
  // mapped, not copied into fresh memory first.
  MappedFile file(path, 128u << 20);
  if (file.Bytes().empty()) {
    Refuse(why, PictureRefusal::kCannotOpen);
    return false;
  }
  return DecodePicture(file.Bytes(), out, layout, fit, why);
}

}  // namespace platform
