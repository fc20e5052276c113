// The screen's sounds made by the sound component: `DDSD1` (a TDDSD with the debug option
// [dsoHaltOnError]) with the three effects bound to channels 0, 1 and 2, and the
// background music player. It fills the screen's ScreenSound seam, so the screen's
// CreateScreenSound only has to answer CreateComponentScreenSound(...).
#pragma once
#include <memory>
#include <string>

#include "screen/screen_sound.h"

namespace sound {

// Starts DDSD1 on the form's window, loads "PomuranScrData\Shutugen.wav", "Seikai.wav"
// and "Shometu2.wav" under `exeFolder` (ending in a backslash) and binds them to
// channels 0, 1 and 2. With `withoutDevice` no device is opened and no effect plays;
// the music player still works.
std::unique_ptr<ScreenSound> CreateComponentScreenSound(platform::Form& form, const std::u16string& exeFolder,
                                                        bool withoutDevice);

}  // namespace sound
