// Indexed (palette) PNG files for the map tool and the map generator.
//
// Reading accepts any palette PNG of bit depth 1, 2, 4 or 8; palette
// entries the file does not have read as black.  Writing is the project's
// one PNG writer (platform/png_file.h): the full 256-entry palette at bit
// depth 8, so unused entries survive a round trip.
#pragma once

#include <string>

#include "game/world/map_text.h"

namespace kbtool {

bool ReadIndexedPng(const std::string& path, world::MapImage* image, std::string* error);
bool WriteIndexedPng(const std::string& path, const world::MapImage& image, std::string* error);

}  // namespace kbtool
