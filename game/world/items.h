// Items and pick-ups.
#pragma once

namespace game {
class TGameform;
}

namespace world {

class Tplayer;

// The eight sample cells of a living player, in order; takes what may be
// taken.  Called from Tplayer::Update after the wall resolution.
void RunPickups(game::TGameform& g, Tplayer& player);

}  // namespace world
