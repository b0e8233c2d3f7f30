// Whole bot matches for the pin test (tests/bot) and the bot benchmark:
// the bot drives player 1 through the real frame loop on a shipped map,
// player 2 stands or wanders, and every frame is watched for a bot that
// walks forward without moving.
//
// Deterministic: the game's generator is seeded, and player 2's wandering
// comes from a generator of its own, so the game's random stream is the
// one a live match would draw from.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "bench/scenes.h"
#include "game/world/geometry.h"
#include "game/world/player.h"

namespace kbscene {

enum class Opponent { kStanding, kWandering };

// What one match showed.  A pinned frame: player 1 alive, walking forward,
// its centre moved less than 1 px during the frame, and not pressed against
// the live player 2 it faces (that is a close fight, not a pin).
struct BotMatch {
  bool started = false;
  int alive_frames = 0;
  int pinned_frames = 0;
  int longest_pin = 0;
  int fighting_frames = 0;  // pressed against the live player 2 it faces
  int frags = 0;            // the bot's
  double walked = 0;        // px the bot's centre moved while alive
  int waypoints = 0;        // waypoints reached (BotWaypoint changes)
};

inline bool FightingAtCloseRange(const world::Tplayer& me, const world::Tplayer* foe) {
  if (!foe || foe->Alive != 1) return false;
  const double dx = foe->x - me.x, dy = foe->y - me.y;
  if (std::fabs(dx) > 44 || std::fabs(dy) > 44) return false;  // boxes 40 px, a step 4
  const int toward = world::WrapAngle(world::Rnd(world::Degrees(std::atan2(dy, dx)) + 90.0));
  const int off = std::abs(toward - me.Angle);
  return std::min(off, 360 - off) <= 10;
}

// Plays `frames` frames on `map_file` with the bot on (turn step 5, the
// shipped setting); odd seeds use the camera that follows player 2, which
// narrows what the bot sees.
inline BotMatch PlayBotMatch(const std::string& base_dir, const std::string& map_file,
                             uint32_t seed, Opponent opponent, int frames) {
  BotMatch result;
  auto game = StartGame(base_dir, "", 0);
  if (!game) return result;
  game::TGameform& g = game->g;
  g.rng.Seed(seed);
  g.settings.p1bot = 1;
  g.settings.ksensitivity = 5;
  if (!StartMatchOn(g, map_file)) return result;
  g.settings.cameratype = static_cast<uint8_t>(seed % 2);
  g.KeyAssignment[game::kP2Forward][0] = kVkUp;
  game->backend.SetKey(kVkUp, opponent == Opponent::kWandering);
  result.started = true;

  std::mt19937 wander(seed);
  double last_x = 0, last_y = 0;
  bool was_alive = false;
  int pin = 0, waypoint = g.bot.BotWaypoint;
  for (int frame = 0; frame < frames; ++frame) {
    world::Tplayer* p2 = g.world.Player(2);
    if (opponent == Opponent::kWandering && p2 && frame % 40 == 0)
      p2->Angle = static_cast<int16_t>(wander() % 360);
    game->backend.AdvanceTime(25);
    app::TimeTimer(g);
    const world::Tplayer* p1 = g.world.Player(1);
    if (!p1 || p1->Alive != 1) {
      was_alive = false;
      pin = 0;
      continue;
    }
    const double x = p1->x + 20, y = p1->y + 20;
    const double moved = was_alive ? std::hypot(x - last_x, y - last_y) : 1e9;
    if (was_alive) result.walked += moved < 100 ? moved : 0;  // a respawn is no walk
    ++result.alive_frames;
    const bool fighting = FightingAtCloseRange(*p1, g.world.Player(2));
    result.fighting_frames += fighting;
    if (p1->Walking == 1 && moved < 1.0 && !fighting) {
      ++result.pinned_frames;
      result.longest_pin = std::max(result.longest_pin, ++pin);
    } else {
      pin = 0;
    }
    if (g.bot.BotWaypoint != waypoint) ++result.waypoints, waypoint = g.bot.BotWaypoint;
    last_x = x, last_y = y;
    was_alive = true;
  }
  result.frags = g.world.Frags1;
  return result;
}

}  // namespace kbscene
