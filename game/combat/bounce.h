// How grenades and gibs turn at the map edge and off walls.
//
// Pure functions of the map and the mover's state: they return the new
// heading and play nothing (the grenade adds its "bounce").
#pragma once

namespace world {
class Tmap;
}

namespace combat {

// The edge table for a point (ix, iy) outside 0..Width x 0..Height: each
// rule sees the angle left by the ones before; no wrap at the end.
int EdgeBounce(const world::Tmap& map, int ix, int iy, int angle);

// Reflection off the wall at (ix, iy): the wall line through the 5x5
// square's border, the mirrored heading, and a look-ahead one step of
// speed / ((age + 1) / 24 + 1) px that turns the mover straight back when
// that pixel is off the map or wall.  The square may reach two pixels past
// the grid's spare border at the map's top and left edges: pixels outside
// the grid count as wall.
int WallBounce(const world::Tmap& map, double x, double y, int ix, int iy, int angle, int age,
               double speed);

}  // namespace combat
