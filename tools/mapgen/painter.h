// Paints a planned map into palette indices: bevelled stone blocks, brick,
// riveted metal plates, canyon rock, lava and wooden crates, each with a
// 40-shade ramp of the palette.  Open floor is index 0 (black), the
// transparent colour, and no wall shade comes near it.
#pragma once

#include "game/world/map_text.h"
#include "tools/mapgen/map_plan.h"

namespace mapgen {

constexpr int kShades = 40;

world::MapImage Paint(const MapPlan& plan);

}  // namespace mapgen
