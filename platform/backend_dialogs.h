// Part 9 of the backend contract (platform/backend.h), optional: the dialogs. A front end
// that runs the settings dialog and the picture list dialog (dialogs/) provides a native
// window for each dialog and its window controls (platform/controls/), the system's common
// dialogs and the start of another program. Win32 has them, the headless backend answers
// them from queues a test fills (platform/headless/dialog_fakes.h); a front end with a
// settings page of its own (the browser) leaves this part out and links no dialog.
//
// Every common dialog is modal over the active window and returns false when the user
// cancels.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/controls/dialog_form.h"
#include "platform/forms/canvas.h"
#include "platform/system/file_watch.h"
#include "platform/system/process.h"

namespace platform {

// The backend's side of one dialog (DialogPeer, platform/controls/dialog_form.h), made for
// each dialog when it is created.
std::unique_ptr<DialogPeer> CreateDialogPeer(DialogForm& form, const DialogStyle& style);

// Runs the program's dialog loop: shows the main dialog if it is hidden and returns the
// exit code once it has closed. (Headless: runs the test's queued actions, then closes it.)
// While a dialog is open, platform::ProcessPendingMessages also handles its keys (Tab,
// Space, arrows).
int RunDialogLoop(DialogForm& mainForm);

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

// Starts `commandLine` (Notepad on the added-idiom file) with a start-up information of its
// own (none of ours passed on), the default error mode and no inherited handles. Null when the program could not be started.
std::unique_ptr<ChildProcess> StartChildProcess(const std::u16string& commandLine);

// Opens the text file at `path` in the user's editor; the process ends when the editor
// does, as far as the system can tell (a desktop's launcher may hand the file to an editor
// that runs on, and end at once: the dialog then watches the file). Windows: Notepad of
// the Windows folder (NotepadCommandLine, platform/system/process.h). Null when no editor
// could be started.
std::unique_ptr<ChildProcess> StartTextEditor(const std::u16string& path);

// Watches the file at `path` (which may not exist yet) and calls `changed` on the
// user-interface thread after each change, for as long as the watch lives. Null where the
// editor is waited for instead (Windows' Notepad) or the file cannot be watched.
std::unique_ptr<FileWatch> WatchFile(const std::u16string& path, std::function<void()> changed);

}  // namespace platform
