// Which of the user's pictures need the page's picture decoder (pomuran_pictures, fetched
// only when one does: site.js), told by their content as platform/pictures/ reads it.
#include "app/web/page_pictures.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "platform/pictures/picture_library_need.h"
#include "platform/system/files.h"
#include "store/folders.h"

namespace app::web {

std::vector<std::u16string> StoredPicturePaths(const store::SettingsSnapshot& s) {
  namespace keys = store::settings;
  std::vector<std::u16string> paths;
  for (int index : s.StoredPictureIndexes(std::max(0, s.ReadInt(keys::kPictureCount))))
    paths.push_back(s.ReadPicturePath(index));
  return paths;
}

}  // namespace app::web

extern "C" {

// What the file whose first bytes these are needs: 0 nothing, 1 the colour conversion (it is
// read without it, with its colours as decoded), 2 the decoder itself (WebP, HEIC, AVIF).
EMSCRIPTEN_KEEPALIVE int pomuran_picture_needs(const char* bytes, int length) {
  if (length <= 0) return 0;
  return static_cast<int>(platform::PictureLibraryNeedOf(std::string_view(bytes, static_cast<size_t>(length))));
}

// What the pictures of the user's list need of the picture decoder: 1 when one needs its
// colour conversion, which runs on the page's thread, so that the play loads the decoder
// before it starts; 2 when one needs the decoder itself (decoded in the page's picture
// worker, which loads its own); 3 both; 0 none.
EMSCRIPTEN_KEEPALIVE int pomuran_pictures_need_decoder() {
  const store::SettingsFile settings(store::ComputeUserDataFolder());
  std::string head;
  int needs = 0;
  for (const std::u16string& path : app::web::StoredPicturePaths(settings.Load())) {
    platform::FileReader file(path);
    if (!file.IsOpen()) continue;
    head.resize(static_cast<size_t>(std::min<uint64_t>(file.Size(), platform::kPictureLibraryNeedHead)));
    if (!file.ReadAt(0, head.data(), head.size())) continue;
    const platform::PictureLibraryNeed need = platform::PictureLibraryNeedOf(head);
    if (need == platform::PictureLibraryNeed::kColour) needs |= 1;
    if (need == platform::PictureLibraryNeed::kDecoder) needs |= 2;
  }
  return needs;
}

}  // extern "C"
