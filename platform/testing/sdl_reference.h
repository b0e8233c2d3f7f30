// SDL's own software routines doing the work of the game's drawers, for
// the benchmarks that compare the two (bench/).  Not used by the game.
//
// An SdlReference owns a 640x480 RGB565 SDL surface (the counterpart of
// the back surface), a software renderer drawing into it, and the SDL
// copies of one picture: an RGB565 surface with the picture's colour key
// for blits, and a texture for the renderer.  Each call does what the
// named game routine does, through SDL only.
#pragma once

#include <memory>
#include <string>

#include "platform/color.h"
#include "platform/picture.h"
#include "platform/surface.h"

namespace platform {

class SdlReference {
 public:
  // rle: the blit surface asks SDL for its run-length acceleration.
  explicit SdlReference(const Picture& picture, bool rle = false);
  ~SdlReference();
  SdlReference(const SdlReference&) = delete;
  SdlReference& operator=(const SdlReference&) = delete;

  // False when SDL could not build the surfaces, renderer or texture.
  bool Ok() const;

  // DrawSprite: SDL_BlitSurface of the pattern, colour-keyed, at (x, y).
  void Blit(int x, int y, int pattern);
  // DrawSpriteRotated(Blend): SDL_RenderCopyEx of the pattern scaled to
  // width x height, turned about (cx * width, cy * height) put on (x, y);
  // opacity 255 is opaque.
  void RenderRotated(int x, int y, int width, int height, int pattern, double cx, double cy,
                     int angle, int opacity = 255);
  // FillRectBlend: SDL_RenderFillRect with blending.
  void FillRectBlend(const Rect& r, ColorRef color, int opacity);
  // TextOut: a text rendered once by SDL_ttf (blended, in colour), then
  // alpha-blitted with SDL_BlitSurface at every call.
  bool PrepareText(const std::string& utf8, int points, ColorRef color);
  void BlitText(int x, int y);

  // The target's pixels, for checks (640x480, row pitch in bytes).
  const void* TargetPixels() const;
  int TargetPitch() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  const Picture& picture_;
};

}  // namespace platform
