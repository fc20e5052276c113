// What the headless backend does in place of the user at a dialog and of the system's
// dialogs, shell and processes. A test queues the user's answers before it acts; every
// call is also noted in Recorded().calls ("ShowModal 背景画の選択", "OpenFileDialog 曲の選択",
// "FolderChooser <prompt>", "FontDialog <name> <height>", "PictureDialog <title>",
// "StartProcess <command line>", "RunElevated <program> <parameters>").
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/canvas.h"
#include "platform/controls/dialog_form.h"
#include "platform/system/elevation.h"

namespace platform::headless {

struct DialogFakes {
  // What the user does in a modal dialog, one action per showing; afterwards the user
  // closes it with the close box. With no action queued the user closes it at once.
  std::deque<std::function<void(DialogForm&)>> modalActions;
  // What the user does in the main dialog once the loop runs; then the user closes it.
  std::deque<std::function<void(DialogForm&)>> mainLoopActions;

  // Answers of the common dialogs, one per call; nullopt or an empty queue is Cancel.
  std::deque<std::optional<std::u16string>> openFileAnswers;
  std::deque<std::optional<std::u16string>> folderAnswers;
  std::deque<std::optional<std::vector<std::u16string>>> pictureAnswers;
  std::deque<std::optional<Font>> fontAnswers;
  std::vector<Font> fontDialogInitialFonts;  // the font each font dialog opened with
  // Runs while any of the common dialogs is open, before it answers.
  std::function<void()> whileCommonDialogOpen;

  // Opening these files or addresses (the desktop's OpenInEditor, OpenUrl) fails.
  std::vector<std::u16string> failingShellTargets;

  // Whether a program starts, and what happens while it runs (the user editing in
  // Notepad, or using our dialog meanwhile). The process ends after that.
  bool processStarts = true;
  std::function<void()> whileProcessRuns;
  // Whether files are watched (WatchFile answers a watch, as on a desktop whose editor runs
  // on after its launcher ended) or not (Windows: Notepad is waited for).
  bool watchesFiles = false;

  // What happens when a program asks to run with the administrator's rights: the user's
  // answer and, when the program runs, what it does and its exit code (a test runs the
  // program's own entry there, as the administrator would see the machine).
  std::function<ElevatedRun(const std::u16string& program, const std::u16string& parameters)> elevatedRuns;
};

DialogFakes& Fakes();
void ResetDialogFakes();
// The file at `path` changed: runs the handler of every live watch of it. Answers how many ran.
int FileChanged(const std::u16string& path);

}  // namespace platform::headless
