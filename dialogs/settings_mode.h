// Configuration mode of the screen saver: the settings dialog, created first and the main
// window, and the picture list dialog, created after it and hidden until the settings
// dialog shows it.
#pragma once

#include "dialogs/picture_select_form.h"
#include "dialogs/settei_form.h"

// Both dialogs of one configuration run, made in their order and joined.
struct SettingsDialogs {
  SettingsDialogs();
  TSetteiForm Settei;
  TPictureSelectForm PictureSelect;
};

// Runs configuration mode until the settings dialog closes; returns the exit code.
// `showAtOnce` (the "/c" switch) shows the settings dialog before the loop starts;
// otherwise the loop shows it on entry. Either way the user sees the same dialog.
int RunSettingsMode(bool showAtOnce);
