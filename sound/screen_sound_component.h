// The screen's sounds made by the sound component: `DDSD1` (a TDDSD with the debug option
// [dsoHaltOnError]) with the three effects bound to channels 0, 1 and 2, and the
// background music player. It fills the screen's ScreenSound seam, so the screen's
// CreateScreenSound only has to answer CreateComponentScreenSound(...).
#pragma once
#include <memory>
#include <string>

#include "screen/screen_sound.h"

namespace sound {

// The effects "PomuranScrData\Shutugen.wav", "Seikai.wav" and "Shometu2.wav" under
// `exeFolder` (ending in a backslash) play on channels 0, 1 and 2 of the sound component,
// which holds its device only while an effect plays (sound/effect_device.h). With
// `withoutDevice` no device is ever opened and no effect plays; the music player still works.
std::unique_ptr<ScreenSound> CreateComponentScreenSound(platform::Form& form, const std::u16string& exeFolder,
                                                        bool withoutDevice);

}  // namespace sound
