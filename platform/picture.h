// Pictures and the picture collection (`images`).
//
// A picture holds one image cut into equal patterns (frames): frame k of a
// row starts at x = k * (PatternWidth + SkipWidth); a row holds
// Width div (PatternWidth + SkipWidth) frames, plus one more when the
// remainder is at least PatternWidth (the gap after the last frame may be
// missing); rows are counted the same way with PatternHeight and
// SkipHeight.  Patterns are numbered row by row.  A pattern size of 0
// means the whole image.
//
// The source image is kept as colour values; Restore() rebuilds the
// drawable 5-6-5 copy and must run after any change before the next draw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/named_collection.h"

namespace platform {

// The largest picture a file may hold: the game's own are at most 1280x960;
// anything claiming more is a damaged or hostile file.
constexpr int64_t kMaxPictureSide = 8192;
constexpr int64_t kMaxPicturePixels = 16 * 1024 * 1024;

// Whether a claimed size is a picture the game will decode (1 pixel at
// least, within the limits).
constexpr bool PictureSizeFits(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

class Picture {
 public:
  explicit Picture(std::string name = "");

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // A fresh blank image (all black) of the given size; pattern size becomes
  // the whole image until SetPatternSize is called.
  void NewImage(int width, int height);
  void SetPixel(int x, int y, ColorRef color);
  ColorRef GetPixel(int x, int y) const;
  // BMP or JPEG; false (and the picture unchanged) when it cannot be read,
  // is not a regular file or claims a size beyond the limits above.
  bool LoadFile(const std::string& path);
  // Replace the image with colour values, row by row.
  void SetImage(int width, int height, std::vector<ColorRef> pixels);
  const std::vector<ColorRef>& Source() const { return source_; }
  // Hands the colour values over, leaving a 0x0 picture: a caller about to
  // SetImage a picture of the same size refills them without allocating.
  std::vector<ColorRef> TakeImage();

  void SetPatternSize(int width, int height);
  void SetSkip(int skip_width, int skip_height);
  int PatternWidth() const;
  int PatternHeight() const;
  int SkipWidth() const { return skip_width_; }
  int SkipHeight() const { return skip_height_; }
  int PatternCount() const;
  // Top-left corner of pattern k in the image; false when k is out of range.
  bool PatternOrigin(int pattern, int* x, int* y) const;

  // Both take effect at once (the see-through mask follows), as a colour
  // key does; the image itself needs Restore() after changes.
  void SetTransparent(bool on);
  bool Transparent() const { return transparent_; }
  void SetTransparentColor(ColorRef color);
  ColorRef TransparentColor() const { return transparent_color_; }

  // RestorePicture: rebuild the drawable copy from the source image.
  void Restore();
  const std::vector<Pixel16>& Drawable() const { return drawable_; }
  // One byte per pixel: 1 where the drawable copy is see-through.
  const std::vector<uint8_t>& Mask() const { return mask_; }
  // The same see-through test as runs: the pixels of drawable row y that
  // are drawn are Runs()[RunRows()[y] .. RunRows()[y + 1]), left to right.
  // Built with the mask; empty when the picture is not transparent.
  struct Run {
    int32_t begin, end;  // columns, end exclusive
  };
  const std::vector<Run>& Runs() const { return runs_; }
  const std::vector<uint32_t>& RunRows() const { return run_rows_; }
  // No pixel of the drawable copy is see-through: drawn as a plain copy.
  bool Opaque() const { return opaque_; }
  // The smallest rectangle of pattern k (relative to its corner) that holds
  // every drawn pixel: outside it the pattern is all see-through, so a
  // drawer may leave it out.  Empty for a pattern with nothing drawn; the
  // whole pattern when k is out of range or the copy is not restored.
  struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right, bottom exclusive
  };
  Box InkBox(int pattern) const;
  // The drawable copy matches the image's current size (drawers draw
  // nothing otherwise, so a missed Restore never reads past the copy).
  bool Restored() const {
    return drawn_width_ == width_ && drawn_height_ == height_ &&
           drawable_.size() == static_cast<size_t>(width_) * height_;
  }
  // Changes whenever what a drawer would draw from this picture may change
  // (a new image, Restore, the key, the pattern layout), and never repeats
  // in a process: a cache of drawn pixels keeps the version it was made of.
  uint64_t Version() const { return version_; }

 private:
  void RebuildMask();
  // The ink boxes follow the mask and the pattern layout; a new version.
  void RebuildInk();
  void NewVersion();
  Box InkOf(int x, int y, int width, int height) const;

  std::string name_;
  int width_ = 0, height_ = 0;
  int pattern_width_ = 0, pattern_height_ = 0;
  int skip_width_ = 0, skip_height_ = 0;
  bool transparent_ = true;
  ColorRef transparent_color_ = 0;
  std::vector<ColorRef> source_;
  std::vector<Pixel16> drawable_;
  std::vector<uint8_t> mask_;
  std::vector<Run> runs_;
  std::vector<uint32_t> run_rows_;
  // Where each pattern lies and its ink, worked out once a layout: the
  // drawers ask for them at every call.  Empty until restored.
  struct Place {
    int x = 0, y = 0;
    Box ink;
  };
  std::vector<Place> places_;
  bool opaque_ = true;
  int drawn_width_ = -1, drawn_height_ = -1;
  uint64_t version_ = 0;
};

// AddPicture, FindPicture and PictureByIndex come from the collection.
class PictureList : public NamedCollection<Picture> {
 public:
  // LoadPictures: replaces the collection with the pictures of a .dx file.
  bool Load(const std::string& path, std::string* error = nullptr);
  // The 256-entry palette the 8-bit display uses, built from the pictures.
  std::vector<ColorRef> BuildPalette() const;
};

}  // namespace platform
