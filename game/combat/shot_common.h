// What the flying objects share: the players by number, the wall scan of a
// projectile's square, the box tests, corpse bursting and drawing that
// tolerates a missing picture.
//
// Used by the shots, rockets, grenades and gibs inside their Update; none
// of these keep state of their own.
#pragma once

#include "game/pictures.h"

namespace game {
class TGameform;
}
namespace world {
class Tplayer;
}

namespace combat {

struct TrailPoint;

// Player n (1 or 2) of the running match; both exist while a match runs.
world::Tplayer& PlayerOf(game::TGameform& g, int n);

// IsBlocked over the square x0..x1 by y0..y1, column by column (x
// ascending, y ascending within a column); true at the first blocked pixel.
bool ScanBlocked(game::TGameform& g, int x0, int x1, int y0, int y1);

// The point with margin m touches the player's 40x40 box (all strict).
bool Touches(double px, double py, int margin, const world::Tplayer& p);
// The point lies strictly inside the player's box.
bool InsideBox(double px, double py, const world::Tplayer& p);

// A direct touch of a dead target with Health >= -51: the first free gib
// slot in 1..slot_limit; when there is one the corpse bursts (Health -52,
// a Tmeat heading along `heading`, gibbed flag, "meat").  Nothing happens
// to the corpse when every slot is busy.
void BurstCorpse(game::TGameform& g, int target, int heading, int slot_limit);

// Sprite drawing by picture number; a picture the collection lacks draws
// nothing (headless runs and tests load no pictures).
void DrawPicture(game::TGameform& g, game::PictureNumber number, int x, int y, int pattern);
void DrawPictureRotated(game::TGameform& g, game::PictureNumber number, int x, int y, int width,
                        int height, int pattern, double cx, double cy, int angle);
void DrawPictureRotatedBlend(game::TGameform& g, game::PictureNumber number, int x, int y,
                             int width, int height, int pattern, double cx, double cy, int angle,
                             int opacity);

// The smoke behind a flyer: every recorded point (x > 0) on screen gets
// "smoke" pattern first_pattern + Random(patterns), moved by Random(2) - back
// in x, then in y.  The random draws are taken in that order.
void DrawSmokeTrail(game::TGameform& g, const TrailPoint* begin, const TrailPoint* end,
                    int first_pattern, int patterns, int back);

}  // namespace combat
