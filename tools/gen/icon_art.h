// The desktop icon: a soldier seen from above firing a rocket into a blast,
// on a rounded floor tile.  Painted from shapes at every size, so that the
// small sizes stay sharp instead of being shrunk from the large one.
#pragma once

#include "tools/gen/raster.h"

namespace gen {

// The sizes desktops ask for (hicolor/<n>x<n>/apps).
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

Raster GameIcon(int size);

}  // namespace gen
