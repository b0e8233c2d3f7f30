// The item picture: 30 patterns of 32 x 32, one per item kind, each centred
// on its 20 x 20 map cell.  Weapons lie turned on the floor; ammunition,
// armour and health follow the usual colour codes so a player can tell
// them apart at a glance.
#include <cmath>

#include "tools/gen/art.h"
#include "tools/gen/image_io.h"
#include "tools/gen/rng.h"

namespace gen {
namespace {

constexpr float kPi = 3.14159265f;
const Rgba kShadow = Rgb(0, 0, 0, 0.35f);

// Draws the weapon twice, the second time one pixel further right and down, flattens that copy
// into a shadow and lays the first over it. The result replaces f.
void FloorWeapon(Raster& f, int weapon) {
  f.Place(17.5f, 17.5f, 1.25f, 45);
  DrawWeapon(f, weapon);  // shadow first would need a second pass: darken below
  Raster shadow(32, 32);
  shadow.Place(18.5f, 18.5f, 1.25f, 45);
  DrawWeapon(shadow, weapon);
  // Only the copy's coverage is used, not its colours: each pixel more than half covered gets the
  // same shadow value, so overlapping weapon parts do not darken it twice.
  Raster out(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (shadow.At(x, y).a > 0.5f) out.At(x, y) = kShadow;
  out.Draw(f, -1, -1);
  Outline(out, Rgb(20, 20, 22));
  f = out;
}

// A box seen from above with a lid rim, lit from the upper left.
void Crate(Raster& f, float hw, float hh, Rgba c) {
  // Painted first and one pixel right and down, so the box hides all but its lower right edge.
  // Coordinates are frame pixels, so the placement must still be at (0, 0) with no scale or turn.
  f.Fill(Box(17, 17, hw, hh, 1.5f), kShadow);
  f.Fill(Box(16, 16, hw, hh, 1.5f),
         Linear(16 - hw, 16 - hh, Lit(c, 1.2f), 16 + hw, 16 + hh, Lit(c, 0.65f)));
  // The outer box minus one 1.3 smaller on each side leaves the rim band. Both half sizes must
  // stay above 1.3.
  f.Fill(Subtract(Box(16, 16, hw, hh, 1.5f), Box(16, 16, hw - 1.3f, hh - 1.3f, 1.0f)),
         Lit(c, 0.55f), 0.6f);
}

void Shells(Raster& f) {
  Crate(f, 10, 8, Rgb(150, 110, 60));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      // Columns at 10.5, 16 and 21.5 and rows at 13 and 19 keep the grid centred on the crate,
      // which spans 6..26 by 8..24.
      float x = 10.5f + i * 5.5f, y = 13 + j * 6;
      f.Fill(Circle(x, y, 2.3f), Sphere(x, y, 2.3f, Rgb(200, 40, 30)));
      f.Fill(Ring(x, y, 2.0f, 0.45f), Rgb(210, 170, 70));
    }
}

void Bullets(Raster& f) {
  Crate(f, 10, 9, Rgb(90, 100, 60));
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      // Centres run from 9 to 23 across and 10.5 to 21.3 down; with a radius of 1.4 they stay
      // inside the crate's 6..26 by 7..25.
      float x = 9.0f + i * 3.5f, y = 10.5f + j * 3.6f;
      f.Fill(Circle(x, y, 1.4f), Sphere(x, y, 1.4f, Rgb(220, 180, 80)));
    }
}

void Grenades(Raster& f) {
  Crate(f, 11, 9, Rgb(60, 70, 50));
  for (int i = 0; i < 3; ++i) {
    float x = 9.5f + i * 6.5f;
    // The shading radius of 4 lies between the ellipse's half axes, 2.8 and 5, so one round
    // highlight serves the long body.
    f.Fill(Ellipse(x, 16, 2.8f, 5.0f), Sphere(x, 16, 4.0f, Rgb(80, 110, 60)));
    f.Fill(Box(x, 10.5f, 1.2f, 1.0f, 0.3f), Rgb(140, 140, 140));
  }
}

void Rockets(Raster& f) {
  Crate(f, 12, 8, Rgb(80, 88, 72));
  for (int i = 0; i < 3; ++i) {
    float y = 11.5f + i * 4.5f;
    f.Fill(Box(15, y, 8.5f, 1.6f, 1.2f), CylinderX(y, 1.6f, Rgb(160, 164, 170)));
    // The body ends at x = 23.5, where the nose starts with the same width. The tip at 27 stays
    // inside the crate's edge at 28.
    f.Fill(Polygon({23.5f, y - 1.6f, 27.0f, y, 23.5f, y + 1.6f}), Rgb(210, 40, 30));
  }
}

void Cells(Raster& f) {
  Crate(f, 10, 10, Rgb(60, 70, 90));
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      float x = 12 + i * 8, y = 12 + j * 8;
      // The dark socket is wider than the lit disc of radius 2.2 painted over it, which leaves a
      // border round each light.
      f.Fill(Box(x, y, 3.0f, 3.0f, 1.0f), Rgb(30, 40, 60));
      f.Fill(Circle(x, y, 2.2f), Radial(x, y, 2.2f, Rgb(220, 250, 255), Rgb(40, 150, 255)));
    }
}

void Slugs(Raster& f) {
  Crate(f, 9, 11, Rgb(50, 54, 60));
  for (int i = 0; i < 3; ++i) {
    float x = 11 + i * 5;
    f.Fill(Box(x, 16, 1.3f, 8.0f, 0.8f), CylinderY(x, 1.3f, Rgb(170, 176, 186)));
    // The coloured tip covers y 7.6 to 10.4, over the upper end of a slug that runs from 8 to 24.
    f.Fill(Box(x, 9.0f, 1.3f, 1.4f, 0.8f), Rgb(60, 230, 180));
  }
}

// Armour vest seen from above: a chest plate with shoulder guards.
void Armour(Raster& f, Rgba c, float size) {
  f.Place(16, 16, size);
  Shape vest =
      Union(Box(0, 1, 8, 9, 3.5f), Union(Ellipse(-7.5f, -6, 4, 3), Ellipse(7.5f, -6, 4, 3)));
  Shape neck = Ellipse(0, -8.5f, 3.6f, 3.0f);
  Shape plate = Subtract(vest, neck);
  // The same plate is filled under two placements, here one pixel off for the shadow and then
  // centred for the vest. The guards reach 11.5 units out, so at size 1.3 the shadow ends at 17 +
  // 14.95 = 31.95; a larger size would run out of the 32-pixel frame.
  f.Place(17, 17, size);
  f.Fill(plate, kShadow);
  f.Place(16, 16, size);
  f.Fill(plate, Linear(-8, -9, Lit(c, 1.35f), 8, 10, Lit(c, 0.55f)));
  f.Fill(Capsule(0, -4, 0, 8, 0.6f), Lit(c, 0.5f));  // centre seam
  f.Fill(Capsule(-6, 4, 6, 4, 0.6f), Lit(c, 0.6f));
  f.Fill(Circle(-3.5f, -2.0f, 1.8f), Lit(c, 1.5f), 0.5f);
  f.Place(0, 0);
  // The outline is a dark shade of the armour's own colour, so it follows whichever colour the
  // caller passes.
  Outline(f, Lit(c, 0.25f));
}

void Shard(Raster& f) {
  f.Place(16, 16, 1.25f, -20);
  Rgba c = Rgb(200, 200, 90);
  f.Fill(Polygon({0, -8, 5, 1, 1, 8, -4, 3}), Linear(-4, -8, Lit(c, 1.4f), 4, 8, Lit(c, 0.5f)));
  // This facet reuses three of the shard's four corners, so its long side becomes a fold line from
  // (0, -8) to (1, 8) with a darker left half.
  f.Fill(Polygon({0, -8, 1, 8, -4, 3}), Lit(c, 0.7f), 0.5f);
  f.Place(0, 0);
  Outline(f, Rgb(60, 60, 20));
}

void HealthBox(Raster& f, float hw, float hh) {
  Crate(f, hw, hh, Rgb(225, 225, 220));
  // Sized from the shorter half side so that the cross fits either way: a 7 x 6 box gives an arm
  // of 3.3 and a half thickness of about 1.25.
  float arm = std::min(hw, hh) * 0.55f, thick = arm * 0.38f;
  f.Fill(Box(16, 16, arm, thick), Rgb(210, 20, 20));
  f.Fill(Box(16, 16, thick, arm), Rgb(210, 20, 20));
  f.Place(0, 0);
  Outline(f, Rgb(70, 70, 70));
}

void HealthBonus(Raster& f) {
  f.Fill(Ellipse(17, 18, 5, 5.5f), kShadow);
  f.Fill(Circle(16, 17, 5), Sphere(16, 17, 5, Rgb(60, 110, 230)));
  f.Fill(Box(16, 10.5f, 1.8f, 2.2f, 0.5f), Rgb(150, 110, 70));  // cork
  f.Fill(Box(16, 17, 2.6f, 0.8f), Rgb(255, 255, 255));
  f.Fill(Box(16, 17, 0.8f, 2.6f), Rgb(255, 255, 255));
  Outline(f, Rgb(20, 30, 70));
}

void GlowOrb(Raster& f, Rgba c) {
  // The halo goes under the ball and fades to nothing at radius 15, just inside the frame edge, so
  // it is not cut off square.
  f.Fill(Circle(16, 16, 15), Radial(16, 16, 15, WithAlpha(c, 0.9f), WithAlpha(c, 0.0f)));
  f.Fill(Circle(16, 16, 9), Sphere(16, 16, 9, c));
}

void MegaHealth(Raster& f) {
  GlowOrb(f, Rgb(90, 140, 255));
  f.Fill(Box(16, 16, 5, 1.7f), Rgb(230, 30, 30));
  f.Fill(Box(16, 16, 1.7f, 5), Rgb(230, 30, 30));
  f.Fill(Circle(13, 12.5f, 2), Rgb(240, 250, 255), 0.8f);
}

void QuadDamage(Raster& f) {
  GlowOrb(f, Rgb(140, 70, 250));
  f.Place(16, 16);
  for (int i = 0; i < 4; ++i) {
    // One ray on each diagonal. It widens to radius 4 at 0.3 radians either side, then narrows to
    // a tip at 8.5, inside the orb's radius of 9; the first tip is near (6, 6).
    float a = i * kPi / 2 + kPi / 4;
    f.Fill(Polygon({0, 0, std::cos(a - 0.3f) * 4, std::sin(a - 0.3f) * 4, std::cos(a) * 8.5f,
                    std::sin(a) * 8.5f, std::cos(a + 0.3f) * 4, std::sin(a + 0.3f) * 4}),
           Rgb(230, 210, 255));
  }
  // Covers the point where the four rays meet.
  f.Fill(Circle(0, 0, 2.0f), Rgb(255, 255, 255));
}

void Lamp(Raster& f) {
  f.Fill(Circle(16, 16, 14), Radial(16, 16, 14, Rgb(255, 240, 170, 0.8f), Rgb(255, 220, 120, 0)));
  f.Fill(Circle(16, 16, 7), Sphere(16, 16, 7, Rgb(240, 220, 150)));
  f.Fill(Circle(16, 16, 3), Rgb(255, 255, 230));
  Outline(f, Rgb(80, 70, 40));
}

void Barrel(Raster& f) {
  f.Fill(Circle(17.5f, 17.5f, 11), kShadow);
  // Shaded as a ball of radius 13 but cut at 11, so the lid stops short of the darkest part of the
  // shading.
  f.Fill(Circle(16, 16, 11), Sphere(16, 16, 13, Rgb(90, 110, 60)));
  f.Fill(Ring(16, 16, 10.2f, 0.9f), Rgb(60, 72, 40));
  f.Fill(Ring(16, 16, 6.5f, 0.6f), Rgb(70, 86, 48));
  f.Fill(Circle(12, 12, 2.0f), Rgb(40, 44, 30));  // bung
  f.Fill(Circle(19, 19, 3.2f), Rgb(230, 200, 40));
  f.Fill(Circle(19, 19, 1.6f), Rgb(40, 40, 30));
  Outline(f, Rgb(30, 34, 20));
}

void WoodCrate(Raster& f) {
  Crate(f, 12, 12, Rgb(150, 105, 55));
  // Board seams at y = 8.5, 13.5, 18.5 and 23.5. The diagonal braces are painted afterwards so
  // that they cross over the seams.
  for (int i = 0; i < 4; ++i)
    f.Fill(Capsule(5.5f, 8.5f + i * 5, 26.5f, 8.5f + i * 5, 0.35f), Rgb(100, 66, 34));
  f.Fill(Capsule(6, 6, 26, 26, 1.2f), Rgb(120, 82, 42));
  f.Fill(Capsule(6, 26, 26, 6, 1.2f), Rgb(120, 82, 42));
  Outline(f, Rgb(50, 32, 16));
}

void Plant(Raster& f) {
  f.Fill(Circle(17, 17, 8), kShadow);
  f.Fill(Circle(16, 16, 7.5f), Sphere(16, 16, 7.5f, Rgb(160, 80, 50)));  // pot
  f.Fill(Circle(16, 16, 6), Rgb(70, 50, 30));
  // A fixed seed gives the same leaves on each run. Each leaf draws its angle and then its length,
  // so an added or reordered draw changes the leaves that follow.
  Rng rng(28);
  for (int i = 0; i < 9; ++i) {
    // Leaves stand 40 degrees apart, each shifted by at most 0.2 radians, about 11 degrees, so
    // neighbours vary their gap but cannot swap places.
    float a = i * 2 * kPi / 9 + rng.Range(-0.2f, 0.2f), len = rng.Range(9, 13);
    // Each leaf is drawn along the x axis from 0 to len and turned by the placement, which takes
    // degrees. The longest, 13, reaches 29 from the centre at 16.
    f.Place(16, 16, 1, a * 180 / kPi);
    f.Fill(Ellipse(len / 2, 0, len / 2, 2.2f),
           Linear(0, 0, Rgb(50, 120, 40), len, 0, Rgb(120, 200, 80)));
    f.Fill(Capsule(1, 0, len - 1, 0, 0.3f), Rgb(40, 90, 30));
  }
  f.Place(0, 0);
  Outline(f, Rgb(20, 40, 15));
}

void Backpack(Raster& f) {
  f.Place(16, 16);
  // The origin is now the frame centre, so the shadow's offset is written as (1, 1).
  f.Fill(Box(1, 1, 9, 10, 3), kShadow);
  Rgba c = Rgb(120, 108, 70);
  f.Fill(Box(0, 0, 9, 10, 3), Linear(-9, -10, Lit(c, 1.3f), 9, 10, Lit(c, 0.6f)));
  f.Fill(Box(0, 4, 6, 4.5f, 2), Lit(c, 0.8f));            // pocket
  f.Fill(Box(0, -7.5f, 8, 2.0f, 1.5f), Lit(c, 0.7f));     // flap
  f.Fill(Capsule(-4, -9, -4, 9, 0.8f), Rgb(70, 60, 40));  // straps
  f.Fill(Capsule(4, -9, 4, 9, 0.8f), Rgb(70, 60, 40));
  f.Fill(Box(0, 1, 1.4f, 1.0f), Rgb(200, 190, 120));  // buckle
  f.Place(0, 0);
  Outline(f, Rgb(40, 34, 20));
}

// Kinds are cell numbers on the sheet, so these cases fix the picture's layout. Kind 0 matches
// nothing and leaves its cell blank.
void DrawItem(Raster& f, int kind) {
  switch (kind) {
    case 10:
      Shells(f);
      break;
    case 11:
      Bullets(f);
      break;
    case 12:
      Grenades(f);
      break;
    case 13:
      Rockets(f);
      break;
    case 14:
      Cells(f);
      break;
    case 15:
      Slugs(f);
      break;
    case 16:
      Shard(f);
      break;
    case 17:
      Armour(f, Rgb(60, 170, 60), 1.0f);
      break;
    case 18:
      Armour(f, Rgb(220, 190, 40), 1.15f);
      break;
    case 19:
      Armour(f, Rgb(200, 40, 30), 1.3f);
      break;
    case 20:
      HealthBonus(f);
      break;
    case 21:
      HealthBox(f, 7, 6);
      break;
    case 22:
      HealthBox(f, 11, 9);
      break;
    case 23:
      MegaHealth(f);
      break;
    case 24:
      QuadDamage(f);
      break;
    case 25:
      Lamp(f);
      break;
    case 26:
      Barrel(f);
      break;
    case 27:
      WoodCrate(f);
      break;
    case 28:
      Plant(f);
      break;
    case 29:
      Backpack(f);
      break;
    default:
      if (kind >= 1 && kind <= 9) FloorWeapon(f, kind);
  }
}

}  // namespace

Raster ItemSheet() {
  // Three rows of ten make a 320 x 96 sheet; kind 13, for example, starts at (96, 32).
  return BuildSheet(30, 10, 32, 32, 0, [](Raster& f, int k) {
    // Gives each painter plain frame pixels to start from; those that need a centred origin set
    // their own placement.
    f.Place(0, 0);
    DrawItem(f, k);
  });
}

}  // namespace gen
