// What a backend provides: the whole contract between the portable core and one front end
// (Win32, the headless test backend, a browser, an X11 desktop). docs/architecture.md shows
// the layers and the folders.
//
// The core owns everything a backend would otherwise write again: the forms and their
// graphic controls, the timers and their scheduler (platform/timing/scheduler.h), the band
// compositor that paints a form area band by band, the cache of rasterised captions and
// their blending, the play model and its view, the stores, the decoders. A backend only
// moves pixels, captions, sounds and events across its border.
//
// A backend is a library that defines what this header declares: the six interfaces and the
// factories that make them (parts 1 to 6), a short list of free functions (part 7), the
// file services of the contract page named in part 8, and the worker thread, memory room and
// pictures decoded aside of the pages named in part 11. Two more pages are optional: the
// dialogs (part 9), for a front end with native dialogs, and the Windows-style sound devices
// (part 10), for a backend that plays through DirectSound and MCI. A backend that leaves an
// optional part out links as long as it does not link the code built on it: the screen alone
// (RunScreen, app/screen_entry.h) needs parts 1 to 8 only; tests/contract/ holds such a
// backend, which the unit tests link and play.
//
// The web backend (platform/web/) is the shortest real backend to read; the headless backend
// (platform/headless/) is the test backend, with recording fakes; docs/architecture.md says
// how a backend is built and linked (cmake/backend-<name>.cmake).
//
// Contract pages: platform/system/files.h platform/backend_dialogs.h platform/system/directsound.h platform/system/mci.h platform/system/worker_thread.h platform/system/memory_room.h platform/pictures/picture_aside.h
//
// Every call comes from the one user-interface thread. Texts are UTF-16. Nothing here is
// Win32: a window handle is an opaque number. Paths are the desktop's own texts joined by
// the core with JoinPath (platform/system/paths.h), which uses PathSeparator (part 7).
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
#include "platform/system/files.h"  // contract page: part 8, the file services

namespace platform {

class Form;
struct Font;
enum class TextAlign;

// 1. Window: one per form (the full screen, a monitor cover, the preview): one native
//    window, or headless one recorded window with an in-memory frame. A form talks to its
//    window only through these operations; the window calls back Form::PaintArea for areas
//    to draw and the Form::Dispatch* entry points for input, size, display power and a
//    window destroyed from outside.
//    Protocol: the core makes a form's host first (CreateFormHost), then sets its bounds,
//    invalidates the whole client area and shows it. Painting happens only when the host
//    calls form.PaintArea(area) (best from inside EventPort::WaitForEvents, after the events
//    of the wait were handled), and PresentBand comes only from inside that call. Input goes
//    to Form::DispatchKeyDown(key, shift) with key a Windows virtual-key code
//    (platform/forms/virtual_keys.h lists the codes a backend maps its keys to) and shift the
//    ShiftBits of platform/forms/form.h; DispatchMouseMove and DispatchMouseDown take client
//    coordinates (pixels from the window's top-left). The first mouse position reported to a
//    screen is where the pointer rests, not a movement.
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
//    Font (platform/forms/canvas.h): `height` is the em height in pixels (a Windows font of
//    lfHeight -height), `style` the FontStyleBits (bold, italic, underline, strike-out), the
//    name a face name that may be a Windows one: a backend without it draws the first
//    installed face of FaceFallbacks (platform/text/face_fallbacks.h).
//    Caption rules, as Windows' DrawText draws them: the text starts at the box's top; a
//    line is aligned left, right or centred in the box's width; with `wordWrap` a line
//    breaks at the last space that fits, or between two Japanese characters, or inside a
//    word longer than the box; without it the caption is one line, clipped; CR LF and LF
//    break lines; tabs expand to eight average character widths; '&' is drawn as it is.
class TextRaster {
 public:
  virtual ~TextRaster() = default;
  // Draws `text` in a box of `box` pixels (wrapped at its width when `wordWrap`, clipped to
  // the box) and answers the part the glyphs touch (see TextImage).
  virtual TextImage Rasterize(Size box, const std::u16string& text, const Font& font, TextAlign align,
                              bool wordWrap) = 0;
  // Width of one line of text in this font (its advance, no wrapping) and the font's line
  // height (ascent plus descent); what an auto-sized label takes.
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
  // Empty when the system names no folder for it (a broken profile without a documents
  // folder): then the user has no files, rather than files in the root of a drive.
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

// 7. Free functions of the front end.
// The path delimiter of the desktop's paths: u'\\' on Windows and wherever paths are written
// the Windows way (the headless backend, the browser's file system), u'/' on a POSIX desktop
// whose paths the user sees.
char16_t PathSeparator();
// Hides the application's own top-level window, so no taskbar button shows (nothing where
// the front end has none).
void HideApplicationWindow();
// Turns the input method off for the calling thread before its first window: keys then reach
// the screen at once (nothing where the front end has no input method of its own).
void TurnOffInputMethod();
// Whether another program's window, by native handle, still exists (the preview's host).
bool WindowExists(uintptr_t window);
// Text in the system's ANSI code page (Shift-JIS, code page 932, on a Japanese system) and
// back: the encoding of the settings file, the added-idiom file and MCI command strings.
// platform/posix/text_iconv.cpp serves a POSIX system through iconv.
// UTF-16 -> code page: characters the code page cannot spell become '?'.
std::string ToAnsi(const std::u16string& text);
// Code page -> UTF-16: invalid bytes become U+FFFD (or '?' on Windows).
std::u16string FromAnsi(const std::string& bytes);
enum class MessageButtons { Ok, YesNo };
enum class MessageResult { Ok, Yes, No };
// A modal box with the application title as caption unless one is given. A front end with
// no boxes of its own answers Ok (or No) at once.
MessageResult ShowMessageBox(const std::u16string& text, MessageButtons buttons = MessageButtons::Ok,
                             const std::u16string& caption = std::u16string());
// The standard error box (an OK box with an error icon).
void ShowErrorBox(const std::u16string& message);

// 8. Files: the contract page platform/system/files.h (included above): the file services
//    and the special folders (ExecutablePath, DocumentsFolder, WindowsFolder). The POSIX
//    implementation of the file services (platform/posix/files_posix.cpp) serves every
//    backend on a POSIX system; such a backend then defines only the special folders.
//
// 9. Dialogs (optional): the contract page platform/backend_dialogs.h: native dialog windows,
//    the common dialogs and the start of another program, for front ends that run the
//    settings dialogs (Win32, headless, an X11 desktop with GTK).
//
// 10. Windows-style sound devices (optional): the contract pages platform/system/directsound.h
//    (SystemDirectSound) and platform/system/mci.h (MciSendString, MciExecute). A backend
//    that has them links sound/dsound_mci/system_sound_outputs.cpp, which makes parts 4 and
//    5 from the core's sound component and MCI music output; any other backend defines
//    CreateEffectOutput and Music itself.
//
// 11. Work off the user-interface thread: the contract pages platform/system/worker_thread.h
//    (CreateWorkerThread: one thread for slow work such as decoding a photo; a front end
//    without threads runs each job at once), platform/system/memory_room.h
//    (PictureMemoryRoom: the memory one picture's decoding may take now) and
//    platform/pictures/picture_aside.h (CreatePictureAside: pictures a backend decodes
//    elsewhere, as the browser page does in a Web Worker; null from every other backend).

}  // namespace platform
