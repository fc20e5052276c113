// The page's check of a MIDI file handed to it: a whole Standard MIDI File passes; other
// files, and MIDI files cut short or with a broken header, are refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/midi_check.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// One track: a note on, a note off a beat later, the end of the track.
const std::string kHeader = Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96});
const std::string kTrack =
    Bytes({'M', 'T', 'r', 'k', 0, 0, 0, 12, 0, 0x90, 60, 100, 96, 0x80, 60, 0, 0, 0xFF, 0x2F, 0});

std::string WithByte(std::string bytes, size_t at, int value) {
  bytes[at] = static_cast<char>(value);
  return bytes;
}

}  // namespace

TEST(IsStandardMidiFile, AcceptsWholeFilesOnly) {
  const std::string song = kHeader + kTrack;
  const std::string twoTracks = WithByte(WithByte(kHeader, 9, 1), 11, 2) + kTrack + kTrack;
  const std::string alien = Bytes({'X', 'F', 'I', 'H', 0, 0, 0, 2, 1, 2});  // a chunk of another kind
  const struct {
    const char* what;
    std::string bytes;
    bool midi;
  } cases[] = {
      {"one track", song, true},
      {"format 1, two tracks", twoTracks, true},
      {"another chunk before the track", kHeader + alien + kTrack, true},
      {"bytes after the last track", song + "trailing", true},
      {"a longer header", Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 8, 0, 0, 0, 1, 0, 96, 0, 0}) + kTrack, true},
      {"empty", "", false},
      {"a text file renamed", "MIDI music, honestly\r\n", false},
      {"a RIFF wave file", "RIFF\x24\0\0\0WAVEfmt ", false},
      {"header only", kHeader, false},
      {"track cut short", song.substr(0, song.size() - 1), false},
      {"fewer tracks than announced", WithByte(kHeader, 11, 2) + kTrack, false},
      {"format 3", WithByte(song, 9, 3), false},
      {"no tracks", WithByte(song, 11, 0), false},
      {"division 0", WithByte(song, 13, 0), false},
      {"header length 5", WithByte(song, 7, 5), false},
      {"header length past the end", WithByte(song, 4, 0x7F), false},
      {"track length past the end", WithByte(song, 14 + 4, 0x7F), false},
      {"lower-case mark", WithByte(song, 1, 't'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::web::IsStandardMidiFile(c.bytes), c.midi) << c.what;
}
