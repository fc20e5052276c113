// The benchmark's first-frame watcher: notes the moment a full-screen program's first frame
// reaches the X display. A full screenshot through ImageMagick takes most of a second on the
// test machines, which made the first-frame figure late by a whole, varying poll; this reads
// a grid of sample pixels straight from the server every few milliseconds instead.
//
//   screen_watch --ready FILE [--share PERCENT] [--grey X,Y]... [--timeout-ms MS]
//                [--interval-ms MS] [--shot FILE.ppm]
//
// It first samples the screen as it is (192 x 108 points spread over the whole screen),
// creates FILE to say so, and then samples it again and again. The first frame is the first
// sample in which at least PERCENT (default 90) of the points differ from the first sample by
// more than 12% in some channel, and every --grey pixel is grey (unsaturated, neither black
// nor white). It prints
//
//   first MS poll MS
//
// the wall-clock time when that sample was complete (milliseconds since 1970) and the time
// from the start of the sample before it to then: the frame came at most that long before.
// --shot then writes the whole screen as a binary PPM for a person to look at. Exit code 0
// when a first frame was seen, 1 when the time ran out, 2 on a usage or display error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kColumns = 192;
constexpr int kRows = 108;
// A channel that moved by more than this share of its range counts as changed.
constexpr int kChangedAbove = 255 * 12 / 100;

struct Options {
  std::string readyFile;
  std::string shotFile;
  int sharePercent = 90;
  long long timeoutMs = 30000;
  int intervalMs = 5;
  std::vector<std::pair<int, int>> greyPixels;
};

struct Rgb {
  int r, g, b;
};

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// One colour channel of the screen's pixel values: where it sits and how wide it is, found
// once from the visual instead of at every pixel.
struct Channel {
  unsigned long mask = 0;
  int shift = 0;
  unsigned long top = 1;

  explicit Channel(unsigned long m) : mask(m) {
    if (mask == 0) return;
    while (!((mask >> shift) & 1)) ++shift;
    top = mask >> shift;
  }
  int Of(unsigned long pixel) const { return mask ? static_cast<int>(((pixel & mask) >> shift) * 255 / top) : 0; }
};

struct PixelFormat {
  Channel red, green, blue;
  Rgb Of(XImage* image, int x, int y) const {
    const unsigned long pixel = XGetPixel(image, x, y);
    return Rgb{red.Of(pixel), green.Of(pixel), blue.Of(pixel)};
  }
};

class RootSampler {
 public:
  explicit RootSampler(Display* display)
      : display_(display),
        root_(DefaultRootWindow(display)),
        width_(DisplayWidth(display, DefaultScreen(display))),
        height_(DisplayHeight(display, DefaultScreen(display))),
        format_{Channel(DefaultVisual(display, DefaultScreen(display))->red_mask),
                Channel(DefaultVisual(display, DefaultScreen(display))->green_mask),
                Channel(DefaultVisual(display, DefaultScreen(display))->blue_mask)} {}

  // The grid of sample points, row by row: one request per sampled row keeps each sample to
  // a small part of the screen's bytes.
  std::vector<Rgb> Sample() const {
    std::vector<Rgb> points;
    points.reserve(kColumns * kRows);
    for (int row = 0; row < kRows; ++row) {
      int y = (2 * row + 1) * height_ / (2 * kRows);
      XImage* line = XGetImage(display_, root_, 0, y, width_, 1, AllPlanes, ZPixmap);
      if (!line) return {};
      for (int column = 0; column < kColumns; ++column) {
        points.push_back(format_.Of(line, (2 * column + 1) * width_ / (2 * kColumns), 0));
      }
      XDestroyImage(line);
    }
    return points;
  }

  bool Pixel(int x, int y, Rgb* colour) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    XImage* image = XGetImage(display_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    *colour = format_.Of(image, 0, 0);
    XDestroyImage(image);
    return true;
  }

  bool WritePpm(const std::string& path) const {
    XImage* image = XGetImage(display_, root_, 0, 0, width_, height_, AllPlanes, ZPixmap);
    if (!image) return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    bool written = out != nullptr;
    if (out) {
      std::fprintf(out, "P6\n%d %d\n255\n", width_, height_);
      std::vector<unsigned char> row(static_cast<size_t>(width_) * 3);
      for (int y = 0; y < height_ && written; ++y) {
        for (int x = 0; x < width_; ++x) {
          Rgb c = format_.Of(image, x, y);
          row[x * 3] = static_cast<unsigned char>(c.r);
          row[x * 3 + 1] = static_cast<unsigned char>(c.g);
          row[x * 3 + 2] = static_cast<unsigned char>(c.b);
        }
        written = std::fwrite(row.data(), 1, row.size(), out) == row.size();
      }
      written = (std::fclose(out) == 0) && written;
    }
    XDestroyImage(image);
    return written;
  }

 private:
  Display* display_;
  Window root_;
  int width_, height_;
  PixelFormat format_;
};

int ChangedPercent(const std::vector<Rgb>& before, const std::vector<Rgb>& now) {
  if (before.empty() || before.size() != now.size()) return 0;
  size_t changed = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    int most = std::max({std::abs(before[i].r - now[i].r), std::abs(before[i].g - now[i].g),
                         std::abs(before[i].b - now[i].b)});
    if (most > kChangedAbove) ++changed;
  }
  return static_cast<int>(changed * 100 / before.size());
}

// Grey as the end-to-end scripts judge it: channels within 40 of each other, not black, not
// white.
bool IsGrey(Rgb c) {
  int most = std::max({c.r, c.g, c.b}), least = std::min({c.r, c.g, c.b});
  return most - least <= 40 && most >= 40 && least <= 235;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (name == "--ready") {
      options->readyFile = value;
    } else if (name == "--shot") {
      options->shotFile = value;
    } else if (name == "--share") {
      options->sharePercent = std::atoi(value);
    } else if (name == "--timeout-ms") {
      options->timeoutMs = std::atoll(value);
    } else if (name == "--interval-ms") {
      options->intervalMs = std::atoi(value);
    } else if (name == "--grey") {
      int x = 0, y = 0;
      if (std::sscanf(value, "%d,%d", &x, &y) != 2) return false;
      options->greyPixels.emplace_back(x, y);
    } else {
      return false;
    }
  }
  return !options->readyFile.empty() && options->sharePercent > 0 && options->sharePercent <= 100 &&
         options->intervalMs >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: screen_watch --ready FILE [--share PERCENT] [--grey X,Y]... "
                 "[--timeout-ms MS] [--interval-ms MS] [--shot FILE.ppm]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "screen_watch: cannot open the display\n");
    return 2;
  }
  RootSampler screen(display);
  std::vector<Rgb> before = screen.Sample();
  FILE* ready = std::fopen(options.readyFile.c_str(), "w");
  if (before.empty() || !ready) {
    std::fprintf(stderr, "screen_watch: cannot sample the screen or write %s\n", options.readyFile.c_str());
    if (ready) std::fclose(ready);
    XCloseDisplay(display);
    return 2;
  }
  std::fclose(ready);

  long long deadline = NowMs() + options.timeoutMs;
  long long previousStart = NowMs();
  int result = 1;
  long long samples = 0;
  while (NowMs() < deadline) {
    ++samples;
    long long start = NowMs();
    std::vector<Rgb> now = screen.Sample();
    bool seen = ChangedPercent(before, now) >= options.sharePercent;
    for (auto [x, y] : options.greyPixels) {
      Rgb colour{};
      seen = seen && screen.Pixel(x, y, &colour) && IsGrey(colour);
    }
    long long end = NowMs();
    if (seen) {
      std::printf("first %lld poll %lld\n", end, end - previousStart);
      std::fflush(stdout);
      result = 0;
      break;
    }
    previousStart = start;
    std::this_thread::sleep_for(std::chrono::milliseconds(options.intervalMs));
  }
  if (result != 0) std::fprintf(stderr, "screen_watch: no first frame in %lld samples\n", samples);
  if (result == 0 && !options.shotFile.empty() && !screen.WritePpm(options.shotFile)) {
    std::fprintf(stderr, "screen_watch: cannot write %s\n", options.shotFile.c_str());
  }
  XCloseDisplay(display);
  return result;
}
