// The settings: every value the console commands set and the rest of the
// game reads.  Start values are those before the configuration script runs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/color.h"

namespace game {

// cameratype of the shared view: F9, or a match start with sharedview 1 on a
// map larger than the screen.  The console command keeps its 0..1.
constexpr uint8_t kSharedViewCamera = 3;

struct Settings {
  std::string p1name = "KILLER";
  std::string p2name = "ROLLER";
  int32_t fraglimit = 0;
  int32_t MenuFragLimit = 0;
  int32_t timelimit = 0;
  int32_t MenuTimeLimit = 0;
  uint8_t gameinfo = 1;
  uint8_t p1cross = 0;
  uint8_t p2cross = 1;
  uint8_t showfps = 1;
  int16_t msensitivity = 10;
  int16_t ksensitivity = 0;
  uint8_t sound = 1;
  platform::ColorRef bgcolor = platform::MakeColor(143, 146, 192);
  platform::ColorRef gameinfocolor = platform::MakeColor(0, 0, 0);
  uint8_t p1bot = 0;
  uint8_t cameratype = 0;
  int32_t p1model = 0;
  int32_t p2model = 1;
  int32_t maxfps = 25;     // the frame timer's interval in milliseconds
  uint8_t sharedview = 0;  // start big-map matches in the shared view
  uint8_t hudshadow = 0;   // HUD lines outlined, readable over any floor
  // The network screen's host address and port (0: the default port),
  // kept for the next start.
  std::string netaddress = "127.0.0.1";
  int32_t netport = 0;
};

}  // namespace game
