// Common dialogs of the headless backend: each call is recorded and answered from the
// test's queue; an empty queue answers Cancel.
#include <string>

#include "platform/backend_dialogs.h"
#include "platform/headless/dialog_fakes.h"
#include "platform/headless/recorder.h"

namespace platform {
namespace {

template <typename T>
std::optional<T> NextAnswer(std::deque<std::optional<T>>& queue) {
  // Runs before the queue is looked at, so a test's hook can still queue the answer this very call
  // takes.
  if (headless::Fakes().whileCommonDialogOpen) headless::Fakes().whileCommonDialogOpen();
  if (queue.empty()) return std::nullopt;
  // A queued nullopt is used up like any other answer and reads as Cancel, so a test can place a
  // Cancel between two real answers.
  std::optional<T> answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

std::u16string Number(int value) {
  std::string digits = std::to_string(value);
  // The digits and a minus sign are ASCII, so each char widens to the same UTF-16 unit.
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

bool RunFontDialog(Font& font) {
  auto& fakes = headless::Fakes();
  // The call and the incoming font are recorded before the hook runs and before `font` is
  // overwritten; a height of 12 ends the record in " 12".
  headless::Recorded().calls.push_back(u"FontDialog " + font.name + u" " + Number(font.height));
  fakes.fontDialogInitialFonts.push_back(font);
  std::optional<Font> answer = NextAnswer(fakes.fontAnswers);
  if (!answer) return false;
  font = *answer;
  return true;
}

// The unnamed second argument is neither recorded nor used; on Cancel `path` keeps its value.
bool RunOpenFileDialog(const std::u16string& title, const std::u16string&, std::u16string& path) {
  headless::Recorded().calls.push_back(u"OpenFileDialog " + title);
  std::optional<std::u16string> answer = NextAnswer(headless::Fakes().openFileAnswers);
  if (!answer) return false;
  path = *answer;
  return true;
}

bool RunOpenPictureDialog(const std::u16string& title, std::vector<std::u16string>& paths) {
  headless::Recorded().calls.push_back(u"PictureDialog " + title);
  std::optional<std::vector<std::u16string>> answer = NextAnswer(headless::Fakes().pictureAnswers);
  if (!answer) return false;
  // The answer replaces the caller's list; nothing is appended to it.
  paths = *answer;
  return true;
}

bool RunFolderChooser(const std::u16string& prompt, std::u16string& folder) {
  headless::Recorded().calls.push_back(u"FolderChooser " + prompt);
  std::optional<std::u16string> answer = NextAnswer(headless::Fakes().folderAnswers);
  if (!answer) return false;
  folder = *answer;
  return true;
}

}  // namespace platform
