// The flying things: shots, rockets, grenades and gibs, and their pools.
//
// Every object lives in a slot of a fixed pool; the frame loop calls
// Update on the object of every used slot.  Release frees the slot and
// parks the object off the map; the slot's next object replaces it.
#pragma once

#include <cstdint>
#include <memory>

namespace game {
class TGameform;
}

namespace combat {

struct TrailPoint {
  int x = -22, y = -22;
};

class Tpistolammo {
 public:
  Tpistolammo(game::TGameform& g, int x, int y, int angle, int slot, int owner);
  void Update(game::TGameform& g);
  void Release(game::TGameform& g);
  double x, y;
  int angle, slot, ix, iy, owner;
  int trail_index = 0;
  TrailPoint trail[3];
};

class Thbammo {
 public:
  Thbammo(game::TGameform& g, int x, int y, int angle, int slot, int owner);
  void Update(game::TGameform& g);
  void Release(game::TGameform& g);
  double x, y;
  int angle, slot, ix, iy, owner;
};

class Tbfgammo {
 public:
  Tbfgammo(game::TGameform& g, int x, int y, int angle, int slot, int owner);
  void Update(game::TGameform& g);
  // The explosion: 100 to the opponent within 110 px, then free and park.
  void Release(game::TGameform& g);
  int wait = 0;
  double x, y;
  int anim = 0;
  int angle, slot, owner;
};

class Trocket {
 public:
  Trocket(game::TGameform& g, int x, int y, int angle, int slot, int owner);
  void Update(game::TGameform& g);
  void Release(game::TGameform& g);
  void DrawExplosion(game::TGameform& g);
  double x, y;
  int angle, slot, ix, iy, owner;
  uint8_t exploding = 0;
  int explosion_counter = 0;
  int trail_counter = 0;
  TrailPoint trail[6];
};

class Tgren {
 public:
  Tgren(game::TGameform& g, int x, int y, int angle, int slot, int owner);
  void Update(game::TGameform& g);
  void Release(game::TGameform& g);
  void DrawExplosion(game::TGameform& g);
  double x, y;
  int angle, slot, ix, iy, owner;
  uint8_t exploding = 0;
  int age = 0;
  int trail_counter = 0;
  TrailPoint trail[11];
};

class Tmeat {
 public:
  Tmeat(game::TGameform& g, int x, int y, int heading, int slot);
  void Update(game::TGameform& g);
  void Release(game::TGameform& g);
  double x[3], y[3];
  int heading[3];
  int slot;
  int age = 0;
};

// Slots 1..N, each a used flag and at most one object.
template <class T, int N>
struct Pool {
  static constexpr int kSlots = N;
  uint8_t used[N + 1] = {};
  std::unique_ptr<T> object[N + 1];

  // First slot in 1..limit whose used flag is 0, or 0 when all are busy.
  int FirstFree(int limit = N) const {
    for (int s = 1; s <= limit && s <= N; ++s)
      if (!used[s]) return s;
    return 0;
  }
  void Clear() {
    for (int s = 0; s <= N; ++s) {
      used[s] = 0;
      object[s].reset();
    }
  }
};

}  // namespace combat
