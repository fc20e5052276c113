// What a monitor shows whose screen does not play: the background picture alone, as the
// screen covers the monitors beside the primary. A front end that runs one process per
// monitor (the X11 hack, which xscreensaver starts once for each) shows it in the processes
// whose window lies beside the primary monitor. It is one cover (screen/monitor_covers.h)
// over the whole window, showing one picture of the settings' list, chosen at random as the
// screen chooses its first, or nothing (black) when the settings show no picture.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/base/geometry.h"
#include "screen/monitor_covers.h"

// Makes the cover for a window of `size` and shows it; `seed` chooses the picture. The play
// ends when the cover's form closes.
std::unique_ptr<MonitorCovers> ShowBackgroundOnly(platform::Size size, int dpi, uint64_t seed);
