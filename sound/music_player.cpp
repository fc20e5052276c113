// The background music player. See sound/music_player.h.
#include "sound/music_player.h"

#include "platform/forms/application.h"
#include "platform/system/files.h"

namespace sound {

// Finds MIDI songs and keeps background music going from a timer. Configure records a single file
// or a folder and enables the timer; an early tick resolves that choice to a song and starts it,
// and later ticks poll the output and rewind or replace a song that has ended. Message pumping can
// let the host begin closing, so the code checks Closing before going on.
bool IsMidiSong(const std::u16string& fileName) {
  size_t dot = fileName.find_last_of(u'.');
  // The comparison is exact: "a.mid" passes, while "a.MID" and "a.mid.bak" do not.
  return dot != std::u16string::npos && fileName.compare(dot, std::u16string::npos, u".mid") == 0;
}

void CollectMidiFiles(const std::u16string& folder, std::vector<std::u16string>& list, const MusicHost& host) {
  platform::ProcessPendingMessages();
  std::u16string base = folder;
  if (base.empty() || (base.back() != u'\\' && base.back() != u'/')) base += u'\\';
  for (const platform::DirectoryEntry& entry : platform::ListDirectory(base)) {
    // The list may be partial here, so the caller checks Closing again before using it.
    if (host.Closing()) return;
    if (entry.isDirectory) {
      // Following "." or ".." would recurse without end.
      if (entry.name != u"." && entry.name != u"..") CollectMidiFiles(base + entry.name, list, host);
    } else if (IsMidiSong(entry.name)) {
      list.push_back(base + entry.name);
    }
  }
}

void MusicPlayer::Configure(bool single, const std::u16string& name, bool random, const std::u16string& folder) {
  if (single) {
    MusicFile = name;
    BgmOn = true;
    host_.SetMusicTimerEnabled(true);
  }
  // With both choices set, a non-empty folder wins, because the timer looks at MusicFolder first.
  if (random) {
    MusicFolder = folder;
    BgmOn = true;
    host_.SetMusicTimerEnabled(true);
  }
}

void MusicPlayer::MusicTimerTimer() {
  // A count of 0 becomes 1 and runs the setup; the next tick makes it 2, where it stays, so setup
  // is not repeated.
  if (MusicTick == 0 || MusicTick == 1) MusicTick++;
  if (MusicTick == 1) {
    if (MusicFolder.empty()) {
      if (!platform::FileExists(MusicFile)) BgmOn = false;
    } else if (!platform::DirectoryExists(MusicFolder)) {
      BgmOn = false;
    } else {
      std::vector<std::u16string> found;
      platform::ProcessPendingMessages();
      if (host_.Closing()) return;
      CollectMidiFiles(MusicFolder, found, host_);
      if (host_.Closing()) return;
      if (!found.empty()) {
        MusicList = std::move(found);
        MusicCount = static_cast<int>(MusicList.size());
        MusicFile = MusicList[random_.Next(MusicCount)];
        RandomMusic = MusicCount >= 2;
      } else {
        BgmOn = false;
      }
    }
    if (BgmOn) {
      platform::ProcessPendingMessages();
      if (host_.Closing()) return;
      host_.SetSongName(MusicFile);
      host_.ShowSongName();
      output_.Start(MusicFile);
      MusicOpened = true;
    } else {
      host_.SetMusicTimerEnabled(false);
    }
  }

  const platform::MusicOutput::State state = output_.Query();
  if (state == platform::MusicOutput::State::Unknown) return;
  platform::ProcessPendingMessages();
  if (state == platform::MusicOutput::State::Playing) return;

  // Another song differs from the one that ended whenever two or more were found; the
  // check keeps the draw below from looping should the list ever hold one path twice.
  bool anotherSong = false;
  for (const std::u16string& song : MusicList) anotherSong = anotherSong || song != MusicFile;
  if (RandomMusic && anotherSong) {
    // Cleared before PlayMusic pumps messages, so Rest and StopOnClose send nothing for the ended
    // song; it stays false if closing cuts the change short.
    MusicOpened = false;
    int index;
    do index = random_.Next(MusicCount); while (MusicList[index] == MusicFile);
    PlayMusic(MusicList[index]);
  } else {
    output_.Rewind();
  }
}

void MusicPlayer::PlayMusic(const std::u16string& path) {
  platform::ProcessPendingMessages();
  // The old song is closed even when the host is closing, since both share one alias.
  output_.Replace();
  if (host_.Closing()) return;
  MusicFile = path;
  host_.SetSongName(path);
  output_.Start(path);
  MusicOpened = true;
}

void MusicPlayer::Rest(bool resting) {
  if (!MusicOpened) return;
  if (resting) {
    output_.Pause();
  } else {
    output_.Resume();
  }
}

void MusicPlayer::StopOnClose() {
  // Without an open song there is nothing to stop.
  if (MusicOpened) output_.StopAtClose();
}

}  // namespace sound
