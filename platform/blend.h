// Mixing a 5-6-5 pixel over another at an opacity of 1..254 (out of 255).
//
// Internal to the platform layer: the surface fills, the blended sprite
// drawer and the text renderer share it.  Each channel is mixed in its own
// 5- or 6-bit range, rounded to nearest.
#pragma once

#include <cstdint>

#include "platform/color.h"

namespace platform {

// x / 255 for 0 <= x < 65536, without a division.
inline int Div255(int x) { return (x + 1 + (x >> 8)) >> 8; }

// Mixes a/255 of src over dst, channel by channel.
inline Pixel16 BlendPixel16(Pixel16 src, Pixel16 dst, int a) {
  const int b = 255 - a;
  const int r = Div255(((src >> 11) & 31) * a + ((dst >> 11) & 31) * b + 127);
  const int g = Div255(((src >> 5) & 63) * a + ((dst >> 5) & 63) * b + 127);
  const int bl = Div255((src & 31) * a + (dst & 31) * b + 127);
  return static_cast<Pixel16>((r << 11) | (g << 5) | bl);
}

// One colour at one opacity over many pixels: the colour's share is
// computed once.
class Blender {
 public:
  Blender(Pixel16 src, int opacity)
      : keep_(255 - opacity),
        r_(((src >> 11) & 31) * opacity + 127),
        g_(((src >> 5) & 63) * opacity + 127),
        b_((src & 31) * opacity + 127) {}

  Pixel16 Over(Pixel16 dst) const {
    const int r = Div255(r_ + ((dst >> 11) & 31) * keep_);
    const int g = Div255(g_ + ((dst >> 5) & 63) * keep_);
    const int b = Div255(b_ + (dst & 31) * keep_);
    return static_cast<Pixel16>((r << 11) | (g << 5) | b);
  }

 private:
  int keep_, r_, g_, b_;
};

}  // namespace platform
