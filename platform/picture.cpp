// Picture: the source image, its pattern layout and the drawable copy.
#include "platform/picture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform {

Picture::Picture(std::string name) : name_(std::move(name)) { NewVersion(); }

void Picture::NewVersion() {
  static std::atomic<uint64_t> last{0};
  version_ = ++last;
}

void Picture::NewImage(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  source_.assign(static_cast<size_t>(width_) * height_, 0);
  pattern_width_ = 0;
  pattern_height_ = 0;
  places_.clear();
  NewVersion();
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
  places_.clear();
  NewVersion();
}

std::vector<ColorRef> Picture::TakeImage() {
  std::vector<ColorRef> pixels = std::move(source_);
  source_.clear();
  width_ = height_ = 0;
  places_.clear();
  NewVersion();
  return pixels;
}

void Picture::SetPatternSize(int width, int height) {
  pattern_width_ = std::max(width, 0);
  pattern_height_ = std::max(height, 0);
  RebuildInk();
}

void Picture::SetSkip(int skip_width, int skip_height) {
  skip_width_ = std::max(skip_width, 0);
  skip_height_ = std::max(skip_height, 0);
  RebuildInk();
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
  if (pattern >= 0 && static_cast<size_t>(pattern) < places_.size()) {
    *x = places_[static_cast<size_t>(pattern)].x;
    *y = places_[static_cast<size_t>(pattern)].y;
    return true;
  }
  const int columns = FramesAlong(width_, PatternWidth(), skip_width_);
  const int rows = FramesAlong(height_, PatternHeight(), skip_height_);
  if (pattern < 0 || pattern >= columns * rows) return false;
  *x = (pattern % columns) * (PatternWidth() + skip_width_);
  *y = (pattern / columns) * (PatternHeight() + skip_height_);
  return true;
}

// The mask depends on the drawable copy and these two only: unchanged, it
// is already right (a map load sets both again on the same picture).
void Picture::SetTransparent(bool on) {
  if (on == transparent_) return;
  transparent_ = on;
  RebuildMask();
  RebuildInk();
}

void Picture::SetTransparentColor(ColorRef color) {
  if (color == transparent_color_) return;
  transparent_color_ = color;
  RebuildMask();
  RebuildInk();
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
    const uint8_t* end = row + width;
    // memchr finds each edge many bytes at a time (a map row is long runs).
    for (const uint8_t* at = row; at != end;) {
      const void* drawn = std::memchr(at, 0, static_cast<size_t>(end - at));
      if (!drawn) break;
      const uint8_t* begin = static_cast<const uint8_t*>(drawn);
      const void* clear = std::memchr(begin, 1, static_cast<size_t>(end - begin));
      at = clear ? static_cast<const uint8_t*>(clear) : end;
      runs_.push_back({static_cast<int32_t>(begin - row), static_cast<int32_t>(at - row)});
    }
  }
  run_rows_.push_back(static_cast<uint32_t>(runs_.size()));
}

// The drawn pixels of image columns [x, x + width) and rows [y, y + height)
// from the runs, relative to (x, y).
Picture::Box Picture::InkOf(int x, int y, int width, int height) const {
  if (run_rows_.size() != static_cast<size_t>(drawn_height_) + 1) return {0, 0, width, height};
  Box ink{width, height, 0, 0};
  for (int row = y; row < y + height; ++row) {
    const Run* first = runs_.data() + run_rows_[row];
    const Run* last = runs_.data() + run_rows_[row + 1];
    first = std::partition_point(first, last, [x](const Run& r) { return r.end <= x; });
    if (first == last || first->begin >= x + width) continue;
    ink.left = std::min(ink.left, std::max(first->begin, x) - x);
    while (first + 1 != last && first[1].begin < x + width) ++first;
    ink.right = std::max(ink.right, std::min(first->end, x + width) - x);
    ink.top = std::min(ink.top, row - y);
    ink.bottom = row - y + 1;
  }
  if (ink.left >= ink.right) return {};
  return ink;
}

void Picture::RebuildInk() {
  NewVersion();
  places_.clear();
  if (!Restored()) return;
  const int count = PatternCount();
  std::vector<Place> places(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    Place& place = places[static_cast<size_t>(k)];
    PatternOrigin(k, &place.x, &place.y);
    place.ink = InkOf(place.x, place.y, std::min(PatternWidth(), width_ - place.x),
                      std::min(PatternHeight(), height_ - place.y));
  }
  places_ = std::move(places);
}

Picture::Box Picture::InkBox(int pattern) const {
  if (Restored() && pattern >= 0 && static_cast<size_t>(pattern) < places_.size())
    return places_[static_cast<size_t>(pattern)].ink;
  int x = 0, y = 0;
  if (!PatternOrigin(pattern, &x, &y)) return {0, 0, PatternWidth(), PatternHeight()};
  return {0, 0, std::min(PatternWidth(), width_ - x), std::min(PatternHeight(), height_ - y)};
}

void Picture::Restore() {
  drawable_.resize(source_.size());
  std::transform(source_.begin(), source_.end(), drawable_.begin(), ToPixel16);
  drawn_width_ = width_;
  drawn_height_ = height_;
  RebuildMask();
  RebuildInk();
}

}  // namespace platform
