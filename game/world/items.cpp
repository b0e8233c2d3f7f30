// Pick-ups: the eight sample cells of a living player and the item table.
#include "game/world/items.h"

#include <algorithm>

#include "game/frame_rate.h"
#include "game/gameform.h"
#include "game/world/geometry.h"
#include "game/world/map.h"
#include "game/world/player.h"

namespace world {

namespace {

// Gives a living player the items it touches. RunPickups turns eight points of the player's box
// into map cells and hands each to TryTake, which looks the cell's kind up in kItemTable, asks
// Allowed whether the player may have it, lets ApplyEffect change the player and then starts the
// cell's RespawnTimer. The cells belong to the map, so both players draw on the same items. A cell
// can be taken only while its timer is zero.
enum class Needs { kAlways, kArmorBelow100, kArmorBelow200, kHealthBelow100, kHealthBelow250 };

struct ItemRule {
  Needs needs;
  int16_t back_after;  // frames until the item is back
  const char* sound;
};

// Both the table's size and the bound TryTake checks before indexing. A row left out at the end
// would be zero-filled, so its sound would be null and the kind could not be taken.
constexpr int kLastKind = 29;

// Indexed by kind; kinds 0 and 25..28 are never taken (sound nullptr).
constexpr ItemRule kItemTable[kLastKind + 1] = {
    {Needs::kAlways, 0, nullptr},     // 0 empty
    {Needs::kAlways, 800, "weappu"},  // 1..8 weapons
    {Needs::kAlways, 800, "weappu"},
    {Needs::kAlways, 800, "weappu"},
    {Needs::kAlways, 800, "weappu"},
    {Needs::kAlways, 800, "weappu"},
    {Needs::kAlways, 800, "weappu"},
    {Needs::kAlways, 800, "weappu"},
    {Needs::kAlways, 800, "weappu"},
    {Needs::kAlways, game::kFramesPerMinute, "weappu"},  // 9 BFG
    {Needs::kAlways, 800, "ammopu"},                     // 10..15 ammunition
    {Needs::kAlways, 800, "ammopu"},
    {Needs::kAlways, 800, "ammopu"},
    {Needs::kAlways, 800, "ammopu"},
    {Needs::kAlways, 800, "ammopu"},
    {Needs::kAlways, 800, "ammopu"},
    {Needs::kAlways, 800, "armor5"},                      // 16 armour shard
    {Needs::kArmorBelow100, 800, "armor25"},              // 17 light armour
    {Needs::kArmorBelow100, 800, "armor25"},              // 18 medium armour
    {Needs::kArmorBelow200, 1600, "armor100"},            // 19 heavy armour
    {Needs::kAlways, 800, "health5"},                     // 20 health bonus
    {Needs::kHealthBelow100, 800, "health10"},            // 21 small health
    {Needs::kHealthBelow100, 800, "health25"},            // 22 large health
    {Needs::kHealthBelow250, 1600, "mhealth"},            // 23 mega health
    {Needs::kAlways, game::kFramesPerMinute, "qdamage"},  // 24 quad damage
    {Needs::kAlways, 0, nullptr},                         // 25..28 never taken
    {Needs::kAlways, 0, nullptr},
    {Needs::kAlways, 0, nullptr},
    {Needs::kAlways, 0, nullptr},
    {Needs::kAlways, 1600, "ammopu"},  // 29 all ammunition
};

// The comparisons are strict: at 99 armour a light armour is still taken, at 100 it stays on the
// map for later.
bool Allowed(Needs needs, const Tplayer& p) {
  switch (needs) {
    case Needs::kAlways:
      return true;
    case Needs::kArmorBelow100:
      return p.Armor < 100;
    case Needs::kArmorBelow200:
      return p.Armor < 200;
    case Needs::kHealthBelow100:
      return p.Health < 100;
    case Needs::kHealthBelow250:
      return p.Health < 250;
  }
  return false;
}

// The ammunition a weapon or its box brings; paired counters alike.
void AddAmmoFor(Tplayer& p, int weapon) {
  // No upper limit is applied here; each call adds the full amount.
  switch (weapon) {
    case 1:
    case 2:
      p.Ammo[1] += 10;
      p.Ammo[2] += 10;
      break;
    case 3:
    case 4:
      p.Ammo[3] += 50;
      p.Ammo[4] += 50;
      break;
    case 5:
      p.Ammo[5] += 5;
      break;
    case 6:
      p.Ammo[6] += 5;
      break;
    case 7:
    case 9:
      p.Ammo[7] += 50;
      p.Ammo[9] += 50;
      break;
    case 8:
      p.Ammo[8] += 10;
      break;
    default:
      break;
  }
}

// The limit would also pull down a value already above it: 120 armour with limit 100 would drop to
// 100. Allowed rules that out by refusing the item first.
void AddArmor(Tplayer& p, int amount, int limit) { p.Armor = std::min(p.Armor + amount, limit); }
void AddHealth(Tplayer& p, int amount, int limit) {
  p.Health = static_cast<int16_t>(std::min(p.Health + amount, limit));
}

void ApplyEffect(Tplayer& p, int kind) {
  // One weapon stands for each pair, since AddAmmoFor fills both counters. Kind 12 gives index 2,
  // weapon 5, so 5 rounds; kind 29 walks the list and raises each counter from 1 to 9 once.
  constexpr int kAmmoBoxWeapon[] = {1, 3, 5, 6, 7, 8};  // kinds 10..15
  if (kind >= 1 && kind <= 9) {
    p.OwnedWeapons[kind] = 1;
    AddAmmoFor(p, kind);
  } else if (kind >= 10 && kind <= 15) {
    AddAmmoFor(p, kAmmoBoxWeapon[kind - 10]);
  } else if (kind == 29) {
    for (int weapon : kAmmoBoxWeapon) AddAmmoFor(p, weapon);
  }
  switch (kind) {
    case 16:
      // Uncapped, unlike the armours below: 100 becomes 102, after which light and medium armour
      // are refused.
      p.Armor += 2;
      break;
    case 17:
      AddArmor(p, 25, 100);
      break;
    case 18:
      AddArmor(p, 50, 100);
      break;
    case 19:
      AddArmor(p, 100, 200);
      break;
    case 20:
      p.Health = static_cast<int16_t>(p.Health + 2);
      break;
    case 21:
      AddHealth(p, 10, 100);
      break;
    case 22:
      AddHealth(p, 25, 100);
      break;
    case 23:
      AddHealth(p, 100, 250);
      break;
    case 24:
      // Set, not added: a second one restarts the count at 1200.
      p.QuadTimer = 1200;
      break;
    default:
      break;
  }
}

void TryTake(game::TGameform& g, Tplayer& p, int i, int j) {
  if (i < 0 || j < 0 || i >= kItemColumns || j >= kItemRows) return;
  Tmap& map = *g.world.map;
  ItemCell& cell = map.Items[i][j];
  const int kind = cell.Kind;
  // The timer test also stops later samples in the same cell from taking the item twice in one
  // call.
  if (kind <= 0 || kind > kLastKind || cell.RespawnTimer != 0) return;
  const ItemRule& rule = kItemTable[kind];
  if (!rule.sound || !Allowed(rule.needs, p)) return;
  ApplyEffect(p, kind);
  cell.RespawnTimer = rule.back_after;
  g.PlaySound(rule.sound);
  // A weapon a dead player dropped is gone for good once taken.
  if (kind <= 9 && map.Dropped[i][j] == 1) {
    map.Dropped[i][j] = 0;
    // The zero kind is what keeps the cell empty after the timer set above has run out.
    cell.Kind = 0;
  }
}

}  // namespace

void RunPickups(game::TGameform& g, Tplayer& player) {
  if (!g.world.map || player.Alive != 1) return;
  // Corners first, then the middles of the sides. Order matters: with 90 armour, the first light
  // armour fills it to 100 and a second one under a later sample is left.
  static constexpr int kSamples[8][2] = {{5, 5},  {35, 35}, {5, 35}, {35, 5},
                                         {5, 20}, {35, 20}, {20, 5}, {20, 35}};
  // Cells are 20 pixels wide: at x = 98 the offsets 5 and 35 give 103 and 133, columns 5 and 6.
  for (const auto& s : kSamples)
    TryTake(g, player, Rnd(player.x + s[0]) / 20, Rnd(player.y + s[1]) / 20);
}

}  // namespace world
