// The outer size of a top-level window whose client area is to have a given size, at the
// DPI the window is shown at: the frame's borders and caption bar are larger at a higher
// DPI on systems that scale them per monitor.
#pragma once
#include <windows.h>

namespace platform {

// The window rectangle for `client` (left/top 0) with this style: AdjustWindowRectExForDpi
// where the system has it (Windows 10 1607 and later), AdjustWindowRectEx before that.
RECT FrameForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);

// Sizes `window` (of this style) so its client area is clientWidth x clientHeight at `dpi`:
// its top-left corner stays, or with `centre` the window is centred on the desktop.
void FitFrameToClient(HWND window, int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi,
                      bool centre);

}  // namespace platform
