// The bot that can drive player 1, through player 1's own controls.
#pragma once

#include <cstdint>

namespace game {
class TGameform;
}

namespace bot {

struct BotState {
  uint8_t BotRoute = 1;
  uint8_t BotWaypoint = 0;
  // Un-pinning: the centre at the last step, the steps in a row the bot
  // walked forward without moving, and what it does about it: head for a
  // rejoined waypoint (the opponent does not turn it meanwhile) or walk
  // away from the wall, for a bounded number of frames.
  double LastX = 0, LastY = 0;
  int PinnedFrames = 0;
  int RejoinFrames = 0;
  int DetourFrames = 0;
  int DetourHeading = 0;
};

// |rnd(a) - rnd(b)| <= n, without wrap-around.
bool AngleWithin(int n, double a, double b);
// The shorter way from angle to heading (both 0..359): -1, +1, or 0 when
// either lies outside the range.
int ShorterTurn(int heading, int angle);
// Route choice at spawn, from player 1's creation, spawn top-left (sx, sy).
void ChooseBotRoute(game::TGameform& g, double sx, double sy);
// One live frame of the bot.  A bot that has walked forward for 20 frames
// while its centre moved less than 1 px each frame rejoins a route: the
// nearest waypoint of its route it can walk to in a straight line, else
// the nearest of any route, else it turns away from the wall.
void BotStep(game::TGameform& g);

}  // namespace bot
