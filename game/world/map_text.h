// The map tool's text description of a map, and the assembly of a .kmp
// from that description and the map picture.
//
// Used by `kbtool map` and by the map generator; pure (no files, no PNG),
// so that tests and fuzzers can drive it with any input.  The text carries
// everything a .kmp holds that its picture does not: title, empty index,
// background pattern, items, spawn points and routes (including route
// records stored past a route's length).  Bytes the format leaves unused
// are written as zero, so build(export(k)) == k for every file the tool
// writes.  The format is described in docs/maps.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/world/map.h"

namespace world {

struct MapText {
  std::string title;  // Windows-1251, at most 255 bytes
  uint8_t empty_index = 0;
  uint8_t background = 0;
  uint8_t items[kItemColumns][kItemRows] = {};  // kind per cell, 0 = none
  SpawnPoint spawns[kSpawnPoints];
  RouteRecord routes;
};

// The map picture as palette indices.
struct MapImage {
  int width = 0, height = 0;
  uint8_t palette[256][3] = {};
  std::vector<uint8_t> indices;  // row by row, width * height
};

// Parses the UTF-8 text.  On error returns false with "line N: what is
// wrong" in *error (N counts from 1; problems found at the end name the
// line count + 1 as "end of file").
bool ParseMapText(const std::string& text, MapText* map, std::string* error);
// The text for a description; ParseMapText gives the same description back.
std::string WriteMapText(const MapText& map);

// A .kmp image; false with a reason when the picture's size is outside the
// format (width 640 or 1280, height 1 up to 480 or 960).
bool EncodeKmp(const MapText& map, const MapImage& image, std::vector<uint8_t>* file,
               std::string* error);
// The description and picture of a .kmp image (the reader's checks apply).
bool DecodeKmp(const std::vector<uint8_t>& file, MapText* map, MapImage* image, std::string* error);

// A short English name of an item kind ("rocket launcher"), or "".
const char* ItemKindName(int kind);

}  // namespace world
