// The background alone on a monitor that does not play (see background_only.h).
#include "screen/background_only.h"

#include <vector>

#include "platform/forms/application.h"
#include "platform/pictures/picture.h"
#include "platform/base/random.h"
#include "store/folders.h"
#include "store/settings_file.h"

// Settles what the single cover shows before making it visible, then passes ownership of it to the
// caller.
std::unique_ptr<MonitorCovers> ShowBackgroundOnly(platform::Size size, int dpi, uint64_t seed) {
  // Marked as not primary because MonitorCovers skips a primary monitor and would then make no
  // cover; an empty size is skipped too.
  const std::vector<platform::MonitorInfo> monitor = {
      platform::MonitorInfo{platform::Rect{0, 0, size.width, size.height}, dpi, false}};
  auto cover = std::make_unique<MonitorCovers>(
      monitor, MonitorCovers::Input{nullptr, [] { platform::QuitMessageLoop(0); }});
  const store::ScreenSettings settings =
      store::ReadScreenSettings(store::ComputeUserDataFolder(), store::ComputeExeFolder(), 0);
  const std::vector<std::u16string>& pictures = settings.PictureList;
  bool shown = false;
  if (!settings.NoShow && !pictures.empty()) {
    platform::Random random(seed);
    // The list is not empty here, so the range is at least one.
    const int first = random.Next(static_cast<int>(pictures.size()));
    // As on the playing screen, an unreadable picture gives way to the next readable one.
    for (size_t step = 0; !shown && step < pictures.size(); ++step) {
      platform::Bitmap picture;
      // Wraps round so each position is tried at most once: with three pictures and first at 2,
      // the order is 2, 0, 1.
      const std::u16string& path = pictures[(first + step) % pictures.size()];
      if (!platform::LoadPictureFile(path, picture, platform::PixelLayout::kThreeBytes, size)) continue;
      cover->ShowPicture(std::make_shared<const platform::Bitmap>(std::move(picture)));
      shown = true;
    }
  }
  if (!shown) {
    if (settings.NoShow) {
      cover->ShowSeeThrough();
    } else {
      // One black pixel is enough, since the cover stretches its picture over the whole window.
      cover->ShowPicture(std::make_shared<const platform::Bitmap>(1, 1, platform::clBlack));
    }
  }
  cover->Show();
  return cover;
}
