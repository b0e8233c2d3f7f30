// Small pictures built from text for the blitter and picture tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/picture.h"
#include "platform/surface.h"

namespace platform_test {

using platform::ColorRef;
using platform::MakeColor;

constexpr ColorRef kKey = MakeColor(255, 0, 255);  // the see-through colour

// '.' is the transparent colour; every letter is a colour of its own.
inline ColorRef ColorOfChar(char c) {
  if (c == '.') return kKey;
  const int k = c - 'A' + 1;
  return MakeColor((k * 40) % 256, (k * 90) % 256, (k * 150) % 256);
}

// A restored, transparent picture; rows of equal length.
inline void FillPicture(platform::Picture* picture, const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows[0].size());
  std::vector<ColorRef> pixels;
  for (const std::string& row : rows) {
    for (char c : row) pixels.push_back(ColorOfChar(c));
  }
  picture->SetImage(width, height, pixels);
  picture->SetTransparent(true);
  picture->SetTransparentColor(kKey);
  picture->Restore();
}

inline platform::Pixel16 PixelOfChar(char c) { return platform::ToPixel16(ColorOfChar(c)); }

}  // namespace platform_test
