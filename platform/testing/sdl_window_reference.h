// The window pictures SDL's renderers made of the back surface before the
// game scaled it itself, for the tests of WindowScaler.  Not used by the
// game.
//
// Both draw the pixels as a streaming RGB565 texture copied into `target`
// of a window cleared black, as the back end always did:
//  - ThroughSoftwareRenderer: SDL's software renderer into an RGB565
//    surface of the window's size (SDL's nearest-neighbour scaler), then
//    converted by SDL to the window's format;
//  - ThroughOpenGlRenderer: SDL's OpenGL renderer in a window of SDL's
//    offscreen video driver (no display needed; Mesa's software GL where
//    there is no GPU), read back in the window's format.  This is what the
//    game showed by default without a GPU.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/surface.h"
#include "platform/window_scaler.h"

namespace platform {

// The window formats the tests cover.
enum class WindowFormat { kXrgb8888, kArgb8888, kXbgr8888, kRgb565, kRgb555 };

std::string WindowFormatName(WindowFormat format);

// A window's pixels with their own storage.
struct WindowPicture {
  WindowFormat format = WindowFormat::kXrgb8888;
  std::vector<uint8_t> bytes;
  WindowPixels pixels;  // points into bytes
};

// An empty window of `format`, every byte `fill`; rows are `padding`
// bytes longer than the pixels.
WindowPicture MakeWindowPicture(WindowFormat format, int width, int height, int padding = 0,
                                uint8_t fill = 0);

// The colours the back end hands the scaler for a window of `format`.
std::vector<uint32_t> SdlScalerColors(WindowFormat format);
// The bits of a pixel that the window shows (not the X of XRGB8888).
uint32_t ShownBits(WindowFormat format);

// false when SDL could not draw it (no such renderer here).
bool ThroughSoftwareRenderer(const Pixel16* pixels, int width, int height, const Rect& target,
                             WindowPicture* window);
bool ThroughOpenGlRenderer(const Pixel16* pixels, int width, int height, const Rect& target,
                           WindowPicture* window);

}  // namespace platform
