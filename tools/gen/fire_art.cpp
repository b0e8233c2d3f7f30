// Fire and energy: the two explosions, impact puffs, smoke, the spawn flash,
// the spark and the BFG ball.
#include <algorithm>
#include <cmath>

#include "tools/gen/art.h"
#include "tools/gen/image_io.h"
#include "tools/gen/rng.h"

namespace gen {
namespace {

// Draws animated effects frame by frame: each sheet function gives BuildSheet a frame count, a
// frame size and a callback that paints frame k. Fireballs, dust and smoke are computed pixel by
// pixel from noise and written with Over, while sparks, rings and the ball are shapes drawn with
// Fill after Place has set the coordinates. The frame number becomes an age, a stage or a phase
// that drives size, colour and fading. Noise and random generators take fixed seeds, sometimes
// offset by the frame, and the choice decides whether details persist or change between frames.
constexpr float kPi = 3.14159265f;

// Colour of burning gas by temperature 0 (cold smoke) .. 1 (white heat).
Rgba FireRamp(float t) {
  static const Rgba stops[] = {Rgb(58, 56, 54),   Rgb(96, 40, 24),   Rgb(186, 56, 20),
                               Rgb(246, 128, 28), Rgb(255, 206, 80), Rgb(255, 248, 210)};
  t = std::clamp(t, 0.0f, 1.0f) * 5.0f;
  // The cap at 4 keeps i + 1 inside the table when t is 1. An input of 0.5 becomes 2.5 and mixes
  // stops 2 and 3 equally.
  int i = std::min(4, static_cast<int>(t));
  return Mix(stops[i], stops[i + 1], t - i);
}

// One explosion frame: life t 0..1, radius in pixels along x (ry along y).
void Fireball(Raster& f, float cx, float cy, float rx, float ry, float t, uint32_t seed) {
  // Growth is fast at first and then eases off: half size at t = 0, 0.875 at t = 0.5 and full size
  // at t = 1.
  float grow = 0.5f + 0.5f * (1 - (1 - t) * (1 - t));
  for (int y = 0; y < f.Height(); ++y)
    for (int x = 0; x < f.Width(); ++x) {
      float dx = (x + 0.5f - cx) / (rx * grow), dy = (y + 0.5f - cy) / (ry * grow);
      float d = std::sqrt(dx * dx + dy * dy);
      float ang = std::atan2(dy, dx);
      // The noise is sampled along a circle rather than by the angle itself, so the ragged outline
      // has no seam where atan2 jumps from pi to -pi.
      float edge =
          0.8f + 0.3f * Fbm(3 + 2 * std::cos(ang), 3 + 2 * std::sin(ang) + t * 2, 0, 3, seed);
      float turb = Fbm(x * 0.22f + t * 3, y * 0.22f, 0, 3, seed + 7);
      float density = 1 - d / edge + (turb - 0.5f) * 0.5f;
      if (density <= 0) continue;
      // Heat falls with distance and age; smoke takes over late.
      float heat = (1 - t * 1.3f) * (0.6f + density) + (turb - 0.5f) * 0.4f;
      // The rim is soft until density reaches a third. From t = 0.6 the whole cloud fades, down to
      // 0.64 opacity at t = 1.
      float alpha = std::min(1.0f, density * 3.0f) * (t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) * 0.9f);
      // The threshold rises from 0 to about 0.5 at t = 1, so the holes widen with age.
      if (t > 0.55f && turb < (t - 0.55f) * 1.1f) continue;  // smoke breaking up
      // Heat can leave the range 0..1, for instance when its age factor turns negative after t =
      // 0.77; FireRamp clamps it.
      f.Over(x, y, WithAlpha(FireRamp(heat), alpha));
    }
}

// Stage 0 is a filled star; stages 1 to 3 throw out fewer, shorter and cooler streaks. Their ends
// move from 3.6 to 4.2 to 4.8 pixels from the centre of the 9 x 9 frame.
void SparkBurst(Raster& f, int stage, Rgba hot, Rgba cool, Rng& rng) {
  float c = 4.5f;
  f.Place(0, 0);
  if (stage == 0) {
    f.Fill(Circle(c, c, 2.2f), Radial(c, c, 2.2f, Rgb(255, 255, 235), hot));
    f.Fill(Capsule(c - 3.5f, c, c + 3.5f, c, 0.5f), hot);
    f.Fill(Capsule(c, c - 3.5f, c, c + 3.5f, 0.5f), hot);
    return;
  }
  int n = 7 - stage;
  for (int i = 0; i < n; ++i) {
    float a = rng.Range(0, 2 * kPi), r0 = 0.8f + stage * 1.1f, len = 2.2f - stage * 0.5f;
    float x0 = c + std::cos(a) * r0, y0 = c + std::sin(a) * r0;
    float x1 = c + std::cos(a) * (r0 + len), y1 = c + std::sin(a) * (r0 + len);
    Rgba col = Mix(hot, cool, stage / 3.0f);
    f.Fill(Capsule(x0, y0, x1, y1, stage == 3 ? 0.45f : 0.55f), col);
  }
  if (stage == 1) f.Fill(Circle(c, c, 1.3f), Mix(hot, Rgb(255, 255, 230), 0.5f));
}

void DustPuff(Raster& f, int stage, Rgba base, uint32_t seed) {
  // The radius runs 1.8, 2.65, 3.5, 4.35, so even the last stage stays within the 4.5 pixel
  // half-width before noise is added.
  float c = 4.5f, r = 1.8f + stage * 0.85f;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / r;
      float n = Fbm(x * 0.6f, y * 0.6f, 0, 2, seed + stage);
      float density = 1 - d + (n - 0.5f) * 0.7f;
      if (density <= 0.05f + stage * 0.1f) continue;  // thinning out as it spreads
      f.Over(x, y, Lit(base, 0.85f + 0.4f * n + 0.06f * stage));
    }
}

}  // namespace

// The 44 patterns are 11 kinds of 4 stages. Kind 0 draws nothing, 1 to 4 are sparks, 5 to 7 dust
// and 8 to 10 both. Pattern 37 is kind 9, stage 1: the second dust colour under a stage 2 burst in
// the second hot colour.
Raster ImpactPuffSheet() {
  const Rgba hot[] = {Rgb(255, 230, 120), Rgb(255, 255, 255), Rgb(255, 170, 60),
                      Rgb(200, 230, 255)};
  const Rgba dust[] = {Rgb(150, 146, 140), Rgb(140, 112, 80), Rgb(190, 170, 130)};
  return BuildSheet(44, 4, 9, 9, 0, [&](Raster& f, int k) {
    int kind = k / 4, stage = k % 4;
    if (kind == 0) return;
    Rng rng(1000 + k);
    if (kind <= 4) {
      SparkBurst(f, stage, hot[kind - 1], Rgb(150, 60, 20), rng);
    } else if (kind <= 7) {
      DustPuff(f, stage, dust[kind - 5], 40 + kind);
    } else {  // chips of wall and a spark together
      DustPuff(f, stage, dust[(kind - 8) % 3], 60 + kind);
      // One stage ahead of the dust, so the star of stage 0 is skipped and the streaks are gone by
      // the third frame.
      if (stage < 2) SparkBurst(f, stage + 1, hot[kind - 8], Rgb(150, 60, 20), rng);
    }
  });
}

Raster GrenadeExplosionSheet() {
  return BuildSheet(11, 11, 41, 30, 0, [](Raster& f, int k) {
    // Dividing by 10 brings the eleventh frame to exactly t = 1. The seed is the same for all
    // frames, so one cloud evolves instead of a new one appearing each time.
    Fireball(f, 20.5f, 15.0f, 20.0f, 14.5f, k / 10.0f, 300);
  });
}

Raster RocketExplosionSheet() {
  return BuildSheet(9, 9, 48, 48, 0, [](Raster& f, int k) {
    Fireball(f, 24.0f, 24.0f, 23.5f, 23.5f, k / 8.0f, 500);
  });
}

Raster SmokeSheet() {
  return BuildSheet(5, 5, 6, 6, 0, [](Raster& f, int k) {
    // The radius cycles through 1.9, 2.35 and 2.8 while the grey brightens with k, so the five
    // puffs differ in both size and shade.
    float r = 1.9f + (k % 3) * 0.45f;
    Rgba grey = Rgb(150 + 14 * k, 150 + 14 * k, 152 + 14 * k);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        float d = std::hypot(x + 0.5f - 3.0f, y + 0.5f - 3.0f) / r;
        float n = ValueNoise(x * 0.9f, y * 0.9f, 0, 70 + k);
        if (1 - d + (n - 0.5f) * 0.6f > 0.1f) f.Over(x, y, Lit(grey, 0.85f + 0.3f * n));
      }
  });
}

Raster SpawnFlashSheet() {
  return BuildSheet(12, 6, 80, 80, 0, [](Raster& f, int k) {
    float t = k / 11.0f, c = 40.0f;
    f.Place(0, 0);
    // The ring slows as it spreads from 6 to 38 and thins from 5.3 to 0.8, which keeps it inside
    // the 40 pixel half-width.
    float radius = 6 + 32 * std::sqrt(t), width = 4.5f * (1 - t) + 0.8f;
    Rgba ring = Mix(Rgb(230, 255, 255), Rgb(40, 90, 220), t);
    if (t < 0.5f) {
      float core = 12 * (1 - 2 * t) + 2;
      f.Fill(Circle(c, c, core), Radial(c, c, core, Rgb(255, 255, 255), Rgb(90, 200, 255)));
    }
    if (t <= 0.5f) {
      f.Fill(Ring(c, c, radius, width), Radial(c, c, radius + width, ring, Lit(ring, 0.7f)));
    } else {  // the ring breaks into shrinking dashes as it fades
      const int dashes = 24;
      // The share of each dash that is kept falls from about 0.93 in frame 6 to 0.25 in frame 11.
      float keep = 1 - (t - 0.5f) * 1.5f;
      for (int i = 0; i < dashes; ++i) {
        float a0 = 2 * kPi * i / dashes, a1 = a0 + 2 * kPi / dashes * keep;
        f.Fill(Capsule(c + std::cos(a0) * radius, c + std::sin(a0) * radius,
                       c + std::cos(a1) * radius, c + std::sin(a1) * radius, width),
               ring);
      }
    }
    if (k > 1) f.Fill(Ring(c, c, radius * 0.6f, width * 0.45f), Lit(ring, 0.8f));
    // Rising sparks around the ring, turning with time.
    Rng rng(77);
    for (int i = 0; i < 16; ++i) {
      float a = rng.Range(0, 2 * kPi) + t * 1.5f, rr = radius * rng.Range(0.5f, 1.1f);
      // The fixed seed gives each spark the same draws in every frame, so it keeps its place in
      // the pattern, and once the rising threshold has removed it, it stays gone. The draws must
      // come before the skip, or the later sparks would shift.
      if (rng.Uniform() < t * 0.8f) continue;
      float x = c + std::cos(a) * rr, y = c + std::sin(a) * rr;
      f.Fill(Capsule(x, y - 2.5f, x, y + 1.5f, 0.8f), Rgb(200, 250, 255));
    }
  });
}

Raster SparkSheet() {
  return BuildSheet(4, 4, 8, 8, 0, [](Raster& f, int k) {
    float len = 3.6f - k * 0.6f;
    // The cross looks the same after 90 degrees, so four steps of 22.5 bring the rotation round to
    // its start without a jump.
    f.Place(4, 4, 1, k * 22.5f);
    f.Fill(Capsule(-len, 0, len, 0, 0.5f), Rgb(255, 240, 170));
    f.Fill(Capsule(0, -len, 0, len, 0.5f), Rgb(255, 240, 170));
    f.Fill(Circle(0, 0, 1.3f), Rgb(255, 255, 240));
  });
}

Raster BfgBallSheet() {
  return BuildSheet(10, 10, 15, 22, 0, [](Raster& f, int k) {
    // The phase makes one full turn in ten frames, so the pulse and the swaying trail loop
    // smoothly. The centre sits low, yet the last trail circle still ends just above the bottom
    // edge at 22.
    float cx = 7.5f, cy = 14.3f, phase = k * 2 * kPi / 10;
    float r = 4.6f + 0.7f * std::sin(phase);
    f.Place(0, 0);
    // Trail of green sparks behind (the ball flies upwards).
    for (int i = 0; i < 4; ++i)
      f.Fill(Circle(cx + std::sin(phase + i) * 1.5f, cy + 3 + i * 1.3f, 1.8f - 0.35f * i),
             Rgb(60, 170 - 20 * i, 50));
    // Lightning arcs from the ball.
    Rng rng(900 + k);
    for (int i = 0; i < 3; ++i) {
      float a = rng.Range(0, 2 * kPi);
      float x0 = cx, y0 = cy, len = r + rng.Range(2.0f, 4.5f);
      for (int s = 1; s <= 3; ++s) {
        // Each segment starts where the previous one ended and reaches another third of the
        // length, with its own small turn, which makes the arc jagged.
        float rr = len * s / 3, jitter = rng.Range(-0.5f, 0.5f);
        float x1 = cx + std::cos(a + jitter) * rr, y1 = cy + std::sin(a + jitter) * rr;
        f.Fill(Capsule(x0, y0, x1, y1, 0.5f), Rgb(190, 255, 170));
        x0 = x1, y0 = y1;
      }
    }
    // Painted after the trail and arcs so that it covers their inner ends.
    f.Fill(Circle(cx, cy, r), Radial(cx, cy, r, Rgb(240, 255, 230), Rgb(40, 190, 40)));
    f.Fill(Circle(cx - 1.2f, cy - 1.2f, r * 0.35f), Rgb(255, 255, 255));
  });
}

}  // namespace gen
