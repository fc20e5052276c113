// The background music player: the MCI command sequence for one song, random songs and
// one-song folders, the song rule, the folder search, and input that ends the screen
// while the player is searching or changing songs.
#include "sound/music_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/headless/headless_display.h"
#include "platform/headless/mci_fake.h"
#include "sound/mci_music_output.h"
#include "platform/headless/recorder.h"
#include "platform/text/text.h"

namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
using platform::ToUtf8;
using platform::headless::FakeMciDevice;
using sound::MusicPlayer;
using Commands = std::vector<std::string>;

// Stands in for the screen behind the player: it stores what the player reports, so a test can
// read it back, and answers Closing() from a plain flag that tests raise in the middle of a tick.
struct TestHost : sound::MusicHost {
  void SetSongName(const std::u16string& path) override { songName = path; }
  void ShowSongName() override { songShown = true; }
  void SetMusicTimerEnabled(bool enabled) override { timerEnabled = enabled; }
  bool Closing() const override { return closing; }
  std::u16string songName;
  bool songShown = false;
  bool timerEnabled = false;
  bool closing = false;
};

// The rule compares the last four characters exactly, case included. So ".mid" alone passes,
// "a.x.mid" passes on its last extension, and "a.mid " fails because of the trailing space.
TEST(MusicSong, OnlyALowerCaseMidExtensionIsASong) {
  struct Case {
    const char16_t* name;
    bool song;
  } cases[] = {{u"a.mid", true},    {u".mid", true},      {u"曲.mid", true},     {u"a.MID", false},
               {u"a.Mid", false},   {u"a.mid.bak", false}, {u"a.midi", false},   {u"amid", false},
               {u"a.x.mid", true},  {u"a.mid ", false},    {u"", false}};
  for (const Case& c : cases) EXPECT_EQ(sound::IsMidiSong(c.name), c.song) << platform::ToUtf8(c.name);
}

// Gives each test its own scratch folder, an emptied fake MCI device and recorder, and a hook that
// runs whenever the player handles pending messages. Through the hook a test can act in the middle
// of a search or a song change.
class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::ResetFakeMci();
    platform::headless::ResetRecorder();
    root_ = fs::path(::testing::TempDir()) /
            ("music_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an interrupted run would turn up in the folder searches and change the song
    // counts.
    fs::remove_all(root_);
    fs::create_directories(root_);
    platform::headless::SetPendingMessageHook(&Music::Pending, this);
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, which is destroyed after the test, so it has to be
    // taken out here.
    platform::headless::SetPendingMessageHook(nullptr, nullptr);
    fs::remove_all(root_);
  }
  // Static because the hook takes a plain function and a pointer. The count rises before the
  // callback runs, so the callback sees 1 on the first call.
  static void Pending(void* self) {
    Music& test = *static_cast<Music*>(self);
    ++test.pendingCalls_;
    if (test.onPending_) test.onPending_(test.pendingCalls_);
  }

  // Creates the files (relative paths with "/") under the scratch folder.
  void MakeTree(std::initializer_list<const char*> files) {
    for (const char* file : files) {
      fs::create_directories((root_ / file).parent_path());
      // Four bytes are enough: the search goes by names, and the fake device refuses only the
      // paths listed as unplayable. The temporary stream closes the file at the end of the
      // statement.
      std::ofstream(root_ / file) << "MThd";
    }
  }
  std::u16string Path(const std::string& relative = "") { return FromUtf8((root_ / relative).string()); }
  // The path as the player spells it: the folder, a backslash, the rest.
  std::u16string SongPath(const std::u16string& folder, const std::u16string& rest) { return folder + u"\\" + rest; }
  // The fake's log entry for an open. The log puts "send" before a plain command, "send?" before
  // one that asks for an answer, and "execute" before one run through mciExecute.
  std::string Open(const std::u16string& path) { return "send open \"" + ToUtf8(path) + "\" alias FILE"; }
  // Empties the log as it reads it, so each expectation covers only the commands since the
  // previous call.
  Commands TakeCalls() {
    Commands calls = FakeMciDevice().calls;
    FakeMciDevice().calls.clear();
    return calls;
  }

  TestHost host_;
  // A fixed seed, so the random songs come in the same order on every run.
  platform::Random random_{7};
  // Must stay below host_ and random_: members are built in the order they are declared, and the
  // player is handed both.
  MusicPlayer player_{host_, random_};
  fs::path root_;
  int pendingCalls_ = 0;
  std::function<void(int)> onPending_;
};

TEST(MusicOpenCommand, ThePathGoesAsItIsSpelled) {
  // Characters code page 932 cannot spell, and a full-width quotation mark that a best-fit
  // conversion would turn into the command's own quote.
  for (const std::u16string path : {u"C:\\曲\\Beyoncé 한글.mid", u"C:\\＂曲＂\\a.mid"})
    EXPECT_EQ(sound::MusicOpenCommand(path), u"open \"" + path + u"\" alias FILE") << ToUtf8(path);
}

TEST_F(Music, ASingleSongIsOpenedPlayedAndRepeated) {
  MakeTree({"曲.mid"});
  const std::u16string song = Path("曲.mid");
  // Configure only starts the timer; the opening is left to the first tick.
  player_.Configure(true, song, false, u"");
  EXPECT_TRUE(host_.timerEnabled);

  player_.MusicTimerTimer();
  EXPECT_EQ(TakeCalls(), (Commands{Open(song), "send play FILE", "send? status FILE mode"}));
  EXPECT_EQ(host_.songName, song);
  EXPECT_TRUE(host_.songShown);
  EXPECT_TRUE(player_.MusicOpened);
  EXPECT_TRUE(host_.timerEnabled);

  player_.MusicTimerTimer();  // still playing: only the question
  EXPECT_EQ(TakeCalls(), (Commands{"send? status FILE mode"}));

  FakeMciDevice().mode = "stopped";  // the song ended
  player_.MusicTimerTimer();
  // MCI plays from the current position, which is the end of the song by now, so the seek has to
  // come before the play. The comparison is exact, including the spelling "File" in this one
  // command.
  EXPECT_EQ(TakeCalls(), (Commands{"send? status FILE mode", "send seek FILE to 0", "send play File"}));
  EXPECT_EQ(FakeMciDevice().mode, "playing");

  player_.StopOnClose();
  EXPECT_EQ(TakeCalls(), (Commands{"execute stop FILE"}));
  EXPECT_TRUE(platform::headless::Recorded().messageBoxes.empty());
}

// Rest may come before any song is open and must then send nothing. Later it pauses and resumes
// the open song without closing it or losing its position.
TEST_F(Music, ASongPausesWhileTheDisplayRestsAndGoesOnAfterwards) {
  player_.Rest(true);  // nothing started yet: nothing to pause
  player_.Rest(false);
  EXPECT_TRUE(TakeCalls().empty());

  MakeTree({"曲.mid"});
  player_.Configure(true, Path("曲.mid"), false, u"");
  player_.MusicTimerTimer();
  TakeCalls();
  player_.Rest(true);
  EXPECT_EQ(TakeCalls(), (Commands{"send pause FILE"}));
  EXPECT_EQ(FakeMciDevice().mode, "paused");
  player_.Rest(false);
  EXPECT_EQ(TakeCalls(), (Commands{"send resume FILE"}));
  // Playing on from where it was: the next tick finds it playing and restarts nothing.
  player_.MusicTimerTimer();
  EXPECT_EQ(TakeCalls(), (Commands{"send? status FILE mode"}));
}

TEST_F(Music, NoMusicWhenThereIsNothingToPlay) {
  // None of the three files under songs passes the song rule: two have capitals in the extension
  // and one ends in ".bak". one.mid lies outside that folder, so the search must not reach it.
  MakeTree({"songs/A.MID", "songs/b.mid.bak", "songs/sub/c.Mid", "one.mid"});
  struct Case {
    const char* name;
    bool single;
    std::u16string file;
    bool random;
    std::u16string folder;
  } cases[] = {
      {"missing single song", true, Path("none.mid"), false, u""},
      {"empty single song", true, u"", false, u""},
      {"missing folder", false, u"", true, Path("nowhere")},
      {"folder without songs", false, u"", true, Path("songs")},
      {"random with empty folder", false, u"", true, u""},
      {"a folder where the song should be", true, Path("songs"), false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    // A new host and player for each case, since a player keeps its state from one tick to the
    // next.
    MusicPlayer player(host, random_);
    player.Configure(c.single, c.file, c.random, c.folder);
    // The timer starts even with nothing to play; it is the first tick that finds this out and
    // switches it off.
    EXPECT_TRUE(host.timerEnabled);
    player.MusicTimerTimer();
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_FALSE(player.BgmOn);
    EXPECT_FALSE(host.songShown);
    EXPECT_FALSE(player.MusicOpened);
    EXPECT_EQ(TakeCalls(), (Commands{"send? status FILE mode"}));  // answered with an error
    // Nothing was opened, so closing has nothing to stop and sends no command.
    player.StopOnClose();
    EXPECT_TRUE(TakeCalls().empty());
  }
}

TEST_F(Music, TheFolderWinsOverTheSingleSongWhichIsTheFallback) {
  MakeTree({"single.mid", "songs/only.mid"});
  player_.Configure(true, Path("single.mid"), true, Path("songs"));
  player_.MusicTimerTimer();
  EXPECT_EQ(player_.MusicFile, SongPath(Path("songs"), u"only.mid"));

  // With the folder's name empty, the random choice has nowhere to look, and the single song is
  // used although random songs are switched on.
  TestHost host;
  MusicPlayer fallback(host, random_);
  fallback.Configure(true, Path("single.mid"), true, u"");
  fallback.MusicTimerTimer();
  EXPECT_EQ(fallback.MusicFile, Path("single.mid"));
  EXPECT_TRUE(fallback.MusicOpened);
}

TEST_F(Music, RandomSongsComeFromTheWholeTreeAndNeverRepeatInARow) {
  MakeTree({"songs/a.mid", "songs/deep/er/b.mid", "songs/deep/c.mid", "songs/D.MID", "songs/e.mid.txt"});
  const std::u16string folder = Path("songs");
  player_.Configure(false, u"", true, folder);
  player_.MusicTimerTimer();
  // Compared as sets, because the system may list a folder in any order. D.MID and e.mid.txt fail
  // the song rule, which leaves three.
  EXPECT_EQ(std::set<std::u16string>(player_.MusicList.begin(), player_.MusicList.end()),
            (std::set<std::u16string>{SongPath(folder, u"a.mid"), SongPath(folder, u"deep\\er\\b.mid"),
                                      SongPath(folder, u"deep\\c.mid")}));
  EXPECT_EQ(player_.MusicCount, 3);
  EXPECT_TRUE(player_.RandomMusic);
  EXPECT_EQ(TakeCalls(), (Commands{Open(player_.MusicFile), "send play FILE", "send? status FILE mode"}));

  std::set<std::u16string> played{player_.MusicFile};
  for (int i = 0; i < 12; ++i) {
    const std::u16string before = player_.MusicFile;
    // Each song change ends with a play, which puts the fake back to "playing", so the end of the
    // song has to be set again every round.
    FakeMciDevice().mode = "stopped";
    player_.MusicTimerTimer();
    EXPECT_NE(player_.MusicFile, before);
    EXPECT_EQ(host_.songName, player_.MusicFile);
    // Every song uses the alias FILE, so the old one must be closed before the next is opened.
    // Unlike the first tick, this one asks the status before the change and not again after it.
    EXPECT_EQ(TakeCalls(), (Commands{"send? status FILE mode", "execute Stop FILE", "send close FILE",
                                     Open(player_.MusicFile), "send play FILE"}));
    EXPECT_TRUE(player_.MusicOpened);
    played.insert(player_.MusicFile);
  }
  EXPECT_EQ(played.size(), 3u);
  EXPECT_TRUE(platform::headless::Recorded().messageBoxes.empty());
}

TEST_F(Music, TheSongsOfASubFolderStandWhereTheSubFolderIsListed) {
  // One entry per folder level, so the listing order of the system cannot matter.
  MakeTree({"songs/x/y.mid", "songs/x/z/w.mid"});
  std::vector<std::u16string> found;
  // Called directly, without a player, so only the search's own message handling is counted: once
  // each for songs, x and z, which makes 3.
  sound::CollectMidiFiles(Path("songs"), found, host_);
  ASSERT_EQ(found.size(), 2u);
  const std::u16string x = Path("songs") + u"\\x\\";
  // y.mid and the folder z come in either order; w.mid follows z's position.
  EXPECT_TRUE((found == std::vector<std::u16string>{x + u"y.mid", x + u"z\\w.mid"}) ||
              (found == std::vector<std::u16string>{x + u"z\\w.mid", x + u"y.mid"}));
  EXPECT_EQ(pendingCalls_, 3);  // messages are handled at the start of each folder
}

TEST_F(Music, AOneSongFolderRepeatsLikeASingleSong) {
  MakeTree({"songs/only.mid"});
  player_.Configure(false, u"", true, Path("songs"));
  player_.MusicTimerTimer();
  // With one song found, a change that must avoid the current song would have nothing to pick, so
  // the player drops random mode and rewinds instead.
  EXPECT_FALSE(player_.RandomMusic);
  TakeCalls();
  FakeMciDevice().mode = "stopped";
  player_.MusicTimerTimer();
  EXPECT_EQ(TakeCalls(), (Commands{"send? status FILE mode", "send seek FILE to 0", "send play File"}));
}

TEST_F(Music, InputDuringTheSearchEndsItAndNoSongStarts) {
  MakeTree({"songs/a/1.mid", "songs/b/2.mid", "songs/c/3.mid", "songs/d/4.mid"});
  // Messages are handled before the search (1), at each folder (2..6) and before the open.
  for (int closingAt : {1, 2, 3, 6, 7}) {
    SCOPED_TRACE(closingAt);
    TestHost host;
    MusicPlayer player(host, random_);
    // The callback compares the running count with closingAt, so every case has to start again
    // from zero.
    pendingCalls_ = 0;
    // Set anew for each case because it captures that case's host and closingAt. Once raised,
    // closing stays raised.
    onPending_ = [&](int n) { host.closing = host.closing || n == closingAt; };
    player.Configure(false, u"", true, Path("songs"));
    player.MusicTimerTimer();
    EXPECT_EQ(pendingCalls_, closingAt);  // the search stopped at the next entry
    EXPECT_FALSE(player.MusicOpened);
    EXPECT_FALSE(host.songShown);
    // Not even the status is asked once the screen is closing.
    EXPECT_TRUE(TakeCalls().empty());
    player.StopOnClose();
    EXPECT_TRUE(TakeCalls().empty());
  }
}

TEST_F(Music, InputWhileChangingSongsLeavesNothingOpen) {
  MakeTree({"songs/a.mid", "songs/b.mid"});
  player_.Configure(false, u"", true, Path("songs"));
  player_.MusicTimerTimer();
  TakeCalls();
  FakeMciDevice().mode = "stopped";
  // The status answer is evaluated after one processing, the song change starts with one.
  onPending_ = [&](int) { host_.closing = true; };
  player_.MusicTimerTimer();
  // The ended song is stopped and closed before the player sees that the screen is closing; the
  // open and play that would follow are left out.
  EXPECT_EQ(TakeCalls(), (Commands{"send? status FILE mode", "execute Stop FILE", "send close FILE"}));
  EXPECT_FALSE(player_.MusicOpened);
  EXPECT_FALSE(FakeMciDevice().open);
  // The song change has already closed the device, so a second stop would address an alias that no
  // longer exists.
  player_.StopOnClose();
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(Music, ATickDuringTheFirstTickOnlyAsksTheStatus) {
  MakeTree({"songs/a.mid"});
  player_.Configure(false, u"", true, Path("songs"));
  onPending_ = [&](int n) {
    // Only on the first call: the inner tick may handle messages too, and without this condition
    // it could start ticks without end.
    if (n == 1) player_.MusicTimerTimer();
  };
  player_.MusicTimerTimer();
  // The first status question belongs to the inner tick, which runs before the outer one has
  // opened anything. The outer tick then goes on with its usual three commands, so the song is
  // opened once.
  EXPECT_EQ(TakeCalls(), (Commands{"send? status FILE mode", Open(player_.MusicFile), "send play FILE",
                                   "send? status FILE mode"}));
  EXPECT_EQ(player_.MusicTick, 2);
}

TEST_F(Music, ASongThatCannotBeOpenedFailsSilentlyUntilTheClose) {
  MakeTree({"broken.mid"});
  const std::u16string song = Path("broken.mid");
  // The key is the path in UTF-8, spelled as it appears in the open command.
  FakeMciDevice().unplayable.insert(ToUtf8(song));
  player_.Configure(true, song, false, u"");
  player_.MusicTimerTimer();
  player_.MusicTimerTimer();
  // MusicOpened records that the open was sent, not that it succeeded. That is why the second tick
  // asks the status without trying the open again, and why the close still sends a stop.
  EXPECT_TRUE(player_.MusicOpened);
  EXPECT_TRUE(host_.timerEnabled);
  EXPECT_EQ(TakeCalls(), (Commands{Open(song), "send play FILE", "send? status FILE mode", "send? status FILE mode"}));
  EXPECT_TRUE(platform::headless::Recorded().messageBoxes.empty());
  player_.StopOnClose();  // the stop fails, and mciExecute shows its error box
  EXPECT_EQ(TakeCalls(), (Commands{"execute stop FILE"}));
  EXPECT_EQ(platform::headless::Recorded().messageBoxes.size(), 1u);
}

}  // namespace
