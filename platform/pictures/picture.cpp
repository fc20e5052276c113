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
bool IsWebp(std::string_view bytes) { return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP"; }

// HEIC and AVIF files are ISO media files that open with an "ftyp" box listing the brands
// the file conforms to: its major brand, then compatible ones. AVIF files also list the
// generic still-image brands (mif1, miaf) that HEIC files use, so the AV1 brands decide.
enum class MediaKind { kNone, kHeif, kAvif };
constexpr size_t kFtypBytes = 64;  // enough for the brands any still picture lists
MediaKind MediaKindOf(std::string_view bytes) {
  if (bytes.size() < 16 || bytes.substr(4, 4) != "ftyp") return MediaKind::kNone;
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
  const size_t boxBytes = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
  const size_t end = std::min({boxBytes, bytes.size(), kFtypBytes});
  bool heif = false;
  for (size_t at = 8; at + 4 <= end; at += 4) {
    if (at == 12) continue;  // the minor version, not a brand
    const std::string_view brand = bytes.substr(at, 4);
    if (brand == "avif" || brand == "avis") return MediaKind::kAvif;
    heif = heif || brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis" || brand == "hevc" ||
           brand == "hevx" || brand == "mif1" || brand == "msf1";
  }
  return heif ? MediaKind::kHeif : MediaKind::kNone;
}

// The decoders of formats that are decoded from the whole file's bytes.
bool DecodeWholeFileKind(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  switch (WholeFileKindOf(bytes)) {
    case WholeFileKind::kWebp:
      return DecodeWebp(bytes, out, layout, fit, why);
    case WholeFileKind::kHeif:
      return DecodeHeif(bytes, out, layout, fit, why);
    case WholeFileKind::kAvif:
      return DecodeAvif(bytes, out, layout, fit, why);
    case WholeFileKind::kNone:
      break;
  }
  Refuse(why, PictureRefusal::kUnknownKind);
  return false;
}

// The largest WebP, HEIC or AVIF file read: far above what a 200-megapixel photo takes in
// these formats.
constexpr uint64_t kMaxWholePictureFileBytes = 256ull << 20;

}  // namespace

WholeFileKind WholeFileKindOf(std::string_view bytes) {
  if (IsWebp(bytes)) return WholeFileKind::kWebp;
  switch (MediaKindOf(bytes)) {
    case MediaKind::kHeif:
      return WholeFileKind::kHeif;
    case MediaKind::kAvif:
      return WholeFileKind::kAvif;
    case MediaKind::kNone:
      break;
  }
  return WholeFileKind::kNone;
}

bool IsWholeFileKind(std::string_view bytes) { return WholeFileKindOf(bytes) != WholeFileKind::kNone; }

bool DecodePicture(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, out, layout, fit, why);
  if (IsPng(bytes)) return DecodePng(bytes, out, layout, fit, why);
  if (IsWholeFileKind(bytes)) return DecodeWholeFileKind(bytes, out, layout, fit, why);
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
    char magic[kFtypBytes] = {0};
    const size_t magicBytes = static_cast<size_t>(std::min<uint64_t>(reader.Size(), sizeof magic));
    if (!reader.IsOpen() || !reader.ReadAt(0, magic, magicBytes)) {
      Refuse(why, PictureRefusal::kCannotOpen);
      return false;
    }
    const std::string_view head(magic, magicBytes);
    if (IsJpeg(head)) return DecodeJpegFile(reader, out, layout, fit, why);
    if (IsPng(head)) return DecodePngFile(reader, out, layout, fit, why);
    if (IsWholeFileKind(head)) {
      // Their libraries take the whole file; it is mapped, not copied. (A cancelled decode
      // ends when the library has finished: they read from memory.)
      if (reader.Size() > kMaxWholePictureFileBytes) {
        Refuse(why, PictureRefusal::kTooLarge);
        return false;
      }
      MappedFile file(path, kMaxWholePictureFileBytes);
      if (file.Bytes().empty()) {
        Refuse(why, PictureRefusal::kCannotOpen);
        return false;
      }
      if (cancelled && cancelled->load()) return false;
      return DecodeWholeFileKind(file.Bytes(), out, layout, fit, why);
    }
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
