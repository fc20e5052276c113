// The screen saver's start: runs exactly the one mode a launch request asks for (the
// screen, the preview or the settings dialog) until its main window closes.
#pragma once
#include "app/launch_request.h"

// The screen alone: RunScreen and RunPreview (app/screen_entry.h).
// Returns the exit code: 0 normally, the request's own code for no mode, and
// LaunchRequest::kPreviewHostGone when the preview cannot be made in its host.
int RunLaunchRequest(const LaunchRequest& request);
