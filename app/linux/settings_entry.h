// The settings dialog of the Linux program ("pomuran-saver --settings"). It is a part of
// its own (the GTK dialogs, built in with POMU_LINUX_SETTINGS); a build without it says so.
#pragma once

// Runs the settings dialog until it closes; answers the program's exit code.
int RunSettingsDialog(int argc, char** argv);
