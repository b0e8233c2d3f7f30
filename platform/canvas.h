// SurfaceCanvas: text, lines, rectangles and pixel reads on the back surface.
//
// Texts are Windows-1251 bytes, as the game keeps them; the canvas converts
// them for rendering.  The font face is requested by name; "courier new "
// and unknown faces fall back to the bundled monospace face.  Sizes are in
// points at 96 dots per inch, as the original platform measured them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/surface.h"

namespace platform {

class FontCache;
struct RenderedText;

// A text as drawn: the box of its ink on the surface, and the text.
struct DrawnText {
  Rect box;
  std::string text;
};

class Canvas {
 public:
  explicit Canvas(Surface& surface);
  ~Canvas();

  void SetFont(const std::string& face, int size, ColorRef color, bool bold);
  void SetFontColor(ColorRef color);
  void SetFontSize(int size);
  void SetFontBold(bool bold);
  ColorRef FontColor() const { return font_color_; }
  // Top-left corner of the text at (x, y); clear brush draws no background.
  void TextOut(int x, int y, const std::string& text_cp1251);
  int TextWidth(const std::string& text_cp1251);

  void SetPen(ColorRef color, int width);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Line(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
  }

  void SetBrush(ColorRef color, bool clear);
  bool BrushClear() const { return brush_clear_; }
  // Filled with the brush unless it is clear; outlined with the pen unless
  // the pen width is 0 (a clear pen).
  void Rectangle(int left, int top, int right, int bottom);

  ColorRef GetPixel(int x, int y) const;

  // Tests switch this on to learn where every text lands: each TextOut
  // that draws appends its ink box to *into; nullptr switches it off.
  void RecordTexts(std::vector<DrawnText>* into) { recorded_ = into; }

  // ReleaseCanvas: the canvas draws straight into the surface, so this only
  // marks the end of a batch of canvas drawing.
  void Release() {}

 private:
  void Record(int x, int y, const RenderedText& text, const std::string& cp1251);

  Surface& surface_;
  std::unique_ptr<FontCache> fonts_;
  std::string face_ = "courier new ";
  int size_ = 8;
  bool bold_ = false;
  ColorRef font_color_ = 0;
  ColorRef pen_color_ = 0;
  int pen_width_ = 1;
  int pen_x_ = 0, pen_y_ = 0;
  ColorRef brush_color_ = 0xFFFFFF;
  bool brush_clear_ = true;
  std::vector<DrawnText>* recorded_ = nullptr;
};

}  // namespace platform
