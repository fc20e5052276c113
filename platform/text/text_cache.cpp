// The cache of rasterised captions, and the core's side of the text raster: measuring
// and the font list come from the backend too.
#include "platform/text/text_cache.h"

#include "platform/backend.h"
#include "platform/text/fonts.h"

namespace platform {
namespace {

// FNV-1a over the caption, the font and the layout.
uint64_t TextHash(int width, int height, const std::u16string& text, const Font& font, TextAlign align,
                  bool wordWrap) {
  uint64_t hash = 1469598103934665603ull;
  auto add = [&hash](uint32_t v) {
    for (int i = 0; i < 4; ++i, v >>= 8) hash = (hash ^ (v & 0xFF)) * 1099511628211ull;
  };
  for (char16_t c : text) add(c);
  add(0xFFFFFFFF);
  for (char16_t c : font.name) add(c);
  for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height), static_cast<uint32_t>(font.height),
                     static_cast<uint32_t>(font.style), static_cast<uint32_t>(font.color),
                     static_cast<uint32_t>(align), static_cast<uint32_t>(wordWrap)})
    add(v);
  return hash;
}

}  // namespace

const TextImage& TextCache::Get(int width, int height, const std::u16string& text, const Font& font, TextAlign align,
                                bool wordWrap) {
  const uint64_t hash = TextHash(width, height, text, font, align, wordWrap);
  auto found = entries_.find(hash);
  if (found != entries_.end()) {
    Entry& e = found->second;
    if (e.width == width && e.height == height && e.align == align && e.wordWrap == wordWrap && e.text == text &&
        e.font == font) {
      e.lastUse = ++clock_;
      return e.image;
    }
    bytes_ -= e.image.Bytes();  // another caption with the same hash: it makes way
    entries_.erase(found);
  }
  Entry& entry = entries_[hash];
  entry = Entry{width, height, text, font, align, wordWrap, ++clock_,
                Texts().Rasterize(Size{width, height}, text, font, align, wordWrap)};
  bytes_ += entry.image.Bytes();
  while (bytes_ > kLimitBytes && entries_.size() > 1) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->first != hash && (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
    bytes_ -= oldest->second.image.Bytes();
    entries_.erase(oldest);
  }
  return entry.image;
}

Size MeasureText(const Font& font, const std::u16string& text) { return Texts().Measure(font, text); }

int WrappedTextHeight(const Font& font, const std::u16string& text, int width) {
  if (text.empty() || width <= 0) return 0;
  // A box with room for more lines than the text can take: twice the lines its one-line
  // extent fills (a wrap at a space may end a line early), and one spare.
  const Size line = Texts().Measure(font, text);
  const int lines = 2 * (line.width / width + 1) + 1;
  const TextImage image = Texts().Rasterize(Size{width, line.height * lines}, text, font, TextAlign::Left, true);
  return image.coverage.empty() ? 0 : image.ink.top + image.ink.height;
}

std::vector<std::u16string> InstalledScreenFonts() { return Texts().InstalledFonts(); }

}  // namespace platform
