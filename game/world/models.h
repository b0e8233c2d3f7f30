// Player models: the model list and the loader of .kmd files.
#pragma once

#include <cstdint>
#include <string>

#include "platform/color.h"

namespace game {
class TGameform;
}

namespace world {

struct ModelRecord {
  int32_t index = 0;
  uint8_t walkx = 0, walky = 0;
  uint8_t die1x = 0, die2x = 0, die3x = 0;
  uint8_t die1y = 0, die2y = 0, die3y = 0;
  uint8_t weapx = 0, weapy = 0;
  uint8_t weapx1 = 0, weapy1 = 0;
  std::string walkbmp, die1bmp, die2bmp, die3bmp;
  platform::ColorRef transparent = 0;
};

// Fills ModelList from baseru/models/<folder>/*.kmd, in name order.
void ListModels(game::TGameform& g);
// LoadModel(number, index).  A broken description or picture keeps the
// player's previous model whole and adds a console line naming the file and
// the fault; returns false then.  A missing wave file adds
// " Нет такого файла: <name>" and asks the game to close.
bool LoadModel(game::TGameform& g, int number, int index);
// Folder and name parts of a ModelList entry.
void SplitModelEntry(const std::string& entry, std::string* folder, std::string* name);

}  // namespace world
