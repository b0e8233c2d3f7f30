/*
 * Shows 16-bit frames in a window in one of two ways: as a texture stretched by an SDL renderer,
 * or through the game's own scaler into the window surface. Open chooses the way, and from then on
 * a non-null renderer_ means the first and a null one the second. For each frame the caller asks
 * OutputSize for the drawing area, works out a target rectangle in it and passes that to Show.
 * Close forgets the texture, the renderer and the colour format, so Open can start afresh on any
 * window.
 */
#include "platform/sdl_present.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// Mesa's and other software rasterisers call themselves accelerated too.
bool DrawnBySoftware(const char* gl_renderer) {
  static const char* const kSoftware[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast",
                                          "SWR"};
  // The name may stand anywhere in the string, as drivers put other details around it; letter case
  // counts.
  for (const char* name : kSoftware)
    if (std::strstr(gl_renderer, name)) return true;
  return false;
}

// An SDL renderer drawn by a GPU.  An OpenGL renderer's context is current
// right after it was made, so its GL_RENDERER string can be read.
bool HardwareAccelerated(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (!(info.flags & SDL_RENDERER_ACCELERATED)) return false;
  // The prefix also covers SDL's "opengles" and "opengles2" drivers. Other drivers, such as
  // Direct3D, are judged by the flag alone.
  if (std::strncmp(info.name, "opengl", 6) != 0) return true;
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
  // A renderer whose name cannot be read counts as hardware.
  return !name || !DrawnBySoftware(reinterpret_cast<const char*>(name));
}

// Open acts on "renderer" and "surface"; any other text, or none, leaves the choice to its own
// tests.
std::string ForcedWay() {
  const char* way = std::getenv("KB_PRESENT");
#ifdef __EMSCRIPTEN__
  // In a page the window surface is the canvas itself, copied in whole by
  // the browser: no WebGL context to stream a texture through.
  if (!way) return "surface";
#endif
  return way ? way : "";
}

}  // namespace

// Builds a table from each 5-6-5 value to the window's own pixel value, by letting SDL convert a
// 256x256 image that holds every value once. Pure red, 0xF800, is pixel 0 of row 248; in a 32-bit
// XRGB window its entry has 0xFF0000 in the low 24 bits. An empty table means the format cannot be
// used.
std::vector<uint32_t> SdlWindowColors(const SDL_PixelFormat& format) {
  const int bytes = format.BytesPerPixel;
  if (bytes != 2 && bytes != 4) return {};
  std::vector<Pixel16> every(65536);
  for (size_t p = 0; p < every.size(); ++p) every[p] = static_cast<Pixel16>(p);
  std::vector<uint8_t> converted(every.size() * bytes);
  if (SDL_ConvertPixels(256, 256, SDL_PIXELFORMAT_RGB565, every.data(), 256 * 2, format.format,
                        converted.data(), 256 * bytes) != 0)
    return {};
  std::vector<uint32_t> colors(every.size());
  for (size_t p = 0; p < colors.size(); ++p) {
    // Two-byte pixels are read as a number and widened, so the value sits in the low 16 bits on
    // either byte order.
    if (bytes == 2) {
      uint16_t v;
      std::memcpy(&v, &converted[p * 2], 2);
      colors[p] = v;
    } else {
      std::memcpy(&colors[p], &converted[p * 4], 4);
    }
  }
  return colors;
}

bool SdlPresenter::Open(SDL_Window* window) {
  Close();
  window_ = window;
  // SDL reads this hint when a texture is made, so it is set before any exists; "0" is nearest
  // neighbour.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  const std::string forced = ForcedWay();
  if (forced == "renderer") return OpenRenderer(0) || OpenRenderer(SDL_RENDERER_SOFTWARE);
  if (forced != "surface" && OpenRenderer(SDL_RENDERER_ACCELERATED)) {
    if (HardwareAccelerated(renderer_)) return true;
    Close();
    // Close cleared window_, which the fallbacks below still need.
    window_ = window;
  }
  // Without a GPU the window surface comes first; a renderer of any kind is the last resort.
  return OpenSurface() || OpenRenderer(0) || OpenRenderer(SDL_RENDERER_SOFTWARE);
}

// Index -1 takes the first driver that supports the flags. Failure leaves renderer_ null, so the
// next way can be tried.
bool SdlPresenter::OpenRenderer(Uint32 flags) {
  renderer_ = SDL_CreateRenderer(window_, -1, flags);
  return renderer_ != nullptr;
}

bool SdlPresenter::OpenSurface() {
  // Without this SDL would back the window surface with a renderer again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // The table is built here only as a test of the format; ShowInSurface builds the one it draws
  // with.
  return surface && !SdlWindowColors(*surface->format).empty();
}

void SdlPresenter::Close() {
  // The texture goes first, because destroying a renderer also destroys its textures. The window
  // itself is left to the caller.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
  texture_width_ = texture_height_ = 0;
  window_ = nullptr;
  colors_format_ = SDL_PIXELFORMAT_UNKNOWN;
}

bool SdlPresenter::OutputSize(int* width, int* height) {
  if (renderer_) return SDL_GetRendererOutputSize(renderer_, width, height) == 0;
  SDL_Surface* surface =
      window_ ? SDL_GetWindowSurface(window_) : nullptr;  // remade after a resize
  if (!surface) return false;
  *width = surface->w;
  *height = surface->h;
  return true;
}

void SdlPresenter::Show(const Pixel16* pixels, int width, int height, const SDL_Rect& target) {
  if (renderer_)
    ShowThroughRenderer(pixels, width, height, target);
  else if (window_)
    ShowInSurface(pixels, width, height, target);
}

void SdlPresenter::ShowThroughRenderer(const Pixel16* pixels, int width, int height,
                                       const SDL_Rect& target) {
  // The texture is kept between frames and remade when the frame size changes, or when making it
  // failed last time.
  if (!texture_ || texture_width_ != width || texture_height_ != height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    texture_width_ = width;
    texture_height_ = height;
    if (!texture_) return;
  }
  // Rows must be packed without gaps: a 640-pixel row is 1280 bytes.
  SDL_UpdateTexture(texture_, nullptr, pixels, width * static_cast<int>(sizeof(Pixel16)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing the whole output to black paints the bars outside the target.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlPresenter::ShowInSurface(const Pixel16* pixels, int width, int height,
                                 const SDL_Rect& target) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  // The 65536-entry table is rebuilt only when the surface's format changes; Close resets the
  // remembered format, forcing a rebuild after reopening.
  if (surface->format->format != colors_format_) {
    scaler_.SetColors(SdlWindowColors(*surface->format));
    colors_format_ = surface->format->format;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  WindowPixels window;
  window.pixels = surface->pixels;
  window.pitch = surface->pitch;
  window.width = surface->w;
  window.height = surface->h;
  window.bytes_per_pixel = surface->format->BytesPerPixel;
  // The scaler takes far edges instead of sizes: x 80 with width 640 gives 80 and 720.
  const Rect rect{target.x, target.y, target.x + target.w, target.y + target.h};
  scaler_.Draw(pixels, width, height, rect, window);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
}

}  // namespace platform
