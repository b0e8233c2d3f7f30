// The ten firing sounds, one recognisable voice per weapon.
#include <cmath>

#include "tools/gen/sounds.h"

namespace gen {
namespace {

// A gun report: a bright crack, a body of filtered noise and a low thump.
struct Report {
  // Filter settings are in Hz, taus in seconds and gains are plain factors. A weapon sets only
  // what differs, so changing a default alters those that rely on it: Chaingun, for one, keeps
  // body_gain and thump_to.
  float crack_hp = 1500, crack_tau = 0.012f;
  float body_lp = 2500, body_tau = 0.08f, body_gain = 0.8f;
  float thump_from = 150, thump_to = 60, thump_tau = 0.06f, thump_gain = 0.8f;
};

// One noise sample feeds both the crack and the body filter, so they sound like a single event.
// The seed fixes the noise, which makes the result repeatable.
Buffer Shot(float seconds, const Report& r, uint64_t seed) {
  Rng rng(seed);
  Biquad hp = Biquad::HighPass(r.crack_hp), lp = Biquad::LowPass(r.body_lp, 0.9f);
  Osc thump;
  Buffer b(Samples(seconds));
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(static_cast<int>(i));
    float n = rng.Range(-1, 1);
    float crack = hp.Run(n) * ExpDecay(t, r.crack_tau) * 1.4f;
    float body = lp.Run(n) * AttackDecay(t, 0.002f, r.body_tau) * r.body_gain;
    // The pitch falls with a fixed 30 ms constant, whatever thump_tau is: with the defaults it
    // starts at 150 Hz and is near 93 Hz after 30 ms.
    float f = r.thump_to + (r.thump_from - r.thump_to) * ExpDecay(t, 0.03f);
    float low = thump.Sine(f) * AttackDecay(t, 0.002f, r.thump_tau) * r.thump_gain;
    b[i] = crack + body + low;
  }
  return b;
}

// A short mechanical click (pump, bolt, breech).
Buffer Click(float freq, uint64_t seed) {
  Rng rng(seed);
  // A narrow band lets little of the noise through, which the factor 3 below makes up for.
  Biquad bp = Biquad::BandPass(freq, 6);
  Buffer b(Samples(0.05f));
  for (size_t i = 0; i < b.size(); ++i)
    b[i] = bp.Run(rng.Range(-1, 1)) * ExpDecay(TimeOf(i), 0.006f) * 3;
  return b;
}

Buffer Pistol() {
  Report r;
  r.crack_hp = 2000, r.body_lp = 3200, r.body_tau = 0.07f, r.body_gain = 1.0f;
  r.thump_from = 220, r.thump_tau = 0.05f, r.thump_gain = 1.0f;
  Buffer b = Shot(0.45f, r, 1);
  // A short room tail behind the crack.
  Rng rng(12);
  // The tail draws from its own generator, so its noise is unrelated to the shot's, and it fades
  // more slowly than the 0.07 s body.
  Biquad tail = Biquad::LowPass(1800);
  for (size_t i = 0; i < b.size(); ++i)
    b[i] += tail.Run(rng.Range(-1, 1)) * ExpDecay(TimeOf(i), 0.12f) * 0.12f;
  // A short ring of the slide.
  Osc ring;
  for (size_t i = 0; i < b.size(); ++i)
    b[i] += ring.Sine(2900) * ExpDecay(TimeOf(i), 0.03f) * 0.08f;
  return b;
}

Buffer Shotgun() {
  Report r;
  r.crack_hp = 900, r.body_lp = 2200, r.body_tau = 0.16f, r.body_gain = 1.1f;
  r.thump_from = 120, r.thump_to = 45, r.thump_tau = 0.12f, r.thump_gain = 1.2f;
  Buffer b = Shot(0.9f, r, 2);
  // Saturating before the clicks are mixed in leaves them undistorted. Both end well within the
  // 0.9 s, so the buffer does not grow.
  Saturate(b, 1.6f);
  AddInto(b, Click(1800, 21), 0.45f, 0.35f);  // pump back
  AddInto(b, Click(1400, 22), 0.56f, 0.4f);   // and forward
  return b;
}

Buffer SuperShotgun() {
  Report r;
  r.crack_hp = 700, r.body_lp = 1600, r.body_tau = 0.26f, r.body_gain = 1.3f;
  r.thump_from = 100, r.thump_to = 34, r.thump_tau = 0.2f, r.thump_gain = 1.5f;
  Buffer b = Shot(1.2f, r, 3);
  // A different seed matters: the same noise 12 ms later would sound like an echo of one shot
  // rather than a second barrel.
  AddInto(b, Shot(1.1f, r, 4), 0.012f, 0.9f);  // both barrels at once
  Saturate(b, 2.0f);
  AddInto(b, Click(1100, 31), 0.8f, 0.4f);  // the breech snaps shut
  return b;
}

Buffer MachineGun() {
  Report r;
  r.crack_hp = 1800, r.body_lp = 3000, r.body_tau = 0.04f, r.thump_from = 180, r.thump_tau = 0.03f;
  Buffer b = Shot(0.18f, r, 5);
  AddInto(b, Shot(0.12f, r, 6), 0.035f, 0.5f);  // the bolt's rattle
  return b;
}

Buffer Chaingun() {
  Report r;
  r.crack_hp = 2500, r.body_lp = 4000, r.body_tau = 0.022f, r.thump_from = 200, r.thump_tau = 0.02f;
  Buffer b = Shot(0.11f, r, 7);
  Osc motor;
  // The motor fades in a straight line to zero at 0.11 s, which must match the length given to
  // Shot.
  for (size_t i = 0; i < b.size(); ++i) b[i] += motor.Saw(180) * 0.08f * (1 - TimeOf(i) / 0.11f);
  return b;
}

Buffer GrenadeLauncher() {
  Rng rng(8);
  Osc low, bell, mod;
  Biquad lp = Biquad::LowPass(500, 1.0f);
  Buffer b(Samples(0.55f));
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    float thunk = low.Sine(60 + 110 * ExpDecay(t, 0.04f)) * AttackDecay(t, 0.003f, 0.09f);
    float thud = lp.Run(rng.Range(-1, 1)) * AttackDecay(t, 0.002f, 0.05f) * 2;
    float clink =
        bell.Sine(1250 + 900 * mod.Sine(1730)) * ExpDecay(t - 0.02f, 0.05f) * (t > 0.02f) * 0.15f;
    b[i] = thunk + thud + clink;
  }
  return b;
}

Buffer RocketLauncher() {
  Rng rng(9);
  Biquad bp = Biquad::BandPass(500, 1.5f), lp = Biquad::LowPass(300);
  Buffer b(Samples(1.0f));
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    float n = rng.Range(-1, 1);
    // The exhaust: band of noise sweeping up as the rocket leaves.
    bp.SetBandPass(450 + 2200 * std::min(1.0f, t / 0.6f), 1.4f);
    float whoosh = bp.Run(n) * AttackDecay(t, 0.06f, 0.35f) * 2.2f;
    float pop = lp.Run(n) * ExpDecay(t, 0.03f) * 1.5f;
    b[i] = whoosh + pop;
  }
  return b;
}

Buffer Hyperblaster() {
  Osc a, b2;
  Biquad bp = Biquad::BandPass(1200, 2);
  Buffer b(Samples(0.2f));
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    // Falls from 2050 Hz towards 350; the saw follows at one and a half times this, a fifth above.
    float f = 350 + 1700 * ExpDecay(t, 0.04f);
    float zap = a.Square(f, 0.3f) * 0.5f + b2.Saw(f * 1.5f) * 0.3f;
    b[i] = (bp.Run(zap) * 1.5f + zap * 0.3f) * AttackDecay(t, 0.003f, 0.05f);
  }
  return b;
}

Buffer Railgun() {
  Rng rng(10);
  Osc car, mod, whine;
  Biquad hp = Biquad::HighPass(2500);
  Buffer b(Samples(1.3f));
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    float crack = hp.Run(rng.Range(-1, 1)) * ExpDecay(t, 0.02f) * 1.5f;
    // As the index decays, the ring goes from harsh to nearly pure. At first the swing is about
    // 1241 Hz around 880, so the frequency briefly goes negative and the oscillator runs
    // backwards.
    float index = 4 * ExpDecay(t, 0.25f);
    float ring = car.Sine(880 + 880 * 1.41f * index * mod.Sine(880 * 1.41f) * 0.25f) *
                 AttackDecay(t, 0.004f, 0.45f) * 0.6f;
    float sweep = whine.Sine(3000 - 2200 * std::min(1.0f, t / 0.3f)) * ExpDecay(t, 0.12f) * 0.25f;
    b[i] = crack + ring + sweep;
  }
  return b;
}

Buffer Bfg() {
  Rng rng(11);
  Osc hum, hum2, wobble, boom;
  Biquad lp = Biquad::LowPass(200, 2.0f), nl = Biquad::LowPass(400);
  Buffer b(Samples(1.9f));
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    float charge = std::min(1.0f, t / 1.25f);
    // Squaring makes the climb start slowly: 45 Hz at first, 85 at half charge and 205 at full.
    // The filter opens on the same curve.
    float f = 45 + 160 * charge * charge;
    lp.SetLowPass(150 + 2500 * charge * charge, 3.0f);
    float tone = hum.Saw(f) + hum2.Saw(f * 1.505f) * 0.6f;
    float trem = 0.75f + 0.25f * wobble.Sine(6 + 20 * charge);
    // The level reaches 1 at 1.25 s, where the decay also starts from 1, so the two halves meet
    // without a jump.
    float rise =
        lp.Run(tone) * trem * (t < 1.25f ? 0.3f + 0.7f * charge : ExpDecay(t - 1.25f, 0.08f));
    float release = 0;
    if (t > 1.25f) {  // the ball leaves: a deep whoom
      float u = t - 1.25f;
      // The boom and its noise filter are stepped only in this branch, so they start fresh at the
      // release; the pitch drops from 150 Hz towards 40.
      release = (boom.Sine(110 * ExpDecay(u, 0.2f) + 40) * 1.2f + nl.Run(rng.Range(-1, 1)) * 2.5f) *
                AttackDecay(u, 0.01f, 0.2f);
    }
    b[i] = rise + release;
  }
  // The summed layers can exceed 1, and this bends the peaks instead of clipping them.
  Saturate(b, 1.4f);
  return b;
}

}  // namespace

// Any number outside 0 to 8 gives the Bfg sound. The buffers come back at their raw levels,
// neither normalised nor faded at the ends.
Buffer WeaponSound(int weapon) {
  switch (weapon) {
    case 0:
      return Pistol();
    case 1:
      return Shotgun();
    case 2:
      return SuperShotgun();
    case 3:
      return MachineGun();
    case 4:
      return Chaingun();
    case 5:
      return GrenadeLauncher();
    case 6:
      return RocketLauncher();
    case 7:
      return Hyperblaster();
    case 8:
      return Railgun();
    default:
      return Bfg();
  }
}

}  // namespace gen
