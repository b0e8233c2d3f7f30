// The soldier figure.  One pose record places every body part in the body's
// own coordinates (origin at the body's centre, forward = up); the walk
// cycle and the death animations are sequences of poses.
#include "tools/gen/model_art.h"

#include <cmath>

#include "tools/gen/image_io.h"
#include "tools/gen/rng.h"

namespace gen {
namespace {

constexpr float kPi = 3.14159265f;

struct Point {
  float x, y;
};

// t = 0 gives a and t = 1 gives b; t is not clamped, so values outside that range overshoot.
Point Lerp(Point a, Point b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The defaults are the standing pose, and other poses override just what differs. Negative y is
// forward, which puts both hands in front. Lengths are in body units before scaling: 10 units are
// 12 pixels at scale 1.2.
struct Pose {
  Point centre{0, 0};  // body origin in the frame, from the frame centre
  float angle = 0, scale = 1.2f;
  Point head{0, -1.5f};
  Point lhand{2.6f, -10.0f}, rhand{6.8f, -4.5f};
  Point lfoot{-4, 1}, rfoot{4, 1};
  float torso_rx = 9.5f, torso_ry = 5.6f, torso_angle = 0;
  float hip_y = 2.0f;  // where the legs leave the torso
  float pack = 1;      // 0 hides the backpack (lying on it)
  float gore = 0;      // 0..1: the body torn and bloodied
};

Pose Standing() { return Pose{}; }

// Works field by field, so a field added to Pose must be added here too or blended frames keep its
// default. Angles blend linearly, without wrapping at 360.
Pose Blend(const Pose& a, const Pose& b, float t) {
  Pose p;
  p.centre = Lerp(a.centre, b.centre, t);
  p.angle = a.angle + (b.angle - a.angle) * t;
  p.scale = a.scale + (b.scale - a.scale) * t;
  p.head = Lerp(a.head, b.head, t);
  p.lhand = Lerp(a.lhand, b.lhand, t), p.rhand = Lerp(a.rhand, b.rhand, t);
  p.lfoot = Lerp(a.lfoot, b.lfoot, t), p.rfoot = Lerp(a.rfoot, b.rfoot, t);
  p.torso_rx = a.torso_rx + (b.torso_rx - a.torso_rx) * t;
  p.torso_ry = a.torso_ry + (b.torso_ry - a.torso_ry) * t;
  p.torso_angle = a.torso_angle + (b.torso_angle - a.torso_angle) * t;
  p.pack = a.pack + (b.pack - a.pack) * t;
  p.hip_y = a.hip_y + (b.hip_y - a.hip_y) * t;
  p.gore = a.gore + (b.gore - a.gore) * t;
  return p;
}

void Limb(Raster& f, Point from, Point to, float r, Rgba c) {
  f.Fill(Capsule(from.x, from.y, to.x, to.y, r),
         Linear(from.x - r, from.y - r, Lit(c, 1.2f), to.x + r, to.y + r, Lit(c, 0.75f)));
}

// Paints from the lowest part to the highest, so the order of the fills decides what covers what.
// The body's placement is still set on return; callers go back to (0, 0) before they outline.
void DrawFigure(Raster& f, const ModelLook& m, const Pose& p, float cx, float cy) {
  f.Place(cx + p.centre.x, cy + p.centre.y, p.scale, p.angle);
  // Full gore moves the armour 60 percent of the way to dark red. The sleeves are derived from the
  // result and follow it.
  Rgba armour = Mix(m.armour, Rgb(140, 16, 12), p.gore * 0.6f);
  Rgba sleeve = Lit(armour, 0.72f);
  // Legs first: the torso covers the hips.
  Point lhip{-3.6f, p.hip_y}, rhip{3.6f, p.hip_y};
  Limb(f, lhip, p.lfoot, 2.3f, m.trousers);
  Limb(f, rhip, p.rfoot, 2.3f, m.trousers);
  f.Fill(Ellipse(p.lfoot.x, p.lfoot.y - 0.8f, 2.2f, 3.0f),
         Sphere(p.lfoot.x, p.lfoot.y - 1, 3, m.boots));
  f.Fill(Ellipse(p.rfoot.x, p.rfoot.y - 0.8f, 2.2f, 3.0f),
         Sphere(p.rfoot.x, p.rfoot.y - 1, 3, m.boots));
  // The value doubles as opacity, so a blend towards 0 fades the backpack out, and the last faint
  // trace is skipped.
  if (p.pack > 0.05f) {
    f.Fill(Box(0, 6.8f, 5.4f, 2.8f, 1.3f), Lit(m.pack, 0.4f), p.pack);
    f.Fill(Box(0, 6.6f, 4.8f, 2.3f, 1.1f),
           Linear(-5, 4.5f, Lit(m.pack, 1.25f), 5, 9, Lit(m.pack, 0.7f)), p.pack);
    f.Fill(Box(0, 7.6f, 3.6f, 0.45f), Lit(m.pack, 0.55f), p.pack);
  }
  // Torso with a chest plate, then the arms reaching for the gun.
  f.Fill(Ellipse(0, 1.2f, p.torso_rx, p.torso_ry, p.torso_angle),
         Linear(-p.torso_rx, -p.torso_ry, Lit(armour, 1.3f), p.torso_rx, p.torso_ry,
                Lit(armour, 0.6f)));
  f.Fill(Ellipse(0, 0.2f, p.torso_rx * 0.55f, p.torso_ry * 0.6f, p.torso_angle), Lit(armour, 1.15f),
         0.7f);
  f.Fill(Capsule(-p.torso_rx * 0.7f, 3.6f, p.torso_rx * 0.7f, 3.6f, 0.55f), Lit(armour, 0.5f),
         0.8f);
  // Shoulders follow the torso width: with a half width of 9.5 they sit at x = -7.5 and 7.5.
  Point lshoulder{-p.torso_rx + 2.0f, -0.3f}, rshoulder{p.torso_rx - 2.0f, -0.3f};
  Point lelbow = Lerp(lshoulder, p.lhand, 0.45f), relbow = Lerp(rshoulder, p.rhand, 0.5f);
  // Pushing the elbows outwards bends the arms, which would otherwise be straight lines. For the
  // standing pose the left elbow moves from x = -2.96 to -4.96.
  lelbow.x -= 2.0f, relbow.x += 1.8f;
  Limb(f, lshoulder, lelbow, 1.9f, sleeve);
  Limb(f, lelbow, p.lhand, 1.6f, sleeve);
  Limb(f, rshoulder, relbow, 1.9f, sleeve);
  Limb(f, relbow, p.rhand, 1.6f, sleeve);
  f.Fill(Circle(p.lhand.x, p.lhand.y, 1.6f), Sphere(p.lhand.x, p.lhand.y, 1.6f, m.skin));
  f.Fill(Circle(p.rhand.x, p.rhand.y, 1.6f), Sphere(p.rhand.x, p.rhand.y, 1.6f, m.skin));
  for (Point s : {lshoulder, rshoulder}) {
    f.Fill(Circle(s.x, s.y, 3.2f), Lit(m.pads, 0.45f));
    f.Fill(Circle(s.x, s.y, 2.6f), Sphere(s.x, s.y, 2.6f, m.pads));
  }
  // Head: a dark rim sets the helmet off the shoulders; a coloured visor
  // band (or a helmet rim) marks the front.
  float hx = p.head.x, hy = p.head.y;
  f.Fill(Circle(hx, hy, 5.0f), Lit(m.helmet, 0.35f));
  f.Fill(Circle(hx, hy, 4.3f), Sphere(hx, hy, 4.3f, m.helmet));
  // A visor colour with zero alpha means a helmet without one. The band is intersected with the
  // helmet circle because its box is wider than the helmet.
  if (m.visor.a > 0) {
    f.Fill(Intersect(Circle(hx, hy, 4.3f), Box(hx, hy - 3.1f, 5, 1.1f)),
           Linear(hx - 4, 0, Lit(m.visor, 1.4f), hx + 4, 0, Lit(m.visor, 0.7f)));
  } else {
    f.Fill(Ring(hx, hy, 3.0f, 0.4f), Lit(m.helmet, 0.6f), 0.9f);
    f.Fill(Circle(hx - 1.5f, hy + 1.2f, 0.9f), Lit(m.helmet, 0.55f));
    f.Fill(Circle(hx + 1.4f, hy - 1.0f, 0.8f), Lit(m.helmet, 1.35f));
  }
  if (p.gore > 0) {  // wounds
    // Reseeding on each call keeps the wounds in the same places from frame to frame, while their
    // radius grows with gore.
    Rng rng(55);
    for (int i = 0; i < 6; ++i) {
      float x = rng.Range(-8, 8), y = rng.Range(-4, 6), r = rng.Range(1.0f, 2.4f) * p.gore;
      f.Fill(Circle(x, y, r), Rgb(150 - 40 * (i % 2), 10, 8));
    }
  }
}

void BloodPool(Raster& f, float cx, float cy, float r, float angle, uint64_t seed) {
  // Early death frames pass a radius of 0 and get no pool.
  if (r <= 0.2f) return;
  Rng rng(seed);
  f.Place(cx, cy, 1, angle);
  f.Fill(Ellipse(0, 0, r, r * 0.8f), Radial(0, 0, r, Rgb(130, 8, 6), Rgb(90, 4, 4)));
  for (int i = 0; i < 7; ++i) {
    // Splashes centred at 0.6 to 1.1 of the radius break up the smooth rim; their y is flattened
    // by 0.8 like the pool itself.
    float a = rng.Range(0, 2 * kPi), d = r * rng.Range(0.6f, 1.1f);
    f.Fill(Circle(std::cos(a) * d, std::sin(a) * d * 0.8f, r * rng.Range(0.15f, 0.35f)),
           Rgb(120, 6, 6));
  }
}

// Falling on the back: the head goes behind, legs out in front, arms flung.
Pose FallenBack() {
  Pose p;
  p.centre = {0, 2};
  p.head = {0, 9.5f};
  p.lfoot = {-5.5f, -15}, p.rfoot = {4.5f, -14.5f};
  p.lhand = {-13, 4}, p.rhand = {12.5f, 7};
  p.torso_rx = 8.5f, p.torso_ry = 7.0f;
  // Moves the hips from behind the body centre to the front of it, where the legs now leave for
  // feet at about y = -15.
  p.hip_y = -3.5f;
  p.pack = 0;
  return p;
}

// Crumpled on the side: knees folded, head down, turned.
Pose Crumpled() {
  Pose p;
  p.centre = {1, 3}, p.angle = 70, p.scale = 1.1f;
  p.head = {1, -8.5f};
  p.lfoot = {-2, 6}, p.rfoot = {5, 7.5f};
  p.lhand = {-5, -6}, p.rhand = {6, -5};
  p.torso_rx = 9.0f, p.torso_ry = 7.5f, p.torso_angle = 10;
  return p;
}

void DeathFrame(Raster& f, const ModelLook& m, int variant, int k) {
  // Runs from 0 on the first frame to exactly 1 on the last, so a variant needs at least two
  // frames.
  float t = k / static_cast<float>(kDieFrames[variant] - 1);
  float c = kDieSize / 2.0f;
  // Fast at first, then settling: halfway through, at t = 0.5, the body is already 0.75 of the way
  // down.
  float ease = 1 - (1 - t) * (1 - t);
  if (variant == 0) {
    // The pool waits until t = 0.3, and dividing by 0.7 still brings it to its full 13 at the end;
    // at t = 0.65 it is 6.5.
    BloodPool(f, c, c + 9, 13 * std::max(0.0f, t - 0.3f) / 0.7f, 10, 7);
    DrawFigure(f, m, Blend(Standing(), FallenBack(), ease), c, c);
  } else if (variant == 1) {
    BloodPool(f, c + 3, c + 1, 12 * std::max(0.0f, t - 0.35f) / 0.65f, 60, 8);
    DrawFigure(f, m, Blend(Standing(), Crumpled(), ease), c, c);
  } else {
    // Torn apart: a burst of blood spreading under a body that collapses.
    Rng rng(9);
    f.Place(c, c);
    // The seed restarts with each frame, so every drop keeps its direction and its share of the
    // spread, and moves straight outwards as the spread grows from 4 to 21.
    float spread = 4 + 17 * ease;
    for (int i = 0; i < 28; ++i) {
      float a = rng.Range(0, 2 * kPi), d = spread * rng.Range(0.3f, 1.0f);
      float r = rng.Range(0.8f, 2.6f) * (0.5f + 0.5f * ease);
      f.Fill(Circle(std::cos(a) * d, std::sin(a) * d, r), Rgb(rng.Range(110, 190), 6, 6));
    }
    // Painted over the burst but before the figure, so that the body lies on top of it.
    BloodPool(f, c, c + 1, 4 + 10 * ease, 0, 10);
    Pose end = FallenBack();
    end.gore = 1;
    end.scale = 1.05f;
    end.lhand = {-16, -2};  // an arm torn away
    DrawFigure(f, m, Blend(Standing(), end, ease), c, c);
    f.Place(c, c);
    // t does not change inside the loop, so a frame shows either no scraps or all three. They come
    // after the figure to pass over it, 20 units out by the last frame.
    for (int i = 0; i < 3 && t > 0.3f; ++i) {  // flying scraps
      float a = 0.8f + i * 2.1f, d = 8 + 12 * t;
      f.Fill(Circle(std::cos(a) * d, std::sin(a) * d, 1.6f),
             Sphere(std::cos(a) * d, std::sin(a) * d, 1.6f, Rgb(170, 40, 36)));
    }
  }
  f.Place(0, 0);
  Outline(f, Rgb(18, 14, 12));
}

}  // namespace

Raster WalkStrip(const ModelLook& look) {
  return BuildSheet(kWalkFrames, kWalkFrames, kWalkSize, kWalkSize, 1, [&](Raster& f, int k) {
    // One full sine cycle over the strip: the frame after the last would equal the first, so the
    // walk loops without a jump.
    float s = std::sin(2 * kPi * k / kWalkFrames);
    Pose p;
    // The feet swing in opposite directions around y = 2. At s = 1 the left is at -7.5, ahead of
    // the body, and the right at 11.5 behind it.
    p.lfoot = {-4.3f, 2 - 9.5f * s};
    p.rfoot = {4.3f, 2 + 9.5f * s};
    p.torso_angle = 4 * s;
    p.head = {0.3f * s, -1.5f};
    DrawFigure(f, look, p, kWalkSize / 2.0f, kWalkSize / 2.0f);
    f.Place(0, 0);
    Outline(f, Rgb(18, 14, 12));
  });
}

void DrawStandingFigure(Raster& f, const ModelLook& look, float cx, float cy, float scale,
                        float angle_deg) {
  Pose p;
  // Multiplies the pose's own 1.2, so a scale of 0.5 draws at 0.6. Unlike the strips, this adds no
  // outline and leaves the figure's placement set on f.
  p.scale *= scale;
  p.angle = angle_deg;
  DrawFigure(f, look, p, cx, cy);
}

Raster DeathStrip(const ModelLook& look, int variant) {
  // variant indexes kDieFrames and must be within it. The frame count is also the column count, so
  // the strip is a single row.
  int n = kDieFrames[variant];
  return BuildSheet(n, n, kDieSize, kDieSize, 1,
                    [&](Raster& f, int k) { DeathFrame(f, look, variant, k); });
}

}  // namespace gen
