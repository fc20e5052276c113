// Windows BMP reader for every kind of file Windows itself shows: 1, 4 and 8 bits per pixel
// with a palette (4 and 8 also run-length encoded), 16 bits (5-5-5 or bit-field masks),
// 24 bits, and 32 bits (plain or bit-field masks); bottom-up or top-down rows; the OS/2
// core header and the Windows headers of every version. Anything else is refused.
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/files.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_reduce.h"

namespace platform {
namespace {

uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// One colour channel of a bit-field pixel: where its bits lie and, for each value they
// can hold, that value scaled to 0..255.
class MaskChannel {
 public:
  explicit MaskChannel(uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    while (!((mask >> shift_) & 1)) ++shift_;
    const uint32_t max = mask >> shift_;
    if (max < 65536) {
      table_.resize(max + 1);
      for (uint32_t v = 0; v <= max; ++v) table_[v] = Scale(v, max);
    }
  }
  uint8_t operator()(uint32_t pixel) const {
    if (mask_ == 0) return 0;
    const uint32_t v = (pixel & mask_) >> shift_;
    return table_.empty() ? Scale(v, mask_ >> shift_) : table_[v];
  }

 private:
  static uint8_t Scale(uint32_t v, uint32_t max) {
    return static_cast<uint8_t>((static_cast<uint64_t>(v) * 255 + max / 2) / max);
  }
  uint32_t mask_;
  int shift_ = 0;
  std::vector<uint8_t> table_;
};

struct Masks {
  uint32_t red, green, blue;
};

// Run-length encoded pixels (bottom-up only), decoded into a bitmap that starts black:
// pixels a delta skips or that follow an early end stay black. Data cut off in the middle
// end the picture where they stop, as a cut-off JPEG does.
void DecodeRle(std::string_view b, size_t at, int bits, const std::vector<Color>& palette, Bitmap& bitmap) {
  const int64_t width = bitmap.width(), height = bitmap.height();
  int64_t x = 0, y = 0;  // y counts rows from the bottom
  auto put = [&](unsigned index) {
    if (x < width && y < height)
      bitmap.Set(static_cast<int>(x), static_cast<int>(height - 1 - y), index < palette.size() ? palette[index] : clBlack);
    ++x;
  };
  const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
  while (at + 2 <= b.size() && y < height) {
    const unsigned count = byteAt(at), value = byteAt(at + 1);
    at += 2;
    if (count > 0) {  // a run of one index (RLE8) or of two alternating indices (RLE4)
      for (unsigned i = 0; i < count; ++i) put(bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 15));
    } else if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      break;
    } else if (value == 2) {  // move right and up
      if (at + 2 > b.size()) break;
      x += byteAt(at);
      y += byteAt(at + 1);
      at += 2;
    } else {  // `value` indices stored as they are, padded to a whole 16-bit word
      const size_t bytes = bits == 8 ? value : (value + 1) / 2;
      if (at + bytes > b.size()) break;
      for (unsigned i = 0; i < value; ++i)
        put(bits == 8 ? byteAt(at + i) : (i % 2 == 0 ? byteAt(at + i / 2) >> 4 : byteAt(at + i / 2) & 15));
      at += (bytes + 1) & ~size_t{1};
    }
  }
}

// What a BMP file's headers say about its pixels, checked against the file's length. The
// headers and the palette must lie within `head`, the file's first bytes; the pixel rows
// are only checked to lie within the file (`fileSize` bytes in all).
struct BmpLayout {
  int64_t width = 0, height = 0;
  int bits = 0;
  bool topDown = false;
  bool rle = false;
  Masks masks{0, 0, 0};
  std::vector<Color> palette;
  uint32_t dataOffset = 0;
  uint64_t rowBytes = 0;  // one row of an uncompressed file, padded to four bytes
};

// Run-length data code at most 255 pixels in two bytes (and a delta skips more in four):
// beyond a picture of a few screens, a run-length file may declare at most this many pixels
// per byte of its data, so a kilobyte never takes hundreds of megabytes.
constexpr uint64_t kRlePixelsPerDataByte = 256;
constexpr uint64_t kRlePixelAllowance = 4ull << 20;

bool ReadBmpLayout(std::string_view b, uint64_t fileSize, BmpLayout& layout, PictureRefusal* why) {
  Refuse(why, PictureRefusal::kDamaged);  // unless a check below says otherwise
  if (b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M') return false;
  uint32_t dataOffset = U32(b, 10);
  uint32_t headerSize = U32(b, 14);
  if (headerSize < 12 || 14ull + headerSize > b.size()) return false;
  int64_t width, height;
  int bits;
  uint32_t compression = kRgb, paletteCount = 0;
  if (headerSize == 12) {  // OS/2 core header
    width = U16(b, 18);
    height = static_cast<int16_t>(U16(b, 20));
    bits = U16(b, 24);
  } else {
    if (headerSize < 40) return false;
    width = static_cast<int32_t>(U32(b, 18));
    height = static_cast<int32_t>(U32(b, 22));
    bits = U16(b, 28);
    compression = U32(b, 30);
    paletteCount = U32(b, 46);
  }
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0) return false;
  const bool rle = compression == kRle8 || compression == kRle4;
  // A run-length file is decoded whole (its deltas skip about the picture), and its few
  // bytes can declare any size: it keeps the limit of a whole decoded picture, and of what
  // its data can hold.
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  const uint64_t dataBytes = dataOffset < fileSize ? fileSize - dataOffset : 0;
  if (width > kMaxPictureSide || height > kMaxPictureSide || (rle && pixels > kMaxPicturePixels)) {
    if (why) *why = PictureRefusal::kTooLarge;
    return false;
  }
  if (rle && pixels > kRlePixelAllowance + kRlePixelsPerDataByte * dataBytes) return false;
  const bool bitFields = compression == kBitFields || compression == kAlphaBitFields;
  const bool valid = (compression == kRgb && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                     (compression == kRle8 && bits == 8 && !topDown) || (compression == kRle4 && bits == 4 && !topDown) ||
                     (bitFields && (bits == 16 || bits == 32));
  if (!valid) {
    if (why) *why = PictureRefusal::kUnknownKind;  // a kind of BMP this reader does not read
    return false;
  }

  // The masks follow a 40-byte header, or are its continuation in the later headers: at
  // offset 54 of the file either way. Without masks, 16-bit pixels are 5-5-5 and 32-bit
  // pixels hold blue, green and red in their low three bytes.
  Masks masks = bits == 16 ? Masks{0x7C00, 0x03E0, 0x001F} : Masks{0xFF0000, 0x00FF00, 0x0000FF};
  size_t masksAfterHeader = 0;
  if (bitFields) {
    if (b.size() < 54 + 12) return false;
    masks = {U32(b, 54), U32(b, 58), U32(b, 62)};
    if (headerSize == 40) masksAfterHeader = compression == kAlphaBitFields ? 16 : 12;
  }

  std::vector<Color> palette;
  if (bits <= 8) {
    size_t entrySize = headerSize == 12 ? 3 : 4;
    size_t count = paletteCount ? paletteCount : (1u << bits);
    if (count > 256) return false;
    size_t at = 14 + headerSize + masksAfterHeader;
    if (at + count * entrySize > b.size()) return false;
    for (size_t i = 0; i < count; ++i) {
      size_t e = at + i * entrySize;
      palette.push_back(Rgb(static_cast<uint8_t>(b[e + 2]), static_cast<uint8_t>(b[e + 1]), static_cast<uint8_t>(b[e])));
    }
  }
  if (dataOffset > fileSize) return false;
  const uint64_t rowBytes = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  // The rows of an uncompressed file must all be there: a damaged header cannot make the
  // reader work through more rows than the file holds.
  if (!rle && rowBytes * height > fileSize - dataOffset) return false;

  layout.width = width;
  layout.height = height;
  layout.bits = bits;
  layout.topDown = topDown;
  layout.rle = rle;
  layout.masks = masks;
  layout.palette = std::move(palette);
  layout.dataOffset = dataOffset;
  layout.rowBytes = rowBytes;
  if (why) *why = PictureRefusal::kNone;
  return true;
}

// Converts the rows of an uncompressed file, in the file's order from `firstFileRow` on,
// into their places in `bitmap` (a bottom-up file stores its last row first). With a
// factor above 1 the rows are reduced into `bitmap`, which then has the reduced size.
class BmpRowConverter {
 public:
  BmpRowConverter(const BmpLayout& layout, Bitmap& bitmap, int factor)
      : l_(layout),
        bitmap_(bitmap),
        plainMasks_(layout.masks.red == 0xFF0000 && layout.masks.green == 0x00FF00 && layout.masks.blue == 0x0000FF),
        red_(layout.masks.red),
        green_(layout.masks.green),
        blue_(layout.masks.blue) {
    if (factor > 1)
      reducer_.emplace(static_cast<int>(layout.width), static_cast<int>(layout.height), factor, layout.bits == 24 ? 3 : 4,
                       bitmap);
  }

  // A three-byte bitmap takes a 24-bit file's rows as they are stored (blue, green, red),
  // and so does the reducer; other formats go through a row of Colors.
  void Convert(const unsigned char* rows, int64_t firstFileRow, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
      const int64_t fileRow = firstFileRow + i;
      const int y = static_cast<int>(l_.topDown ? fileRow : l_.height - 1 - fileRow);
      const unsigned char* row = rows + l_.rowBytes * i;
      if (reducer_ && l_.bits == 24) {
        reducer_->AddRow(y, row);
      } else if (reducer_) {
        rowColors_.resize(static_cast<size_t>(l_.width));
        ConvertRow(row, rowColors_.data());
        reducer_->AddRow(y, rowColors_.data());
      } else if (bitmap_.layout() == PixelLayout::kFourBytes) {
        ConvertRow(row, bitmap_.data() + static_cast<size_t>(y) * static_cast<size_t>(l_.width));
      } else if (l_.bits == 24) {
        std::memcpy(bitmap_.ThreeByteRow(y), row, static_cast<size_t>(l_.width) * 3);
      } else {
        rowColors_.resize(static_cast<size_t>(l_.width));
        ConvertRow(row, rowColors_.data());
        bitmap_.SetRow(y, rowColors_.data());
      }
    }
  }

 private:
  // One loop per pixel format, so that the common 24- and 32-bit pictures (a full-screen
  // background has two million pixels) convert without a test per pixel.
  void ConvertRow(const unsigned char* row, Color* dst) const {
    const int64_t width = l_.width;
    const int bits = l_.bits;
    if (bits == 24) {
      // Blue, green and red are the low three bytes of a little-endian Color: each pixel is
      // a four-byte load with the fourth byte cleared. The row's last pixel is read by
      // bytes, because its fourth byte may lie beyond the file's data.
      for (int64_t x = 0; x + 1 < width; ++x, row += 3) {
        uint32_t bgr;
        std::memcpy(&bgr, row, 4);
        dst[x] = bgr & 0xFFFFFF;
      }
      dst[width - 1] = Rgb(row[2], row[1], row[0]);
    } else if (bits == 32 && plainMasks_) {
      for (int64_t x = 0; x < width; ++x, row += 4) dst[x] = Rgb(row[2], row[1], row[0]);
    } else if (bits == 32) {
      for (int64_t x = 0; x < width; ++x, row += 4) {
        const uint32_t p = static_cast<uint32_t>(row[0]) | (static_cast<uint32_t>(row[1]) << 8) |
                           (static_cast<uint32_t>(row[2]) << 16) | (static_cast<uint32_t>(row[3]) << 24);
        dst[x] = Rgb(red_(p), green_(p), blue_(p));
      }
    } else if (bits == 16) {
      for (int64_t x = 0; x < width; ++x, row += 2) {
        const uint32_t p = static_cast<uint32_t>(row[0]) | (static_cast<uint32_t>(row[1]) << 8);
        dst[x] = Rgb(red_(p), green_(p), blue_(p));
      }
    } else {
      const int perByte = 8 / bits;
      const std::vector<Color>& palette = l_.palette;
      for (int64_t x = 0; x < width; ++x) {
        int shift = 8 - bits * (1 + static_cast<int>(x % perByte));
        size_t index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
        dst[x] = index < palette.size() ? palette[index] : clBlack;
      }
    }
  }

  const BmpLayout& l_;
  Bitmap& bitmap_;
  std::vector<Color> rowColors_;
  const bool plainMasks_;
  const MaskChannel red_, green_, blue_;
  std::optional<PictureReducer> reducer_;
};

// The file's first bytes read for its headers and palette: the largest palette after the
// largest header Windows writes fits many times over.
constexpr size_t kBmpHeadBytes = 4096;
// Rows of an uncompressed file are read in pieces of about this size.
constexpr size_t kBmpPieceBytes = 64 * 1024;

// The whole factor the picture is reduced by for `fit`.
int FactorFor(const BmpLayout& layout, Size fit) {
  return ReductionFactor(layout.width, layout.height, fit, static_cast<int>(kMaxPictureSide));
}
// Whether the picture reduced by `factor` is small enough to be decoded.
bool WithinDecodedLimit(const BmpLayout& layout, int factor) {
  return static_cast<uint64_t>(ReducedLength(layout.width, factor)) *
             static_cast<uint64_t>(ReducedLength(layout.height, factor)) <=
         kMaxPicturePixels;
}

}  // namespace

bool DecodeBmp(std::string_view b, Bitmap& out, Size fit, PictureRefusal* why) {
  PictureRefusal reason = PictureRefusal::kNone;
  BmpLayout layout;
  if (!ReadBmpLayout(b, b.size(), layout, &reason)) {
    Refuse(why, reason);
    return false;
  }
  const int factor = FactorFor(layout, fit);
  try {
    if (layout.rle) {
      Bitmap bitmap(static_cast<int>(layout.width), static_cast<int>(layout.height), clBlack);
      DecodeRle(b, layout.dataOffset, layout.bits, layout.palette, bitmap);
      out = factor > 1 ? ReducedPicture(bitmap, factor, PixelLayout::kFourBytes) : std::move(bitmap);
      return true;
    }
    if (!WithinDecodedLimit(layout, factor)) {
      Refuse(why, PictureRefusal::kTooLarge);
      return false;
    }
    // Every row is written.
    Bitmap bitmap(ReducedLength(layout.width, factor), ReducedLength(layout.height, factor), UninitializedPixels{});
    BmpRowConverter(layout, bitmap, factor)
        .Convert(reinterpret_cast<const unsigned char*>(b.data()) + layout.dataOffset, 0, layout.height);
    out = std::move(bitmap);
    return true;
  } catch (const std::bad_alloc&) {
    // The picture is sound but this process cannot hold it now.
    Refuse(why, PictureRefusal::kTooLarge);
    return false;
  }
}

BmpFileResult DecodeBmpFile(FileReader& file, Bitmap& out, PixelLayout pixelLayout, Size fit, PictureRefusal* why) {
  std::string head(static_cast<size_t>(std::min<uint64_t>(file.Size(), kBmpHeadBytes)), '\0');
  if (!file.ReadAt(0, head.data(), head.size())) {
    Refuse(why, PictureRefusal::kCannotOpen);
    return BmpFileResult::kRefused;
  }
  BmpLayout layout;
  PictureRefusal reason = PictureRefusal::kNone;
  if (!ReadBmpLayout(head, file.Size(), layout, &reason)) {
    // Headers that reach beyond the first bytes are read from the whole file.
    const bool wholeHeadRead = head.size() == file.Size();
    if (wholeHeadRead || head.size() < 2 || head[0] != 'B' || head[1] != 'M' || reason == PictureRefusal::kTooLarge) {
      Refuse(why, reason);
      return BmpFileResult::kRefused;
    }
    return BmpFileResult::kNeedsWholeFile;
  }
  if (layout.rle) return BmpFileResult::kNeedsWholeFile;
  const int factor = FactorFor(layout, fit);
  if (!WithinDecodedLimit(layout, factor)) {
    Refuse(why, PictureRefusal::kTooLarge);
    return BmpFileResult::kRefused;
  }
  try {
    Bitmap bitmap(ReducedLength(layout.width, factor), ReducedLength(layout.height, factor), UninitializedPixels{},
                  pixelLayout);
    BmpRowConverter converter(layout, bitmap, factor);
    const int64_t rowsPerPiece = std::max<int64_t>(1, static_cast<int64_t>(kBmpPieceBytes / layout.rowBytes));
    std::vector<unsigned char> piece(
        static_cast<size_t>(std::min<int64_t>(rowsPerPiece, layout.height) * layout.rowBytes));
    for (int64_t row = 0; row < layout.height; row += rowsPerPiece) {
      const int64_t count = std::min(rowsPerPiece, layout.height - row);
      if (file.Cancelled() || !file.ReadAt(layout.dataOffset + layout.rowBytes * row, piece.data(),
                                           static_cast<size_t>(count * layout.rowBytes))) {
        Refuse(why, PictureRefusal::kCannotOpen);
        return BmpFileResult::kRefused;
      }
      converter.Convert(piece.data(), row, count);
    }
    out = std::move(bitmap);
  } catch (const std::bad_alloc&) {
    Refuse(why, PictureRefusal::kTooLarge);
    return BmpFileResult::kRefused;
  }
  return BmpFileResult::kDecoded;
}

}  // namespace platform
