// The settings dialog of the Linux program ("pomuran-saver --settings"). It is a program of
// its own, pomuran-saver-settings (the GTK dialogs, app/linux/gtk/), so that the hack never
// loads GTK: the hack's start and memory are those of a screen alone.
#pragma once

// Replaces the process by the settings program: beside this program (the build tree), else
// in /usr/libexec/pomuran-saver/. Answers an exit code only when there is none to start,
// after saying so.
int RunSettingsDialog(int argc, char** argv);
