// A virtual game controller on SDL's virtual joystick driver, so tests can
// plug, move and unplug controllers without hardware.  The SDL back end
// must exist (SDL is initialised); events reach it as from a real
// controller the next time it polls.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace platform {

enum class PadAxis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger };

class VirtualPad {
 public:
  VirtualPad();   // plugs it in; Attached() says whether SDL took it
  ~VirtualPad();  // unplugs it
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Attached() const { return joystick_ != nullptr; }
  void SetAxis(PadAxis axis, int16_t value);
  void SetButton(PadButton button, bool down);
  void Unplug();

 private:
  void* joystick_ = nullptr;  // SDL_Joystick
  int device_index_ = -1;
};

}  // namespace platform
