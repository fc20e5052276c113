// The music output over MCI. See sound/mci_music_output.h.
#include "sound/mci_music_output.h"

#include "platform/system/mci.h"
#include "platform/text/text.h"

namespace sound {
namespace {

void Send(const std::string& command) { platform::MciSendString(command, nullptr); }

}  // namespace

std::string MusicOpenCommand(const std::u16string& path) {
  return "open \"" + platform::ToAnsi(path) + "\" alias FILE";
}

void MciMusicOutput::Start(const std::u16string& path) {
  Send(MusicOpenCommand(path));
  Send("play FILE");
}

platform::MusicOutput::State MciMusicOutput::Query() {
  std::string status;
  if (platform::MciSendString("status FILE mode", &status, 16) != 0) return State::Unknown;
  return status.compare(0, 7, "playing") == 0 ? State::Playing : State::NotPlaying;
}

void MciMusicOutput::Rewind() {
  Send("seek FILE to 0");
  Send("play File");
}

// The stop goes through mciExecute, which shows MCI's own message when it fails.
void MciMusicOutput::Replace() {
  platform::MciExecute("Stop FILE");
  Send("close FILE");
}

void MciMusicOutput::Pause() { Send("pause FILE"); }

void MciMusicOutput::Resume() { Send("resume FILE"); }

void MciMusicOutput::StopAtClose() { platform::MciExecute("stop FILE"); }

}  // namespace sound
