// The window scaler shows exactly what SDL's renderers showed: every window
// size the back end can meet (whole scales, letterboxed full screens, odd
// sizes smaller and larger than the picture) in every window format, and
// it writes nothing outside the window's pixels.
#include "platform/window_scaler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/testing/sdl_window_reference.h"

namespace {

using platform::Rect;
using platform::WindowFormat;
using platform::WindowPicture;

struct Size {
  int width, height;
  Rect target;  // the back end's letterbox in a window of this size
  bool whole;   // a whole scale: every renderer maps pixels the same way
};

const Size kSizes[] = {
    {640, 480, {0, 0, 640, 480}, true},         // 1x
    {1280, 960, {0, 0, 1280, 960}, true},       // 2x, the default window
    {1920, 1440, {0, 0, 1920, 1440}, true},     // 3x
    {1280, 1024, {0, 32, 1280, 992}, true},     // full screen, bars above and below
    {1000, 800, {0, 25, 1000, 775}, false},     // a resized window
    {333, 250, {0, 0, 333, 249}, false},        // smaller than the picture
    {700, 900, {0, 187, 700, 712}, false},      // tall
    {1920, 1080, {240, 0, 1680, 1080}, false},  // full HD, bars left and right
    {2000, 1500, {0, 0, 2000, 1500}, false},    // just over 3x
    {320, 240, {0, 0, 320, 240}, false},        // the smallest window, half size
};

const WindowFormat kFormats[] = {WindowFormat::kXrgb8888, WindowFormat::kArgb8888,
                                 WindowFormat::kXbgr8888, WindowFormat::kRgb565,
                                 WindowFormat::kRgb555};

// A picture where every 5-6-5 value occurs and neighbours differ.
std::vector<platform::Pixel16> Picture() {
  std::vector<platform::Pixel16> pixels(platform::kScreenWidth * platform::kScreenHeight);
  uint32_t state = 12345;
  for (size_t i = 0; i < pixels.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    pixels[i] = static_cast<platform::Pixel16>(i < 65536 ? i * 40503u : state >> 16);
  }
  return pixels;
}

class WindowScalerTest : public ::testing::Test {
 protected:
  WindowPicture Scaled(WindowFormat format, const Size& size, int padding = 0, uint8_t fill = 0) {
    const std::vector<uint32_t> colors = platform::SdlScalerColors(format);
    EXPECT_EQ(colors.size(), 65536u);
    platform::WindowScaler scaler;
    scaler.SetColors(colors);
    WindowPicture window =
        platform::MakeWindowPicture(format, size.width, size.height, padding, fill);
    scaler.Draw(picture_.data(), platform::kScreenWidth, platform::kScreenHeight, size.target,
                window.pixels);
    return window;
  }

  static uint32_t PixelAt(const WindowPicture& w, int x, int y) {
    uint32_t value = 0;
    std::memcpy(&value,
                w.bytes.data() + static_cast<size_t>(y) * w.pixels.pitch +
                    static_cast<size_t>(x) * w.pixels.bytes_per_pixel,
                w.pixels.bytes_per_pixel);
    return value;
  }

  // The first pixel that shows differently, or "" when none does.
  static std::string FirstDifference(const WindowPicture& got, const WindowPicture& want) {
    const uint32_t shown = platform::ShownBits(got.format);
    for (int y = 0; y < got.pixels.height; ++y) {
      for (int x = 0; x < got.pixels.width; ++x) {
        const uint32_t a = PixelAt(got, x, y) & shown, b = PixelAt(want, x, y) & shown;
        if (a == b) continue;
        char text[80];
        std::snprintf(text, sizeof text, "(%d, %d): %08X instead of %08X", x, y, a, b);
        return text;
      }
    }
    return "";
  }

  std::vector<platform::Pixel16> picture_ = Picture();
};

TEST_F(WindowScalerTest, MatchesSdlSoftwareRendererEverywhere) {
  for (const WindowFormat format : kFormats) {
    for (const Size& size : kSizes) {
      SCOPED_TRACE(platform::WindowFormatName(format) + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      WindowPicture want = platform::MakeWindowPicture(format, size.width, size.height);
      ASSERT_TRUE(platform::ThroughSoftwareRenderer(picture_.data(), platform::kScreenWidth,
                                                    platform::kScreenHeight, size.target, &want));
      EXPECT_EQ(FirstDifference(Scaled(format, size), want), "");
    }
  }
}

// SDL's OpenGL renderer (on Mesa's software GL without a GPU) was what the
// game showed by default.  At whole scales it maps pixels as the software
// renderer does; elsewhere its float rounding puts a window pixel whose
// centre lies exactly between two game pixels sometimes on one side,
// sometimes on the other, so those sizes are checked against SDL's
// software scaler above.
TEST_F(WindowScalerTest, MatchesSdlOpenGlRendererAtWholeScales) {
  // OpenGL reads back 8 bits a channel; SDL converts that to every format
  // the same way, so one format of each kind is enough.
  for (const WindowFormat format :
       {WindowFormat::kXrgb8888, WindowFormat::kArgb8888, WindowFormat::kRgb565}) {
    for (const Size& size : kSizes) {
      if (!size.whole) continue;
      SCOPED_TRACE(platform::WindowFormatName(format) + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      WindowPicture want = platform::MakeWindowPicture(format, size.width, size.height);
      ASSERT_TRUE(platform::ThroughOpenGlRenderer(picture_.data(), platform::kScreenWidth,
                                                  platform::kScreenHeight, size.target, &want))
          << "SDL's OpenGL renderer on the offscreen video driver (Mesa: libgl1-mesa-dri)";
      EXPECT_EQ(FirstDifference(Scaled(format, size), want), "");
    }
  }
}

// Window rows may be longer than their pixels; those bytes are the window
// system's and stay as they were.
TEST_F(WindowScalerTest, LeavesRowPaddingAlone) {
  for (const WindowFormat format : {WindowFormat::kXrgb8888, WindowFormat::kRgb565}) {
    for (const Size& size : {kSizes[1], kSizes[4], kSizes[7]}) {
      const WindowPicture window = Scaled(format, size, /*padding=*/12, /*fill=*/0xAB);
      const platform::WindowPixels& w = window.pixels;
      for (int y = 0; y < w.height; ++y) {
        const uint8_t* pad = window.bytes.data() + static_cast<size_t>(y) * w.pitch +
                             static_cast<size_t>(w.width) * w.bytes_per_pixel;
        ASSERT_EQ(std::vector<uint8_t>(pad, pad + 12), std::vector<uint8_t>(12, 0xAB))
            << platform::WindowFormatName(format) << " row " << y;
      }
    }
  }
}

// A target reaching out of the window shows the part of the picture that
// lies inside, pixel for pixel as the same target in a window big enough.
TEST_F(WindowScalerTest, ClipsATargetToTheWindow) {
  const Size big{1480, 1160, {100, 100, 1380, 1060}, true};
  const WindowPicture whole = Scaled(WindowFormat::kXrgb8888, big);
  const Size clipped{1000, 700, {-180, -150, 1100, 810}, true};
  const WindowPicture part = Scaled(WindowFormat::kXrgb8888, clipped);
  for (int y = 0; y < clipped.height; ++y) {
    const uint8_t* a = part.bytes.data() + static_cast<size_t>(y) * part.pixels.pitch;
    const uint8_t* b =
        whole.bytes.data() + static_cast<size_t>(y + 250) * whole.pixels.pitch + 280 * 4;
    ASSERT_EQ(std::memcmp(a, b, static_cast<size_t>(clipped.width) * 4), 0) << "row " << y;
  }
}

TEST_F(WindowScalerTest, DrawsNothingWithoutColoursOrForOtherPixelSizes) {
  platform::WindowScaler scaler;
  WindowPicture window = platform::MakeWindowPicture(WindowFormat::kXrgb8888, 640, 480, 0, 0x55);
  const std::vector<uint8_t> before = window.bytes;
  scaler.Draw(picture_.data(), 640, 480, kSizes[0].target, window.pixels);
  EXPECT_EQ(window.bytes, before) << "no colours yet";
  scaler.SetColors(std::vector<uint32_t>(65536, 0xFFFFFFFF));
  window.pixels.bytes_per_pixel = 3;
  scaler.Draw(picture_.data(), 640, 480, kSizes[0].target, window.pixels);
  EXPECT_EQ(window.bytes, before) << "3-byte pixels";
}

}  // namespace
