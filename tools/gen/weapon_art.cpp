// The ten weapons seen from above, muzzle up: the held sprites of picture 0
// and, turned and enlarged, the weapons lying on the floor (items 1..9).
#include <cmath>

#include "tools/gen/art.h"
#include "tools/gen/image_io.h"

namespace gen {
namespace {

const Rgba kDark = Rgb(34, 36, 40);
const Rgba kGunmetal = Rgb(72, 76, 84);
const Rgba kSteel = Rgb(140, 146, 156);
const Rgba kWood = Rgb(128, 80, 40);
const Rgba kOlive = Rgb(84, 98, 52);

// A part running along y from y0 to y1, half width hw, shaded as a cylinder.
void Tube(Raster& r, float x, float y0, float y1, float hw, Rgba c, float round = -1) {
  if (round < 0) round = hw * 0.6f;
  r.Fill(Box(x, (y0 + y1) / 2, hw, (y1 - y0) / 2, round), CylinderY(x, hw, c));
}

// A flat plate (receiver, stock) from y0 to y1, lit from the upper left.
void Plate(Raster& r, float x, float y0, float y1, float hw, Rgba c, float round = 0.6f) {
  r.Fill(Box(x, (y0 + y1) / 2, hw, (y1 - y0) / 2, round),
         Linear(x - hw, y0, Lit(c, 1.25f), x + hw, y1, Lit(c, 0.7f)));
}

void Glow(Raster& r, float x, float y, float radius, Rgba c) {
  r.Fill(Circle(x, y, radius), Radial(x, y, radius, WithAlpha(c, 0.9f), WithAlpha(c, 0.0f)));
}

void Pistol(Raster& r) {
  Plate(r, 0, 1.5f, 9.5f, 1.4f, kDark);            // grip and hands' hold
  Tube(r, 0, -3.5f, 6.5f, 1.3f, kGunmetal, 0.4f);  // slide
  r.Fill(Box(0, -2.5f, 0.5f, 0.6f), kDark);        // front sight
  r.Fill(Box(0, 5.0f, 0.9f, 0.5f), kSteel);        // rear sight
}

void Shotgun(Raster& r) {
  Plate(r, 0, 4.5f, 11.5f, 1.8f, kWood, 1.2f);  // stock
  Plate(r, 0, -0.5f, 5.0f, 1.5f, kGunmetal);    // receiver
  Tube(r, 0, -11.5f, 0.5f, 0.9f, kSteel);       // barrel
  Tube(r, 0, -7.0f, -2.5f, 1.5f, kWood, 0.8f);  // pump
  r.Fill(Box(0, -11.0f, 0.5f, 0.5f), kDark);    // muzzle
}

void SuperShotgun(Raster& r) {
  Plate(r, 0, 4.0f, 11.5f, 2.0f, Lit(kWood, 0.85f), 1.4f);
  Plate(r, 0, -1.0f, 4.5f, 2.2f, kGunmetal);
  Tube(r, -1.05f, -10.5f, 0.0f, 1.0f, kSteel);
  Tube(r, 1.05f, -10.5f, 0.0f, 1.0f, kSteel);
  r.Fill(Circle(-1.05f, -10.0f, 0.45f), kDark);
  r.Fill(Circle(1.05f, -10.0f, 0.45f), kDark);
  Plate(r, 0, -5.0f, -2.0f, 2.3f, kWood, 0.6f);  // fore-end
}

void MachineGun(Raster& r) {
  Plate(r, 0, 5.5f, 11.5f, 1.6f, kDark, 0.8f);                   // stock
  Plate(r, 0, -3.5f, 6.0f, 1.7f, kGunmetal);                     // receiver
  Tube(r, 0, -11.5f, -3.0f, 0.7f, kDark);                        // barrel
  Plate(r, 0, -7.5f, -3.0f, 1.3f, Rgb(58, 62, 58));              // handguard
  r.Fill(Box(2.2f, 0.5f, 0.9f, 1.6f, 0.3f), Rgb(150, 120, 60));  // magazine, side
  Tube(r, 0, -1.5f, 3.5f, 0.9f, Rgb(30, 30, 34), 0.5f);          // scope
  r.Fill(Circle(0, -1.2f, 0.5f), Rgb(110, 170, 220));            // lens
}

void Chaingun(Raster& r) {
  Plate(r, 0, 2.0f, 10.5f, 3.2f, Rgb(150, 126, 60), 1.5f);  // housing
  r.Fill(Box(0, 9.0f, 1.2f, 2.5f, 0.6f), kDark);            // handle
  for (int i = 0; i < 3; ++i) Tube(r, -1.6f + 1.6f * i, -11.5f, 2.0f, 0.75f, kSteel, 0.5f);
  r.Fill(Box(0, -8.0f, 3.0f, 0.8f, 0.3f), kGunmetal);  // barrel clamps
  r.Fill(Box(0, -2.0f, 3.0f, 0.8f, 0.3f), kGunmetal);
  r.Fill(Box(-3.6f, 5.0f, 0.8f, 2.5f, 0.3f), Rgb(190, 160, 70));  // ammo belt
}

void GrenadeLauncher(Raster& r) {
  Plate(r, 0, 5.0f, 11.5f, 1.6f, kDark, 0.8f);
  r.Fill(Circle(0, 1.5f, 3.6f), Sphere(0, 1.5f, 3.6f, kOlive));  // drum
  for (int i = 0; i < 6; ++i) {
    float a = i * 1.047f;
    r.Fill(Circle(2.2f * std::cos(a), 1.5f + 2.2f * std::sin(a), 0.6f), Lit(kOlive, 0.5f));
  }
  Tube(r, 0, -11.0f, -1.0f, 2.2f, kOlive, 1.0f);  // fat tube
  r.Fill(Circle(0, -10.2f, 1.3f), Rgb(20, 22, 20));
}

void RocketLauncher(Raster& r) {
  Tube(r, 0, -11.5f, 11.5f, 2.6f, Rgb(70, 88, 60), 1.0f);
  r.Fill(Box(0, -10.3f, 2.7f, 0.9f, 0.4f), Rgb(170, 40, 30));  // red muzzle band
  r.Fill(Circle(0, -10.8f, 1.6f), Rgb(24, 24, 24));
  Plate(r, 3.0f, -2.0f, 3.0f, 1.4f, kDark);       // sight box
  r.Fill(Box(0, 9.0f, 2.8f, 0.7f, 0.3f), kDark);  // rear ring
}

void Hyperblaster(Raster& r) {
  Plate(r, 0, 2.0f, 11.0f, 2.4f, Rgb(60, 70, 100), 1.2f);
  Tube(r, 0, -11.5f, 3.0f, 1.6f, Rgb(90, 100, 130));
  for (int i = 0; i < 4; ++i) {
    float y = -9.0f + 2.8f * i;
    r.Fill(Box(0, y, 2.2f, 0.55f, 0.3f), Rgb(80, 170, 255));  // glowing coils
  }
  Glow(r, 0, -11.0f, 1.6f, Rgb(150, 220, 255));
  r.Fill(Circle(0, 6.0f, 1.1f), Rgb(120, 200, 255));
}

void Railgun(Raster& r) {
  Plate(r, 0, 3.0f, 11.5f, 2.0f, Rgb(40, 44, 52), 1.0f);
  Tube(r, -1.3f, -11.5f, 4.0f, 0.8f, kSteel, 0.4f);
  Tube(r, 1.3f, -11.5f, 4.0f, 0.8f, kSteel, 0.4f);
  r.Fill(Box(0, -3.5f, 0.45f, 7.5f), Rgb(60, 230, 200));  // the rail's glow between
  r.Fill(Box(0, 2.0f, 2.3f, 0.7f, 0.3f), kDark);
  r.Fill(Box(0, -6.0f, 2.3f, 0.6f, 0.3f), kDark);
  r.Fill(Circle(0, 7.5f, 1.0f), Rgb(60, 230, 200));
}

void Bfg(Raster& r) {
  Plate(r, 0, -4.0f, 11.0f, 4.6f, Rgb(80, 86, 80), 2.0f);  // heavy body
  Tube(r, 0, -11.5f, -2.0f, 3.3f, Rgb(60, 64, 60), 1.2f);  // muzzle block
  r.Fill(Circle(0, -10.0f, 2.4f), Rgb(20, 40, 20));
  Glow(r, 0, -10.0f, 2.4f, Rgb(140, 255, 120));
  r.Fill(Circle(0, 3.0f, 2.6f), Sphere(0, 3.0f, 2.6f, Rgb(70, 220, 70)));  // core window
  r.Fill(Box(-3.6f, 6.0f, 0.7f, 3.0f, 0.3f), Rgb(160, 150, 60));           // hazard stripes
  r.Fill(Box(3.6f, 6.0f, 0.7f, 3.0f, 0.3f), Rgb(160, 150, 60));
}

}  // namespace

void DrawWeapon(Raster& r, int weapon) {
  switch (weapon) {
    case 0:
      Pistol(r);
      break;
    case 1:
      Shotgun(r);
      break;
    case 2:
      SuperShotgun(r);
      break;
    case 3:
      MachineGun(r);
      break;
    case 4:
      Chaingun(r);
      break;
    case 5:
      GrenadeLauncher(r);
      break;
    case 6:
      RocketLauncher(r);
      break;
    case 7:
      Hyperblaster(r);
      break;
    case 8:
      Railgun(r);
      break;
    default:
      Bfg(r);
      break;
  }
}

Raster WeaponsHeldSheet() {
  return BuildSheet(10, 10, 10, 23, 0, [](Raster& f, int k) {
    f.Place(5.0f, 11.5f);
    DrawWeapon(f, k);
  });
}

}  // namespace gen
