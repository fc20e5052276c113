// The installer program: sets the application title (the caption of its message boxes),
// creates the window and runs the message loop until the window is closed.
#include "installer/machine_part.h"
#include "installer/setup_form.h"
#include "installer/uninstall_program.h"
#include "platform/forms/application.h"

namespace installer {

namespace {

bool IsSwitch(const std::u16string& argument, const std::u16string& expected) {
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
  if (!arguments.empty()) {
    if (IsSwitch(arguments[0], u"/uninstall")) return RunUninstallProgram();
    if (IsSwitch(arguments[0], kMachineInstallSwitch)) return RunMachineInstall();
    if (IsSwitch(arguments[0], kMachineUninstallSwitch)) return RunMachineUninstall();
  }
  TForm1 form;
  std::unique_ptr<SetupWindow> window = CreateSetupWindow(form);
  if (!window) return 1;
  form.AttachWindow(window.get());
  form.FormCreate();
  window->Show();
  return RunSetupMessageLoop();
}

}  // namespace installer
