// The controller buttons the game knows, paired with SDL's names for them;
// shared by the SDL back end and the virtual controller.
#pragma once

#include <SDL.h>

#include "platform/backend.h"

namespace platform {

struct SdlPadButton {
  PadButton game;
  SDL_GameControllerButton sdl;
};

constexpr SdlPadButton kSdlPadButtons[] = {
    {kPadA, SDL_CONTROLLER_BUTTON_A},
    {kPadB, SDL_CONTROLLER_BUTTON_B},
    {kPadX, SDL_CONTROLLER_BUTTON_X},
    {kPadY, SDL_CONTROLLER_BUTTON_Y},
    {kPadStart, SDL_CONTROLLER_BUTTON_START},
    {kPadBack, SDL_CONTROLLER_BUTTON_BACK},
    {kPadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {kPadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {kPadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {kPadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

}  // namespace platform
