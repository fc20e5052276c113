// The installer's one window as a backend builds it: the Win32 backend makes a real window
// with two push buttons from TForm1's design and sends their clicks to the form; the
// headless backend records what the form asks of it.
#pragma once
#include <memory>
#include <string>

namespace installer {

class TForm1;

class SetupWindow {
 public:
  virtual ~SetupWindow() = default;
  // Shows the window, centred on the desktop, and makes it the active one.
  virtual void Show() = 0;
  // Closes the window; the message loop then ends and with it the installer.
  virtual void Close() = 0;
  // Opens a file with the shell's "open" verb, the window as owner; the result is not judged.
  virtual void OpenWithShell(const std::u16string& path) = 0;
};

// Creates the (hidden) window of `form`; null when the system refuses. The window sends
// the button clicks and the system menu's close to the form, and reads the caption of
// Label1 from it whenever it paints.
std::unique_ptr<SetupWindow> CreateSetupWindow(TForm1& form);

// Runs the message loop until the window has been closed; returns the exit code.
int RunSetupMessageLoop();

}  // namespace installer
