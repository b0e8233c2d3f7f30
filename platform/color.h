// Colour values and 16-bit pixels shared by every layer.
//
// A colour value is laid out as the game stores it in scripts and files:
// red in the low byte, then green, then blue (0x00BBGGRR).  The display is
// 16 bits, 5-6-5, red in the top bits.
#pragma once

#include <cstdint>

namespace platform {

using ColorRef = uint32_t;
using Pixel16 = uint16_t;

constexpr ColorRef MakeColor(int red, int green, int blue) {
  return static_cast<ColorRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

// Top 5 bits of red, top 6 of green, top 5 of blue: red 255 gives 0xF800.
constexpr Pixel16 ToPixel16(ColorRef c) {
  return static_cast<Pixel16>(((RedOf(c) >> 3) << 11) | ((GreenOf(c) >> 2) << 5) |
                              (BlueOf(c) >> 3));
}

// The inverse widens each channel by repeating its top bits, so that
// white stays white and black stays black.
constexpr ColorRef FromPixel16(Pixel16 p) {
  return MakeColor(((p >> 11) & 31) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31);
}

}  // namespace platform
