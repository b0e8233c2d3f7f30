// The settings: every value the console commands set and the rest of the
// game reads, and the rows that declare each of them once.
//
// A row gives a setting's console name, the value it sets, its start value,
// what the console accepts for it and its line of config.cfg.  Settings'
// constructor takes the start values from the rows; the console's command
// table (console/commands.cpp) places the rows' commands among its actions,
// and the configuration writer saves the rows that have a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/color.h"

namespace game {

class TGameform;

// cameratype of the shared view: F9, or a match start with sharedview 1 on a
// map larger than the screen.  The console command keeps its 0..1.
constexpr uint8_t kSharedViewCamera = 3;

// Each member starts at its row's start value (settings.cpp).
struct Settings {
  Settings();

  std::string p1name;
  std::string p2name;
  int32_t fraglimit;
  int32_t MenuFragLimit;  // the menu's copy, which config.cfg saves
  int32_t timelimit;
  int32_t MenuTimeLimit;  // the menu's copy, which config.cfg saves
  uint8_t gameinfo;
  uint8_t p1cross;
  uint8_t p2cross;
  uint8_t showfps;
  int16_t msensitivity;
  int16_t ksensitivity;
  uint8_t sound;
  platform::ColorRef bgcolor;
  platform::ColorRef gameinfocolor;
  uint8_t p1bot;
  uint8_t cameratype;
  int32_t p1model;
  int32_t p2model;
  int32_t maxfps;      // the frame timer's interval in milliseconds
  uint8_t sharedview;  // start big-map matches in the shared view
  uint8_t hudshadow;   // HUD lines on a dark backing, readable over any floor
  // The network screen's host address and port (0: the default port),
  // kept for the next start.
  std::string netaddress;
  int32_t netport;
  uint8_t matchclock;  // the match time drawn in the match, for full-screen players
};

enum class SettingKind {
  kNumber,  // ParseSetting into the row's range
  kOnOff,   // "1" or "0"; anything else changes nothing
  kText,    // one word, case kept
  kColor,   // nine digits RRRGGGBBB
  kModel,   // a ModelList entry, loaded by name
};

struct SettingRange {
  int32_t low, high;
};

struct SettingRow {
  const char* name = "";
  const char* help = "";  // what `help` says of it (UTF-8 source text)
  SettingKind kind = SettingKind::kNumber;

  // The value: numbers, switches and models (the ModelList index) through
  // get and put, texts and colours as members.
  int32_t (*get)(TGameform&) = nullptr;
  void (*put)(TGameform&, int32_t) = nullptr;
  std::string Settings::*text = nullptr;
  platform::ColorRef Settings::*color = nullptr;

  // The start value, put by reset (numbers, switches and models take
  // `start`); a row without reset has no value of its own to start.
  int32_t start = 0;
  const char* start_text = "";
  platform::ColorRef start_color = 0;
  void (*reset)(Settings&, const SettingRow&) = nullptr;

  SettingRange (*range)(TGameform&) = nullptr;  // kNumber
  int player = 0;                               // kModel: 1 or 2
  void (*after_set)(TGameform&) = nullptr;      // runs after a successful set
  bool (*present)(TGameform&) = nullptr;        // the value exists now; null: always
  bool answers = true;                          // a bare name answers the value

  int saved_line = 0;                  // line of config.cfg; 0: not saved
  int32_t Settings::*saved = nullptr;  // the value saved, when not the one set
};

// In the order the console tests them against a line's first word.
const std::vector<SettingRow>& SettingRows();

}  // namespace game
