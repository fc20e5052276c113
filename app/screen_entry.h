// The screen saver's screen-only entries: the full screen and the preview in another
// program's window. A front end that runs the screen alone (an X11 screen-saver hack, the
// browser's play) calls these and links no dialog; RunLaunchRequest (app/entry.h) dispatches
// to them as well.
#pragma once
#include <cstdint>

#include "platform/base/geometry.h"

// Runs the full screen until input ends it; returns the exit code.
int RunScreen();
// Runs the preview inside the native window `parent` of `hostSize`; returns the exit code,
// LaunchRequest::kPreviewHostGone when the preview cannot be made in its host.
int RunPreview(uintptr_t parent, platform::Size hostSize);
