// The music choice of the settings page, over the same "Settei.ini" keys the settings
// dialog writes (BGM: Single, Name, Random, Folda). A browser cannot name a file or folder
// of the user's disk, so the songs the user picks are copied into the user's folder: the
// one song into "指定曲" (Name names it), the random set into "ランダムBGM" (Folda names that
// folder, where the screen's player finds its ".mid" files). Every song is checked as a
// Standard MIDI File before anything is kept; a refused pick changes nothing. Answers are
// UTF-8 text kept until the next call: "" when done, else a message for the user.
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/settei_support.h"
#include "app/web/page_answer.h"
#include "platform/system/files.h"
#include "platform/forms/message_box.h"
#include "platform/system/paths.h"
#include "platform/text/text.h"
#include "platform/web/midi_check.h"
#include "platform/web/upload_name.h"
#include "sound/music_player.h"
#include "store/folders.h"
#include "store/settings_file.h"

namespace {

namespace keys = store::settings;
using app::web::Answer;
using app::web::AnswerUtf8;
using app::web::JsonString;

std::u16string SingleFolder() { return store::ComputeUserDataFolder() + u"\\指定曲"; }
std::u16string RandomFolder() { return store::ComputeUserDataFolder() + u"\\ランダムBGM"; }

// The songs of the random set, by name, in the folder's order.
std::vector<std::u16string> RandomSongs() {
  std::vector<std::u16string> songs;
  for (const platform::DirectoryEntry& e : platform::ListDirectory(RandomFolder() + u"\\"))
    if (!e.isDirectory && sound::IsMidiSong(e.name)) songs.push_back(e.name);
  return songs;
}

// Why a picked file cannot be a song, or "" when it can.
std::u16string SongProblem(const std::u16string& name, const std::string& bytes) {
  if (name.empty() || bytes.empty()) return u"ファイルを読み込めませんでした。";
  if (!platform::web::IsStandardMidiFile(bytes))
    return name + u" はMIDIファイルではありません。MIDIファイル（.mid）を選んでください。";
  return u"";
}

// The music pair, and with it Name or Folda, in one write of the file.
void WriteChoice(bool single, bool random, const store::StringSetting* path, const std::u16string& value) {
  store::SettingsWrites writes{store::SettingsFile(store::ComputeUserDataFolder())};
  if (path) writes.WriteString(*path, value);
  writes.WriteBool(keys::kBgmSingle, single);
  writes.WriteBool(keys::kBgmRandom, random);
  writes.Save();
}

}  // namespace

extern "C" {

// The music settings as the dialog shows them: {"mode":0|1|2 (the radio group's item; 1 wins
// when both switches are set), "single":"<label>","singleSet":0|1,"folder":"<label>",
// "songs":["<name>",..]}.
EMSCRIPTEN_KEEPALIVE const char* pomuran_music_read() {
  const store::SettingsSnapshot s = store::SettingsFile(store::ComputeUserDataFolder()).Load();
  const int mode = s.ReadBool(keys::kBgmRandom) ? 1 : s.ReadBool(keys::kBgmSingle) ? 0 : 2;
  const std::u16string name = s.ReadString(keys::kBgmName), folder = s.ReadString(keys::kBgmFolda);
  std::string json = "{\"mode\":" + std::to_string(mode);
  json += ",\"single\":" + JsonString(PathDisplay(u"指定曲: ", platform::FileNameOfPath(name)));
  json += ",\"singleSet\":" + std::string(!name.empty() && platform::FileExists(name) ? "1" : "0");
  json += ",\"folder\":" + JsonString(PathDisplay(u"指定フォルダ: ", platform::FileNameOfPath(folder)));
  json += ",\"songs\":[";
  const std::vector<std::u16string> songs = folder.empty() ? std::vector<std::u16string>{} : RandomSongs();
  for (size_t i = 0; i < songs.size(); ++i) json += (i ? "," : "") + JsonString(songs[i]);
  return AnswerUtf8(json + "]}");
}

// The radio group's item: 0 the stored song, 1 the stored random set, 2 no music. Items 0 and 1
// need a song first (the page then has the user pick one, as the dialog opens its chooser).
EMSCRIPTEN_KEEPALIVE const char* pomuran_music_mode(int mode) {
  try {
    const store::SettingsSnapshot s = store::SettingsFile(store::ComputeUserDataFolder()).Load();
    if (mode == 0) {
      const std::u16string name = s.ReadString(keys::kBgmName);
      if (name.empty() || !platform::FileExists(name)) return Answer(u"曲の選択で曲を選んでください。");
      WriteChoice(true, false, nullptr, u"");
    } else if (mode == 1) {
      if (s.ReadString(keys::kBgmFolda).empty() || RandomSongs().empty())
        return Answer(u"ランダムBGMの設定で曲を選んでください。");
      WriteChoice(false, true, nullptr, u"");
    } else if (mode == 2) {
      WriteChoice(false, false, nullptr, u"");
    } else {
      return Answer(u"設定の値が正しくありません。");
    }
  } catch (const platform::HandlerError& error) {
    return Answer(error.message());
  }
  return Answer(u"");
}

// The one song (BtnSingle): kept as "指定曲\<name>", written as Name with the pair (true, false);
// the song it replaces is deleted once the new one is stored.
EMSCRIPTEN_KEEPALIVE const char* pomuran_music_single(const char* nameUtf8, const char* bytes, int length) {
  const std::u16string name = platform::web::UploadFileName(platform::FromUtf8(nameUtf8));
  const std::string file(bytes, static_cast<size_t>(length > 0 ? length : 0));
  const std::u16string problem = SongProblem(name, file);
  if (!problem.empty()) return Answer(problem);
  const std::u16string folder = SingleFolder(), path = folder + u"\\" + name;
  const bool existed = platform::FileExists(path);
  if (!platform::CreateDirectories(folder) || !platform::WriteFileBytes(path, file))
    return Answer(path + u" に書き込めません。");
  try {
    WriteChoice(true, false, &keys::kBgmName, path);
  } catch (const platform::HandlerError& error) {
    if (!existed) platform::DeleteFileAt(path);
    return Answer(error.message());
  }
  for (const platform::DirectoryEntry& e : platform::ListDirectory(folder + u"\\"))
    if (!e.isDirectory && e.name != name) platform::DeleteFileAt(folder + u"\\" + e.name);
  return Answer(u"");
}

// Songs added to the random set (BtnRandom): `count` files, their names one a line in
// `namesUtf8`, their bytes one after another in `bytes` with `lengths`. Every one must be a
// MIDI file named "*.mid" (the player's rule for a song) or none is kept; then Folda names the
// set's folder, with the pair (false, true). A name already in the set is replaced.
EMSCRIPTEN_KEEPALIVE const char* pomuran_music_random_add(const char* namesUtf8, const char* bytes,
                                                          const int* lengths, int count) {
  std::vector<std::u16string> names;
  std::vector<std::string> files;
  const std::u16string given = platform::FromUtf8(namesUtf8);
  size_t from = 0, offset = 0;
  std::u16string problems;
  for (int i = 0; i < count; ++i) {
    const size_t end = std::min(given.find(u'\n', from), given.size());
    const std::u16string raw = given.substr(from, end - from), name = platform::web::UploadFileName(raw);
    from = end + 1;
    files.emplace_back(bytes + offset, static_cast<size_t>(lengths[i] > 0 ? lengths[i] : 0));
    offset += files.back().size();
    names.push_back(name);
    std::u16string problem = SongProblem(name, files.back());
    if (problem.empty() && !sound::IsMidiSong(name))
      problem = raw + u" は名前が「.mid」（小文字）で終わらないため、ランダムBGMの曲になりません。";
    if (!problem.empty()) problems += (problems.empty() ? u"" : u" ") + problem;
  }
  if (count <= 0) return Answer(u"ファイルを読み込めませんでした。");
  if (!problems.empty()) return Answer(problems + u" 曲は追加されませんでした。");
  const std::u16string folder = RandomFolder();
  std::vector<std::u16string> added;  // new files, removed again when anything fails
  auto undo = [&] {
    for (const std::u16string& path : added) platform::DeleteFileAt(path);
  };
  if (!platform::CreateDirectories(folder)) return Answer(folder + u" に書き込めません。");
  for (size_t i = 0; i < names.size(); ++i) {
    const std::u16string path = folder + u"\\" + names[i];
    const bool existed = platform::FileExists(path);
    if (!platform::WriteFileBytes(path, files[i])) {
      undo();
      return Answer(path + u" に書き込めません。曲は追加されませんでした。");
    }
    if (!existed) added.push_back(path);
  }
  try {
    WriteChoice(false, true, &keys::kBgmFolda, folder);
  } catch (const platform::HandlerError& error) {
    undo();
    return Answer(error.message());
  }
  return Answer(u"");
}

// Removes a song from the random set. When the set is left empty while it is the choice,
// the choice becomes no music (the screen would find nothing to play).
EMSCRIPTEN_KEEPALIVE const char* pomuran_music_random_remove(const char* nameUtf8) {
  const std::u16string name = platform::web::UploadFileName(platform::FromUtf8(nameUtf8));
  if (name.empty() || !platform::DeleteFileAt(RandomFolder() + u"\\" + name))
    return Answer(u"曲を削除できませんでした。");
  try {
    const store::SettingsSnapshot s = store::SettingsFile(store::ComputeUserDataFolder()).Load();
    if (RandomSongs().empty() && s.ReadBool(keys::kBgmRandom)) WriteChoice(false, false, nullptr, u"");
  } catch (const platform::HandlerError& error) {
    return Answer(error.message());
  }
  return Answer(u"");
}

// Whether the stored settings play music, so the play page loads the synthesizer beforehand.
EMSCRIPTEN_KEEPALIVE int pomuran_music_wanted() {
  const store::SettingsSnapshot s = store::SettingsFile(store::ComputeUserDataFolder()).Load();
  return s.ReadBool(keys::kBgmSingle) || s.ReadBool(keys::kBgmRandom) ? 1 : 0;
}

}  // extern "C"
