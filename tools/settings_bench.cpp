// Benchmark of the settings file with a long picture list: builds a "Settei.ini" naming N
// existing picture files in a temporary folder, then times the screen's start-up reading,
// the settings dialog's loading of the list and the picture list's save at close. Prints
// one line per figure (the best of several runs, in milliseconds of wall-clock and of processor time) and ends with exit code 1
// when a result is wrong, never because of a time.
//
//   settings_bench [--pictures N] [--runs R]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

#include "platform/system/files.h"
#include "platform/text/text.h"
#include "store/settings_file.h"

namespace {

// The best wall-clock time and the best processor time of the runs. On a machine busy with
// other work the processor time is the steadier figure.
struct Figure {
  double wallMs = 1e300, cpuMs = 1e300;
};

Figure Best(int runs, const std::function<void()>& work) {
  Figure best;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    std::clock_t cpuStart = std::clock();
    work();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best.wallMs = std::min(best.wallMs, took.count());
    best.cpuMs = std::min(best.cpuMs, 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
  }
  return best;
}

void Print(const char* what, const Figure& f) { std::printf("%s: %.1f ms (processor %.1f ms)\n", what, f.wallMs, f.cpuMs); }

}  // namespace

int main(int argc, char** argv) {
  int pictures = 10000, runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--pictures")) pictures = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
  }
  char tmpl[] = "/tmp/settings_bench.XXXXXX";
  if (!mkdtemp(tmpl)) return 2;
  const std::u16string root = platform::FromUtf8(tmpl);
  const std::u16string folder = root + u"\\data", pictureFolder = root + u"\\写真";
  platform::CreateDirectories(folder);
  platform::CreateDirectories(pictureFolder);

  std::string ini = "[Settei]\r\nImiHyoji=1\r\nSound=1\r\nBallSpeed=4\r\n[Picture]\r\nNoShow=0\r\nAdd=1\r\nCount=" +
                    std::to_string(pictures) + "\r\n";
  for (int i = 0; i < pictures; ++i) {
    std::u16string path = pictureFolder + u"\\picture_" + platform::FromUtf8(std::to_string(i)) + u".jpg";
    std::string native = platform::ToUtf8(path);  // the headless backend's form of the path
    std::replace(native.begin(), native.end(), '\\', '/');
    std::ofstream{native};  // an empty picture file
    ini += std::to_string(i + 2) + "=" + platform::ToAnsi(path) + "\r\n";
  }
  ini += "[BGM]\r\nSingle=1\r\nName=C:\\music\\song.mid\r\n[Font]\r\nName=Arial\r\n";
  platform::WriteFileBytes(folder + u"\\Settei.ini", ini);

  bool right = true;
  const Figure screen = Best(runs, [&] {
    store::ScreenSettings s = store::ReadScreenSettings(folder, root + u"\\exe\\", 0);
    right = right && s.PictureList.size() == static_cast<size_t>(pictures) + 2 && s.BallSpeed == 4;
  });
  const Figure dialogLoad = Best(runs, [&] {
    const store::SettingsSnapshot settings = store::SettingsFile(folder).Load();
    const int count = settings.ReadInt(store::settings::kPictureCount);
    std::vector<std::u16string> paths(static_cast<size_t>(count));
    for (int index : settings.StoredPictureIndexes(count)) paths[index] = settings.ReadPicturePath(index);
    right = right && count == pictures && !paths.back().empty();
  });
  const Figure pictureSave = Best(runs, [&] {
    store::SettingsWrites writes{store::SettingsFile(folder)};
    writes.WriteInt(store::settings::kPictureCount, pictures);
    for (int i = 0; i < pictures; ++i)
      writes.WritePicturePath(i, pictureFolder + u"\\picture_" + platform::FromUtf8(std::to_string(i)) + u".jpg");
    writes.Save();
  });
  std::string after;
  right = right && platform::ReadFileBytes(folder + u"\\Settei.ini", after) && after == ini;

  std::printf("settings with %d pictures, best of %d runs\n", pictures, runs);
  Print("screen start-up reading", screen);
  Print("settings dialog list loading", dialogLoad);
  Print("picture list save at close", pictureSave);
  std::system(("rm -rf '" + std::string(tmpl) + "'").c_str());
  if (!right) std::printf("WRONG RESULT\n");
  return right ? 0 : 1;
}
