// The report of the screen's settings (see screen_settings_report.h).
#include "app/screen_settings_report.h"

#include <cstdio>
#include <string>

#include "store/added_idioms.h"
#include "store/folders.h"
#include "store/settings_file.h"
#include "platform/text/text.h"

// The folders and the number of added idioms are worked out first because ReadScreenSettings takes
// them as arguments. The flag and text helpers turn their values into UTF-8 strings and pass them
// to line, so each value is printed in the same key=value form.
int PrintScreenSettings() {
  const std::u16string userData = store::ComputeUserDataFolder();
  const std::u16string exeFolder = store::ComputeExeFolder();
  const int added = static_cast<int>(LoadAddedIdioms(userData).size());
  const store::ScreenSettings s = store::ReadScreenSettings(userData, exeFolder, added);
  auto line = [](const char* key, const std::string& value) { std::printf("%s=%s\n", key, value.c_str()); };
  auto flag = [&](const char* key, bool value) { line(key, value ? "1" : "0"); };
  auto text = [&](const char* key, const std::u16string& value) { line(key, platform::ToUtf8(value)); };
  line("UserDataFolder", platform::ToUtf8(userData));
  line("AddedIdioms", std::to_string(added));
  flag("ImiHyoji", s.ImiHyoji);
  flag("Sound", s.Sound);
  flag("NoShow", s.NoShow);
  flag("PriorityActive", s.PriorityActive);
  line("BallSpeed", std::to_string(s.BallSpeed));
  line("FallIntervalMs", std::to_string(s.FallIntervalMs));
  flag("BgmOn", s.BgmOn);
  text("MusicFile", s.MusicFile);
  text("MusicFolder", s.MusicFolder);
  flag("FontChosen", s.FontChosen);
  text("FontName", s.FontName);
  // An unknown style still prints its key, with nothing after the equals sign, so it cannot be
  // mistaken for style 0.
  line("FontStyle", s.FontStyleKnown ? std::to_string(s.FontStyle) : std::string());
  line("Pictures", std::to_string(s.PictureList.size()));
  // The count comes before the list and numbering starts at 0: "Pictures=2" is followed by
  // Picture0 and Picture1.
  for (size_t i = 0; i < s.PictureList.size(); ++i)
    line(("Picture" + std::to_string(i)).c_str(), platform::ToUtf8(s.PictureList[i]));
  return 0;
}
