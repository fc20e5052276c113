// The bars of a narrow portrait screen (ScreenGeometry::stackedBars): instead of beside
// their rows, where a bar a few characters wide would cut its text, the reading and the
// meaning of each row in play are laid one under the other across the panel above the
// well, each as high as its text needs at the design's text size, so every one shown can
// be read whole and none covers another. The highest rows (the latest idioms) come first;
// a row whose bars no longer fit the panel waits hidden until rows below it are cleared.
#include <algorithm>
#include <vector>

#include "screen/screen_form.h"

namespace {
// Space below a text inside its bar, and between one row's bars and the next row's.
constexpr int kBarPadding = 4, kRowGap = 6;
}  // namespace

// The height of a stacked bar for its caption, measured once per caption and font.
int TPomuranScrForm::StackedBarHeight(const platform::LabelControl& bar) {
  const std::u16string& caption = bar.Caption();
  const platform::Font& font = bar.GetFont();
  std::u16string key = font.name + u'\n' + static_cast<char16_t>(font.height) + static_cast<char16_t>(font.style) +
                       u'\n' + caption;
  auto found = stackedHeights_.find(key);
  if (found != stackedHeights_.end()) return found->second;
  const int text = platform::WrappedTextHeight(font, caption, bar.Width());
  const int height = std::max(text + geometry_.Scale(kBarPadding), platform::MeasureText(font, u" ").height);
  stackedHeights_.emplace(std::move(key), height);
  return height;
}

void TPomuranScrForm::StackBars() {
  const PlayField& f = model_.Field();
  struct Entry {
    int slot, row;
  };
  std::vector<Entry> entries;
  for (int s = 0; s < static_cast<int>(f.Slots.size()); ++s) {
    if (f.Slots[s].InUse && (f.Slots[s].MeaningShown || f.Slots[s].ReadingShown))
      entries.push_back(Entry{s, f.Slots[s].Row - f.SunkRows()});
    else {
      controls_.ReadingLabels[s]->SetVisible(false);
      controls_.MeaningLabels[s]->SetVisible(false);
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.row > b.row; });

  const platform::Rect& panel = geometry_.barPanel;
  int top = panel.top;
  bool full = false;
  for (const Entry& e : entries) {
    const IdiomSlot& slot = f.Slots[e.slot];
    platform::LabelControl* reading = controls_.ReadingLabels[e.slot];
    platform::LabelControl* meaning = controls_.MeaningLabels[e.slot];
    const int readingHeight = slot.ReadingShown ? StackedBarHeight(*reading) : 0;
    const int meaningHeight = slot.MeaningShown ? StackedBarHeight(*meaning) : 0;
    // Once a row does not fit, the rows below it wait too, so the order stays the rows'.
    full = full || top + readingHeight + meaningHeight > panel.bottom();
    if (!full) {
      reading->SetBounds(platform::Rect{panel.left, top, panel.width, readingHeight});
      meaning->SetBounds(platform::Rect{panel.left, top + readingHeight, panel.width, meaningHeight});
      top += readingHeight + meaningHeight + geometry_.Scale(kRowGap);
    }
    reading->SetVisible(!full && slot.ReadingShown);
    meaning->SetVisible(!full && slot.MeaningShown);
  }
}
