// Player 2's steering buttons as an input carries them: each one's bit,
// the input state it stands for, and the held key it steers by.  The
// client reads its input states into bits (net/client.cpp), the host sets
// player 2's input states from them (net/host.cpp), and the prediction
// steers its copy of the player by them (net/prediction.cpp); all three
// read this one table.  Fire travels beside them (kButtonFire): it is the
// mouse's on both sides, not an input state.
#pragma once

#include <cstdint>

#include "game/controls.h"
#include "game/input_states.h"
#include "net/packets.h"

namespace net {

struct SteeringButton {
  uint8_t bit;                 // kButton*
  game::InputState state;      // player 2's input state
  bool game::HeldKeys::*held;  // the key it holds while steering
};

inline constexpr SteeringButton kSteeringButtons[] = {
    {kButtonForward, game::kP2Forward, &game::HeldKeys::forward},
    {kButtonBack, game::kP2Back, &game::HeldKeys::back},
    {kButtonStepLeft, game::kP2StepLeft, &game::HeldKeys::step_left},
    {kButtonStepRight, game::kP2StepRight, &game::HeldKeys::step_right},
};

}  // namespace net
