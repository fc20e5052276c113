// What the screen saver was started to do, whatever the front end's way of saying it
// (Windows passes "/s", "/p <window>" or "/c"; see app/windows_launch_syntax.h).
#pragma once
#include <cstdint>

#include "platform/base/geometry.h"

struct LaunchRequest {
  enum class Mode {
    Screen,                    // the full screen until the user moves
    Preview,                   // the still picture filling the host's window
    Settings,                  // the settings dialog, started by the user
    SettingsFromControlPanel,  // the settings dialog, asked for by the display settings
    None,                      // no window: the program ends at once with `exitCode`
  };
  Mode mode = Mode::None;
  uintptr_t previewParent = 0;  // Preview: the host window's native handle
  platform::Size previewSize;   // Preview: the host window's size
  int exitCode = 0;             // None: 0, or one of the failures below

  // The preview's window handle is missing or not a number.
  static constexpr int kBadPreviewHandle = 2;
  // The preview's host window does not exist, or the preview could not be made in it:
  // nothing would ever end the process, so it ends at once.
  static constexpr int kPreviewHostGone = 3;
};
