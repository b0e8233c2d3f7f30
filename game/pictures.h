// The numbers of the pictures in graph.dx, as the game draws them by
// number from TGameform::images.  Start-up loads the collection and then
// replaces kTiles by text.jpg; the data generator writes the pictures in
// this order.  "back" and the models' pictures follow the numbered ones and
// are found by name.
#pragma once

namespace game {

enum PictureNumber : int {
  kHeldWeapons = 0,  // a pattern per weapon, drawn over the player
  kPuffs = 1,        // impact puffs, four patterns per kind
  kGrenadeExplosion = 2,
  kShots = 3,  // the pistol bullet, the plasma bolt and the rocket
  kRocketExplosion = 4,
  kGrenade = 5,      // the grenade in flight
  kItems = 6,        // a pattern per item kind lying on the map
  kSmoke = 7,        // the trails of bullets, rockets and grenades
  kCrosshairs = 8,   // a pattern per crosshair; p1cross and p2cross pick one
  kMainMenu = 9,     // the main menu's picture
  kMenuMarker = 10,  // the marker of the main menu's row
  kTiles = 11,       // the background tiles; the bg setting picks one
  kSpawnFlash = 12,
  kSpark = 13,  // keeps its place; the game draws none
  kBfgBall = 14,
  kBlood = 15,  // blood drops, four patterns per kind
  kGibs = 16,
  kNumberedPictures = 17,
};

}  // namespace game
