// The FluidSynth functions the music uses, bound from libfluidsynth when the first song
// starts (platform/linux/late_library.h). FluidSynth's own declarations give the types.
#pragma once
#include <fluidsynth.h>

namespace platform::fluid {

struct Api {
  decltype(&::new_fluid_settings) NewSettings;
  decltype(&::delete_fluid_settings) DeleteSettings;
  decltype(&::fluid_settings_setnum) SetNum;
  decltype(&::fluid_settings_setint) SetInt;
  decltype(&::new_fluid_synth) NewSynth;
  decltype(&::delete_fluid_synth) DeleteSynth;
  decltype(&::fluid_synth_sfload) SoundFontLoad;
  decltype(&::fluid_synth_system_reset) SystemReset;
  decltype(&::fluid_synth_write_float) WriteFloat;
  decltype(&::new_fluid_player) NewPlayer;
  decltype(&::delete_fluid_player) DeletePlayer;
  decltype(&::fluid_player_add_mem) PlayerAddMem;
  decltype(&::fluid_player_play) PlayerPlay;
  decltype(&::fluid_player_stop) PlayerStop;
  decltype(&::fluid_player_get_status) PlayerStatus;
  decltype(&::fluid_set_log_function) SetLogFunction;
};

// The bound functions, or null when libfluidsynth or one of them is missing (no music then).
const Api* Fluid();

}  // namespace platform::fluid
