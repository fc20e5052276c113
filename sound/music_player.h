// The background music player of the screen: one MIDI song repeated without end, or
// random songs from a folder tree, a different one each time a song ends. It plays
// through the backend's music output (platform/backend.h), is driven by the screen's
// one-second MusicTimer, and lets pending window messages be handled during its
// folder search so input can end the screen; it then looks at the screen's Closing flag.
//
// The screen form owns one player and:
//   - after reading the settings calls Configure(Single, Name, Random, Folda) when the
//     settings file exists;
//   - calls MusicTimerTimer() from each MusicTimer tick;
//   - calls StopOnClose() from its close handler.
#pragma once
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/base/random.h"

namespace sound {

// What the player needs of the screen form.
struct MusicHost {
  virtual ~MusicHost() = default;
  virtual void SetSongName(const std::u16string& path) = 0;  // caption of LblMusicName
  virtual void ShowSongName() = 0;                           // LblMusicName made visible
  virtual void SetMusicTimerEnabled(bool enabled) = 0;       // MusicTimer on or off
  virtual bool Closing() const = 0;                          // input has ended the screen
};

// A MIDI song is a file whose extension, from the last "." of its name on, is exactly
// ".mid" (byte for byte, so ".MID" or "x.mid.bak" are no songs).
bool IsMidiSong(const std::u16string& fileName);

// Appends the full path of every MIDI song in the folder tree, depth first: the songs of
// a sub-folder stand where the sub-folder comes in its parent's listing. Lets pending
// messages be handled at the start of each folder and stops at the next entry once
// the host is closing.
void CollectMidiFiles(const std::u16string& folder, std::vector<std::u16string>& list, const MusicHost& host);

class MusicPlayer {
 public:
  // Plays on the backend's music output, or on `output` when one is given.
  MusicPlayer(MusicHost& host, platform::Random& random, platform::MusicOutput& output = platform::Music())
      : host_(host), random_(random), output_(output) {}

  // The start condition: with `single`, MusicFile := name; then with `random`,
  // MusicFolder := folder; either turns music on and enables the timer.
  void Configure(bool single, const std::u16string& name, bool random, const std::u16string& folder);
  // One MusicTimer tick: the first sets the music up and starts it, every tick asks
  // whether the song still plays and restarts or replaces it when it does not.
  void MusicTimerTimer();
  // Ends the open song and opens and plays `path` (unless the host is closing).
  void PlayMusic(const std::u16string& path);
  // The display turned off (true) or on again (false): a started song pauses or resumes.
  void Rest(bool resting);
  // At the screen's close: the song stops when one was started.
  void StopOnClose();

  // The player's values; all empty, false or 0 to begin with.
  bool BgmOn = false;
  std::u16string MusicFile;    // the song to play, or playing
  std::u16string MusicFolder;  // the folder searched for random songs; empty: one song
  std::vector<std::u16string> MusicList;
  int MusicCount = 0;
  bool RandomMusic = false;  // two or more songs: a different random song follows each
  bool MusicOpened = false;  // the song has been started
  int MusicTick = 0;         // 1 only during the first tick

 private:
  MusicHost& host_;
  platform::Random& random_;
  platform::MusicOutput& output_;
};

}  // namespace sound
