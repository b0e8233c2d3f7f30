// Player model pictures: a top-down soldier facing up (forward), walking,
// and three death animations.  Frames sit in one row with a one-pixel gap
// after each frame but the last, as the model loader expects.
#pragma once

#include <string>

#include "tools/gen/raster.h"

namespace gen {

struct ModelLook {
  Rgba armour;    // torso
  Rgba trousers;  // legs
  Rgba helmet;
  Rgba visor;  // alpha 0: a plain round helmet
  Rgba pack;
  Rgba pads;  // shoulder guards
  Rgba skin = Rgb(208, 164, 124);
  Rgba boots = Rgb(44, 38, 32);
};

constexpr int kWalkSize = 40, kWalkFrames = 8;
constexpr int kDieSize = 48;
constexpr int kDieFrames[3] = {10, 8, 10};

Raster WalkStrip(const ModelLook& look);
// One standing figure at (cx, cy) in pixels, `scale` times the size of the
// walk frames, turned by angle_deg (0 faces up): the icon's hero.
void DrawStandingFigure(Raster& f, const ModelLook& look, float cx, float cy, float scale,
                        float angle_deg);
Raster DeathStrip(const ModelLook& look, int variant);  // variant 0..2

}  // namespace gen
