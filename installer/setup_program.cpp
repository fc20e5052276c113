// The installer program: sets the application title (the caption of its message boxes),
// creates the window and runs the message loop until the window is closed.
#include "installer/setup_form.h"
#include "platform/application.h"

namespace installer {

int RunSetupProgram() {
  platform::SetApplicationTitle(kApplicationTitle);
  TForm1 form;
  std::unique_ptr<SetupWindow> window = CreateSetupWindow(form);
  if (!window) return 1;
  form.AttachWindow(window.get());
  form.FormCreate();
  window->Show();
  return RunSetupMessageLoop();
}

}  // namespace installer
