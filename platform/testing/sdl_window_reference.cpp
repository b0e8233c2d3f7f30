// SDL's renderers drawing the back surface as the back end did before the
// game's own scaler, for the scaler's tests.
#include "platform/testing/sdl_window_reference.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl_present.h"

namespace platform {
namespace {

// SDL's RGB888 and BGR888 are 32-bit formats with an unused byte, not packed 24-bit ones, so
// MakeWindowPicture reserves 4 bytes a pixel for them.
Uint32 SdlFormat(WindowFormat format) {
  switch (format) {
    case WindowFormat::kXrgb8888:
      return SDL_PIXELFORMAT_RGB888;
    case WindowFormat::kArgb8888:
      return SDL_PIXELFORMAT_ARGB8888;
    case WindowFormat::kXbgr8888:
      return SDL_PIXELFORMAT_BGR888;
    case WindowFormat::kRgb565:
      return SDL_PIXELFORMAT_RGB565;
    case WindowFormat::kRgb555:
      return SDL_PIXELFORMAT_RGB555;
  }
  return SDL_PIXELFORMAT_UNKNOWN;
}

SDL_Rect ToSdl(const Rect& r) {
  return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Clears the renderer's target black and copies the pixels into target,
// as the back end's Present did.
bool DrawAsBefore(SDL_Renderer* renderer, const Pixel16* pixels, int width, int height,
                  const Rect& target) {
  // SDL reads this hint when a texture is created, so it must be set before the next call; "0"
  // asks for nearest-neighbour scaling.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                           SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture) return false;
  // The source rows are packed, and SDL wants their length in bytes: 640 pixels make 1280.
  SDL_UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(Pixel16)));
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect rect = ToSdl(target);
  const bool drawn = SDL_RenderCopy(renderer, texture, nullptr, &rect) == 0;
  SDL_DestroyTexture(texture);
  return drawn;
}

// Looks the driver up by name because its index depends on how SDL was built. Callers must check
// for -1, which SDL_CreateRenderer would take as "any suitable driver".
int RenderDriverIndex(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

}  // namespace

std::string WindowFormatName(WindowFormat format) {
  return SDL_GetPixelFormatName(SdlFormat(format));
}

WindowPicture MakeWindowPicture(WindowFormat format, int width, int height, int padding,
                                uint8_t fill) {
  WindowPicture w;
  w.format = format;
  w.pixels.bytes_per_pixel = SDL_BYTESPERPIXEL(SdlFormat(format));
  w.pixels.width = width;
  w.pixels.height = height;
  // The pitch is in bytes: 100 pixels of RGB565 with padding 6 make 206.
  w.pixels.pitch = width * w.pixels.bytes_per_pixel + padding;
  w.bytes.assign(static_cast<size_t>(w.pixels.pitch) * height, fill);
  // Moving the picture keeps this pointer good, as the vector's buffer moves along; a copy would
  // still point into the original's bytes.
  w.pixels.pixels = w.bytes.data();
  return w;
}

std::vector<uint32_t> SdlScalerColors(WindowFormat format) {
  SDL_PixelFormat* sdl = SDL_AllocFormat(SdlFormat(format));
  if (!sdl) return {};
  std::vector<uint32_t> colors = SdlWindowColors(*sdl);
  SDL_FreeFormat(sdl);
  return colors;
}

uint32_t ShownBits(WindowFormat format) {
  int bits = 0;
  Uint32 red = 0, green = 0, blue = 0, alpha = 0;
  SDL_PixelFormatEnumToMasks(SdlFormat(format), &bits, &red, &green, &blue, &alpha);
  // A format without alpha has an alpha mask of 0, so XRGB8888 gives 0x00FFFFFF, ARGB8888
  // 0xFFFFFFFF and RGB555 0x7FFF.
  return red | green | blue | alpha;
}

bool ThroughSoftwareRenderer(const Pixel16* pixels, int width, int height, const Rect& target,
                             WindowPicture* window) {
  const WindowPixels& w = window->pixels;
  // The canvas is RGB565 whatever the window's format, so scaling is done on the game's own pixels
  // and only the finished picture is converted.
  SDL_Surface* canvas =
      SDL_CreateRGBSurfaceWithFormat(0, w.width, w.height, 16, SDL_PIXELFORMAT_RGB565);
  if (!canvas) return false;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
  bool drawn = renderer && DrawAsBefore(renderer, pixels, width, height, target);
  // The renderer goes before the canvas it draws into; the canvas itself must last until its
  // pixels are converted.
  if (renderer) SDL_DestroyRenderer(renderer);
  drawn =
      drawn && SDL_ConvertPixels(w.width, w.height, SDL_PIXELFORMAT_RGB565, canvas->pixels,
                                 canvas->pitch, SdlFormat(window->format), w.pixels, w.pitch) == 0;
  SDL_FreeSurface(canvas);
  return drawn;
}

bool ThroughOpenGlRenderer(const Pixel16* pixels, int width, int height, const Rect& target,
                           WindowPicture* window) {
  // Video and the OpenGL library stay loaded for the rest of the process
  // (SDL unloads the library with its last window otherwise): Mesa's
  // allocations would look leaked to the leak checker once it is gone.
  static const bool video = SDL_VideoInit("offscreen") == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  // The static is set on the first call only, so a failed start is remembered and every later call
  // returns false at once.
  if (!video) return false;
  const WindowPixels& w = window->pixels;
  bool drawn = false;
  SDL_Window* sdl_window = SDL_CreateWindow("", 0, 0, w.width, w.height, SDL_WINDOW_OPENGL);
  const int index = RenderDriverIndex("opengl");
  SDL_Renderer* renderer =
      sdl_window && index >= 0 ? SDL_CreateRenderer(sdl_window, index, 0) : nullptr;
  // The pixels are read back while the renderer still exists. A missing window, driver or renderer
  // leaves drawn false, and the cleanup below skips whatever is null.
  if (renderer && DrawAsBefore(renderer, pixels, width, height, target))
    drawn =
        SDL_RenderReadPixels(renderer, nullptr, SdlFormat(window->format), w.pixels, w.pitch) == 0;
  if (renderer) SDL_DestroyRenderer(renderer);
  if (sdl_window) SDL_DestroyWindow(sdl_window);
  return drawn;
}

}  // namespace platform
