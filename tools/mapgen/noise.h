// Deterministic noise and distance fields for painting the maps.
#pragma once

#include <cstdint>
#include <vector>

namespace mapgen {

class MapPlan;

// A hash of integer coordinates, uniform in [0, 1).
double Hash01(int x, int y, uint32_t seed);
// Smooth value noise with the given cell size, in [0, 1).
double ValueNoise(double x, double y, double cell, uint32_t seed);
// Octaves of value noise, halving the cell each time, in [0, 1).
double FractalNoise(double x, double y, double cell, int octaves, uint32_t seed);
// Per pixel, the chamfer distance (3-4 metric / 3) to the nearest floor
// pixel, capped at `cap`; floor pixels hold 0.  The map's outside counts
// as far away.
std::vector<int> FloorDistance(const MapPlan& plan, int cap);

}  // namespace mapgen
