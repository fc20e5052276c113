// The browser page's entry: the page (web/site/pomuran_page.js) starts a play, drives it
// from its animation frames and timeouts, hands it the input, and ends it. The play is
// the screen saver's own screen form, as /s runs it on Windows.
#include <emscripten.h>

#include <memory>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/web/web_host.h"
#include "screen/screen_form.h"

namespace {

std::unique_ptr<TPomuranScrForm> g_screen;

}  // namespace

extern "C" {

// Makes and shows the screen (the page has made the viewport full screen first).
EMSCRIPTEN_KEEPALIVE void pomuran_start() {
  g_screen.reset();
  platform::web::ClearQuit();
  platform::SetApplicationTitle(u"ぽむらんセーバー");
  // A phone held upright gets the bars stacked above the well, where they can be read.
  ScreenOptions options;
  options.mayStackBars = true;
  g_screen = std::make_unique<TPomuranScrForm>(options);
  g_screen->Show();
}

// Runs the timers that are due (the page's timeout for the time the schedule asked to be
// woken at). Answers the time the next timer is due (ms, performance.now's clock), or -1
// once the play has ended (a key, a click, a mouse movement).
EMSCRIPTEN_KEEPALIVE double pomuran_run_timers() {
  if (!g_screen) return -1;
  return platform::web::RunTimers();
}

// Paints the areas that wait (the page calls it on an animation frame).
EMSCRIPTEN_KEEPALIVE void pomuran_paint() {
  if (g_screen && !platform::web::QuitRequested()) platform::web::PaintWaitingAreas();
}

// Ends the play: the form closes (cursor back, effects released) and goes away.
EMSCRIPTEN_KEEPALIVE void pomuran_stop() {
  if (!g_screen) return;
  if (!g_screen->Closed()) g_screen->Close();
  g_screen.reset();
  platform::web::ClearQuit();
}

// The page was hidden (0) or shown again (1). The screen rests as it does while a display
// is off on Windows: its timers stop, painting is held, the effects and the music pause.
EMSCRIPTEN_KEEPALIVE void pomuran_page_shown(int shown) {
  if (g_screen && !g_screen->Closed()) g_screen->DispatchDisplayPower(shown != 0);
}

EMSCRIPTEN_KEEPALIVE int pomuran_playing() { return g_screen && !platform::web::QuitRequested() ? 1 : 0; }

// Input of the page, in canvas (device) pixels; key codes are Windows' virtual keys.
EMSCRIPTEN_KEEPALIVE void pomuran_key_down(unsigned key, unsigned shift) {
  if (g_screen && !g_screen->Closed()) g_screen->DispatchKeyDown(key, shift);
}
EMSCRIPTEN_KEEPALIVE void pomuran_mouse_move(int x, int y) {
  if (g_screen && !g_screen->Closed()) g_screen->DispatchMouseMove(x, y);
}
EMSCRIPTEN_KEEPALIVE void pomuran_mouse_down(int button, int x, int y) {
  if (!g_screen || g_screen->Closed()) return;
  const platform::MouseButton which = button == 2   ? platform::MouseButton::Right
                                      : button == 1 ? platform::MouseButton::Middle
                                      : button >= 3 ? platform::MouseButton::Extra
                                                    : platform::MouseButton::Left;
  g_screen->DispatchMouseDown(which, x, y);
}

// The screen's geometry for the page's tests: dpi, width, height, then the well's inside,
// its frame, the reading bar and the meaning bar as left, top, width, height each, then
// whether the bars are stacked and the panel they are stacked in.
EMSCRIPTEN_KEEPALIVE const int* pomuran_layout() {
  static int figures[24];
  if (!g_screen) return nullptr;
  const ScreenGeometry& g = g_screen->Geometry();
  int* out = figures;
  *out++ = g.dpi;
  *out++ = g.screenWidth;
  *out++ = g.screenHeight;
  for (const platform::Rect& r : {g.wellInside, g.wellFrame, g.readingBar, g.meaningBar}) {
    *out++ = r.left;
    *out++ = r.top;
    *out++ = r.width;
    *out++ = r.height;
  }
  *out++ = g.stackedBars ? 1 : 0;
  for (int v : {g.barPanel.left, g.barPanel.top, g.barPanel.width, g.barPanel.height}) *out++ = v;
  return figures;
}

// The reading and meaning bars shown now, for the page's tests: a count, then per bar its
// kind (0 reading, 1 meaning), left, top, width, height and how far down its caption's
// text reaches when nothing cuts it (WrappedTextHeight), so a test can tell a cut text.
EMSCRIPTEN_KEEPALIVE const int* pomuran_shown_bars() {
  static std::vector<int> figures;
  figures.assign(1, 0);
  if (!g_screen) return figures.data();
  const PlayControls& controls = g_screen->Controls();
  for (size_t s = 0; s < controls.MeaningLabels.size(); ++s) {
    const platform::LabelControl* bars[2] = {controls.ReadingLabels[s], controls.MeaningLabels[s]};
    for (int kind = 0; kind < 2; ++kind) {
      const platform::LabelControl& bar = *bars[kind];
      if (!bar.Visible()) continue;
      const platform::Rect& r = bar.Bounds();
      figures.insert(figures.end(), {kind, r.left, r.top, r.width, r.height,
                                     platform::WrappedTextHeight(bar.GetFont(), bar.Caption(), r.width)});
      ++figures[0];
    }
  }
  return figures.data();
}

}  // extern "C"
