// The screen's sounds come from the sound component: DDSD1 with the three effects and
// the background music player.
#include "screen/screen_sound.h"

#include "sound/screen_sound_component.h"

std::unique_ptr<ScreenSound> CreateScreenSound(platform::Form& form, const std::u16string& exeFolder,
                                               bool withoutDevice) {
  return sound::CreateComponentScreenSound(form, exeFolder, withoutDevice);
}
