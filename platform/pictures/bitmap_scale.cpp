// Area-average resizing, with or without an exact transparent key colour.
#include "platform/pictures/bitmap_scale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// One source pixel and how much of a result pixel's span it covers.
struct Tap {
  int index;
  int64_t weight;
};

// For each of `to` result pixels along one axis, the source pixels under it and their
// overlaps. Source pixel i spans [i * to, (i + 1) * to) and result pixel j spans
// [j * from, (j + 1) * from), both in units of 1 / (from * to) of the whole length, so
// the overlaps are exact integers and the result is the same on every machine.
std::vector<std::vector<Tap>> Taps(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
  for (int j = 0; j < to; ++j) {
    const int64_t begin = static_cast<int64_t>(j) * from, end = begin + from;
    for (int i = static_cast<int>(begin / to); i < from && static_cast<int64_t>(i) * to < end; ++i) {
      const int64_t lo = std::max<int64_t>(begin, static_cast<int64_t>(i) * to);
      const int64_t hi = std::min<int64_t>(end, static_cast<int64_t>(i + 1) * to);
      if (hi > lo) taps[static_cast<size_t>(j)].push_back(Tap{i, hi - lo});
    }
  }
  return taps;
}

Color OffKey(Color colour, Color key) {
  if (colour != key) return colour;
  const uint8_t blue = BlueOf(key);
  return Rgb(RedOf(key), GreenOf(key), blue < 255 ? blue + 1 : blue - 1);
}

// Area-average resizing; with a `key`, key-coloured pixels are kept out of the averages.
Bitmap AreaAverage(const Bitmap& source, int width, int height, const Color* key) {
  if (width <= 0 || height <= 0 || source.empty()) return Bitmap();
  if (width == source.width() && height == source.height()) return source;
  const auto columns = Taps(source.width(), width);
  const auto rows = Taps(source.height(), height);
  Bitmap out(width, height, UninitializedPixels{});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int64_t keyWeight = 0, colourWeight = 0, red = 0, green = 0, blue = 0;
      for (const Tap& row : rows[static_cast<size_t>(y)]) {
        for (const Tap& column : columns[static_cast<size_t>(x)]) {
          const int64_t w = row.weight * column.weight;
          const Color c = source.At(column.index, row.index);
          if (key && c == *key) {
            keyWeight += w;
            continue;
          }
          colourWeight += w;
          red += w * RedOf(c);
          green += w * GreenOf(c);
          blue += w * BlueOf(c);
        }
      }
      if (key && keyWeight >= colourWeight) {
        out.Set(x, y, *key);
        continue;
      }
      const int64_t half = colourWeight / 2;
      const Color average = Rgb(static_cast<uint8_t>((red + half) / colourWeight),
                                static_cast<uint8_t>((green + half) / colourWeight),
                                static_cast<uint8_t>((blue + half) / colourWeight));
      out.Set(x, y, key ? OffKey(average, *key) : average);
    }
  }
  return out;
}

}  // namespace

Bitmap ScaleKeyedPicture(const Bitmap& source, int width, int height, Color key) {
  return AreaAverage(source, width, height, &key);
}

Bitmap ScalePicture(const Bitmap& source, int width, int height) { return AreaAverage(source, width, height, nullptr); }

std::shared_ptr<const Bitmap> PictureAtSize(const std::shared_ptr<const Bitmap>& picture,
                                            const std::shared_ptr<const Bitmap>& doubleSize, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (picture && picture->width() == width && picture->height() == height) return picture;
  const std::shared_ptr<const Bitmap>& largest = doubleSize && !doubleSize->empty() ? doubleSize : picture;
  if (!largest || largest->empty()) return nullptr;
  return std::make_shared<const Bitmap>(ScalePicture(*largest, width, height));
}

}  // namespace platform
