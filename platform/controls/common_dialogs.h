// The system's common dialogs that the settings dialogs run: the font dialog, the
// file-open dialog for one song, the picture file-open dialog (several files at once) and
// the folder chooser. Each is modal over the active window and returns false when the
// user cancels. The headless backend answers them from queues a test fills
// (platform/headless/dialog_fakes.h).
#pragma once
#include <string>
#include <vector>

#include "platform/forms/canvas.h"

namespace platform {

// Opens with `font` (name, character height, style, colour; Shift-JIS character set), with
// the effects section (underline, strike-out, colour) shown. On OK, `font` is the choice.
bool RunFontDialog(Font& font);

// One existing file. `filter` pairs a description with patterns: "midiファイル(*.mid)|*.mid".
bool RunOpenFileDialog(const std::u16string& title, const std::u16string& filter, std::u16string& path);

// One or more existing picture files, in the order the dialog returns them; offers the
// picture formats the program can load (JPEG, PNG and bitmap), with an entry for all first.
bool RunOpenPictureDialog(const std::u16string& title, std::vector<std::u16string>& paths);

// A file-system folder, starting from the desktop, with `prompt` above the tree and no
// button for making folders.
bool RunFolderChooser(const std::u16string& prompt, std::u16string& folder);

}  // namespace platform
