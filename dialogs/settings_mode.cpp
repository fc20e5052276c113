// Configuration mode: make both dialogs, show the settings dialog, run until it closes.
#include "dialogs/settings_mode.h"

#include "platform/backend_dialogs.h"
#include "platform/forms/application.h"

SettingsDialogs::SettingsDialogs() : PictureSelect(Settei) {
  Settei.PictureSelectForm = &PictureSelect;
  Settei.Form.SetMainForm(true);
}

int RunSettingsMode(bool showAtOnce) {
  platform::HideApplicationWindow();
  SettingsDialogs dialogs;
  if (showAtOnce) dialogs.Settei.Form.Guarded([&] { dialogs.Settei.Form.Show(); });
  return platform::RunDialogLoop(dialogs.Settei.Form);
}
