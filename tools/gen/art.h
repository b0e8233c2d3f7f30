// The art generators.  Each returns a finished sheet (frames laid out as
// the game's picture expects) or draws one element in design space.
#pragma once

#include <string>

#include "tools/gen/raster.h"

namespace gen {

// Weapon w (0..9) seen from above, muzzle up, centred on the design origin
// in a 10 x 23 box (x -5..5, y -11.5..11.5).
void DrawWeapon(Raster& r, int weapon);

Raster WeaponsHeldSheet();       // picture 0: 10 x 23, patterns 0..9
Raster ImpactPuffSheet();        // picture 1: 9 x 9, 44 patterns
Raster GrenadeExplosionSheet();  // picture 2: 41 x 30, 11 frames
Raster ShotSheet();              // picture 3: 16 x 16, 3 patterns
Raster RocketExplosionSheet();   // picture 4: 48 x 48, 9 frames
Raster GrenadeSheet();           // picture 5: 18 x 10, 13 frames
Raster ItemSheet();              // picture 6: 32 x 32, 30 patterns
Raster SmokeSheet();             // picture 7: 6 x 6, 5 patterns
Raster CrosshairSheet();         // picture 8: 5 x 5, 8 patterns
Raster RowMarker();              // picture 10: 20 x 20
Raster SpawnFlashSheet();        // picture 12: 80 x 80, 12 frames
Raster SparkSheet();             // picture 13: 8 x 8, 4 frames
Raster BfgBallSheet();           // picture 14: 15 x 22, 10 frames
Raster BloodSheet();             // picture 15: 8 x 8, 17 patterns
Raster MeatSheet();              // picture 16: 12 x 12, 3 patterns
Raster BackgroundTiles();        // text.jpg: 640 x 320, 8 tiles of 160 x 160

}  // namespace gen
