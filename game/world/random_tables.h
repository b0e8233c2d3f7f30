// The three random tables of a match: spawn points, death animations and
// shot spread.  Every choice a replay must repeat is read from them, so a
// demo file and a network host's match head carry them whole.
//
// The match start fills them (world::StartMatch), a replay start or a
// network client's match start stores them from a demo head
// (StoreRandomTables); the spawn, death and spread code read one entry at a
// time, advancing the table's index first (NextTableIndex).
#pragma once

#include <cstdint>

#include "game/world/map.h"

namespace game {
struct WorldState;
}

namespace world {

constexpr int kTableLength = 101;  // entries of each table

// The tables in the order a demo head and a network match head store them,
// each kTableLength bytes.
enum RandomTable { kSpawnTable, kDeathAnimTable, kSpreadTable, kRandomTableCount };
constexpr int kRandomTablesSize = kRandomTableCount * kTableLength;  // 303

// Every entry is below its table's bound: the spawn points, the three death
// animations, the 31 spread steps (-1.5 .. +1.5 degrees).
constexpr uint8_t kDeathAnimations = 3, kSpreadSteps = 31;
constexpr uint8_t kTableBound[kRandomTableCount] = {kSpawnPoints, kDeathAnimations, kSpreadSteps};

// Advances a table index as every reader does: before the read.
inline int NextTableIndex(int& index) {
  index = (index + 1) % kTableLength;
  return index;
}

// Whether each of the kTableLength entries of `table` is below `bound`.
bool TableEntriesBelow(const uint8_t* table, uint8_t bound);

// The world's three tables from kRandomTablesSize bytes in the stored order.
void StoreRandomTables(game::WorldState& w, const uint8_t* tables);

}  // namespace world
