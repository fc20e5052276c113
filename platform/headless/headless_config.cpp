// Storage of the headless configuration.
#include "platform/headless/headless_config.h"

namespace platform::headless {

HeadlessConfig& Config() {
  static HeadlessConfig config;
  return config;
}

void ResetConfig() { Config() = HeadlessConfig(); }

}  // namespace platform::headless
