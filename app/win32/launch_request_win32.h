// The launch request of the screen saver on Windows: its arguments read by
// app/windows_launch_syntax.h, and the preview's host window checked and measured.
#pragma once
#include <string>
#include <vector>

#include "app/launch_request.h"

// `args` are the command-line arguments without the program name. A preview whose host
// window does not exist becomes no mode with LaunchRequest::kPreviewHostGone; a live host
// is shown and its size taken for the preview.
LaunchRequest WindowsLaunchRequest(const std::vector<std::u16string>& args);
