// The browser's desktop: one monitor, the page's viewport in device pixels at 96 DPI times
// the device pixel ratio; the shipped data in the virtual file system where the page's
// data package put them; the user's data in an IndexedDB-backed folder the page mounts
// and loads before the play starts (and saves when the play ends and after every change of
// the settings page, see web/site/pomuran_page.js).
#include <emscripten.h>

#include <cmath>
#include <cstdint>

#include "platform/backend.h"
#include "platform/system/files.h"
#include "platform/system/monitors.h"
#include "platform/system/system.h"
#include "platform/text/text.h"
#include "platform/web/web_paths.h"

namespace platform {
namespace {

EM_JS(double, pomu_js_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(int, pomu_js_viewport_width, (), { return document.documentElement.clientWidth || window.innerWidth; });
EM_JS(int, pomu_js_viewport_height, (), { return document.documentElement.clientHeight || window.innerHeight; });
EM_JS(void, pomu_js_cursor_visible, (int visible), {
  const canvas = document.getElementById('screen');
  if (canvas) canvas.style.cursor = visible ? "auto" : "none";
});
EM_JS(int, pomu_js_open_url, (const char* url), {
  try {
    const opened = window.open(UTF8ToString(url), '_blank');
    if (!opened) return 0;
    opened.opener = null;
    return 1;
  } catch (e) {
    return 0;
  }
});

class WebDesktop : public Desktop {
 public:
  std::u16string ProgramFolder() override { return web::kProgramFolder; }
  std::u16string UserDataFolder() override { return DocumentsFolder() + u"\\ルルカ工房\\PomuRanScrData"; }
  std::vector<MonitorInfo> Monitors() override {
    const double ratio = pomu_js_device_pixel_ratio();
    const Rect bounds{0, 0, static_cast<int>(std::lround(pomu_js_viewport_width() * ratio)),
                      static_cast<int>(std::lround(pomu_js_viewport_height() * ratio))};
    return {MonitorInfo{bounds, static_cast<int>(std::lround(96 * ratio)), true}};
  }
  // The display counter of Windows: the cursor shows while it is 0 or more.
  void ShowCursor(bool show) override {
    cursorCounter_ += show ? 1 : -1;
    pomu_js_cursor_visible(cursorCounter_ >= 0);
  }
  // A page cannot start the user's editor.
  bool OpenInEditor(const std::u16string&) override { return false; }
  bool OpenUrl(const std::u16string& url) override { return pomu_js_open_url(ToUtf8(url).c_str()) != 0; }

 private:
  int cursorCounter_ = 0;
};

}  // namespace

Desktop& DesktopServices() {
  static WebDesktop desktop;
  return desktop;
}

std::u16string ExecutablePath() { return std::u16string(web::kProgramFolder) + u"ぽむらんセーバー.scr"; }
std::u16string DocumentsFolder() { return web::kDocumentsFolder; }
std::u16string WindowsFolder() { return u"/windows"; }

}  // namespace platform
