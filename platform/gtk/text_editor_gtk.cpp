// The user's text editor on a Linux desktop, and watching the file it edits.
//
// The editor is the one $VISUAL names, when it is set (waited for, as Notepad on Windows);
// otherwise xdg-open hands the file to the desktop's editor for text files, and usually
// ends at once while that editor runs on: the settings dialog then follows the file's saves
// through a watch (GIO's file monitor, inotify on Linux). The waits run GLib's loop, so the
// dialogs keep answering the user meanwhile.
#include <gio/gio.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend_dialogs.h"
#include "platform/gtk/gtk_session.h"
#include "platform/posix/native_path.h"
#include "platform/system/process.h"

namespace platform {
namespace {

// Shared with the child watch, which may outlive the handle.
struct ChildState {
  bool ended = false;
};

class EditorProcess : public ChildProcess {
 public:
  explicit EditorProcess(std::shared_ptr<ChildState> state) : state_(std::move(state)) {}
  bool HasEnded() override {
    // Lets a child watch that is due report the end first.
    while (!state_->ended && g_main_context_iteration(nullptr, FALSE)) {
    }
    return state_->ended;
  }
  void WaitForEndOrInput() override {
    if (!state_->ended) g_main_context_iteration(nullptr, TRUE);
  }

 private:
  std::shared_ptr<ChildState> state_;
};

std::vector<std::string> EditorCommand(const std::string& file) {
  std::vector<std::string> command;
  const char* visual = std::getenv("VISUAL");
  gchar** words = nullptr;
  gint count = 0;
  if (visual && *visual && g_shell_parse_argv(visual, &count, &words, nullptr)) {
    for (gint i = 0; i < count; ++i) command.push_back(words[i]);
    g_strfreev(words);
  } else {
    command.push_back("xdg-open");
  }
  command.push_back(file);
  return command;
}

class GioFileWatch : public FileWatch {
 public:
  GioFileWatch(GFileMonitor* monitor, std::function<void()> changed) : monitor_(monitor), changed_(std::move(changed)) {
    g_signal_connect(monitor_, "changed", G_CALLBACK(OnChanged), this);
  }
  ~GioFileWatch() override {
    g_signal_handlers_disconnect_by_data(monitor_, this);
    g_file_monitor_cancel(monitor_);
    g_object_unref(monitor_);
  }

 private:
  static void OnChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer self) {
    // A save ends in one of these: written in place, or a new file moved over the old one.
    switch (event) {
      case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
      case G_FILE_MONITOR_EVENT_CREATED:
      case G_FILE_MONITOR_EVENT_DELETED:
      case G_FILE_MONITOR_EVENT_MOVED_IN:
      case G_FILE_MONITOR_EVENT_RENAMED:
        break;
      default:
        return;
    }
    auto* watch = static_cast<GioFileWatch*>(self);
    gtk::FromGtk(watch->changed_);
  }

  GFileMonitor* monitor_;
  std::function<void()> changed_;
};

}  // namespace

std::unique_ptr<ChildProcess> StartTextEditor(const std::u16string& path) {
  std::vector<std::string> command = EditorCommand(posix::NativePath(path));
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  GPid pid = 0;
  if (!g_spawn_async(nullptr, argv.data(), nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                     nullptr, nullptr, &pid, nullptr))
    return nullptr;
  auto state = std::make_shared<ChildState>();
  auto* held = new std::shared_ptr<ChildState>(state);
  g_child_watch_add_full(
      G_PRIORITY_DEFAULT, pid,
      [](GPid child, gint, gpointer data) {
        (*static_cast<std::shared_ptr<ChildState>*>(data))->ended = true;
        g_spawn_close_pid(child);
      },
      held, [](gpointer data) { delete static_cast<std::shared_ptr<ChildState>*>(data); });
  return std::make_unique<EditorProcess>(std::move(state));
}

std::unique_ptr<FileWatch> WatchFile(const std::u16string& path, std::function<void()> changed) {
  GFile* file = g_file_new_for_path(posix::NativePath(path).c_str());
  GFileMonitor* monitor = g_file_monitor_file(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
  g_object_unref(file);
  if (!monitor) return nullptr;
  return std::make_unique<GioFileWatch>(monitor, std::move(changed));
}

}  // namespace platform
