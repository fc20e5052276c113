// Benchmark (prints figures; it is not a test) of background pictures: what a phone photo
// costs the screen beside the shipped pictures, and how fast a damaged JPEG is refused.
//
//   build/native/picture_bench [--screen WxH] [--runs N] [--jpeg WxH]... [--bmp WxH]...
//   build/native/picture_bench [--screen WxH] FILE...
//
// Without files, each photo (by default a 48-megapixel JPEG and BMP, a 108- and a
// 192-megapixel JPEG) is made once into bench-photos/ beside this program and reused. The
// simulator beside this program then runs with that photo as its only background, and
// with each shipped picture (assets/PomuranScrData of this source tree) for the baseline:
// each run is a child process, timed from its start to its end, whose peak memory is its
// ru_maxrss. The best of N runs counts. Each photo's figures are printed beside the baseline
// of its kind, with the targets: at most 0.15 s and 20 MB more. The size each picture is
// decoded at is printed for the screen and for 3840 x 2160. The first line is a damaged
// progressive JPEG that declares 23320 x 11024 pixels, decoded in this process.
//
// With files, each is decoded in this process at its full size and for the screen.
//
// Exit code 1 when a picture is not shown or the simulator fails; a missed target is
// printed, not failed.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/system/files.h"
#include "platform/pictures/picture.h"
#include "platform/text/text.h"

namespace {

constexpr double kMoreSeconds = 0.15, kMoreMegabytes = 20;

struct Options {
  int width = 1920, height = 1080;
  int runs = 3;
  struct Photo {
    bool jpeg;
    int width, height;
  };
  std::vector<Photo> photos;
  std::vector<std::string> files;
};

bool ParseSize(const char* text, int& width, int& height) {
  char tail = 0;
  return std::sscanf(text, "%dx%d%c", &width, &height, &tail) == 2 && width > 0 && height > 0 && width <= 32768 &&
         height <= 32768;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool valued = a == "--screen" || a == "--runs" || a == "--jpeg" || a == "--bmp";
    if (!valued) {
      if (a.rfind("--", 0) == 0) return false;
      o.files.push_back(a);
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (a == "--runs") {
      o.runs = std::atoi(value);
      if (o.runs < 1 || o.runs > 100) return false;
    } else if (a == "--screen") {
      if (!ParseSize(value, o.width, o.height)) return false;
    } else {
      Options::Photo photo{a == "--jpeg", 0, 0};
      if (!ParseSize(value, photo.width, photo.height)) return false;
      o.photos.push_back(photo);
    }
  }
  if (o.photos.empty()) o.photos = {{true, 8064, 6048}, {false, 8064, 6048}, {true, 12000, 9000}, {true, 16000, 12000}};
  return true;
}

std::string Folder(const std::string& path) {
  const size_t cut = path.rfind('/');
  return cut == std::string::npos ? "." : path.substr(0, cut);
}

// The path from the root, for links that must hold from any folder.
std::string Absolute(const std::string& path) {
  char* full = realpath(path.c_str(), nullptr);
  if (!full) return path;
  const std::string result = full;
  std::free(full);
  return result;
}

// The shipped pictures of the source tree this program was built from.
std::string ShippedPictures() { return Absolute(Folder(Folder(__FILE__)) + "/assets/PomuranScrData"); }

uint64_t FileBytes(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// A photo-like picture: a sky and hills in smooth gradients with fine grain on top, so it
// compresses about as a camera's JPEG does (two to three bits a pixel). Row by row, so a
// 192-megapixel picture is written without being held.
class PhotoRows {
 public:
  PhotoRows(int width, int height) : width_(width), height_(height) {}
  // Row y as blue, green, red bytes.
  void Row(int y, unsigned char* bgr) const {
    const double v = static_cast<double>(y) / height_;
    for (int x = 0; x < width_; ++x) {
      const double u = static_cast<double>(x) / width_;
      const double hill = 0.55 + 0.08 * std::sin(u * 9.0) + 0.04 * std::sin(u * 31.0 + 1.0);
      uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
      h ^= h >> 15;
      h *= 0x2C1B3C6Du;
      h ^= h >> 12;
      const int grain = static_cast<int>(h & 15) - 8;
      int red, green, blue;
      if (v < hill) {  // sky, lighter towards the hills
        red = static_cast<int>(90 + 120 * v);
        green = static_cast<int>(140 + 90 * v);
        blue = 230;
      } else {  // meadow with stripes of light
        const double shade = 0.7 + 0.3 * std::sin(u * 200.0 + v * 60.0);
        red = static_cast<int>(60 * shade);
        green = static_cast<int>(150 * shade);
        blue = static_cast<int>(40 * shade);
      }
      bgr[3 * x] = static_cast<unsigned char>(std::clamp(blue + grain, 0, 255));
      bgr[3 * x + 1] = static_cast<unsigned char>(std::clamp(green + grain, 0, 255));
      bgr[3 * x + 2] = static_cast<unsigned char>(std::clamp(red + grain, 0, 255));
    }
  }

 private:
  int width_, height_;
};

bool WriteJpeg(const std::string& path, int width, int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);  // 4:2:0, as phones write
  jpeg_start_compress(&info, TRUE);
  const PhotoRows photo(width, height);
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    photo.Row(static_cast<int>(info.next_scanline), row.data());
    unsigned char* rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}

void Put32(unsigned char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool WriteBmp(const std::string& path, int width, int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  unsigned char header[54] = {'B', 'M'};
  Put32(header + 2, static_cast<uint32_t>(std::min<uint64_t>(54 + rowBytes * height, 0xFFFFFFFFu)));
  Put32(header + 10, 54);
  Put32(header + 14, 40);
  Put32(header + 18, static_cast<uint32_t>(width));
  Put32(header + 22, static_cast<uint32_t>(height));
  header[26] = 1;
  header[28] = 24;
  bool ok = std::fwrite(header, sizeof header, 1, file) == 1;
  const PhotoRows photo(width, height);
  std::vector<unsigned char> row(rowBytes, 0);
  for (int y = height - 1; ok && y >= 0; --y) {  // bottom-up
    photo.Row(y, row.data());
    ok = std::fwrite(row.data(), rowBytes, 1, file) == 1;
  }
  return std::fclose(file) == 0 && ok;
}

// The photo's file in `folder`, made unless an earlier run made it.
std::string EnsurePhoto(const std::string& folder, const Options::Photo& photo) {
  const std::string path = folder + "/photo-" + std::to_string(photo.width) + "x" + std::to_string(photo.height) +
                           (photo.jpeg ? ".jpg" : ".bmp");
  if (FileBytes(path) > 0) return path;
  std::printf("making %s ...\n", path.c_str());
  std::fflush(stdout);
  const std::string part = path + ".part";
  const bool written = photo.jpeg ? WriteJpeg(part, photo.width, photo.height) : WriteBmp(part, photo.width, photo.height);
  if (!written || std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    return std::string();
  }
  return path;
}

// A program folder whose two shipped pictures are both `picture`, so the screen shows it
// whichever it draws.
std::string ProgramFolderShowing(const std::string& folder, const std::string& name, const std::string& picture) {
  const std::string exe = folder + "/exe-" + name, data = exe + "/PomuranScrData";
  mkdir(exe.c_str(), 0755);
  mkdir(data.c_str(), 0755);
  for (const char* shipped : {"/Haikei.bmp", "/Haikei1.jpg"}) {
    const std::string link = data + shipped;
    unlink(link.c_str());
    if (symlink(picture.c_str(), link.c_str()) != 0) return std::string();
  }
  return exe;
}

struct Run {
  bool ok = false;
  double seconds = 0;     // wall clock, start to end
  double cpuSeconds = 0;  // user and system time: what the run costs on an idle machine
  double megabytes = 0;
};

// One run of the simulator as a child: its wall time, its peak memory, and whether it
// showed its background.
Run RunSimulator(const std::string& sim, const std::string& exeDir, const Options& o) {
  Run run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return run;
  const std::string size = std::to_string(o.width) + "x" + std::to_string(o.height);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, 2);
    // One tick and the frame after it: the background is loaded and drawn once.
    execl(sim.c_str(), sim.c_str(), "--size", size.c_str(), "--seed", "1", "--ticks", "1", "--frame-hash-every", "1",
          "--user-data", "/nonexistent", "--exe-dir", exeDir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  if (child < 0) {
    close(pipeEnds[0]);
    return run;
  }
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.megabytes = usage.ru_maxrss / 1024.0;
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  const size_t event = output.find("\"event\":\"background\"");
  const std::string line = event == std::string::npos ? std::string() : output.substr(event, output.find('\n', event) - event);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && line.find("\"loaded\":true") != std::string::npos;
  return run;
}

// The best times and the lowest peak of `runs` runs; not ok when any run failed.
Run BestOf(const std::string& sim, const std::string& exeDir, const Options& o) {
  Run best;
  best.ok = true;
  for (int i = 0; i < o.runs; ++i) {
    const Run run = RunSimulator(sim, exeDir, o);
    best.ok = best.ok && run.ok;
    best.seconds = i == 0 ? run.seconds : std::min(best.seconds, run.seconds);
    best.cpuSeconds = i == 0 ? run.cpuSeconds : std::min(best.cpuSeconds, run.cpuSeconds);
    best.megabytes = i == 0 ? run.megabytes : std::min(best.megabytes, run.megabytes);
  }
  return best;
}

std::string DecodedSize(const std::string& path, platform::Size fit) {
  platform::Bitmap picture;
  if (!platform::LoadPictureFile(platform::FromUtf8(path), picture, platform::PixelLayout::kThreeBytes, fit))
    return "refused";
  return std::to_string(picture.width()) + "x" + std::to_string(picture.height());
}

// A 64 x 64 progressive JPEG whose frame header then claims 23320 x 11024 pixels.
std::string DamagedProgressiveJpeg() {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = 64;
  info.image_height = 64;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(64 * 3);
  while (info.next_scanline < info.image_height) {
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>(i * 7 + info.next_scanline * 3);
    unsigned char* rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string jpeg(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  const size_t sof = jpeg.find("\xFF\xC2");
  const unsigned width = 23320, height = 11024;
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Decodes in this process and prints the time and the growth of this process's peak.
void MeasureDecode(const std::string& name, const std::string& bytes, platform::Size fit) {
  const long before = PeakKilobytes();
  const auto start = std::chrono::steady_clock::now();
  platform::Bitmap out;
  const bool decoded = platform::DecodePicture(bytes, out, platform::PixelLayout::kThreeBytes, fit);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-44s %-8s %5d x %-5d %8.3f s  peak memory +%.1f MB\n", name.c_str(), decoded ? "decoded" : "refused",
              out.width(), out.height(), seconds, (PeakKilobytes() - before) / 1024.0);
}

int DecodeFiles(const Options& o) {
  for (const std::string& path : o.files) {
    platform::MappedFile file(platform::FromUtf8(path), size_t{1} << 31);
    const std::string bytes(file.Bytes());
    MeasureDecode(path + " (full size)", bytes, platform::Size{});
    MeasureDecode(path + " (for the screen)", bytes, platform::Size{o.width, o.height});
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: picture_bench [--screen WxH] [--runs N] [--jpeg WxH]... [--bmp WxH]...\n"
                 "       picture_bench [--screen WxH] FILE...\n");
    return 2;
  }
  const std::string damaged = DamagedProgressiveJpeg();
  MeasureDecode("damaged progressive JPEG (" + std::to_string(damaged.size()) + " bytes, 23320 x 11024)", damaged,
                platform::Size{o.width, o.height});
  if (!o.files.empty()) return DecodeFiles(o);

  const std::string here = Absolute(Folder(argv[0])), sim = here + "/pomuran_sim", folder = here + "/bench-photos";
  mkdir(folder.c_str(), 0755);
  struct Case {
    std::string name, path;
    bool jpeg;
    Run run;
  };
  std::vector<Case> baselines = {{"shipped JPEG", ShippedPictures() + "/Haikei1.jpg", true, {}},
                                 {"shipped BMP", ShippedPictures() + "/Haikei.bmp", false, {}}};
  std::vector<Case> photos;
  for (const Options::Photo& photo : o.photos) {
    const std::string path = EnsurePhoto(folder, photo);
    if (path.empty()) {
      std::fprintf(stderr, "picture_bench: cannot write a photo into %s\n", folder.c_str());
      return 1;
    }
    const double megapixels = static_cast<double>(photo.width) * photo.height / 1e6;
    char name[64];
    std::snprintf(name, sizeof name, "%.0f MP %s %dx%d", megapixels, photo.jpeg ? "JPEG" : "BMP", photo.width,
                  photo.height);
    photos.push_back({name, path, photo.jpeg, {}});
  }

  bool allShown = true;
  auto measure = [&](Case& c, const std::string& tag) {
    const std::string exe = ProgramFolderShowing(folder, tag, c.path);
    c.run = exe.empty() ? Run{} : BestOf(sim, exe, o);
    allShown = allShown && c.run.ok;
  };
  for (size_t i = 0; i < baselines.size(); ++i) measure(baselines[i], "shipped" + std::to_string(i));
  for (size_t i = 0; i < photos.size(); ++i) measure(photos[i], "photo" + std::to_string(i));

  std::printf("\nThe screen at %dx%d with one background, best of %d simulator runs (a child each: wall time from\n"
              "start to end, processor time (user and system), peak memory ru_maxrss). Target for each photo: at\n"
              "most +%.2f s and +%.0f MB beside the shipped picture of its kind, on the wall time.\n\n",
              o.width, o.height, o.runs, kMoreSeconds, kMoreMegabytes);
  std::printf("%-24s %7s %11s %12s %7s %7s %8s %8s %8s %9s  %s\n", "picture", "file MB", "decoded at", "at 3840x2160",
              "time s", "cpu s", "peak MB", "+time s", "+cpu s", "+peak MB", "target");
  auto print = [&](const Case& c, const Case* baseline) {
    std::printf("%-24s %7.1f %11s %12s %7.3f %7.3f %8.1f", c.name.c_str(), FileBytes(c.path) / 1e6,
                DecodedSize(c.path, platform::Size{o.width, o.height}).c_str(),
                DecodedSize(c.path, platform::Size{3840, 2160}).c_str(), c.run.seconds, c.run.cpuSeconds,
                c.run.megabytes);
    if (!c.run.ok) {
      std::printf("  NOT SHOWN\n");
      return;
    }
    if (!baseline) {
      std::printf("\n");
      return;
    }
    const double moreSeconds = c.run.seconds - baseline->run.seconds, moreMegabytes = c.run.megabytes - baseline->run.megabytes;
    const bool met = moreSeconds <= kMoreSeconds && moreMegabytes <= kMoreMegabytes;
    std::printf(" %+8.3f %+8.3f %+9.1f  %s\n", moreSeconds, c.run.cpuSeconds - baseline->run.cpuSeconds, moreMegabytes,
                met ? "met" : "MISSED");
  };
  for (const Case& c : baselines) print(c, nullptr);
  for (const Case& c : photos) print(c, &baselines[c.jpeg ? 0 : 1]);
  return allShown ? 0 : 1;
}
