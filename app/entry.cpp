// Mode dispatch of the screen saver program.
#include "app/entry.h"

#include <cstdint>
#include <memory>

#include "app/preview_form.h"
#include "dialogs/settings_mode.h"
#include "platform/application.h"
#include "platform/system.h"
#include "screen/screen_form.h"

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

int RunScreenSaver(const std::vector<std::u16string>& args) {
  platform::SetApplicationTitle(u"ぽむらんセーバー");
  const std::u16string first = args.empty() ? std::u16string() : args[0];

  if (first == u"/s" || first == u"/S") {
    // The screen takes no text: every key ends it.
    platform::TurnOffInputMethod();
    TPomuranScrForm screen;
    screen.Show();
    return platform::RunMessageLoop();
  }

  if (first == u"/p" || first == u"/P") {
    platform::HideApplicationWindow();
    int32_t handle = 0;
    if (args.size() < 2 || !ParseWindowHandle(args[1], handle)) return 2;
    // Window handles are 32-bit values even in 64-bit programs; widen as unsigned.
    const uintptr_t parent = static_cast<uintptr_t>(static_cast<uint32_t>(handle));
    // Without a live host window there is nothing to draw into and nothing would ever end
    // the process: it ends at once, as it does when the preview window cannot be made.
    if (!platform::WindowExists(parent)) return 3;
    platform::ShowNativeWindow(parent);
    const platform::Rect host = platform::NativeWindowRect(parent);
    TPrvForm preview(parent);
    if (!preview.NativeHandle()) return 3;
    preview.SetBounds(platform::Rect{0, 0, host.width, host.height});
    preview.Show();
    return platform::RunMessageLoop();
  }

  if (first.empty()) return RunSettingsMode(false);
  if (first.size() >= 2 && (first.compare(0, 2, u"/c") == 0 || first.compare(0, 2, u"/C") == 0))
    return RunSettingsMode(true);

  return 0;  // an argument of no mode: no window, nothing to do
}
