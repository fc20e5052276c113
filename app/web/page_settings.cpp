// The settings page's side of the module: it reads and writes the same "Settei.ini" and
// "追加問題.txt" of the user's folder through the store code the settings dialog uses.
// Every answer is UTF-8 text kept until the next call; a write answers "" when done or
// a message for the user when nothing was changed.
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/web/page_answer.h"
#include "app/web/page_pictures.h"
#include "platform/system/files.h"
#include "platform/text/fonts.h"
#include "platform/forms/message_box.h"
#include "platform/pictures/picture.h"
#include "platform/text/text.h"
#include "platform/web/upload_name.h"
#include "store/added_idioms.h"
#include "store/folders.h"
#include "store/settings_file.h"

namespace {

namespace keys = store::settings;
using app::web::Answer;
using app::web::AnswerUtf8;
using app::web::JsonString;
using app::web::StoredPicturePaths;

store::SettingsFile Settings() { return store::SettingsFile(store::ComputeUserDataFolder()); }

// "0" or "1" only.
bool ParseSwitch(const std::u16string& value, bool& on) {
  if (value != u"0" && value != u"1") return false;
  on = value == u"1";
  return true;
}

const store::BoolSetting* SwitchNamed(const std::u16string& key) {
  for (const store::BoolSetting* s : {&keys::kImiHyoji, &keys::kSound, &keys::kNoShow, &keys::kPictureAdd, &keys::kYusen})
    if (key == s->key) return s;
  return nullptr;
}

}  // namespace

extern "C" {

// The settings as the dialog shows them, and the number of the user's valid idioms:
// {"ImiHyoji":0|1,"Sound":..,"BallSpeed":n,"NoShow":..,"Add":..,"Yusen":..,"FontName":"..",
//  "idioms":n,"skipped":n} (the valid and the skipped groups of the user's idioms).
EMSCRIPTEN_KEEPALIVE const char* pomuran_settings_read() {
  const store::SettingsSnapshot s = Settings().Load();
  std::string json = "{";
  for (const store::BoolSetting* b : {&keys::kImiHyoji, &keys::kSound, &keys::kNoShow, &keys::kPictureAdd, &keys::kYusen})
    json += "\"" + platform::ToUtf8(b->key) + "\":" + (s.ReadBool(*b) ? "1" : "0") + ",";
  json += "\"BallSpeed\":" + std::to_string(std::clamp(s.ReadInt(keys::kBallSpeed), keys::kBallSpeedMin, keys::kBallSpeedMax));
  json += ",\"FontName\":" + JsonString(s.ReadString(keys::kFontName));
  const AddedIdiomCounts idioms = CountAddedIdiomFile(store::ComputeUserDataFolder());
  json += ",\"idioms\":" + std::to_string(idioms.valid) + ",\"skipped\":" + std::to_string(idioms.skipped) + "}";
  return AnswerUtf8(json);
}

// Writes one setting by its key name in the file. Switches take "0" or "1", BallSpeed a
// whole number from 1 to 10, FontName one of the offered faces.
EMSCRIPTEN_KEEPALIVE const char* pomuran_setting_write(const char* keyUtf8, const char* valueUtf8) {
  const std::u16string key = platform::FromUtf8(keyUtf8), value = platform::FromUtf8(valueUtf8);
  try {
    if (const store::BoolSetting* s = SwitchNamed(key)) {
      bool on = false;
      if (!ParseSwitch(value, on)) return Answer(u"設定の値が正しくありません。");
      Settings().WriteBool(*s, on);
    } else if (key == keys::kBallSpeed.key) {
      int speed = 0;
      if (!store::ParseSettingInteger(value, speed) || speed < keys::kBallSpeedMin || speed > keys::kBallSpeedMax)
        return Answer(u"ボールの落下速度は 1 から 10 までの数で指定してください。");
      Settings().WriteInt(keys::kBallSpeed, speed);
    } else if (key == u"FontName") {
      const std::vector<std::u16string> fonts = platform::InstalledScreenFonts();
      if (std::find(fonts.begin(), fonts.end(), value) == fonts.end())
        return Answer(u"その書体は選べません。明朝体かゴシック体を選んでください。");
      Settings().WriteString(keys::kFontName, value);
    } else {
      return Answer(u"その設定はありません。");
    }
  } catch (const platform::HandlerError& error) {
    return Answer(error.message());
  }
  return Answer(u"");
}

// Replaces the user's "追加問題.txt" with these bytes (Shift-JIS, UTF-8 or UTF-16, as the
// screen reads them) when they hold at least one valid idiom; otherwise the file stays.
EMSCRIPTEN_KEEPALIVE const char* pomuran_idioms_write(const char* bytes, int length) {
  if (length < 0) return Answer(u"ファイルを読み込めませんでした。");
  const std::string file(bytes, static_cast<size_t>(length));
  if (CountValidAddedIdioms(file) == 0)
    return Answer(
        u"有効な四文字言葉がありません。はじめの15行は説明の行で、その後に「四文字言葉」「意味」「読み」の3行ずつを並べてください。");
  const std::u16string folder = store::ComputeUserDataFolder();
  if (!store::EnsureUserDataFolder(folder) || !platform::WriteFileBytes(AddedIdiomFilePath(folder), file))
    return Answer(AddedIdiomFilePath(folder) + u" に書き込めません。");
  return Answer(u"");
}

// The bytes of the user's "追加問題.txt", or of the shipped template when the user has none,
// for the page to show in the encoding it finds; their length, and where they lie in `bytes`.
EMSCRIPTEN_KEEPALIVE int pomuran_idioms_read(char** bytes) {
  static std::string file;
  file.clear();
  const std::u16string folder = store::ComputeUserDataFolder();
  if (!platform::ReadFileBytes(AddedIdiomFilePath(folder), file))
    platform::ReadFileBytes(AddedIdiomTemplatePath(store::ComputeExeFolder()), file);
  *bytes = file.data();
  return static_cast<int>(file.size());
}

// Adds a background picture of the user: the bytes must decode as a JPEG, PNG, BMP, WebP,
// HEIC or AVIF picture (with the screen's own decoders; the last three once the page has
// loaded its picture decoder, which it does for such a file before it calls this); they are
// kept in the user's folder as "背景画\<name>" and appended to the picture list of "Settei.ini" in one write.
EMSCRIPTEN_KEEPALIVE const char* pomuran_picture_add(const char* nameUtf8, const char* bytes, int length) {
  const std::u16string name = platform::web::UploadFileName(platform::FromUtf8(nameUtf8));
  if (name.empty() || length <= 0) return Answer(u"ファイルを読み込めませんでした。");
  const std::string file(bytes, static_cast<size_t>(length));
  platform::Bitmap check;
  platform::PictureRefusal why = platform::PictureRefusal::kNone;
  // Decoded small: the check costs little memory however large the picture is (a
  // progressive photo still needs its whole coefficients, which is what the check asks).
  if (!platform::DecodePicture(file, check, platform::PixelLayout::kFourBytes, platform::Size{64, 64}, &why)) {
    const std::u16string kinds =
        why == platform::PictureRefusal::kUnknownKind ? u"JPEG、PNG、BMP、HEIC、WebP、AVIF の画像を選んでください。" : u"";
    return Answer(name + u" は" + platform::RefusalInWords(why) + u"ため、使えません。" + kinds);
  }
  const std::u16string folder = store::ComputeUserDataFolder(), pictures = folder + u"\\背景画";
  const std::u16string path = pictures + u"\\" + name;
  try {
    const store::SettingsFile settings(folder);
    const int count = std::max(0, settings.ReadInt(keys::kPictureCount));
    if (!platform::CreateDirectories(pictures) || !platform::WriteFileBytes(path, file))
      return Answer(path + u" に書き込めません。");
    store::SettingsWrites writes{settings};
    writes.WriteInt(keys::kPictureCount, count + 1);
    writes.WritePicturePath(count, path);
    writes.Save();
  } catch (const platform::HandlerError& error) {
    platform::DeleteFileAt(path);  // not in the list: the copy would only take room
    return Answer(error.message());
  }
  return Answer(u"");
}

// The user's pictures in the list, one path a line.
EMSCRIPTEN_KEEPALIVE const char* pomuran_pictures_list() {
  std::u16string lines;
  for (const std::u16string& path : StoredPicturePaths(Settings().Load())) lines += path + u"\n";
  return Answer(lines);
}

// Takes the picture at `position` of that list out of it, as the picture list's delete does:
// the list is stored again closed up, in one write, and with "Add" off once it is empty (as
// the settings dialog leaves it at its close). The copy in "背景画" goes too when no other entry
// names it; a picture the list names from elsewhere is never deleted.
EMSCRIPTEN_KEEPALIVE const char* pomuran_picture_remove(int position) {
  const std::u16string folder = store::ComputeUserDataFolder();
  try {
    const store::SettingsFile settings(folder);
    std::vector<std::u16string> paths = StoredPicturePaths(settings.Load());
    if (position < 0 || position >= static_cast<int>(paths.size())) return Answer(u"その背景画は一覧にありません。");
    const std::u16string removed = paths[static_cast<size_t>(position)];
    paths.erase(paths.begin() + position);
    store::SettingsWrites writes{settings};
    writes.WriteInt(keys::kPictureCount, static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) writes.WritePicturePath(static_cast<int>(i), paths[i]);
    if (paths.empty()) writes.WriteBool(keys::kPictureAdd, false);
    writes.Save();
    const std::u16string ours = folder + u"\\背景画\\";
    if (removed.compare(0, ours.size(), ours) == 0 && std::find(paths.begin(), paths.end(), removed) == paths.end())
      platform::DeleteFileAt(removed);
  } catch (const platform::HandlerError& error) {
    return Answer(error.message());
  }
  return Answer(u"");
}

}  // extern "C"
