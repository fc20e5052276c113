// HEIC, WebP and AVIF phone photos (12 and 48 megapixels, made once from a photo JPEG with
// heif-enc, cwebp and avifenc) decoded for the screen in a process of their own, beside the
// format's own library tool decoding the same file: heif-convert and avifdec, which cannot
// scale, decode at full size and write Y4M (the decoded planes, with no RGB picture at all);
// dwebp decodes scaled to the size the screen decodes at. Peaks are above each program's
// own decoding of a tiny file, ours without the decoded picture itself, which the screen
// holds and the tools, writing out, do not (as for djpeg, decode_vs_djpeg.h).
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "decode_vs_djpeg.h"

namespace bench {

struct FormatPhoto {
  std::string name, path;
  std::vector<std::string> encode, tool;  // the command that makes it and the tool's decoding
};

// The photos of the three formats made from `jpeg` (PATH.jpg) beside it; the tools decode
// into `scratch`. `threads`: what avifdec may use, as many as our loader gives dav1d.
inline std::vector<FormatPhoto> FormatPhotos(const std::string& jpeg, const std::string& scratch, unsigned threads) {
  const std::string stem = jpeg.substr(0, jpeg.size() - 4);
  return {
      {"HEIC", stem + ".heic", {"heif-enc", "-q", "85", jpeg, "-o", stem + ".heic"},
       {"heif-convert", stem + ".heic", scratch}},
      {"WebP", stem + ".webp", {"cwebp", "-quiet", "-mt", "-q", "85", jpeg, "-o", stem + ".webp"}, {}},
      {"AVIF", stem + ".avif", {"avifenc", "-j", "all", "-s", "9", jpeg, stem + ".avif"},
       {"avifdec", "-j", std::to_string(threads), stem + ".avif", scratch}},
  };
}

// Prints one line: ours and the tool's wall and processor time and peaks, and the target.
// Answers false when a photo could not be made or was not shown.
inline bool CompareFormatPhoto(const std::string& self, FormatPhoto photo, const std::string& screen, int width,
                               int height, double pictureMegabytes, const ChildRun& ourFloor,
                               const ChildRun& toolFloor, int runs, double ratio, const char* label) {
  if (photo.tool.empty())  // dwebp, scaled to our size
    photo.tool = {"dwebp", "-mt", "-scale", std::to_string(width), std::to_string(height), photo.path, "-ppm", "-o",
                  "/dev/null"};
  const ChildRun ours = BestChildRun(self, {self, "--decode-one", photo.path, screen}, runs);
  const ChildRun tool = BestChildRun(self, photo.tool, runs);
  const double ourPeak = ours.megabytes - ourFloor.megabytes - pictureMegabytes;
  const double toolPeak = std::max(tool.megabytes - toolFloor.megabytes, 1.0);
  const bool met = ours.ok && tool.ok && ours.seconds <= ratio * tool.seconds && ourPeak <= ratio * toolPeak;
  std::printf("%-16s %10s %9dx%-5d %8.3f %8.3f %8.3f %8.3f %9.1f %8.1f %9.1f  %s\n", label, screen.c_str(), width,
              height, ours.seconds, tool.seconds, ours.cpuSeconds, tool.cpuSeconds, ourPeak, pictureMegabytes,
              toolPeak, !ours.ok ? "REFUSED" : !tool.ok ? "TOOL FAILED" : met ? "met" : "MISSED");
  return ours.ok;
}

inline unsigned LoaderThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

}  // namespace bench
