// The random tables' layout in a demo head.
#include "game/world/random_tables.h"

#include <algorithm>

#include "game/gameform.h"

namespace world {

// Checks one table against an exclusive bound, and splits a flat block of tables into the world's
// arrays, leaving their read indices as they are.
bool TableEntriesBelow(const uint8_t* table, uint8_t bound) {
  return std::all_of(table, table + kTableLength, [bound](uint8_t entry) { return entry < bound; });
}

void StoreRandomTables(game::WorldState& w, const uint8_t* tables) {
  // Table t starts at byte t * 101: spawn entries at 0, death animations at 101, spread at 202.
  std::copy_n(tables + kSpawnTable * kTableLength, kTableLength, w.SpawnTable);
  std::copy_n(tables + kDeathAnimTable * kTableLength, kTableLength, w.DeathAnimTable);
  std::copy_n(tables + kSpreadTable * kTableLength, kTableLength, w.SpreadTable);
}

}  // namespace world
