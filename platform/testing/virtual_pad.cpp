/*
 * Attaches a software game controller to SDL and feeds it axis and button states, so they arrive
 * by the same road as a real pad's. The constructor attaches and opens the device; if either
 * fails, joystick_ stays unset and the setters do nothing. Unplug leaves the same state and also
 * runs from the destructor, so calling it earlier is fine.
 */
#include "platform/testing/virtual_pad.h"

#include <SDL.h>

#include "platform/sdl_pad_buttons.h"

namespace platform {
namespace {

SDL_GameControllerButton SdlButton(PadButton button) {
  // The game's button is searched in the shared table; one without an entry gives SDL's invalid
  // button.
  for (const SdlPadButton& b : kSdlPadButtons)
    if (b.game == button) return b.sdl;
  return SDL_CONTROLLER_BUTTON_INVALID;
}

SDL_Joystick* Stick(void* joystick) { return static_cast<SDL_Joystick*>(joystick); }

}  // namespace

VirtualPad::VirtualPad() {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // Every axis and button in SDL's own order, so the automatic mapping
  // makes it a standard controller.
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.name = "Klatsboy virtual pad";
  device_index_ = SDL_JoystickAttachVirtualEx(&desc);
  if (device_index_ < 0) return;
  joystick_ = SDL_JoystickOpen(device_index_);
}

VirtualPad::~VirtualPad() { Unplug(); }

void VirtualPad::Unplug() {
  if (!joystick_) return;
  // The device index may have moved as other pads came and went.
  const SDL_JoystickID id = SDL_JoystickInstanceID(Stick(joystick_));
  SDL_JoystickClose(Stick(joystick_));
  joystick_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
}

void VirtualPad::SetAxis(PadAxis axis, int16_t value) {
  if (joystick_) SDL_JoystickSetVirtualAxis(Stick(joystick_), static_cast<int>(axis), value);
}

void VirtualPad::SetButton(PadButton button, bool down) {
  if (joystick_) SDL_JoystickSetVirtualButton(Stick(joystick_), SdlButton(button), down ? 1 : 0);
}

}  // namespace platform
