// File watches of the headless backend: none unless the test asks for them (as Windows,
// where Notepad is waited for); a test then reports a change with FileChanged.
#include <list>
#include <utility>

#include "platform/backend_dialogs.h"
#include "platform/headless/dialog_fakes.h"
#include "platform/headless/recorder.h"

namespace platform {
namespace {

struct Watched {
  std::u16string path;
  std::function<void()> changed;
};

std::list<Watched>& LiveWatches() {
  static std::list<Watched> watches;
  return watches;
}

class HeadlessFileWatch : public FileWatch {
 public:
  explicit HeadlessFileWatch(std::list<Watched>::iterator entry) : entry_(entry) {}
  ~HeadlessFileWatch() override { LiveWatches().erase(entry_); }

 private:
  std::list<Watched>::iterator entry_;
};

}  // namespace

std::unique_ptr<FileWatch> WatchFile(const std::u16string& path, std::function<void()> changed) {
  headless::Recorded().calls.push_back(u"WatchFile " + path);
  if (!headless::Fakes().watchesFiles) return nullptr;
  auto entry = LiveWatches().insert(LiveWatches().end(), Watched{path, std::move(changed)});
  return std::make_unique<HeadlessFileWatch>(entry);
}

namespace headless {

int FileChanged(const std::u16string& path) {
  int ran = 0;
  // A handler may end a watch; each runs from a copy.
  std::list<std::function<void()>> handlers;
  for (const Watched& watch : LiveWatches())
    if (watch.path == path) handlers.push_back(watch.changed);
  for (auto& handler : handlers) {
    handler();
    ++ran;
  }
  return ran;
}

}  // namespace headless
}  // namespace platform
