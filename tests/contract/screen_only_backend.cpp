// A backend written from platform/backend.h alone, parts 1 to 8, with no dialogs and no
// sound devices: it links with the core's objects and the POSIX file code only (no
// headless, Win32 or web file), and the real screen plays on it. Its window keeps the
// pixels it is given, its clock is virtual, its captions are empty and its sound silent.
//
//   contract_screen_only DATA_FOLDER USER_FOLDER
//
// DATA_FOLDER holds PomuranScrData/ (the shipped data), USER_FOLDER is the user's folder
// (made if missing). Plays two minutes of virtual time at 800 x 600 and exits 0 when the
// screen painted its frame, drew balls into the well (the frame changed between the first
// and the last paint) and ended through the message loop; otherwise it says what was wrong
// and exits 1.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/screen_entry.h"
#include "platform/backend.h"
#include "platform/pictures/picture_aside.h"
#include "platform/system/memory_room.h"
#include "platform/system/worker_thread.h"
#include "platform/forms/form.h"
#include "platform/forms/virtual_keys.h"
#include "platform/system/paths.h"
#include "platform/text/text.h"
#include "platform/timing/scheduler.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr uint64_t kPlayMs = 120000;

std::u16string g_dataFolder, g_userFolder;

struct Window {
  platform::Form* form = nullptr;
  std::vector<platform::Rect> dirty;
  std::vector<platform::Color> frame;
  platform::Rect bounds;
  bool visible = false;
};
std::vector<Window*> g_windows;
size_t g_bands = 0, g_paints = 0;
std::vector<platform::Color> g_firstFrame, g_lastFrame;

class StubHost : public platform::FormHost {
 public:
  explicit StubHost(platform::Form& form) {
    window_.form = &form;
    g_windows.push_back(&window_);
  }
  ~StubHost() override { Destroy(); }
  void SetBounds(const platform::Rect& bounds) override {
    window_.bounds = bounds;
    window_.frame.assign(static_cast<size_t>(bounds.width) * bounds.height, 0);
  }
  void SetVisible(bool visible) override { window_.visible = visible; }
  void Invalidate(const platform::Rect& area) override { window_.dirty.push_back(area); }
  void PresentBand(const platform::PixelView& band) override {
    ++g_bands;
    for (int y = band.top; y < band.top + band.height; ++y)
      for (int x = band.left; x < band.left + band.width; ++x)
        if (x >= 0 && y >= 0 && x < window_.bounds.width && y < window_.bounds.height)
          window_.frame[static_cast<size_t>(y) * window_.bounds.width + x] = band.at(x, y);
  }
  void SetColorKey(bool, platform::Color) override {}
  void SetImeEnabled(bool) override {}
  void WatchDisplayPower() override {}
  void Destroy() override {
    if (!window_.frame.empty()) g_lastFrame = window_.frame;
    for (size_t i = 0; i < g_windows.size(); ++i)
      if (g_windows[i] == &window_) g_windows.erase(g_windows.begin() + static_cast<long>(i));
  }
  uintptr_t NativeHandle() const override { return reinterpret_cast<uintptr_t>(&window_); }

 private:
  Window window_;
};

// The clock steps to each deadline; the areas asked for are painted inside the wait, as a
// window system would paint them. After the play's time the first key ends the screen.
class StubEvents : public platform::EventPort {
 public:
  uint64_t NowMs() override { return now_; }
  bool WaitForEvents(uint64_t deadlineMs) override {
    if (quit_) return false;
    for (Window* window : std::vector<Window*>(g_windows)) {
      std::vector<platform::Rect> dirty;
      dirty.swap(window->dirty);
      if (!window->visible) continue;
      for (const platform::Rect& area : dirty) {
        window->form->PaintArea(area);
        ++g_paints;
      }
      if (g_firstFrame.empty() && !dirty.empty()) g_firstFrame = window->frame;
    }
    if (now_ >= kPlayMs && !keySent_ && !g_windows.empty()) {
      keySent_ = true;
      g_windows.front()->form->DispatchKeyDown(platform::vk::kSpace, 0);
      return true;
    }
    if (deadlineMs == kNoDeadline) return false;
    now_ = std::max(now_, std::min(deadlineMs, now_ + 1000));
    return true;
  }
  void WakeAt(uint64_t) override {}
  void PostQuit(int) override { quit_ = true; }

 private:
  uint64_t now_ = 1000;
  bool quit_ = false, keySent_ = false;
};

class StubTexts : public platform::TextRaster {
 public:
  platform::TextImage Rasterize(platform::Size, const std::u16string&, const platform::Font&, platform::TextAlign,
                                bool) override {
    return platform::TextImage{};
  }
  platform::Size Measure(const platform::Font& font, const std::u16string& text) override {
    return platform::Size{static_cast<int>(text.size()) * font.height, font.height};
  }
  std::vector<std::u16string> InstalledFonts() override { return {u"IPAGothic"}; }
};

class SilentEffects : public platform::EffectOutput {
 public:
  bool Open(uintptr_t) override { return false; }
  uint64_t Load(int, const std::u16string&) override { return 0; }
  bool Play(int) override { return true; }
  bool Close() override { return true; }
};

class SilentMusic : public platform::MusicOutput {
 public:
  void Start(const std::u16string&) override {}
  State Query() override { return State::Unknown; }
  void Rewind() override {}
  void Replace() override {}
  void Pause() override {}
  void Resume() override {}
  void StopAtClose() override {}
};

class StubDesktop : public platform::Desktop {
 public:
  std::u16string ProgramFolder() override { return platform::JoinPath(g_dataFolder, u""); }
  std::u16string UserDataFolder() override { return g_userFolder; }
  std::vector<platform::MonitorInfo> Monitors() override {
    return {platform::MonitorInfo{platform::Rect{0, 0, kWidth, kHeight}, 96, true}};
  }
  void ShowCursor(bool) override {}
  bool OpenInEditor(const std::u16string&) override { return false; }
  bool OpenUrl(const std::u16string&) override { return false; }
};

}  // namespace

namespace platform {

std::unique_ptr<FormHost> CreateFormHost(Form& form, const FormStyle&) { return std::make_unique<StubHost>(form); }
EventPort& Events() {
  static StubEvents events;
  return events;
}
TextRaster& Texts() {
  static StubTexts texts;
  return texts;
}
std::unique_ptr<EffectOutput> CreateEffectOutput() { return std::make_unique<SilentEffects>(); }
MusicOutput& Music() {
  static SilentMusic music;
  return music;
}
Desktop& DesktopServices() {
  static StubDesktop desktop;
  return desktop;
}

char16_t PathSeparator() { return u'/'; }
void HideApplicationWindow() {}
void TurnOffInputMethod() {}
bool WindowExists(uintptr_t) { return false; }
MessageResult ShowMessageBox(const std::u16string& text, MessageButtons, const std::u16string&) {
  std::fprintf(stderr, "message box: %s\n", ToUtf8(text).c_str());
  return MessageResult::Ok;
}
void ShowErrorBox(const std::u16string& message) { std::fprintf(stderr, "error box: %s\n", ToUtf8(message).c_str()); }

// No thread of its own: each job runs at once, as in a front end without threads.
class InlineWorker : public WorkerThread {
 public:
  void Run(std::function<void()> job) override { job(); }
};
std::unique_ptr<WorkerThread> CreateWorkerThread() { return std::make_unique<InlineWorker>(); }
std::unique_ptr<PictureAside> CreatePictureAside() { return nullptr; }
uint64_t PictureMemoryRoom() { return 256ull << 20; }

std::u16string ExecutablePath() { return JoinPath(g_dataFolder, u"pomuran-saver"); }
std::u16string DocumentsFolder() { return g_userFolder; }
std::u16string WindowsFolder() { return g_dataFolder; }

}  // namespace platform

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: contract_screen_only DATA_FOLDER USER_FOLDER\n");
    return 2;
  }
  g_dataFolder = platform::FromUtf8(argv[1]);
  g_userFolder = platform::FromUtf8(argv[2]);
  const int code = RunScreen();
  // Balls fell and landed: the frame at the end differs from the first one painted.
  const bool changed = !g_firstFrame.empty() && g_lastFrame.size() == g_firstFrame.size() && g_lastFrame != g_firstFrame;
  std::printf("screen-only backend: exit %d, %zu paints, %zu bands\n", code, g_paints, g_bands);
  if (code != 0 || g_paints == 0 || !changed) {
    std::fprintf(stderr, "the screen did not play on the screen-only backend\n");
    return 1;
  }
  return 0;
}
