// The music output over MCI. See sound/mci_music_output.h.
#include "sound/mci_music_output.h"

#include "platform/system/mci.h"

namespace sound {
namespace {

void Send(const std::u16string& command) { platform::MciSendString(command, nullptr); }

}  // namespace

std::u16string MusicOpenCommand(const std::u16string& path) { return u"open \"" + path + u"\" alias FILE"; }

void MciMusicOutput::Start(const std::u16string& path) {
  Send(MusicOpenCommand(path));
  Send(u"play FILE");
}

platform::MusicOutput::State MciMusicOutput::Query() {
  std::u16string status;
  if (platform::MciSendString(u"status FILE mode", &status, 16) != 0) return State::Unknown;
  return status.compare(0, 7, u"playing") == 0 ? State::Playing : State::NotPlaying;
}

void MciMusicOutput::Rewind() {
  Send(u"seek FILE to 0");
  Send(u"play File");
}

// The stop goes through mciExecute, which shows MCI's own message when it fails.
void MciMusicOutput::Replace() {
  platform::MciExecute(u"Stop FILE");
  Send(u"close FILE");
}

void MciMusicOutput::Pause() { Send(u"pause FILE"); }

void MciMusicOutput::Resume() { Send(u"resume FILE"); }

void MciMusicOutput::StopAtClose() { platform::MciExecute(u"stop FILE"); }

}  // namespace sound
