// libfluidsynth bound on first use (see fluid_api.h).
#include "platform/linux/fluid_api.h"

#include "platform/linux/late_library.h"

namespace platform::fluid {

// Binds the library's functions into one static table on the first call; later calls return that
// table, or null, without looking again.
const Api* Fluid() {
  static late::Library library{"libfluidsynth.so.3", "libfluidsynth.so"};
  static Api api{};
  static bool bound = false;
  static bool tried = false;
  // A failed first attempt is final: with tried set and bound false, later calls answer null even
  // if the library has been installed since.
  if (tried) return bound ? &api : nullptr;
  tried = true;
  // The chain stops at the first failure and can leave the table partly filled; bound turns true
  // only when every entry was found, so callers get a whole table or null.
  bound = library.Open() && library.Bind(api.NewSettings, "new_fluid_settings") &&
          library.Bind(api.DeleteSettings, "delete_fluid_settings") &&
          library.Bind(api.SetNum, "fluid_settings_setnum") && library.Bind(api.SetInt, "fluid_settings_setint") &&
          library.Bind(api.NewSynth, "new_fluid_synth") && library.Bind(api.DeleteSynth, "delete_fluid_synth") &&
          library.Bind(api.SoundFontLoad, "fluid_synth_sfload") &&
          library.Bind(api.SystemReset, "fluid_synth_system_reset") &&
          library.Bind(api.WriteFloat, "fluid_synth_write_float") && library.Bind(api.NewPlayer, "new_fluid_player") &&
          library.Bind(api.DeletePlayer, "delete_fluid_player") &&
          library.Bind(api.PlayerAddMem, "fluid_player_add_mem") && library.Bind(api.PlayerPlay, "fluid_player_play") &&
          library.Bind(api.PlayerStop, "fluid_player_stop") &&
          library.Bind(api.PlayerStatus, "fluid_player_get_status") &&
          library.Bind(api.SetLogFunction, "fluid_set_log_function");
  return bound ? &api : nullptr;
}

}  // namespace platform::fluid
