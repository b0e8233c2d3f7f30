// A player's command (game/player_command.h) as an input carries it on the
// link: the client makes its input from its command (net/client.cpp), the
// host makes player 2's command from the input it applies (net/host.cpp),
// and the prediction steers its copy of the player by the command of each
// input it has sent (net/prediction.cpp).  All three go through these two
// conversions.  An input holds no key turn: player 2 turns by travel.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/player_command.h"
#include "net/packets.h"

namespace net {

struct WireButton {
  uint8_t bit;                      // kButton*
  bool game::PlayerCommand::*held;  // the command's button it carries
};

inline constexpr WireButton kWireButtons[] = {
    {kButtonForward, &game::PlayerCommand::forward},
    {kButtonBack, &game::PlayerCommand::back},
    {kButtonStepLeft, &game::PlayerCommand::step_left},
    {kButtonStepRight, &game::PlayerCommand::step_right},
    {kButtonFire, &game::PlayerCommand::fire},
};

inline game::PlayerCommand ToCommand(const Input& input) {
  game::PlayerCommand c;
  for (const WireButton& b : kWireButtons) c.*b.held = (input.buttons & b.bit) != 0;
  c.turn = input.turn;
  c.weapon_presses = input.presses;
  return c;
}

// The turn is kept within a whole circle and the presses within what one
// input may carry; the caller keeps any presses beyond that for later.
inline Input ToInput(const game::PlayerCommand& c) {
  Input input;
  for (const WireButton& b : kWireButtons)
    if (c.*b.held) input.buttons |= b.bit;
  input.turn = static_cast<int16_t>(c.turn % 360);
  input.presses = static_cast<uint8_t>(std::clamp<int>(c.weapon_presses, 0, kMaxPressesPerInput));
  return input;
}

}  // namespace net
