// Canvas: text through SDL2_ttf, lines and rectangles, pixel reads.
//
// Fonts are opened once per (face, size, bold) and each rendered string is
// kept as an alpha mask, so texts drawn every frame (HUD, console, menus)
// are rasterised once and only blended afterwards.
#include "platform/canvas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/blend.h"
#include "platform/text_codec.h"

namespace platform {

struct RenderedText {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;  // coverage per pixel, row by row
  // Per row, the columns [ink_begin, ink_end) outside which coverage is 0.
  std::vector<uint16_t> ink_begin, ink_end;
};

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/liberation/";
constexpr size_t kMaxCachedTexts = 512;

enum class Family { Mono, Sans, Serif };

// "courier new " and every face we have no match for use the monospace
// face; the two other common Windows faces get their metric twins.
Family FamilyOf(const std::string& face) {
  std::string lower;
  for (char c : face)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (lower.find("arial") != std::string::npos || lower.find("sans") != std::string::npos) {
    return Family::Sans;
  }
  if (lower.find("times") != std::string::npos || lower.find("serif") != std::string::npos) {
    return Family::Serif;
  }
  return Family::Mono;
}

std::string FontFile(Family family, bool bold) {
  const char* name = family == Family::Sans    ? "LiberationSans"
                     : family == Family::Serif ? "LiberationSerif"
                                               : "LiberationMono";
  return std::string(kFontDir) + name + (bold ? "-Bold.ttf" : "-Regular.ttf");
}

void FindInk(RenderedText* text) {
  text->ink_begin.assign(text->height, 0);
  text->ink_end.assign(text->height, 0);
  for (int y = 0; y < text->height; ++y) {
    const uint8_t* row = text->alpha.data() + static_cast<size_t>(y) * text->width;
    int b = 0, e = text->width;
    while (b < e && row[b] == 0) ++b;
    while (e > b && row[e - 1] == 0) --e;
    text->ink_begin[y] = static_cast<uint16_t>(b);
    text->ink_end[y] = static_cast<uint16_t>(e);
  }
}

}  // namespace

class FontCache {
 public:
  ~FontCache() {
    for (auto& entry : fonts_) {
      if (entry.second) TTF_CloseFont(entry.second);
    }
    if (started_) TTF_Quit();
  }

  // nullptr when the font cannot be opened (the text is then not drawn).
  TTF_Font* Font(const std::string& face, int size, bool bold) {
    if (!started_) {
      if (TTF_Init() != 0) return nullptr;
      started_ = true;
    }
    const Family family = FamilyOfFace(face);
    const auto key = std::make_tuple(family, std::max(size, 1), bold);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFontDPI(FontFile(family, bold).c_str(), std::max(size, 1), 96, 96);
    fonts_[key] = font;  // a failure is remembered too
    return font;
  }

  const RenderedText* Render(const std::string& face, int size, bool bold,
                             const std::string& cp1251) {
    // The key is built in a kept buffer: texts drawn every frame are found
    // without allocating.
    std::string& key = key_;
    key.clear();
    key += static_cast<char>('0' + static_cast<int>(FamilyOfFace(face)));
    key += ':';
    AppendNumber(&key, size);
    key += bold ? "b:" : ":";
    key += cp1251;
    auto found = texts_.find(key);
    if (found != texts_.end()) return &found->second;
    TTF_Font* font = Font(face, size, bold);
    if (!font || cp1251.empty()) return nullptr;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, Cp1251ToUtf8(cp1251).c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // Blended text comes as ARGB8888 already; anything else is converted.
    SDL_Surface* argb = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
      argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(rendered);
      if (!argb) return nullptr;
    }
    RenderedText text;
    text.width = argb->w;
    text.height = argb->h;
    text.alpha.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w; ++x)
        text.alpha[static_cast<size_t>(y) * argb->w + x] = row[x] >> 24;
    }
    SDL_FreeSurface(argb);
    FindInk(&text);
    if (texts_.size() >= kMaxCachedTexts) texts_.clear();
    return &texts_.emplace(key, std::move(text)).first->second;
  }

 private:
  static void AppendNumber(std::string* out, int v) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", v);
    out->append(digits, n > 0 ? static_cast<size_t>(n) : 0);
  }

  // FamilyOf, remembering the last face asked for (the canvas keeps one).
  Family FamilyOfFace(const std::string& face) {
    if (face != last_face_ || !family_known_) {
      last_face_ = face;
      last_family_ = FamilyOf(face);
      family_known_ = true;
    }
    return last_family_;
  }

  std::string key_;
  std::string last_face_;
  Family last_family_ = Family::Mono;
  bool family_known_ = false;
  bool started_ = false;
  std::map<std::tuple<Family, int, bool>, TTF_Font*> fonts_;
  std::unordered_map<std::string, RenderedText> texts_;
};

Canvas::Canvas(Surface& surface) : surface_(surface), fonts_(std::make_unique<FontCache>()) {}

Canvas::~Canvas() = default;

void Canvas::SetFont(const std::string& face, int size, ColorRef color, bool bold) {
  face_ = face;
  size_ = size;
  font_color_ = color;
  bold_ = bold;
}

void Canvas::SetFontColor(ColorRef color) { font_color_ = color; }
void Canvas::SetFontSize(int size) { size_ = size; }
void Canvas::SetFontBold(bool bold) { bold_ = bold; }

void Canvas::Record(int x, int y, const RenderedText& text, const std::string& cp1251) {
  Rect box{x + text.width, y + text.height, x, y};
  for (int row = 0; row < text.height; ++row) {
    if (text.ink_begin[row] >= text.ink_end[row]) continue;
    box.left = std::min(box.left, x + text.ink_begin[row]);
    box.right = std::max(box.right, x + text.ink_end[row]);
    box.top = std::min(box.top, y + row);
    box.bottom = y + row + 1;
  }
  if (box.left < box.right) recorded_->push_back({box, cp1251});
}

void Canvas::TextOut(int x, int y, const std::string& text_cp1251) {
  const RenderedText* text = fonts_->Render(face_, size_, bold_, text_cp1251);
  if (!text) return;
  if (!brush_clear_) {
    TTF_Font* font = fonts_->Font(face_, size_, bold_);
    const int height = font ? TTF_FontHeight(font) : text->height;
    surface_.FillRect({x, y, x + text->width, y + height}, ToPixel16(brush_color_));
  }
  if (recorded_) Record(x, y, *text, text_cp1251);
  const Pixel16 ink = ToPixel16(font_color_);
  surface_.ForEachVisible(
      {x, y, x + text->width, y + text->height}, [&](const Rect& clip, const Surface::Kept& kept) {
        for (int row = clip.top; row < clip.bottom; ++row) {
          const uint8_t* alpha = text->alpha.data() + static_cast<size_t>(row - y) * text->width;
          const int from = std::max(clip.left, x + text->ink_begin[row - y]);
          const int to = std::min(clip.right, x + text->ink_end[row - y]);
          if (from < to) BlendRow(kept.At(from, row), alpha + (from - x), to - from, ink);
        }
      });
}

int Canvas::TextWidth(const std::string& text_cp1251) {
  const RenderedText* text = fonts_->Render(face_, size_, bold_, text_cp1251);
  return text ? text->width : 0;
}

void Canvas::SetPen(ColorRef color, int width) {
  pen_color_ = color;
  pen_width_ = std::max(width, 0);
}

void Canvas::MoveTo(int x, int y) {
  pen_x_ = x;
  pen_y_ = y;
}

// Bresenham from the pen position; a one-pixel pen leaves out the end
// point, as the window system's lines do, a wider pen stamps a square of
// its width at every step, end included.
void Canvas::LineTo(int x, int y) {
  const int width = std::max(pen_width_, 1);
  const Pixel16 ink = ToPixel16(pen_color_);
  const int offset = -(width - 1) / 2;
  int cx = pen_x_, cy = pen_y_;
  const int dx = std::abs(x - cx), sx = cx < x ? 1 : -1;
  const int dy = -std::abs(y - cy), sy = cy < y ? 1 : -1;
  int error = dx + dy;
  // A rail trail crosses the whole map: most of its squares are off the
  // surface, and are passed over without asking for their visible parts.
  const int low = -offset - width, high_x = surface_.Width() - offset,
            high_y = surface_.Height() - offset;
  for (;;) {
    const bool at_end = cx == x && cy == y;
    if (at_end && width == 1) break;
    if (cx > low && cy > low && cx < high_x && cy < high_y)
      surface_.FillRect({cx + offset, cy + offset, cx + offset + width, cy + offset + width}, ink);
    if (at_end) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      cx += sx;
    }
    if (twice <= dx) {
      error += dx;
      cy += sy;
    }
  }
  pen_x_ = x;
  pen_y_ = y;
}

void Canvas::SetBrush(ColorRef color, bool clear) {
  brush_color_ = color;
  brush_clear_ = clear;
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (!brush_clear_) surface_.FillRect({left, top, right, bottom}, ToPixel16(brush_color_));
  const int w = pen_width_;
  if (w <= 0) return;
  const Pixel16 ink = ToPixel16(pen_color_);
  surface_.FillRect({left, top, right, std::min(top + w, bottom)}, ink);
  surface_.FillRect({left, std::max(bottom - w, top), right, bottom}, ink);
  surface_.FillRect({left, top, std::min(left + w, right), bottom}, ink);
  surface_.FillRect({std::max(right - w, left), top, right, bottom}, ink);
}

ColorRef Canvas::GetPixel(int x, int y) const { return FromPixel16(surface_.PixelAt(x, y)); }

}  // namespace platform
