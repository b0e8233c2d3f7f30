// The main menu picture (picture 9), 240 x 280, drawn at (200, 150): six row
// texts 30 pixels apart from its top, then the title.  Opaque, on black.
#pragma once

#include "tools/gen/raster.h"

namespace gen {

Raster MenuPicture();

}  // namespace gen
