// SDL's software routines, set up once per picture for the comparison
// benchmarks.
#include "platform/testing/sdl_reference.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

namespace platform {

namespace {

constexpr const char* kMonoFont = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

// The picture's drawable 5-6-5 copy in an SDL surface of its own.
SDL_Surface* SurfaceOf(const Picture& picture) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 16,
                                                  SDL_PIXELFORMAT_RGB565);
  if (!s) return nullptr;
  const Pixel16* in = picture.Drawable().data();
  for (int y = 0; y < picture.Height(); ++y) {
    // SDL may pad its rows, so the row start is found in bytes through pitch before the cast to
    // 16-bit pixels; the picture's own rows are packed at Width() pixels.
    auto* row = reinterpret_cast<Pixel16*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < picture.Width(); ++x)
      row[x] = in[static_cast<size_t>(y) * picture.Width() + x];
  }
  return s;
}

}  // namespace

// Owns every SDL object, any of which may be null after a failed setup. The destructor keeps SDL's
// order: the font closes before TTF_Quit, the texture goes before its renderer, and the renderer
// before the target surface it draws into.
struct SdlReference::Impl {
  SDL_Surface* target = nullptr;
  SDL_Surface* sprite = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  TTF_Font* font = nullptr;
  SDL_Surface* text = nullptr;
  bool ttf_started = false;

  ~Impl() {
    if (text) SDL_FreeSurface(text);
    if (font) TTF_CloseFont(font);
    if (ttf_started) TTF_Quit();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (sprite) SDL_FreeSurface(sprite);
    if (target) SDL_FreeSurface(target);
  }
};

// Builds target, sprite, renderer and texture in that order and returns at the first failure,
// leaving the later pointers null for Ok() to find. The picture is kept by reference and must
// outlive this object.
SdlReference::SdlReference(const Picture& picture, bool rle)
    : impl_(std::make_unique<Impl>()), picture_(picture) {
  Impl& m = *impl_;
  m.target =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 16, SDL_PIXELFORMAT_RGB565);
  if (!m.target || !picture.Restored()) return;
  m.sprite = SurfaceOf(picture);
  if (!m.sprite) return;
  // The key has to be set before the texture is made: SDL_CreateTextureFromSurface turns keyed
  // pixels into transparent ones, and a key set later would not reach the texture.
  if (picture.Transparent())
    SDL_SetColorKey(m.sprite, SDL_TRUE, ToPixel16(picture.TransparentColor()));
  if (rle) SDL_SetSurfaceRLE(m.sprite, 1);
  m.renderer = SDL_CreateSoftwareRenderer(m.target);
  if (!m.renderer) return;
  m.texture = SDL_CreateTextureFromSurface(m.renderer, m.sprite);
}

SdlReference::~SdlReference() = default;

bool SdlReference::Ok() const {
  return impl_->target && impl_->sprite && impl_->renderer && impl_->texture;
}

void SdlReference::Blit(int x, int y, int pattern) {
  int ox = 0, oy = 0;
  if (!Ok() || !picture_.PatternOrigin(pattern, &ox, &oy)) return;
  SDL_Rect from{ox, oy, picture_.PatternWidth(), picture_.PatternHeight()};
  // SDL_BlitSurface takes only the position from this rectangle; the size comes from `from`.
  SDL_Rect to{x, y, 0, 0};
  SDL_BlitSurface(impl_->sprite, &from, impl_->target, &to);
}

void SdlReference::RenderRotated(int x, int y, int width, int height, int pattern, double cx,
                                 double cy, int angle, int opacity) {
  int ox = 0, oy = 0;
  if (!Ok() || !picture_.PatternOrigin(pattern, &ox, &oy)) return;
  // Clamped before the cast, since a Uint8 would wrap: 256 would become 0 and draw nothing.
  SDL_SetTextureAlphaMod(impl_->texture, static_cast<Uint8>(opacity < 0     ? 0
                                                            : opacity > 255 ? 255
                                                                            : opacity));
  const SDL_Rect from{ox, oy, picture_.PatternWidth(), picture_.PatternHeight()};
  // cx and cy are fractions of the drawn size, and the pivot lands on (x, y). With cx 0.5, width
  // 64 and x 100 the pivot is 32 and the left edge 68. An angle counts 256 steps to the turn, so
  // 64 becomes SDL's 90 degrees.
  const SDL_Point centre{static_cast<int>(std::lround(cx * width)),
                         static_cast<int>(std::lround(cy * height))};
  const SDL_Rect to{x - centre.x, y - centre.y, width, height};
  SDL_RenderCopyEx(impl_->renderer, impl_->texture, &from, &to, angle * 360.0 / 256.0, &centre,
                   SDL_FLIP_NONE);
}

void SdlReference::FillRectBlend(const Rect& r, ColorRef color, int opacity) {
  if (!Ok()) return;
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(impl_->renderer, static_cast<Uint8>(RedOf(color)),
                         static_cast<Uint8>(GreenOf(color)), static_cast<Uint8>(BlueOf(color)),
                         static_cast<Uint8>(opacity));
  // SDL wants a width and height, while Rect's right and bottom are exclusive, so left 10 and
  // right 20 make 10 columns.
  const SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  SDL_RenderFillRect(impl_->renderer, &rect);
}

bool SdlReference::PrepareText(const std::string& utf8, int points, ColorRef color) {
  Impl& m = *impl_;
  if (!m.ttf_started) {
    if (TTF_Init() != 0) return false;
    m.ttf_started = true;
  }
  // The font stays open for later calls, at the size of the call that opened it. At 96 dpi, 12
  // points are 16 pixels.
  if (!m.font) m.font = TTF_OpenFontDPI(kMonoFont, points, 96, 96);
  if (!m.font) return false;
  // The old text is freed before m.text is replaced. If rendering fails the pointer becomes null,
  // so BlitText draws nothing instead of using a freed surface.
  if (m.text) SDL_FreeSurface(m.text);
  const SDL_Color ink{static_cast<Uint8>(RedOf(color)), static_cast<Uint8>(GreenOf(color)),
                      static_cast<Uint8>(BlueOf(color)), 255};
  m.text = TTF_RenderUTF8_Blended(m.font, utf8.c_str(), ink);
  if (m.text) SDL_SetSurfaceBlendMode(m.text, SDL_BLENDMODE_BLEND);
  return m.text != nullptr;
}

void SdlReference::BlitText(int x, int y) {
  // Needs only the text and the target, so text can be drawn even when Ok() is false because the
  // picture's copies could not be made.
  if (!impl_->text || !impl_->target) return;
  SDL_Rect to{x, y, 0, 0};
  SDL_BlitSurface(impl_->text, nullptr, impl_->target, &to);
}

const void* SdlReference::TargetPixels() const {
  return impl_->target ? impl_->target->pixels : nullptr;
}

int SdlReference::TargetPitch() const { return impl_->target ? impl_->target->pitch : 0; }

}  // namespace platform
