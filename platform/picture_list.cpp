// PictureList: the picture collection, filled from graph.dx.
#include <algorithm>

#include "platform/dx_file.h"
#include "platform/picture.h"

namespace platform {

bool PictureList::Load(const std::string& path, std::string* error) {
  std::vector<DxPicture> records;
  if (!ReadPictureFile(path, &records, error)) return false;
  std::vector<std::unique_ptr<Picture>> items;
  for (DxPicture& record : records) {
    auto picture = std::make_unique<Picture>(record.name);
    picture->SetImage(record.width, record.height, std::move(record.pixels));
    picture->SetPatternSize(record.pattern_width, record.pattern_height);
    picture->SetSkip(record.skip_width, record.skip_height);
    picture->SetTransparent(record.transparent);
    picture->SetTransparentColor(record.transparent_color);
    picture->Restore();
    items.push_back(std::move(picture));
  }
  items_ = std::move(items);
  return true;
}

namespace {

constexpr int kCubeSteps = 3;  // a coarse 3x3x3 cube keeps pure colours
constexpr size_t kPaletteSize = 256;

struct Bucket {
  uint64_t count = 0, red = 0, green = 0, blue = 0;
};

// Colours are grouped by their top 4 bits per channel.
int BucketOf(ColorRef c) {
  return ((RedOf(c) >> 4) << 8) | ((GreenOf(c) >> 4) << 4) | (BlueOf(c) >> 4);
}

}  // namespace

// The most used colours of all pictures (averaged per 4-bit bucket), then
// a small even cube so that black, white and the pure colours of fills and
// texts always have a near entry.
std::vector<ColorRef> PictureList::BuildPalette() const {
  std::vector<Bucket> buckets(4096);
  for (const auto& picture : items_) {
    for (ColorRef c : picture->Source()) {
      Bucket& b = buckets[BucketOf(c)];
      ++b.count;
      b.red += RedOf(c);
      b.green += GreenOf(c);
      b.blue += BlueOf(c);
    }
  }
  std::vector<int> order(buckets.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return buckets[a].count > buckets[b].count; });

  std::vector<ColorRef> palette;
  const size_t from_pictures = kPaletteSize - kCubeSteps * kCubeSteps * kCubeSteps;
  for (int index : order) {
    const Bucket& b = buckets[index];
    if (b.count == 0 || palette.size() == from_pictures) break;
    palette.push_back(MakeColor(static_cast<int>(b.red / b.count),
                                static_cast<int>(b.green / b.count),
                                static_cast<int>(b.blue / b.count)));
  }
  for (int r = 0; r < kCubeSteps; ++r) {
    for (int g = 0; g < kCubeSteps; ++g) {
      for (int b = 0; b < kCubeSteps; ++b) {
        const int top = kCubeSteps - 1;
        palette.push_back(MakeColor(r * 255 / top, g * 255 / top, b * 255 / top));
      }
    }
  }
  // Fewer picture colours than room: a grey ramp fills the rest.
  for (int i = 0; palette.size() < kPaletteSize; ++i) {
    const int grey = (i * 37) % 256;
    palette.push_back(MakeColor(grey, grey, grey));
  }
  return palette;
}

}  // namespace platform
