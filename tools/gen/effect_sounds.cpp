// The sixteen named effect sounds: explosions, bounces, gibs, respawn and
// the pick-up cues.
#include <cmath>
#include <functional>

#include "tools/gen/sounds.h"

namespace gen {
namespace {

// Synthesises short effects from oscillators, noise and filters. EffectSound maps a name to a
// recipe, and the recipes build their layers with Render, which calls a function of time once per
// sample, from the first sample to the last. That order matters, because the oscillators, filters
// and random generators captured by the lambdas carry state from one call to the next. Finished
// layers are mixed with AddInto at a start time in seconds and a gain.
Buffer Render(float seconds, const std::function<float(float)>& fn) {
  Buffer b(Samples(seconds));
  for (size_t i = 0; i < b.size(); ++i) b[i] = fn(TimeOf(static_cast<int>(i)));
  return b;
}

// A heavy explosion: a sub boom, a roar of noise whose brightness falls,
// crackle, and a long rumbling tail.
Buffer Explosion(float seconds, float boom_hz, float bright, float tail, uint64_t seed) {
  Rng rng(seed);
  Osc boom;
  Biquad roar = Biquad::LowPass(3000, 0.8f), rumble = Biquad::LowPass(160, 1.2f);
  Biquad crackle_hp = Biquad::HighPass(1800);
  float crack_env = 0;
  Buffer b = Render(seconds, [&](float t) {
    // One noise sample feeds the roar, the rumble and the crackle, so the three layers are
    // differently filtered views of the same noise.
    float n = rng.Range(-1, 1);
    // The cutoff slides from about 180 + bright down towards 180 Hz; for "expl" that is 2780 Hz to
    // 180 Hz.
    roar.SetLowPass(180 + bright * ExpDecay(t, 0.25f), 0.8f);
    float body = roar.Run(n) * AttackDecay(t, 0.004f, tail * 0.35f) * 2.2f;
    float low = rumble.Run(n) * AttackDecay(t, 0.02f, tail) * 5.0f;
    float sub = boom.Sine(boom_hz * (0.5f + 0.8f * ExpDecay(t, 0.1f))) *
                AttackDecay(t, 0.003f, 0.3f) * 1.3f;
    // The chance is per sample, and a hit restarts the envelope, which then shrinks by 0.995 per
    // sample to about 0.37 after 200 samples. Both the density and the length of the crackle
    // therefore depend on the sample rate.
    if (rng.Uniform() < 0.002f * ExpDecay(t, 0.4f)) crack_env = 1;
    crack_env *= 0.995f;
    float crackle = crackle_hp.Run(n) * crack_env * 0.8f;
    return body + low + sub + crackle;
  });
  Saturate(b, 1.8f);
  return b;
}

// A bell-like partial stack for chimes: frequency f, decay tau.
float Bell(Osc& a, Osc& m, float f, float t, float tau) {
  // Frequency modulation: at the start the pitch swings by up to 2f either way, and the swing dies
  // away faster than the loudness, so a bright strike settles into a plain sine. Each note needs
  // its own pair of oscillators, kept for its whole length.
  return a.Sine(f + f * 2.0f * ExpDecay(t, tau * 0.3f) * m.Sine(f * 3.5f)) *
         AttackDecay(t, 0.003f, tau);
}

// Notes played one after another: (frequency, start) pairs, each a bell.
Buffer Chime(const std::vector<float>& freqs, float step, float tau, float seconds) {
  Buffer b(Samples(seconds));
  for (size_t k = 0; k < freqs.size(); ++k) {
    Osc a, m;
    // Each note is rendered only for the time left after its start, so all end together; step * k
    // must stay below seconds. In Respawn the fifth note starts at 0.28 s and lasts 0.72 s.
    Buffer note = Render(seconds - step * k, [&](float t) { return Bell(a, m, freqs[k], t, tau); });
    AddInto(b, note, step * k, 1.0f);
  }
  return b;
}

// Sums three sines at inharmonic ratios, which sound like struck metal rather than a musical tone,
// and adds a very short burst of filtered noise for the contact. The length follows the decay: tau
// 0.05 gives 0.3 s.
Buffer MetalClank(float freq, float tau, uint64_t seed) {
  Rng rng(seed);
  Osc a, b2, c;
  Biquad bp = Biquad::BandPass(freq * 2.2f, 3);
  return Render(tau * 6, [&](float t) {
    float partials = a.Sine(freq) + 0.7f * b2.Sine(freq * 2.76f) + 0.5f * c.Sine(freq * 5.4f);
    float hit = bp.Run(rng.Range(-1, 1)) * ExpDecay(t, 0.01f) * 2;
    return partials * AttackDecay(t, 0.001f, tau) * 0.5f + hit;
  });
}

Buffer NoAmmo() {
  Rng rng(101);
  Biquad bp = Biquad::BandPass(3200, 5);
  return Render(0.1f, [&](float t) {
    // Two clicks 35 ms apart. The comparison acts as a 0 or 1 gate; without it the second decay
    // would be evaluated at negative times, where an exponential is larger than 1.
    float env = ExpDecay(t, 0.004f) + 0.6f * ExpDecay(t - 0.035f, 0.004f) * (t > 0.035f);
    return bp.Run(rng.Range(-1, 1)) * env * 3;
  });
}

Buffer Bounce() {
  Buffer b = MetalClank(780, 0.05f, 102);
  Rng rng(103);
  Biquad lp = Biquad::LowPass(300);
  for (size_t i = 0; i < b.size(); ++i)
    b[i] += lp.Run(rng.Range(-1, 1)) * ExpDecay(TimeOf(i), 0.02f) * 2;
  return b;
}

Buffer Meat() {
  Rng rng(104);
  Buffer b(Samples(0.7f));
  const float starts[] = {0.0f, 0.07f, 0.16f, 0.3f};
  for (int k = 0; k < 4; ++k) {
    // New filters for each splat keep the ringing of one out of the next, while the shared
    // generator gives each its own noise. The last splat starts at 0.3 s and ends at 0.65 s,
    // inside the 0.7 s buffer.
    Biquad lp = Biquad::LowPass(900), bp = Biquad::BandPass(600, 4);
    float gain = 1.0f - k * 0.2f;
    Buffer splat = Render(0.35f, [&](float t) {
      bp.SetBandPass(900 * ExpDecay(t, 0.08f) + 180, 5);
      float n = rng.Range(-1, 1);
      return (lp.Run(n) * 1.5f + bp.Run(n) * 3) * AttackDecay(t, 0.003f, 0.06f);
    });
    AddInto(b, splat, starts[k], gain);
  }
  return b;
}

Buffer Respawn() {
  Buffer b = Chime({523, 659, 784, 1047, 1319}, 0.07f, 0.35f, 1.0f);
  Rng rng(105);
  Biquad bp = Biquad::BandPass(800, 2);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    // The noise band climbs from 600 to 3600 Hz in 0.6 s and then holds there, under the rising
    // notes.
    bp.SetBandPass(600 + 3000 * std::min(1.0f, t / 0.6f), 2);
    b[i] = b[i] * 0.6f + bp.Run(rng.Range(-1, 1)) * AttackDecay(t, 0.25f, 0.25f) * 0.9f;
  }
  return b;
}

Buffer AmmoPickup() {
  Buffer b = MetalClank(1400, 0.02f, 106);
  AddInto(b, MetalClank(1100, 0.03f, 107), 0.08f, 0.9f);
  return b;
}

// The weight stretches both layers: 1 gives a 0.36 s clank and a 0.45 s chime, 2 gives 0.72 s and
// 0.7 s. The chime notes are the second and third multiples of the clank's base frequency.
Buffer ArmourPickup(float freq, float weight, uint64_t seed) {
  Buffer b = MetalClank(freq, 0.06f * weight, seed);
  AddInto(b, Chime({freq * 2, freq * 3}, 0.06f, 0.12f * weight, 0.2f + 0.25f * weight), 0.03f,
          0.4f);
  return b;
}

Buffer QuadDamage() {
  Osc a, b2, c, lfo;
  Biquad lp = Biquad::LowPass(300, 4);
  return Render(1.3f, [&](float t) {
    float rise = std::min(1.0f, t / 0.8f);
    float f = 70 + 140 * rise;
    // The filter opens with the pitch and closes to about half over the last moments. The 1.3 here
    // must match the length given to Render.
    lp.SetLowPass(200 + 3000 * rise * (1 - 0.5f * ExpDecay(1.3f - t, 0.1f)), 4);
    // The 0.7 % detuning makes the first two saws beat slowly, about 1.5 times a second at the
    // final 210 Hz.
    float tone = a.Saw(f) + b2.Saw(f * 1.007f) + c.Saw(f * 2.01f) * 0.5f;
    return lp.Run(tone) * (0.8f + 0.2f * lfo.Sine(8)) * AttackDecay(t, 0.1f, 0.5f) * 0.6f;
  });
}

Buffer WeaponPickup() {
  Buffer b = MetalClank(600, 0.04f, 108);
  AddInto(b, MetalClank(950, 0.03f, 109), 0.13f, 1.0f);
  Rng rng(110);
  Biquad lp = Biquad::LowPass(220);
  Buffer thud =
      Render(0.2f, [&](float t) { return lp.Run(rng.Range(-1, 1)) * ExpDecay(t, 0.04f) * 4; });
  AddInto(b, thud, 0.0f, 1.0f);
  return b;
}

}  // namespace

const std::vector<std::string>& EffectSoundNames() {
  static const std::vector<std::string> names = {
      "noammo",  "expl",     "expl1",   "bounce",   "meat",     "respawn", "ammopu",  "armor5",
      "armor25", "armor100", "health5", "health10", "health25", "mhealth", "qdamage", "weappu"};
  return names;
}

// The last return serves "weappu" and also any name that matched no test, so a new entry in
// EffectSoundNames needs its own branch above it.
Buffer EffectSound(const std::string& name) {
  if (name == "noammo") return NoAmmo();
  if (name == "expl") return Explosion(1.7f, 70, 2600, 0.5f, 201);
  if (name == "expl1") return Explosion(2.2f, 55, 3500, 0.7f, 202);
  if (name == "bounce") return Bounce();
  if (name == "meat") return Meat();
  if (name == "respawn") return Respawn();
  if (name == "ammopu") return AmmoPickup();
  if (name == "armor5") return Chime({1760, 2637}, 0.05f, 0.08f, 0.25f);
  if (name == "armor25") return ArmourPickup(520, 1.0f, 203);
  if (name == "armor100") return ArmourPickup(330, 2.0f, 204);
  if (name == "health5") return Chime({1319}, 0.0f, 0.06f, 0.18f);
  if (name == "health10") return Chime({784, 1047}, 0.07f, 0.12f, 0.35f);
  if (name == "health25") return Chime({659, 880, 1175}, 0.07f, 0.15f, 0.5f);
  if (name == "mhealth") {
    Buffer b = Chime({392, 494, 587, 784, 988}, 0.05f, 0.5f, 1.0f);
    return b;
  }
  if (name == "qdamage") return QuadDamage();
  return WeaponPickup();
}

}  // namespace gen
