// Virtual mouse motion on SDL's event queue.
#include "platform/testing/virtual_mouse.h"

#include <SDL.h>

namespace platform {

bool PushMouseMotion(int xrel) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = xrel;
  return SDL_PushEvent(&e) == 1;
}

}  // namespace platform
