// SdlPresenter: how the SDL back end shows the back surface in its window.
//
// Where a GPU accelerates SDL's renderer, the picture goes up as a
// streaming RGB565 texture and the renderer scales it.  Without one (SDL's
// OpenGL renderer on Mesa's llvmpipe, a virtual machine, a remote desktop)
// streaming through a renderer costs many times the frame itself, so the
// game's WindowScaler draws straight into the window surface instead and
// SDL only hands that surface to the window system.  SDL's software
// renderer is the last resort.  Both ways show the same pixels (at sizes
// that are not whole multiples, those of SDL's software scaler).
//
// KB_PRESENT=renderer or KB_PRESENT=surface forces one way (measurements);
// with renderer, SDL_RENDER_DRIVER picks SDL's renderer as usual.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/window_scaler.h"

namespace platform {

class SdlPresenter {
 public:
  SdlPresenter() = default;
  ~SdlPresenter() { Close(); }
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // Chooses the way for a new window; false when nothing can show it.
  bool Open(SDL_Window* window);
  void Close();

  // The size in pixels of what Show fills; false when it cannot show now.
  bool OutputSize(int* width, int* height);
  // width x height 5-6-5 pixels scaled into `target`, black around it.
  void Show(const Pixel16* pixels, int width, int height, const SDL_Rect& target);

 private:
  bool OpenRenderer(Uint32 flags);
  bool OpenSurface();
  void ShowThroughRenderer(const Pixel16* pixels, int width, int height, const SDL_Rect& target);
  void ShowInSurface(const Pixel16* pixels, int width, int height, const SDL_Rect& target);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // null: the window surface is used
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0, texture_height_ = 0;
  WindowScaler scaler_;
  Uint32 colors_format_ = SDL_PIXELFORMAT_UNKNOWN;  // what the scaler's colours are for
};

// The window pixel of every 5-6-5 value in `format`, by SDL's own
// conversion (what a renderer's texture upload does); empty for formats
// of other than 2 or 4 bytes a pixel.
std::vector<uint32_t> SdlWindowColors(const SDL_PixelFormat& format);

}  // namespace platform
