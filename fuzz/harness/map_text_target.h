// Fuzz target: the map tool's text description.  Whatever the parser
// accepts must write back to the same description, and must survive a
// .kmp built from it (with a small picture) and decoded again.
#pragma once

#include <string>
#include <vector>

#include "game/world/map_text.h"

namespace fuzz {

class MapTextTarget {
 public:
  std::string Run(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    world::MapText map;
    std::string error;
    if (!world::ParseMapText(text, &map, &error))
      return error.empty() ? "refused without a reason" : "";
    const std::string written = world::WriteMapText(map);
    world::MapText again;
    if (!world::ParseMapText(written, &again, &error))
      return "written text does not read: " + error;
    if (world::WriteMapText(again) != written) return "text changed on a round trip";

    world::MapImage image;
    image.width = 640;
    image.height = 2;
    image.indices.assign(640 * 2, map.empty_index);
    std::vector<uint8_t> kmp;
    if (!world::EncodeKmp(map, image, &kmp, &error)) return "EncodeKmp refused: " + error;
    world::MapText decoded;
    world::MapImage decoded_image;
    if (!world::DecodeKmp(kmp, &decoded, &decoded_image, &error))
      return "DecodeKmp refused: " + error;
    if (world::WriteMapText(decoded) != written) return "text changed through a .kmp";
    return "";
  }
};

}  // namespace fuzz
