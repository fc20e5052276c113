// A form's X window. The main form draws into the program's target (platform/linux/
// x_display.h): its own override-redirect window covering the primary monitor, the root
// window, or a window another program gave it; other forms (a program shows only one)
// have windows of their own. The areas a form asks for wait in a list and are painted in
// the event port's wait: Form::PaintArea composes each and hands its bands here, and each
// band goes to the server through shared memory (XShmPutImage) where the server offers
// it, else as a plain XPutImage (platform/linux/x_band_upload.h).
//
// The window's input, size and visibility come in as X events: keys, clicks and motion
// only for a window of its own (a hack in another program's window takes no input; that
// program ends it), the size on ConfigureNotify, and a rest while the window is unmapped
// or fully obscured (VisibilityNotify, UnmapNotify), as the Windows screen rests while the
// display is off.
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/forms/form.h"
#include "platform/linux/x_band_upload.h"
#include "platform/linux/x_display.h"
#include "platform/linux/x_errors.h"
#include "platform/linux/x_keys.h"
#include "platform/linux/x_monitors.h"
#include "platform/linux/x_windows.h"
#include "platform/forms/repaint_areas.h"

namespace platform {
namespace {

using x11::X;

class XFormHost;
std::vector<XFormHost*>& Hosts() {
  static std::vector<XFormHost*> hosts;
  return hosts;
}

class XFormHost : public FormHost {
 public:
  XFormHost(Form& form, const FormStyle& style) : form_(form) {
    Display* display = X().display;
    const bool main = Hosts().empty();
    Hosts().push_back(this);
    if (!display) return;
    const Window target = main ? x11::TargetWindow() : 0;
    if (target) {
      Adopt(target);
    } else {
      Create(style, main);
    }
  }

  ~XFormHost() override {
    Destroy();
    Hosts().erase(std::find(Hosts().begin(), Hosts().end(), this));
  }

  void SetBounds(const Rect& bounds) override {
    bounds_ = bounds;
    // A window of another program keeps its place and size; the form learns its size
    // from ConfigureNotify.
    // The core's coordinates start at the primary monitor's top-left.
    if (window_ && owned_) {
      const Rect primary = x11::ScreenMonitors().front().bounds;
      XMoveResizeWindow(X().display, window_, primary.left + bounds.left, primary.top + bounds.top,
                        std::max(1, bounds.width), std::max(1, bounds.height));
    }
    dirty_.Reset(Rect{0, 0, bounds.width, bounds.height});
  }

  void SetVisible(bool visible) override {
    visible_ = visible;
    if (!window_ || !owned_) return;
    if (visible) {
      XMapRaised(X().display, window_);
    } else {
      XUngrabKeyboard(X().display, CurrentTime);
      XUngrabPointer(X().display, CurrentTime);
      XUnmapWindow(X().display, window_);
    }
    XFlush(X().display);
  }

  void Invalidate(const Rect& area) override { dirty_.Add(Intersect(area, Rect{0, 0, bounds_.width, bounds_.height})); }

  void PresentBand(const PixelView& band) override {
    if (!window_ || gone_) return;
    const Rect area = Intersect(band.Area(), Rect{0, 0, windowWidth_, windowHeight_});
    if (area.empty()) return;
    if (colorKeyEnabled_) {
      // Nothing lies below a screen saver's window to show through: the key colour is drawn
      // black, as a colour-keyed window over the bare X root shows.
      keyed_.resize(static_cast<size_t>(area.width) * area.height);
      Color* out = keyed_.data();
      for (int y = area.top; y < area.bottom(); ++y)
        for (int x = area.left; x < area.right(); ++x) {
          const Color c = band.at(x, y) & 0xFFFFFF;
          *out++ = c == colorKey_ ? 0 : c;
        }
      PixelView keyed{keyed_.data(), area.width, area.height, area.width, area.left, area.top};
      upload_.Put(window_, gc_, visual_, depth_, keyed, area);
      return;
    }
    upload_.Put(window_, gc_, visual_, depth_, band, area);
  }

  void SetColorKey(bool enabled, Color key) override {
    colorKeyEnabled_ = enabled;
    colorKey_ = key & 0xFFFFFF;
    Invalidate(Rect{0, 0, bounds_.width, bounds_.height});
  }
  void SetImeEnabled(bool) override {}
  // The rest follows the window's visibility (VisibilityNotify, UnmapNotify), which covers
  // the display's power saving too: xscreensaver unmaps its window when it powers the
  // display down.
  void WatchDisplayPower() override {}

  void Destroy() override {
    if (!window_) return;
    if (X().display && !gone_) {
      if (owned_) {
        XDestroyWindow(X().display, window_);
      } else {
        XSelectInput(X().display, window_, NoEventMask);
      }
      if (gc_) XFreeGC(X().display, gc_);
      if (invisibleCursor_) XFreeCursor(X().display, invisibleCursor_);
      XFlush(X().display);
    }
    gc_ = nullptr;
    window_ = 0;
  }

  uintptr_t NativeHandle() const override { return window_; }

  Window window() const { return window_; }
  Form& form() { return form_; }
  bool gone() const { return gone_; }
  bool viewable() const { return mapped_ && !obscured_; }

  void Handle(XEvent& event) {
    switch (event.type) {
      case Expose:
        dirty_.Add(Rect{event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
        break;
      case ConfigureNotify:
        Resized(event.xconfigure.width, event.xconfigure.height);
        break;
      case MapNotify:
        mapped_ = true;
        // An override-redirect window takes the keyboard once it is on the screen (a grab
        // of an unmapped window fails).
        if (owned_ && main_) GrabInput();
        ViewChanged();
        break;
      case UnmapNotify:
        mapped_ = false;
        ViewChanged();
        break;
      case VisibilityNotify:
        obscured_ = event.xvisibility.state == VisibilityFullyObscured;
        ViewChanged();
        break;
      case DestroyNotify:
        // The event port closes the form (music and device closed on the way).
        if (event.xdestroywindow.window == window_) gone_ = true;
        break;
      case KeyPress:
        form_.DispatchKeyDown(x11::VirtualKeyOf(event.xkey), x11::ShiftStateOf(event.xkey.state));
        break;
      case ButtonPress:
        if (event.xbutton.button <= 3)
          form_.DispatchMouseDown(event.xbutton.button == 3   ? MouseButton::Right
                                  : event.xbutton.button == 2 ? MouseButton::Middle
                                                              : MouseButton::Left,
                                  event.xbutton.x, event.xbutton.y);
        break;
      case MotionNotify:
        form_.DispatchMouseMove(event.xmotion.x, event.xmotion.y);
        break;
      default:
        break;
    }
  }

  bool Paint() {
    if (dirty_.empty() || !visible_ || !window_ || gone_ || !viewable()) return false;
    for (const Rect& area : dirty_.Take()) form_.PaintArea(area);
    upload_.EndPass();
    return true;
  }

 private:
  void Adopt(Window target) {
    Display* display = X().display;
    XWindowAttributes attributes;
    x11::ErrorTrap trap;
    if (!XGetWindowAttributes(display, target, &attributes) || trap.Failed()) {
      std::fprintf(stderr, "pomuran-saver: the window 0x%lx does not exist\n", static_cast<unsigned long>(target));
      gone_ = true;
      return;
    }
    // The bands go out as 32-bit pixels: a window of another visual cannot take them.
    if (attributes.visual->c_class != TrueColor || (attributes.depth != 24 && attributes.depth != 32)) {
      std::fprintf(stderr, "pomuran-saver: the window 0x%lx is not a 24- or 32-bit TrueColor window\n",
                   static_cast<unsigned long>(target));
      gone_ = true;
      return;
    }
    window_ = target;
    owned_ = false;
    main_ = true;
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    windowWidth_ = attributes.width;
    windowHeight_ = attributes.height;
    mapped_ = attributes.map_state != IsUnmapped;
    // Structure, exposure and visibility only: the program that owns the window (the
    // screen-saver daemon) takes the input and ends the hack itself.
    XSelectInput(display, window_, StructureNotifyMask | ExposureMask | VisibilityChangeMask);
    gc_ = XCreateGC(display, window_, 0, nullptr);
    XSync(display, False);
  }

  void Create(const FormStyle& style, bool main) {
    Display* display = X().display;
    const int screen = X().screen;
    main_ = main;
    owned_ = true;
    XVisualInfo chosen{};
    if (!XMatchVisualInfo(display, screen, 24, TrueColor, &chosen)) {
      std::fprintf(stderr, "pomuran-saver: the X screen has no 24-bit TrueColor visual\n");
      return;
    }
    visual_ = chosen.visual;
    depth_ = chosen.depth;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = style.topMost ? True : False;
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.border_pixel = 0;
    attributes.colormap = XCreateColormap(display, X().root, visual_, AllocNone);
    attributes.event_mask = StructureNotifyMask | ExposureMask | VisibilityChangeMask | KeyPressMask |
                            ButtonPressMask | PointerMotionMask;
    window_ = XCreateWindow(display, X().root, 0, 0, 1, 1, 0, depth_, InputOutput, visual_,
                            CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    const std::string title = "pomuran-saver";
    XStoreName(display, window_, title.c_str());
    gc_ = XCreateGC(display, window_, 0, nullptr);
    windowWidth_ = windowHeight_ = 1;
  }

  void GrabInput() {
    Display* display = X().display;
    XSetInputFocus(display, window_, RevertToParent, CurrentTime);
    XGrabKeyboard(display, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    XGrabPointer(display, window_, True, ButtonPressMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None,
                 invisibleCursor_, CurrentTime);
  }

 public:
  // The cursor over a window of its own; another program's window keeps its cursor.
  void ShowCursor(bool show) {
    if (!window_ || !owned_) return;
    Display* display = X().display;
    if (!invisibleCursor_) {
      static const char empty[8] = {0};
      const Pixmap blank = XCreateBitmapFromData(display, window_, empty, 8, 8);
      XColor black{};
      invisibleCursor_ = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
      XFreePixmap(display, blank);
    }
    if (show) {
      XUndefineCursor(display, window_);
    } else {
      XDefineCursor(display, window_, invisibleCursor_);
    }
    XFlush(display);
  }

 private:
  void Resized(int width, int height) {
    if (width == windowWidth_ && height == windowHeight_) return;
    windowWidth_ = width;
    windowHeight_ = height;
    if (!owned_) form_.DispatchResize(width, height);
  }

  void ViewChanged() {
    const bool now = viewable();
    if (now == shownAsViewable_) return;
    shownAsViewable_ = now;
    if (main_) form_.DispatchDisplayPower(now);
    if (now) dirty_.Reset(Rect{0, 0, bounds_.width, bounds_.height});
  }

  Form& form_;
  Window window_ = 0;
  GC gc_ = nullptr;
  Visual* visual_ = nullptr;
  int depth_ = 24;
  bool owned_ = false, main_ = false, gone_ = false;
  bool visible_ = false, mapped_ = false, obscured_ = false, shownAsViewable_ = true;
  int windowWidth_ = 0, windowHeight_ = 0;
  Rect bounds_;
  bool colorKeyEnabled_ = false;
  Color colorKey_ = 0;
  Cursor invisibleCursor_ = 0;
  RepaintAreas dirty_;
  x11::BandUpload upload_;
  std::vector<Color> keyed_;
};

XFormHost* MainHost() {
  for (XFormHost* host : Hosts())
    if (host->form().IsMainForm()) return host;
  return nullptr;
}

}  // namespace

namespace x11 {

void HandleWindowEvent(XEvent& event) {
  for (XFormHost* host : Hosts())
    if (host->window() == event.xany.window) {
      host->Handle(event);
      return;
    }
}

bool PaintWaitingAreas() {
  const std::vector<XFormHost*> hosts = Hosts();  // painting makes or ends no window
  bool painted = false;
  for (XFormHost* host : hosts) painted |= host->Paint();
  return painted;
}

bool MainWindowGone() {
  XFormHost* host = MainHost();
  return host && host->gone();
}

bool MainWindowViewable() {
  XFormHost* host = MainHost();
  return host && host->viewable();
}

Form* MainWindowForm() {
  XFormHost* host = MainHost();
  return host ? &host->form() : nullptr;
}

void ShowMainCursor(bool show) {
  if (XFormHost* host = MainHost()) host->ShowCursor(show);
}

}  // namespace x11

std::unique_ptr<FormHost> CreateFormHost(Form& form, const FormStyle& style) {
  return std::make_unique<XFormHost>(form, style);
}

}  // namespace platform
