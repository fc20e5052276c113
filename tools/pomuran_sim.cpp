// Headless simulator: runs the real screen form on the headless backend for a number of
// timer ticks and prints what happens, one JSON line per event, then the well as text.
// A tick is one timer event of the virtual clock, so a day of play takes seconds.
//
//   pomuran_sim --size 1024x768 --seed 42 --user-data DIR --ticks 100000
//               [--exe-dir DIR] [--dpi N] [--frame out.bmp] [--frame-hash-every N]
//               [--stack-bars 1]
//
// --user-data names the folder that holds "Settei.ini", "record.dat" and "追加問題.txt"
// (a missing folder means defaults). --exe-dir is the folder of the program file, whose
// "PomuranScrData" holds the background pictures; by default the source tree's assets.
// --dpi draws the screen at that DPI of its monitor (96 by default). --frame writes the last
// frame as a 24-bit BMP. --frame-hash-every N prints, after every
// Nth tick, a "frame" line with the frame's hash (tests/golden/frame_hash.h), so a whole
// game can be compared frame by frame against recorded hashes (tests/golden/record.sh).
// --stack-bars 1 lets a narrow portrait screen stack its bars above the well, as the
// browser page does (screen/screen_geometry.h).
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/headless/headless_config.h"
#include "platform/headless/headless_display.h"
#include "platform/text/text.h"
#include "screen/screen_form.h"
#include "tests/golden/frame_hash.h"

namespace {

struct Options {
  int width = 1024, height = 768;
  int dpi = 96;
  uint64_t seed = 1;
  long long ticks = 1000;
  long long frameHashEvery = 0;  // 0: no frame hashes
  bool stackBars = false;
  std::string userData, exeDir, frame;
};

int Usage(const char* problem) {
  std::fprintf(stderr,
               "pomuran_sim: %s\n"
               "usage: pomuran_sim --size WxH --seed N --ticks N [--user-data DIR] [--exe-dir DIR] "
               "[--dpi N] [--frame out.bmp] [--frame-hash-every N] [--stack-bars 1]\n",
               problem);
  return 2;
}

bool ParseUnsigned(const char* text, unsigned long long& value) {
  if (!*text || *text == '-') return false;
  char* end = nullptr;
  value = std::strtoull(text, &end, 10);
  return *end == '\0';
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) {
      problem = a + " needs a value";
      return false;
    }
    const char* value = argv[++i];
    unsigned long long n = 0;
    if (a == "--size") {
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(value, "%dx%d%c", &w, &h, &tail) != 2 || w < 250 || h < 1 || w > 20000 || h > 20000) {
        problem = std::string("bad size '") + value + "' (WxH, width at least 250)";
        return false;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--dpi") {
      if (!ParseUnsigned(value, n) || n < 48 || n > 960) {
        problem = std::string("bad DPI '") + value + "' (48 to 960)";
        return false;
      }
      o.dpi = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!ParseUnsigned(value, n)) {
        problem = std::string("bad seed '") + value + "'";
        return false;
      }
      o.seed = n;
    } else if (a == "--ticks") {
      if (!ParseUnsigned(value, n) || n > 1000000000000ull) {
        problem = std::string("bad tick count '") + value + "'";
        return false;
      }
      o.ticks = static_cast<long long>(n);
    } else if (a == "--user-data") {
      o.userData = value;
    } else if (a == "--exe-dir") {
      o.exeDir = value;
    } else if (a == "--frame") {
      o.frame = value;
    } else if (a == "--frame-hash-every") {
      if (!ParseUnsigned(value, n) || n == 0 || n > 1000000000000ull) {
        problem = std::string("bad frame hash interval '") + value + "'";
        return false;
      }
      o.frameHashEvery = static_cast<long long>(n);
    } else if (a == "--stack-bars") {
      if (!ParseUnsigned(value, n) || n > 1) {
        problem = std::string("bad --stack-bars '") + value + "' (0 or 1)";
        return false;
      }
      o.stackBars = n == 1;
    } else {
      problem = "unknown option " + a;
      return false;
    }
  }
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The shipped data files of the source tree this program was built from.
std::string DefaultExeDir() {
  std::string source = __FILE__;
  size_t cut = source.rfind("/tools/");
  if (cut == std::string::npos) return ".";
  std::string assets = source.substr(0, cut) + "/assets";
  return IsDirectory(assets + "/PomuranScrData") ? assets : ".";
}

std::string JsonText(const std::u16string& text) {
  std::string out = "\"";
  for (char c : platform::ToUtf8(text)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// Prints each event with the tick and the virtual time it happened at.
class JsonPrinter : public ScreenObserver {
 public:
  long long tick = 0;
  long long idioms = 0, landings = 0, rowsCleared = 0;

  void IdiomChosen(int slot, int row, const std::u16string& idiom) override {
    ++idioms;
    Line("idiom", "\"slot\":%d,\"row\":%d,\"text\":%s", slot, row, JsonText(idiom).c_str());
  }
  void BallDropped(int slot, int index, int column) override {
    Line("drop", "\"slot\":%d,\"index\":%d,\"column\":%d", slot, index, column);
  }
  void BallLanded(int slot, int index, int row, int column) override {
    ++landings;
    Line("land", "\"slot\":%d,\"index\":%d,\"row\":%d,\"column\":%d", slot, index, row, column);
  }
  void RowCompleted(int row, bool clearAll) override {
    Line("complete", "\"row\":%d,\"clears\":%s", row, clearAll ? "true" : "false");
  }
  void ClearStarted(int throughRow) override { Line("clear_start", "\"through_row\":%d", throughRow); }
  void RowRemoved(int row) override {
    ++rowsCleared;
    Line("remove", "\"row\":%d", row);
  }
  void ClearFinished(int rows) override { Line("clear_end", "\"rows\":%d", rows); }
  void BackgroundChanged(int index, bool loaded) override {
    Line("background", "\"picture\":%d,\"loaded\":%s", index, loaded ? "true" : "false");
  }
  void EffectPlayed(int channel) override { Line("sound", "\"channel\":%d", channel); }

 private:
  template <typename... Args>
  void Line(const char* event, const char* format, Args... args) {
    std::printf("{\"tick\":%lld,\"ms\":%llu,\"event\":\"%s\",", tick,
                static_cast<unsigned long long>(platform::headless::Now()), event);
    std::printf(format, args...);
    std::printf("}\n");
  }
};

// The well from the entry row down to row 0: each cell's character or "・", the ball in
// motion in its place, and beside each row the idiom that fills it.
void PrintWell(const TPomuranScrForm& screen, const Options& o, long long ticks) {
  const PlayField& f = screen.Field();
  std::printf("well %dx%d: rows 0..%d, entry row %d, after %lld ticks (%llu ms)\n", o.width, o.height, f.TopRow,
              f.TopRow + 1, ticks, static_cast<unsigned long long>(platform::headless::Now()));
  for (int row = f.TopRow + 1; row >= 0; --row) {
    std::u16string cells;
    for (int c = 0; c < 4; ++c) {
      const TMap& cell = f.Cells[row][c];
      if (f.BallInPlay && f.FallRow == row && f.FallColumn == c)
        cells += f.Slots[f.FallSlot].Idiom.substr(f.FallIndex, 1);
      else
        cells += cell.Occupied() ? cell.Letter.substr(0, 1) : u"・";
    }
    std::string note;
    for (size_t slot = 0; slot < f.Slots.size(); ++slot) {
      if (f.Slots[slot].Idiom.empty() || f.Slots[slot].Row != row) continue;
      note = "  slot " + std::to_string(slot) + " " + platform::ToUtf8(f.Slots[slot].Idiom);
      if (f.Slots[slot].ReadingShown) note += " (complete)";
    }
    if (f.BallInPlay && f.FallRow == row)
      note += "  <- falling: " + platform::ToUtf8(f.Slots[f.FallSlot].Idiom.substr(f.FallIndex, 1)) + " of slot " +
              std::to_string(f.FallSlot) + " to row " + std::to_string(f.Slots[f.FallSlot].Row);
    std::printf("%3d |%s|%s\n", row, platform::ToUtf8(cells).c_str(), note.c_str());
  }
}

// The screen finds its user data at documents + "\ルルカ工房\PomuRanScrData"; a private
// documents folder with that path linked to the chosen folder makes any folder usable.
class DocumentsFolder {
 public:
  bool Make(const std::string& userData, std::string& problem) {
    char pattern[] = "/tmp/pomuran-sim-XXXXXX";
    if (!mkdtemp(pattern)) {
      problem = "cannot make a temporary folder";
      return false;
    }
    root_ = pattern;
    const std::string maker = root_ + "/ルルカ工房";
    if (mkdir(maker.c_str(), 0700) != 0) {
      problem = "cannot make " + maker;
      return false;
    }
    if (userData.empty()) return true;
    if (!IsDirectory(userData)) {
      std::fprintf(stderr, "pomuran_sim: %s is not a folder; running with default settings\n", userData.c_str());
      return true;
    }
    char* full = realpath(userData.c_str(), nullptr);
    if (!full) {
      problem = "cannot resolve " + userData;
      return false;
    }
    link_ = maker + "/PomuRanScrData";
    const bool linked = symlink(full, link_.c_str()) == 0;
    std::free(full);
    if (!linked) problem = "cannot link " + link_;
    return linked;
  }
  const std::string& Root() const { return root_; }
  ~DocumentsFolder() {
    if (!link_.empty()) unlink(link_.c_str());
    if (!root_.empty()) {
      rmdir((root_ + "/ルルカ工房").c_str());
      rmdir(root_.c_str());
    }
  }

 private:
  std::string root_, link_;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string problem;
  if (!ParseOptions(argc, argv, o, problem)) return Usage(problem.c_str());
  if (o.exeDir.empty()) o.exeDir = DefaultExeDir();

  DocumentsFolder documents;
  if (!documents.Make(o.userData, problem)) return Usage(problem.c_str());

  auto& config = platform::headless::Config();
  config.screenWidth = o.width;
  config.screenHeight = o.height;
  config.screenDpi = o.dpi;
  config.documentsFolder = platform::FromUtf8(documents.Root());
  config.executablePath = platform::FromUtf8(o.exeDir + "/ぽむらんセーバー.scr");

  JsonPrinter printer;
  ScreenOptions options;
  options.fixedSeed = true;
  options.waitForPictures = true;
  options.seed = o.seed;
  options.observer = &printer;
  options.withoutSoundDevice = true;
  options.mayStackBars = o.stackBars;
  TPomuranScrForm screen(options);

  long long done = 0;
  for (; done < o.ticks; ++done) {
    printer.tick = done + 1;
    if (!platform::headless::RunNextTimer()) {
      std::fprintf(stderr, "pomuran_sim: no timer runs any more after %lld ticks\n", done);
      break;
    }
    if (o.frameHashEvery > 0 && (done + 1) % o.frameHashEvery == 0)
      std::printf("{\"tick\":%lld,\"ms\":%llu,\"event\":\"frame\",\"hash\":\"%016llx\"}\n", done + 1,
                  static_cast<unsigned long long>(platform::headless::Now()),
                  static_cast<unsigned long long>(golden::FrameHash(platform::headless::FrameOf(screen))));
  }
  std::printf("{\"tick\":%lld,\"ms\":%llu,\"event\":\"end\",\"idioms\":%lld,\"landings\":%lld,\"rows_cleared\":%lld}\n",
              done, static_cast<unsigned long long>(platform::headless::Now()), printer.idioms, printer.landings,
              printer.rowsCleared);
  PrintWell(screen, o, done);

  if (!o.frame.empty() && !platform::headless::SaveFrameBmp(platform::headless::FrameOf(screen), o.frame)) {
    std::fprintf(stderr, "pomuran_sim: cannot write %s\n", o.frame.c_str());
    return 1;
  }
  return 0;
}
