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

// The three channels of a pixel in three 16-bit lanes (red lowest), so
// that one multiplication scales all three: a channel times an opacity
// stays below 2^14 and never spills into the next lane.
inline uint64_t SpreadChannels(Pixel16 p) {
  return static_cast<uint64_t>(p >> 11) | (static_cast<uint64_t>((p >> 5) & 63) << 16) |
         (static_cast<uint64_t>(p & 31) << 32);
}

// Mixes a/255 of src over dst, channel by channel: per lane
// Div255(src * a + dst * (255 - a) + 127), the three lanes at once.
inline Pixel16 BlendPixel16(Pixel16 src, Pixel16 dst, int a) {
  constexpr uint64_t kLow8 = 0x000000FF00FF00FFull;
  const uint64_t x = SpreadChannels(src) * static_cast<uint64_t>(a) +
                     SpreadChannels(dst) * static_cast<uint64_t>(255 - a) + 0x0000007F007F007Full;
  const uint64_t q = ((x + 0x0000000100010001ull + ((x >> 8) & kLow8)) >> 8) & kLow8;
  return static_cast<Pixel16>(((q & 0xFF) << 11) | (((q >> 16) & 0xFF) << 5) | (q >> 32));
}

// One colour over a row of pixels at an opacity per pixel (text coverage):
// the same rounding as BlendPixel16, which leaves a pixel as it is at
// opacity 0 and writes the colour at 255, so no pixel needs a branch.
// Every step fits 16 bits, which lets the compiler vectorise the loop.
inline void BlendRow(Pixel16* out, const uint8_t* opacity, int count, Pixel16 color) {
  const uint16_t cr = color >> 11, cg = (color >> 5) & 63, cb = color & 31;
  for (int i = 0; i < count; ++i) {
    const uint16_t a = opacity[i], keep = static_cast<uint16_t>(255 - a), d = out[i];
    uint16_t r = static_cast<uint16_t>(cr * a + (d >> 11) * keep + 127);
    uint16_t g = static_cast<uint16_t>(cg * a + ((d >> 5) & 63) * keep + 127);
    uint16_t b = static_cast<uint16_t>(cb * a + (d & 31) * keep + 127);
    r = static_cast<uint16_t>((r + 1 + (r >> 8)) >> 8);
    g = static_cast<uint16_t>((g + 1 + (g >> 8)) >> 8);
    b = static_cast<uint16_t>((b + 1 + (b >> 8)) >> 8);
    out[i] = static_cast<Pixel16>((r << 11) | (g << 5) | b);
  }
}

// A row of sprite pixels over a row at one opacity of 1..254, pixel by
// pixel as BlendPixel16 (the same rounding, in 16-bit lanes the compiler
// vectorises); with kKeyed the sprite's `key` pixels leave the row alone.
template <bool kKeyed>
inline void BlendSpriteRow(Pixel16* out, const Pixel16* sprite, int count, int opacity,
                           Pixel16 key) {
  const uint16_t a = static_cast<uint16_t>(opacity), keep = static_cast<uint16_t>(255 - opacity);
  for (int i = 0; i < count; ++i) {
    const uint16_t s = sprite[i], d = out[i];
    uint16_t r = static_cast<uint16_t>((s >> 11) * a + (d >> 11) * keep + 127);
    uint16_t g = static_cast<uint16_t>(((s >> 5) & 63) * a + ((d >> 5) & 63) * keep + 127);
    uint16_t b = static_cast<uint16_t>((s & 31) * a + (d & 31) * keep + 127);
    r = static_cast<uint16_t>((r + 1 + (r >> 8)) >> 8);
    g = static_cast<uint16_t>((g + 1 + (g >> 8)) >> 8);
    b = static_cast<uint16_t>((b + 1 + (b >> 8)) >> 8);
    const Pixel16 mixed = static_cast<Pixel16>((r << 11) | (g << 5) | b);
    out[i] = !kKeyed || s != key ? mixed : d;
  }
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
