// Benchmark (prints figures; it is not a test) of background pictures: what a phone photo
// costs the screen beside the shipped pictures, and how fast a damaged JPEG is refused.
//
//   build/native/picture_bench [--screen WxH] [--runs N] [--jpeg WxH]... [--bmp WxH]...
//                              [--progressive WxH]... [--progressive444 WxH]...
//   build/native/picture_bench [--screen WxH] FILE...
//
// Without files, each photo (by default a 48-megapixel JPEG and BMP, a 108- and a
// 192-megapixel JPEG, and 48- and 108-megapixel progressive JPEGs with colour at half and
// at full resolution) is made once into bench-photos/ beside this program and reused. The
// simulator beside this program then runs with that photo as its only background, and
// with each shipped picture (assets/PomuranScrData of this source tree) for the baseline:
// each run is a child process, timed from its start to its end, whose peak memory is its
// ru_maxrss. The best of N runs counts. Each photo's figures are printed beside the baseline
// of its kind, with the targets: at most 0.15 s and 20 MB more. The size each picture is
// decoded at is printed for the screen and for 3840 x 2160. Then, for each photo, the longest
// time the play's thread is busy because of it with the decoding on the worker
// (picture_bench_parts/play_thread_busy.h; target 20 ms), and for each progressive JPEG
// its decoding beside djpeg's at the same scale (picture_bench_parts/decode_vs_djpeg.h;
// target 1.2 times djpeg's time and peak). The first lines are hostile files (a damaged
// progressive JPEG declaring 23320 x 11024 pixels, a 1-bit PNG of 32768 x 32768, a run-length
// BMP of 1 KB declaring 256 MB, grey progressive JPEGs with 499 scans), decoded in this
// process: each refused within 1 s and 100 MB.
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
#include "picture_bench_parts/decode_vs_djpeg.h"
#include "picture_bench_parts/play_thread_busy.h"
#include "tests/unit/hostile_picture_files.h"
#include "tests/unit/jpeg_test_files.h"

namespace {

constexpr double kMoreSeconds = 0.15, kMoreMegabytes = 20;
constexpr double kPlayThreadMs = 20;  // the longest the play's thread may be busy because of a picture
constexpr double kDjpegRatio = 1.2;   // a progressive JPEG's time and peak beside djpeg's

struct Options {
  int width = 1920, height = 1080;
  int runs = 3;
  struct Photo {
    bool jpeg;
    int width, height;
    bool progressive = false, fullColour = false;  // JPEG: progressive; 4:4:4 instead of 4:2:0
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
    const bool valued = a == "--screen" || a == "--runs" || a == "--jpeg" || a == "--bmp" || a == "--progressive" ||
                        a == "--progressive444";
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
      Options::Photo photo{a != "--bmp", 0, 0, a.rfind("--progressive", 0) == 0, a == "--progressive444"};
      if (!ParseSize(value, photo.width, photo.height)) return false;
      o.photos.push_back(photo);
    }
  }
  if (o.photos.empty())
    o.photos = {{true, 8064, 6048},        {false, 8064, 6048},       {true, 12000, 9000},
                {true, 16000, 12000},      {true, 8000, 6000, true},  {true, 8000, 6000, true, true},
                {true, 12000, 9000, true}, {true, 12000, 9000, true, true}};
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

bool WriteJpeg(const std::string& path, int width, int height, bool progressive = false, bool fullColour = false) {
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
  if (progressive) jpeg_simple_progression(&info);  // as editors save "for the web"
  if (fullColour) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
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
  const std::string kind = !photo.progressive ? "" : photo.fullColour ? "-prog444" : "-prog420";
  const std::string path = folder + "/photo-" + std::to_string(photo.width) + "x" + std::to_string(photo.height) + kind +
                           (photo.jpeg ? ".jpg" : ".bmp");
  if (FileBytes(path) > 0) return path;
  std::printf("making %s ...\n", path.c_str());
  std::fflush(stdout);
  const std::string part = path + ".part";
  const bool written = photo.jpeg ? WriteJpeg(part, photo.width, photo.height, photo.progressive, photo.fullColour)
                                  : WriteBmp(part, photo.width, photo.height);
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
  std::string jpeg = picture_test::EncodeJpeg(
      64, 64, 3, JCS_RGB, [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); },
      [](unsigned y, unsigned char* row) {
        for (size_t i = 0; i < 64 * 3; ++i) row[i] = static_cast<unsigned char>(i * 7 + y * 3);
      });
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

// The hostile files, each decoded in this process for the screen: refused (or shown) within
// 1 s and 100 MB is the target.
void MeasureHostileFiles(platform::Size screen) {
  const std::string damaged = DamagedProgressiveJpeg();
  MeasureDecode("damaged progressive JPEG (" + std::to_string(damaged.size()) + " bytes, 23320 x 11024)", damaged,
                screen);
  const std::string png = picture_test::BlackOneBitPng(32768), bmp = picture_test::TinyRleBmp(8192);
  const std::string declaring = picture_test::ManyScanGreyJpeg(1024, 499, 16000), scans = picture_test::ManyScanGreyJpeg(1000, 499);
  MeasureDecode("1-bit PNG 32768 x 32768 (" + std::to_string(png.size() / 1024) + " KB)", png, screen);
  MeasureDecode("run-length BMP 8192 x 8192 (" + std::to_string(bmp.size()) + " bytes)", bmp, screen);
  MeasureDecode("grey progr. 16000 x 16000, 499 scans (" + std::to_string(declaring.size() / 1024) + " KB)", declaring,
                screen);
  MeasureDecode("grey progr. 1000 x 1000, 499 scans (" + std::to_string(scans.size() / 1024) + " KB)", scans, screen);
}

// What --decode-one does in a process of its own: decodes FILE for WxH as the screen does.
int DecodeOne(const std::string& path, const std::string& size) {
  int width = 0, height = 0;
  if (!ParseSize(size.c_str(), width, height)) return 2;
  platform::Bitmap picture;
  return platform::LoadPictureFile(platform::FromUtf8(path), picture, platform::PixelLayout::kThreeBytes,
                                   platform::Size{width, height})
             ? 0
             : 1;
}

// The least M/8 djpeg needs to give the size our decoder chose for `fit`.
std::string DjpegScale(const std::string& path, platform::Size fit) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "8/8";
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  const std::string decoded = DecodedSize(path, fit);
  const int width = std::atoi(decoded.c_str());
  std::string scale = "8/8";
  for (int eighths = 1; eighths <= 8; ++eighths) {
    info.scale_num = static_cast<unsigned>(eighths);
    info.scale_denom = 8;
    jpeg_calc_output_dimensions(&info);
    if (static_cast<int>(info.output_width) == width) {
      scale = std::to_string(eighths) + "/8";
      break;
    }
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return scale;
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
  if (argc == 4 && std::string(argv[1]) == "--decode-one") return DecodeOne(argv[2], argv[3]);
  if (argc >= 3 && std::string(argv[1]) == "--measured") return bench::ReportMeasuredRun(argc - 2, argv + 2);
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: picture_bench [--screen WxH] [--runs N] [--jpeg WxH]... [--bmp WxH]...\n"
                 "                     [--progressive WxH]... [--progressive444 WxH]...\n"
                 "       picture_bench [--screen WxH] FILE...\n");
    return 2;
  }
  MeasureHostileFiles(platform::Size{o.width, o.height});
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
    std::snprintf(name, sizeof name, "%.0f MP %s %dx%d", megapixels,
                  !photo.jpeg ? "BMP" : !photo.progressive ? "JPEG" : photo.fullColour ? "prog 444" : "prog 420",
                  photo.width, photo.height);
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

  const platform::Size screens[] = {{o.width, o.height}, {3840, 2160}};
  std::printf("\nThe play's thread with the background decoded on the worker, in milliseconds: asking, the longest\n"
              "look for the finished picture, the first paint of the whole screen from it; the longest of these\n"
              "against the target of %.0f ms, and the decoding itself, which no longer runs on the play's thread.\n\n",
              kPlayThreadMs);
  std::printf("%-30s %10s %7s %7s %7s %8s %7s %9s\n", "picture", "screen", "ask", "look", "paint", "longest", "target",
              "decoding");
  for (const Case& c : photos) {
    for (const platform::Size& screen : screens) {
      const bench::PlayThreadBusy busy = bench::MeasurePlayThreadBusy(c.path, screen);
      allShown = allShown && busy.shown;
      std::printf("%-30s %4dx%-5d %7.2f %7.2f %7.2f %8.2f %7s %9.1f\n", c.name.c_str(), screen.width, screen.height,
                  busy.requestMs, busy.longestLookMs, busy.firstPaintMs, busy.Longest(),
                  !busy.shown ? "REFUSED" : busy.Longest() <= kPlayThreadMs ? "met" : "MISSED", busy.decodeMs);
    }
  }

  std::vector<const Case*> progressive;
  for (size_t i = 0; i < photos.size(); ++i)
    if (o.photos[i].progressive) progressive.push_back(&photos[i]);
  if (progressive.empty()) return allShown ? 0 : 1;
  const std::string tiny = folder + "/tiny.jpg";
  if (FileBytes(tiny) == 0) WriteJpeg(tiny, 16, 16);
  const std::string self = Absolute(argv[0]);
  const bench::ChildRun ourFloor = bench::BestChildRun(self, {self, "--decode-one", tiny, "16x16"}, o.runs);
  const bench::ChildRun djpegFloor = bench::BestChildRun(self, {"djpeg", "-outfile", "/dev/null", tiny}, o.runs);
  if (!djpegFloor.ok) {
    std::printf("\ndjpeg (libjpeg-turbo-progs) did not run: no comparison\n");
    return allShown ? 0 : 1;
  }
  std::printf("\nProgressive JPEGs decoded for the screen in a process of their own beside djpeg -scale M/8 of the same\n"
              "file, best of %d: wall and processor seconds, peak MB above each program's decoding of a 16 x 16\n"
              "file (%.1f and %.1f MB); target at most %.1f times djpeg's time and peak, our peak without the\n"
              "decoded picture itself, which the screen holds and djpeg, writing rows out, never does.\n\n",
              o.runs, ourFloor.megabytes, djpegFloor.megabytes, kDjpegRatio);
  std::printf("%-30s %10s %5s %8s %8s %8s %9s %9s %9s %9s  %s\n", "picture", "screen", "scale", "ours s", "djpeg s",
              "ours cpu", "djpeg cpu", "ours +MB", "picture", "djpeg +MB", "target");
  for (const Case* c : progressive) {
    for (const platform::Size& screen : screens) {
      const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
      const std::string scale = DjpegScale(c->path, screen);
      const bench::ChildRun ours = bench::BestChildRun(self, {self, "--decode-one", c->path, size}, o.runs);
      const bench::ChildRun djpeg = bench::BestChildRun(self, {"djpeg", "-scale", scale, "-outfile", "/dev/null", c->path}, o.runs);
      const double ourPeak = ours.megabytes - ourFloor.megabytes, djpegPeak = djpeg.megabytes - djpegFloor.megabytes;
      int width = 0, height = 0;
      std::sscanf(DecodedSize(c->path, screen).c_str(), "%dx%d", &width, &height);
      const double pictureMegabytes = 3.0 * width * height / (1024.0 * 1024.0);
      const bool met = ours.ok && ours.seconds <= kDjpegRatio * djpeg.seconds &&
                       ourPeak - pictureMegabytes <= kDjpegRatio * std::max(djpegPeak, 1.0);
      allShown = allShown && ours.ok;
      std::printf("%-30s %10s %5s %8.3f %8.3f %8.3f %9.3f %9.1f %9.1f %9.1f  %s\n", c->name.c_str(), size.c_str(),
                  scale.c_str(), ours.seconds, djpeg.seconds, ours.cpuSeconds, djpeg.cpuSeconds, ourPeak,
                  pictureMegabytes, djpegPeak, !ours.ok ? "REFUSED" : met ? "met" : "MISSED");
    }
  }
  return allShown ? 0 : 1;
}
