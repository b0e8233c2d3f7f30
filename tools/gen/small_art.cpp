// Small sprites: shots, the grenade, crosshairs, the menu row marker, blood
// splashes and meat pieces.
#include <cmath>

#include "tools/gen/art.h"
#include "tools/gen/image_io.h"
#include "tools/gen/rng.h"

namespace gen {
namespace {

constexpr float kPi = 3.14159265f;

void PistolBullet(Raster& f) {
  f.Place(8, 8);
  f.Fill(Circle(0, 0, 2.6f), Radial(0, 0, 2.6f, Rgb(255, 230, 140), Rgb(220, 110, 20)));
  f.Fill(Circle(-0.4f, -0.4f, 1.0f), Rgb(255, 255, 235));
}

void PlasmaBolt(Raster& f) {
  f.Place(8, 8);
  // The gradient is as long as the bolt, not as wide: at the sides it is only 2.8 / 6.5, or 43
  // percent, of the way to dark blue, while the tail reaches it.
  f.Fill(Ellipse(0, 0.5f, 2.8f, 6.5f), Radial(0, 0, 6.5f, Rgb(120, 190, 255), Rgb(30, 60, 200)));
  f.Fill(Ellipse(0, -0.5f, 1.6f, 4.0f),
         Radial(0, -1, 4.0f, Rgb(255, 255, 255), Rgb(150, 220, 255)));
}

void Rocket(Raster& f) {
  f.Place(8, 8);
  // Painted from back to front: the body drawn later hides the top of the flame and the inner
  // edges of the fins. The nose points to negative y, which is up.
  f.Fill(Polygon({0, 2.5f, 2.0f, 7.8f, -2.0f, 7.8f}),
         Radial(0, 4, 4, Rgb(255, 250, 180), Rgb(250, 120, 20)));
  f.Fill(Polygon({-1.3f, 3.0f, -3.3f, 6.0f, -1.3f, 5.0f}), Rgb(110, 112, 116));  // fins
  f.Fill(Polygon({1.3f, 3.0f, 3.3f, 6.0f, 1.3f, 5.0f}), Rgb(90, 92, 96));
  f.Fill(Box(0, -0.5f, 1.35f, 4.6f, 0.8f), CylinderY(0, 1.35f, Rgb(150, 154, 160)));
  f.Fill(Polygon({0, -7.6f, 1.35f, -4.4f, -1.35f, -4.4f}), Rgb(200, 40, 30));  // warhead
  f.Fill(Box(0, -3.6f, 1.35f, 0.35f), Rgb(60, 60, 64));
}

// A bright colour crosshair in a 5x5 frame, centred on pixel (2, 2).
void Crosshair(Raster& f, int k) {
  static const Rgba colours[] = {Rgb(60, 255, 60),  Rgb(255, 240, 40),  Rgb(255, 60, 40),
                                 Rgb(60, 230, 255), Rgb(255, 255, 255), Rgb(255, 150, 30),
                                 Rgb(60, 255, 60),  Rgb(255, 90, 200)};
  // k indexes the table directly, so it must be 0..7. Shapes used twice, such as the plus, differ
  // by colour.
  Rgba c = colours[k];
  // Overwrites the pixel without blending or transform, which keeps the tiny marks sharp.
  auto dot = [&](int x, int y) { f.At(x, y) = c; };
  switch (k % 8) {
    case 0:
    case 4:  // plus
      for (int i = 0; i < 5; ++i) dot(2, i), dot(i, 2);
      break;
    case 1:
    case 5:  // cross
      for (int i = 0; i < 5; ++i) dot(i, i), dot(4 - i, i);
      break;
    case 2:  // open plus with a centre dot
      dot(2, 0), dot(2, 4), dot(0, 2), dot(4, 2), dot(2, 2);
      break;
    case 3:  // ring
      // Three dots on each side, leaving the corners empty so that the square looks round.
      for (int i = 1; i < 4; ++i) dot(i, 0), dot(i, 4), dot(0, i), dot(4, i);
      dot(2, 2);
      break;
    case 6:  // corners
      dot(0, 0), dot(1, 0), dot(0, 1), dot(4, 0), dot(3, 0), dot(4, 1);
      dot(0, 4), dot(1, 4), dot(0, 3), dot(4, 4), dot(3, 4), dot(4, 3);
      break;
    default:  // solid dot
      for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x) dot(x, y);
  }
}

// A splash of blood at stage 0..4 (fresh to dried), shape chosen by seed.
void BloodSplash(Raster& f, int stage, uint32_t seed) {
  Rng rng(seed);
  Rgba fresh = Rgb(200, 10, 10), dried = Rgb(96, 8, 8);
  Rgba c = Mix(fresh, dried, stage / 4.0f);
  f.Place(0, 0);
  // Grows from 1 to 2.8. Drop centres then lie up to 2.8 * 1.4 = 3.92 from the middle of an 8
  // pixel frame, and whatever passes the border is clipped.
  float spread = 1.0f + stage * 0.45f;
  int drops = 2 + stage;
  // The central pool has radius 1.6, 1.9, 2.2 and 2.5, then shrinks to 2.4 as it dries.
  f.Fill(Circle(4, 4, 1.6f + stage * 0.3f - (stage == 4 ? 0.4f : 0)), c);
  for (int i = 0; i < drops; ++i) {
    // Each drop takes four draws in a fixed order whatever the stage. With the same seed, a later
    // stage therefore keeps the earlier drops' directions and only adds new ones; an extra draw in
    // this loop would make the splash jump between stages.
    float a = rng.Range(0, 2 * kPi), d = rng.Range(0.5f, 1.0f) * spread;
    float r = rng.Range(0.55f, 1.1f) * (stage == 4 ? 0.7f : 1.0f);
    f.Fill(Circle(4 + std::cos(a) * d * 1.4f, 4 + std::sin(a) * d * 1.4f, r),
           Lit(c, rng.Range(0.8f, 1.1f)));
  }
  if (stage < 2) f.Fill(Circle(3.5f, 3.5f, 0.6f), Rgb(255, 90, 80));  // wet highlight
}

void MeatPiece(Raster& f, int k) {
  // The pieces are turned by 0, 40 and 80 degrees, and their shading turns with them.
  f.Place(6, 6, 1, k * 40.0f);
  Rgba flesh = Rgb(170, 30, 30), dark = Rgb(100, 14, 14), bone = Rgb(235, 225, 200);
  switch (k) {
    case 0:  // a bone with meat on it
      f.Fill(Capsule(-3.8f, 0, 3.8f, 0, 1.0f), bone);
      f.Fill(Circle(-4.0f, -0.6f, 1.2f), bone);
      f.Fill(Circle(-4.0f, 0.6f, 1.2f), bone);
      f.Fill(Ellipse(1.0f, 0, 2.8f, 2.4f), Sphere(1.0f, 0, 2.8f, flesh));
      break;
    case 1:  // a ragged chunk
      f.Fill(Polygon({-4, -2, -1, -4.2f, 3.5f, -2.5f, 4.2f, 1.5f, 1, 4, -3.2f, 3}),
             Radial(0, -1, 5, Rgb(200, 50, 45), dark));
      f.Fill(Circle(1.5f, 0.5f, 1.0f), Rgb(220, 120, 110));
      f.Fill(Circle(-1.5f, -1.0f, 0.7f), dark);
      break;
    default:  // a small limb end
      f.Fill(Ellipse(0, 0, 4.2f, 2.4f, 30), Sphere(0, 0, 4.2f, Rgb(150, 60, 50)));
      f.Fill(Circle(3.0f, 2.0f, 1.4f), Sphere(3.0f, 2.0f, 1.4f, flesh));
      f.Fill(Circle(3.2f, 2.1f, 0.6f), bone);
  }
  // Must come last, because the rim follows the alpha of the finished piece.
  Outline(f, Rgb(50, 6, 6));
}

}  // namespace

Raster ShotSheet() {
  return BuildSheet(3, 3, 16, 16, 0, [](Raster& f, int k) {
    if (k == 0)
      PistolBullet(f);
    else if (k == 1)
      PlasmaBolt(f);
    else
      Rocket(f);
  });
}

Raster GrenadeSheet() {
  return BuildSheet(13, 13, 18, 10, 0, [](Raster& f, int k) {
    // Frame 13 would equal frame 0, so the spin repeats without a doubled frame.
    float phase = k / 13.0f;
    f.Place(9, 5);
    Rgba body = Rgb(70, 92, 50);
    f.Fill(Ellipse(0, 0, 6.8f, 3.9f), CylinderX(0, 3.9f, body));
    // Grooves roll across the body as it spins about its long axis.
    for (int i = 0; i < 3; ++i) {
      // The sine places the groove across the body and the cosine tells whether it faces the
      // viewer. In frame 0 the groove at angle 0 is drawn in the middle, while those at 120 and
      // 240 degrees have cosine -0.5 and are skipped.
      float v = std::sin(2 * kPi * (phase + i / 3.0f));
      if (std::cos(2 * kPi * (phase + i / 3.0f)) < 0) continue;  // far side
      f.Fill(Capsule(-5.5f, v * 3.1f, 5.5f, v * 3.1f, 0.35f), Lit(body, 0.55f));
    }
    f.Fill(Box(-7.2f, 0, 1.3f, 1.8f, 0.4f), Rgb(120, 124, 128));  // fuse cap
    // Lit in frames 0, 4, 8 and 12.
    bool blink = k % 4 == 0;
    f.Fill(Circle(-7.6f, 0, 0.8f), blink ? Rgb(255, 70, 50) : Rgb(130, 30, 25));
    Outline(f, Rgb(24, 30, 18));
  });
}

Raster CrosshairSheet() {
  return BuildSheet(8, 8, 5, 5, 0, [](Raster& f, int k) { Crosshair(f, k); });
}

Raster RowMarker() {
  Raster r(20, 20);
  r.Place(10, 10);
  // The fourth point lies inside the tail edge and cuts a notch into it.
  Shape arrow = Polygon({-6.5f, -7.5f, 7.5f, 0, -6.5f, 7.5f, -3.0f, 0});
  r.Fill(arrow, Linear(-6, -7, Rgb(255, 120, 90), 6, 7, Rgb(150, 10, 10)));
  // A translucent gloss on the upper half only; it ends at y -0.6, just above the axis.
  r.Fill(Polygon({-5.0f, -5.5f, 4.0f, -0.6f, -2.4f, -0.6f}), Rgb(255, 170, 140), 0.6f);
  Outline(r, Rgb(60, 0, 0));
  return r;
}

Raster BloodSheet() {
  return BuildSheet(17, 17, 8, 8, 0, [](Raster& f, int k) {
    // The first four frames are left unpainted.
    if (k < 4) return;
    // Frames 4..15 hold kinds 1..3 at stages 0..3: frame 13 is kind 3, stage 1. Frame 16 would
    // come out as kind 4, stage 0, so it is set by hand.
    int kind = k / 4, stage = k % 4;
    if (k == 16) kind = 3, stage = 4;  // the last stage of kind 3
    // The seed depends on the kind alone, so all stages of one splash share their drops.
    BloodSplash(f, stage, 200 + kind * 13);
  });
}

Raster MeatSheet() {
  return BuildSheet(3, 3, 12, 12, 0, [](Raster& f, int k) { MeatPiece(f, k); });
}

}  // namespace gen
