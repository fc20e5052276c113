// The screen's and the settings dialog's reading of "Settei.ini" and "record.dat".
// Input: a flags byte (bit 0: "record.dat" exists, bit 1: it is empty, bits 2-3: how many
// added idioms the screen loaded), the style byte of "record.dat", then "Settei.ini".
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "platform/system/files.h"
#include "store/font_style.h"
#include "store/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = data[0];
  const std::string style(1, static_cast<char>(data[1]));
  const std::string ini = fuzzing::Bytes(data + 2, size - 2);
  const int addedIdioms = (flags >> 2) & 3;

  const std::u16string folder = fuzzing::ScratchFolder();
  const std::u16string exeFolder = folder + u"\\program\\";
  const std::u16string record = store::FontStylePath(folder);
  FUZZ_CHECK(platform::WriteFileBytes(folder + u"\\Settei.ini", ini));
  if (flags & 1)
    FUZZ_CHECK(platform::WriteFileBytes(record, (flags & 2) ? std::string() : style));
  else
    platform::DeleteFileAt(record);

  store::ScreenSettings s = store::ReadScreenSettings(folder, exeFolder, addedIdioms);
  FUZZ_CHECK(s.PictureList.size() >= 2);
  FUZZ_CHECK(s.FallIntervalMs >= 150 && s.FallIntervalMs <= 1500 && s.FallIntervalMs % 150 == 0);
  FUZZ_CHECK(!s.PriorityActive || addedIdioms > 0);
  FUZZ_CHECK(s.FontStyle <= 0x0F);
  FUZZ_CHECK(s.FontChosen || (!s.FontStyleKnown && s.FontName.empty()));
  FUZZ_CHECK(s.BgmOn || (s.MusicFile.empty() && s.MusicFolder.empty()));

  std::optional<uint8_t> fontStyle = store::ReadFontStyle(folder);
  FUZZ_CHECK(fontStyle.has_value() == ((flags & 1) != 0));
  if (fontStyle) FUZZ_CHECK(*fontStyle == ((flags & 2) ? 0 : (data[1] & 0x0F)));

  // What the settings dialog reads when it is shown.
  using namespace store::settings;
  store::SettingsFile file(folder);
  for (const store::BoolSetting* b : {&kImiHyoji, &kSound, &kNoShow, &kPictureAdd, &kYusen, &kMarupoko, &kBgmSingle,
                                      &kBgmRandom})
    if (!file.Has(*b)) FUZZ_CHECK(file.ReadBool(*b) == b->defaultValue);
  for (const store::StringSetting* t : {&kBgmName, &kBgmFolda, &kFontName})
    if (!file.Has(*t)) FUZZ_CHECK(file.ReadString(*t) == t->defaultValue);
  const int count = file.ReadInt(kPictureCount);
  const std::vector<int> stored = file.StoredPictureIndexes(count);
  FUZZ_CHECK(std::is_sorted(stored.begin(), stored.end()));
  FUZZ_CHECK(std::adjacent_find(stored.begin(), stored.end()) == stored.end());
  for (int index : stored) {
    FUZZ_CHECK(index >= 0 && index < count);
    (void)file.ReadPicturePath(index);
  }
  // The dialog lists every entry up to Count; a hand-made huge Count is read only so far.
  for (int index = 0; index < std::min(count, 64); ++index) {
    std::u16string path = file.ReadPicturePath(index);
    if (!path.empty()) FUZZ_CHECK(std::binary_search(stored.begin(), stored.end(), index));
  }
  (void)store::ReadInstalledFont(file);
  return 0;
}
