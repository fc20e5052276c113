// Benchmark (prints figures; it is not a test): how long the picture decoder takes and how
// much memory the process peaks at, for a damaged progressive JPEG that declares
// 23320 x 11024 pixels (made here from a small picture with its size changed), or for the
// picture files named on the command line.
//
//   build/native/picture_bench [picture files...]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/files.h"
#include "platform/picture.h"
#include "platform/text.h"

namespace {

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

void Measure(const std::string& name, const std::string& bytes) {
  const long before = PeakKilobytes();
  const auto start = std::chrono::steady_clock::now();
  platform::Bitmap out;
  const bool decoded = platform::DecodePicture(bytes, out);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-40s %-8s %5d x %-5d %8.3f s  peak memory +%.1f MB\n", name.c_str(), decoded ? "decoded" : "refused",
              out.width(), out.height(), seconds, (PeakKilobytes() - before) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Measure("damaged progressive JPEG, 23320 x 11024", DamagedProgressiveJpeg());
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    platform::MappedFile file(platform::FromUtf8(argv[i]), 1u << 30);
    Measure(argv[i], std::string(file.Bytes()));
  }
  return 0;
}
