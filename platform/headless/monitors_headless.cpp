// The headless desktop's monitors: the configured primary screen and any others a test
// puts beside it.
#include "platform/headless/headless_config.h"
#include "platform/monitors.h"

namespace platform {

std::vector<MonitorInfo> ListMonitors() {
  const headless::HeadlessConfig& config = headless::Config();
  std::vector<MonitorInfo> monitors;
  monitors.push_back(MonitorInfo{Rect{0, 0, config.screenWidth, config.screenHeight}, config.screenDpi, true});
  for (MonitorInfo other : config.otherMonitors) {
    other.primary = false;
    monitors.push_back(other);
  }
  return monitors;
}

}  // namespace platform
