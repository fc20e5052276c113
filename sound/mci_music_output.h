// The music output over MCI command strings (platform/system/mci.h): one song open at a time
// under the alias "FILE". What the Win32 backend plays music with, and the headless
// backend over its recording MCI device.
#pragma once
#include <string>

#include "platform/backend.h"

namespace sound {

// The MCI command that opens a song under the alias "FILE" (no device type: MCI chooses
// the device by the file's extension).
std::u16string MusicOpenCommand(const std::u16string& path);

class MciMusicOutput : public platform::MusicOutput {
 public:
  void Start(const std::u16string& path) override;
  // "status FILE mode": Playing when the answer begins with "playing".
  State Query() override;
  void Rewind() override;
  void Replace() override;
  void Pause() override;
  void Resume() override;
  void StopAtClose() override;
};

}  // namespace sound
