// Reading the Windows screen saver arguments into a launch request.
#include "app/windows_launch_syntax.h"

bool ParseWindowHandle(const std::u16string& text, int32_t& handle) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  if (i == text.size()) return false;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    value = value * 10 + (text[i] - u'0');
    if (value > 2147483648ll) return false;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return false;
  handle = static_cast<int32_t>(value);
  return true;
}

LaunchRequest ParseWindowsLaunchArguments(const std::vector<std::u16string>& args) {
  const std::u16string first = args.empty() ? std::u16string() : args[0];
  LaunchRequest request;
  if (first == u"/s" || first == u"/S") {
    request.mode = LaunchRequest::Mode::Screen;
  } else if (first == u"/p" || first == u"/P") {
    int32_t handle = 0;
    if (args.size() < 2 || !ParseWindowHandle(args[1], handle)) {
      request.exitCode = LaunchRequest::kBadPreviewHandle;
    } else {
      request.mode = LaunchRequest::Mode::Preview;
      // Window handles are 32-bit values even in 64-bit programs; widen as unsigned.
      request.previewParent = static_cast<uintptr_t>(static_cast<uint32_t>(handle));
    }
  } else if (first.empty()) {
    request.mode = LaunchRequest::Mode::Settings;
  } else if (first.size() >= 2 && (first.compare(0, 2, u"/c") == 0 || first.compare(0, 2, u"/C") == 0)) {
    request.mode = LaunchRequest::Mode::SettingsFromControlPanel;
  }
  return request;  // otherwise an argument of no mode: no window, nothing to do
}
