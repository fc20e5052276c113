// What the headless backend pretends the machine is: screen size and DPI, other monitors,
// special folders, the program's own path, installed fonts. Tests set it before they
// create a form; the defaults describe one 1024 x 768 monitor at 96 DPI with folders
// under the system's temp folder.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/pictures/picture_aside.h"
#include "platform/system/monitors.h"

namespace platform::headless {

struct HeadlessConfig {
  int screenWidth = 1024;
  int screenHeight = 768;
  int screenDpi = 96;  // of the primary monitor
  // Monitors beside the primary (which is always at (0, 0), screenWidth x screenHeight).
  std::vector<platform::MonitorInfo> otherMonitors;
  // The running program's file: in use while it runs, so it cannot be deleted.
  std::u16string executablePath = u"/tmp/pomuran-headless/ぽむらんセーバー.scr";
  std::u16string documentsFolder = u"/tmp/pomuran-headless/documents";
  std::u16string windowsFolder = u"/tmp/pomuran-headless/windows";
  std::vector<std::u16string> installedFonts = {u"ＭＳ Ｐ明朝", u"ＭＳ Ｐゴシック", u"ＭＳ 明朝", u"ＭＳ ゴシック",
                                                u"Arial", u"Tahoma"};
  // Windows of other programs that exist, by handle (the preview's host window).
  std::set<uintptr_t> foreignWindows;
  // Free space of the disk for file writes: each byte written takes one, and a write that
  // finds none left fails as on a full disk. Unlimited unless a test sets it.
  uint64_t freeDiskBytes = UINT64_MAX;
  // The memory one picture's decoding may take (platform/memory_room.h); 0: the machine's
  // own figure.
  uint64_t memoryRoomBytes = 0;
  // Called on the worker thread (platform/worker_thread.h) before each job: a test holds
  // the worker there to see what the program does while a picture is being decoded.
  std::function<void()> workerJobStart;
  // Makes the pictures' decoding aside (platform/pictures/picture_aside.h) when set: a test
  // plays a backend that decodes elsewhere, as the browser page does in a Web Worker.
  std::function<std::unique_ptr<platform::PictureAside>()> pictureAside;
  // Folders this process may read but not change, as a standard account sees the Windows
  // folder: nothing below them can be made, written, copied over, deleted or removed.
  std::vector<std::u16string> readOnlyFolders;
};

// The one configuration of this process; tests change its fields directly.
HeadlessConfig& Config();
// Back to the defaults above (tests call this in their set-up).
void ResetConfig();
// Whether a path lies in (or is) one of the read-only folders; either slash is a delimiter.
bool InReadOnlyFolder(const std::u16string& path);

}  // namespace platform::headless
