// What a backend provides: the whole contract between the portable core and one front end
// (Win32, the headless test backend, a browser). docs/architecture.md shows the layers.
//
// The core owns everything a backend would otherwise write again: the forms and their
// graphic controls, the timers and their scheduler (platform/timing/scheduler.h), the band
// compositor that paints a form area band by band, the cache of rasterised captions and
// their blending, the play model and its view, the stores, the decoders, the files on a
// POSIX system. A backend only moves pixels, captions, sounds and events across its border.
//
// A backend is a library that defines the six functions at the end of this header and the
// objects they return. All calls come from the one user-interface thread. Texts are UTF-16.
// Nothing here is Win32: a window handle is an opaque number, a path is what the desktop
// service handed out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pictures/bitmap.h"
#include "platform/base/colors.h"
#include "platform/base/geometry.h"
#include "platform/system/monitors.h"
#include "platform/text/text_image.h"

namespace platform {

class Form;
struct Font;
enum class TextAlign;

// 1. Window: one per form (the full screen, a monitor cover, the preview): one native
//    window, or headless one recorded window with an in-memory frame. A form talks to its
//    window only through these operations; the window calls back Form::PaintArea for areas
//    to draw and the Form::Dispatch* entry points for input, size, display power and a
//    window destroyed from outside.
struct FormStyle {
  std::u16string caption;
  std::u16string className = u"TForm";  // the window class, named after the form's class
  bool borderless = true;
  bool topMost = false;       // stays above other windows (the full screen)
  bool toolWindow = false;    // no taskbar button
  uintptr_t parent = 0;       // non-zero: a child window of this native window
};

class FormHost {
 public:
  virtual ~FormHost() = default;
  virtual void SetBounds(const Rect& bounds) = 0;  // in parent (screen) coordinates
  virtual void SetVisible(bool visible) = 0;
  // Asks for `area` (client coordinates) to be painted: the host calls Form::PaintArea for
  // it, now or when its window system says so, merged with other areas as it likes.
  virtual void Invalidate(const Rect& area) = 0;
  // One finished band of a paint, at its place in the client area (band.Area(), rows contiguous); only
  // called from inside Form::PaintArea.
  virtual void PresentBand(const PixelView& band) = 0;
  // Colour-key transparency of the whole window: pixels of `key` show what lies below.
  virtual void SetColorKey(bool enabled, Color key) = 0;
  virtual void SetImeEnabled(bool enabled) = 0;
  // Asks the system to tell this window when the console display turns off or on again
  // (Form::DispatchDisplayPower); the request ends with the window.
  virtual void WatchDisplayPower() = 0;
  virtual void Destroy() = 0;                      // the native window goes away
  virtual uintptr_t NativeHandle() const = 0;
};

// 2. Events: the clock and the wait. The core's scheduler runs the timers; a backend only
//    waits. Window events that arrive during a wait go to the forms' Dispatch* entry points.
class EventPort {
 public:
  virtual ~EventPort() = default;
  // Milliseconds on a steady clock (the tests' and the simulator's clock is virtual).
  virtual uint64_t NowMs() = 0;
  // Handles the events waiting now, then waits for more until `deadlineMs` (NowMs's
  // scale; kNoDeadline waits for an event) and handles those. Returns early after events
  // were handled. False when the program is to end: the quit that PostQuit asked for (or
  // the system's own) arrived, and is used up.
  virtual bool WaitForEvents(uint64_t deadlineMs) = 0;
  static constexpr uint64_t kNoDeadline = ~uint64_t{0};
  // The core's next timer is due at `dueMs` (kNoDeadline: no timer runs). Told at every
  // change, also while the program is inside a loop it does not own (a system message
  // box's): a backend whose events can be handled there wakes itself at that time and
  // calls RunDueTimers (platform/timing/scheduler.h), so the timers keep running. A backend whose
  // only waits are WaitForEvents may ignore it.
  virtual void WakeAt(uint64_t dueMs) = 0;
  // Asks every loop that handles events to end: the next WaitForEvents returns false, and
  // loops the system runs (a message box's) end too. QuitMessageLoop calls it.
  virtual void PostQuit(int exitCode) = 0;
};

// 3. Text raster: captions become coverage images; the core caches and blends them.
class TextRaster {
 public:
  virtual ~TextRaster() = default;
  // Draws `text` in a box of `box` pixels (wrapped at its width when `wordWrap`, clipped to
  // the box) and answers the part the glyphs touch (see TextImage).
  virtual TextImage Rasterize(Size box, const std::u16string& text, const Font& font, TextAlign align,
                              bool wordWrap) = 0;
  // Width and height of one line of text in this font.
  virtual Size Measure(const Font& font, const std::u16string& text) = 0;
  // Face names of the installed screen fonts, sorted, each once.
  virtual std::vector<std::u16string> InstalledFonts() = 0;
};

// 4. Effect output: short wave sounds on numbered channels. Opened only while effects play:
//    Open, then Loads and Plays, then Close; every Open is followed by a Close, a failed one
//    too, so whatever it did open is released.
class EffectOutput {
 public:
  virtual ~EffectOutput() = default;
  // Opens the device for the window `owner`. False: no usable device.
  virtual bool Open(uintptr_t owner) = 0;
  // Loads the wave file at `path` into `channel`. Answers the sound's length in
  // milliseconds, 0 when the file is missing or unusable (that effect stays silent), or
  // kDeviceFailed when the device failed (every effect goes silent).
  virtual uint64_t Load(int channel, const std::u16string& path) = 0;
  static constexpr uint64_t kDeviceFailed = ~uint64_t{0};
  // Plays the channel's sound from its start (a loaded-but-empty channel plays nothing).
  // False when the device failed.
  virtual bool Play(int channel) = 0;
  // Releases every sound and the device. False when the device did not let go cleanly.
  virtual bool Close() = 0;
};

// 5. Music output: one song at a time, repeated or replaced by the core's music player.
class MusicOutput {
 public:
  virtual ~MusicOutput() = default;
  enum class State { Unknown, Playing, NotPlaying };
  // Opens the song at `path` and starts it.
  virtual void Start(const std::u16string& path) = 0;
  // Unknown when no song is open or the device cannot say.
  virtual State Query() = 0;
  // Plays the open song again from its start.
  virtual void Rewind() = 0;
  // Stops and closes the open song before another starts; a failure is shown to the user.
  virtual void Replace() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // The screen closes: the song stops; a failure is shown to the user.
  virtual void StopAtClose() = 0;
};

// 6. Desktop: where data lives, the monitors, the cursor, and handing a file or address
//    to the desktop's own programs.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // The folder of the shipped data's parent (the running program's folder), ending in a
  // path delimiter.
  virtual std::u16string ProgramFolder() = 0;
  // The user's own data folder (settings, added idioms), without a trailing delimiter.
  virtual std::u16string UserDataFolder() = 0;
  // Every monitor, the primary first; never empty.
  virtual std::vector<MonitorInfo> Monitors() = 0;
  // One step of the cursor's display counter: down to hide, up to show.
  virtual void ShowCursor(bool show) = 0;
  // Opens a text file in the user's editor; false when it could not be started.
  virtual bool OpenInEditor(const std::u16string& path) = 0;
  // Opens a web address in the browser; false when it could not be opened.
  virtual bool OpenUrl(const std::u16string& url) = 0;
};

// The backend's objects: a window for each form, and one of each service.
std::unique_ptr<FormHost> CreateFormHost(Form& form, const FormStyle& style);
EventPort& Events();
TextRaster& Texts();
std::unique_ptr<EffectOutput> CreateEffectOutput();
MusicOutput& Music();
Desktop& DesktopServices();

}  // namespace platform
