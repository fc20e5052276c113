// How long the screen's effect device takes from an effect being asked for to its sound
// being started when the device has to be opened for it (the device is released between
// effects, see sound/effect_device.h). Plays the appear sound N times, each on a freshly
// opened device, and prints "open_and_play_ms min median max" and "release_ms ...".
//
//   effect_latency <program folder ending in a backslash> [cycles=10]
//
// Exit code 2 when no sound device could be opened or it failed a step.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/system/directsound.h"
#include "platform/forms/form.h"
#include "sound/effect_device.h"

namespace {

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency) {
  return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

void Print(const char* name, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%s %.1f %.1f %.1f\n", name, values.front(), values[values.size() / 2], values.back());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: effect_latency <program folder\\> [cycles]\n");
    return 1;
  }
  platform::ComApartmentUntilExit com;
  const std::u16string folder(reinterpret_cast<const char16_t*>(argv[1]));
  const int cycles = argc > 2 ? std::max(1, _wtoi(argv[2])) : 10;
  platform::Form form{platform::FormStyle{}};
  sound::EffectDevice effects(form, folder);
  LARGE_INTEGER frequency, a, b, c, d;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> open, release;
  for (int i = 0; i < cycles; ++i) {
    QueryPerformanceCounter(&a);
    effects.Play(0);
    QueryPerformanceCounter(&b);
    if (effects.Silenced()) {
      std::printf("no sound device\n");
      return 2;
    }
    open.push_back(Milliseconds(a, b, frequency));
    Sleep(300);
    QueryPerformanceCounter(&c);
    effects.Release();
    QueryPerformanceCounter(&d);
    release.push_back(Milliseconds(c, d, frequency));
    Sleep(200);
  }
  Print("open_and_play_ms", open);
  Print("release_ms", release);
  return 0;
}
