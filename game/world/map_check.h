// The map checker: what a map maker must get right for a map to play well,
// tested on a map as the game loads it.
//
// Used by `kbtool map check` (problems are errors), `kbtool map build`
// (warnings) and the map generator.  Pure: it reads the map and its routes
// and changes nothing.  The rules are described in docs/maps.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/world/map.h"

namespace world {

// One problem, at a point of the map (map pixels).
struct MapProblem {
  int x = 0, y = 0;
  std::string what;  // English, names the spawn, route, leg or item
};

// The routes the bot picks from: 1 .. (the first empty route) - 1.
int RoutesInUse(const RouteRecord& routes);

// Every problem of a loaded map: spawn boxes outside the map, on walls or
// on each other; spawns with no waypoint of some route in use within 10 px
// of their centre (the bot could not join that route there); waypoints in
// walls and route legs, last to first included, that a player box walking
// straight cannot follow; routes after a gap in the numbering, or no route
// at all; takeable items whose cell centre is wall; wall colours drawn as
// the floor (invisible walls).
std::vector<MapProblem> CheckMap(const Tmap& map, const RouteRecord& routes);
// The same for a .kmp image; a file the game refuses gives one problem
// with the reason, at (0, 0).
std::vector<MapProblem> CheckMapFile(const std::vector<uint8_t>& file);

}  // namespace world
