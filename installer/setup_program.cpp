// The installer program: sets the application title (the caption of its message boxes),
// creates the window and runs the message loop until the window is closed.
#include "installer/setup_form.h"
#include "installer/uninstall_program.h"
#include "platform/application.h"

namespace installer {

namespace {

bool IsUninstallSwitch(const std::u16string& argument) {
  const std::u16string expected = u"/uninstall";
  if (argument.size() != expected.size()) return false;
  for (size_t i = 0; i < argument.size(); ++i) {
    char16_t c = argument[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != expected[i]) return false;
  }
  return true;
}

}  // namespace

int RunSetupProgram(const std::vector<std::u16string>& arguments) {
  platform::SetApplicationTitle(kApplicationTitle);
  if (!arguments.empty() && IsUninstallSwitch(arguments[0])) return RunUninstallProgram();
  TForm1 form;
  std::unique_ptr<SetupWindow> window = CreateSetupWindow(form);
  if (!window) return 1;
  form.AttachWindow(window.get());
  form.FormCreate();
  window->Show();
  return RunSetupMessageLoop();
}

}  // namespace installer
