// The bot that can drive player 1, through player 1's own controls.
#pragma once

#include <cstdint>

namespace app { class TGameform; }

namespace bot {

struct BotState {
  uint8_t BotRoute = 1;
  uint8_t BotWaypoint = 0;
};

// |rnd(a) - rnd(b)| <= n, without wrap-around.
bool AngleWithin(int n, double a, double b);
// The shorter way from angle to heading (both 0..359): -1, +1, or 0 when
// either lies outside the range.
int ShorterTurn(int heading, int angle);
// Route choice at spawn, from player 1's creation, spawn top-left (sx, sy).
void ChooseBotRoute(app::TGameform& g, double sx, double sy);
// One live frame of the bot.
void BotStep(app::TGameform& g);

}  // namespace bot
