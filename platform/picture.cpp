// Picture: the source image, its pattern layout and the drawable copy.
#include "platform/picture.h"

#include <algorithm>

namespace platform {

Picture::Picture(std::string name) : name_(std::move(name)) {}

void Picture::NewImage(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  source_.assign(static_cast<size_t>(width_) * height_, 0);
  pattern_width_ = 0;
  pattern_height_ = 0;
}

void Picture::SetPixel(int x, int y, ColorRef color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  source_[static_cast<size_t>(y) * width_ + x] = color;
}

ColorRef Picture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return source_[static_cast<size_t>(y) * width_ + x];
}

void Picture::SetImage(int width, int height, std::vector<ColorRef> pixels) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  pixels.resize(static_cast<size_t>(width) * height, 0);
  width_ = width;
  height_ = height;
  source_ = std::move(pixels);
}

void Picture::SetPatternSize(int width, int height) {
  pattern_width_ = std::max(width, 0);
  pattern_height_ = std::max(height, 0);
}

void Picture::SetSkip(int skip_width, int skip_height) {
  skip_width_ = std::max(skip_width, 0);
  skip_height_ = std::max(skip_height, 0);
}

int Picture::PatternWidth() const { return pattern_width_ > 0 ? pattern_width_ : width_; }
int Picture::PatternHeight() const { return pattern_height_ > 0 ? pattern_height_ : height_; }

namespace {

// Frames along one side: whole frame+gap steps, plus a last frame whose
// trailing gap is cut off.
int FramesAlong(int size, int frame, int skip) {
  if (frame <= 0 || size < frame) return 0;
  const int step = frame + skip;
  return size / step + (size % step >= frame ? 1 : 0);
}

}  // namespace

int Picture::PatternCount() const {
  return FramesAlong(width_, PatternWidth(), skip_width_) *
         FramesAlong(height_, PatternHeight(), skip_height_);
}

bool Picture::PatternOrigin(int pattern, int* x, int* y) const {
  const int columns = FramesAlong(width_, PatternWidth(), skip_width_);
  const int rows = FramesAlong(height_, PatternHeight(), skip_height_);
  if (pattern < 0 || pattern >= columns * rows) return false;
  *x = (pattern % columns) * (PatternWidth() + skip_width_);
  *y = (pattern / columns) * (PatternHeight() + skip_height_);
  return true;
}

void Picture::SetTransparent(bool on) {
  transparent_ = on;
  RebuildMask();
}

void Picture::SetTransparentColor(ColorRef color) {
  transparent_color_ = color;
  RebuildMask();
}

// The key is compared in 5-6-5, as a 16-bit display compares its colour
// key: source colours that differ only in the dropped low bits are
// see-through too.
// The runs let the blitter copy whole stretches of drawn pixels and skip
// see-through ones without looking at them (large pictures such as the map
// are mostly see-through).
void Picture::RebuildMask() {
  mask_.assign(drawable_.size(), 0);
  runs_.clear();
  run_rows_.clear();
  opaque_ = true;
  if (!transparent_) return;
  const Pixel16 key = ToPixel16(transparent_color_);
  for (size_t i = 0; i < drawable_.size(); ++i) mask_[i] = drawable_[i] == key ? 1 : 0;
  opaque_ = std::find(mask_.begin(), mask_.end(), 1) == mask_.end();
  const int width = drawn_width_ > 0 ? drawn_width_ : 0;
  const int height = width > 0 ? static_cast<int>(drawable_.size() / width) : 0;
  run_rows_.reserve(static_cast<size_t>(height) + 1);
  for (int y = 0; y < height; ++y) {
    run_rows_.push_back(static_cast<uint32_t>(runs_.size()));
    const uint8_t* row = mask_.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width;) {
      while (x < width && row[x]) ++x;
      const int begin = x;
      while (x < width && !row[x]) ++x;
      if (x > begin) runs_.push_back({begin, x});
    }
  }
  run_rows_.push_back(static_cast<uint32_t>(runs_.size()));
}

void Picture::Restore() {
  drawable_.resize(source_.size());
  std::transform(source_.begin(), source_.end(), drawable_.begin(), ToPixel16);
  drawn_width_ = width_;
  drawn_height_ = height_;
  RebuildMask();
}

}  // namespace platform
