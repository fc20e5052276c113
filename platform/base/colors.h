// Colours as 0x00RRGGBB, the layout of a 32-bit top-down pixel in memory, and the named
// colours the forms use.
#pragma once
#include <cstdint>

namespace platform {

using Color = uint32_t;

constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return (Color(r) << 16) | (Color(g) << 8) | b; }
constexpr uint8_t RedOf(Color c) { return (c >> 16) & 0xFF; }
constexpr uint8_t GreenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr uint8_t BlueOf(Color c) { return c & 0xFF; }

constexpr Color clBlack = Rgb(0, 0, 0);
constexpr Color clWhite = Rgb(255, 255, 255);
constexpr Color clBlue = Rgb(0, 0, 255);
constexpr Color clYellow = Rgb(255, 255, 0);
constexpr Color clPurple = Rgb(128, 0, 128);
constexpr Color clGreen = Rgb(0, 128, 0);
constexpr Color clSilver = Rgb(192, 192, 192);
constexpr Color clLime = Rgb(0, 255, 0);
constexpr Color clTeal = Rgb(0, 128, 128);
constexpr Color clRed = Rgb(255, 0, 0);
constexpr Color clBtnFace = Rgb(240, 240, 240);

}  // namespace platform
