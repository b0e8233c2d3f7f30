// Model voices: pain grunts and death cries from a buzzing glottal source
// shaped by three vowel formants.  Each model folder has its own pitch and
// brightness, so the two players sound apart.
#include <cmath>
#include <functional>

#include "tools/gen/sounds.h"

namespace gen {
namespace {

struct Vowel {
  float f1, f2, f3;
};
constexpr Vowel kAh{720, 1150, 2500};
constexpr Vowel kUh{520, 950, 2400};
constexpr Vowel kEh{560, 1700, 2550};

// A voiced sound: pitch(t) and amplitude(t) contours, a vowel that may glide
// from `from` to `to`, a growl depth (rough amplitude modulation) and breath.
struct Utterance {
  float seconds;
  std::function<float(float)> pitch;
  std::function<float(float)> amp;
  Vowel from, to;
  float growl = 0, breath = 0.1f;
};

Buffer Speak(const Voice& v, const Utterance& u, uint64_t seed) {
  Rng rng(v.seed * 977 + seed);
  Osc glottis, sub, rough;
  float bright = 0.9f + 0.25f * v.brightness;
  Biquad f1 = Biquad::BandPass(u.from.f1, 6), f2 = Biquad::BandPass(u.from.f2, 8),
         f3 = Biquad::BandPass(u.from.f3, 10);
  Biquad tilt = Biquad::LowPass(2500 + 2500 * v.brightness);
  Buffer b(Samples(u.seconds));
  float jitter = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(static_cast<int>(i));
    float k = t / u.seconds;
    Vowel w{u.from.f1 + (u.to.f1 - u.from.f1) * k, u.from.f2 + (u.to.f2 - u.from.f2) * k,
            u.from.f3 + (u.to.f3 - u.from.f3) * k};
    f1.SetBandPass(w.f1 * bright, 5);
    f2.SetBandPass(w.f2 * bright, 7);
    f3.SetBandPass(w.f3 * bright, 9);
    jitter = jitter * 0.995f + rng.Range(-1, 1) * 0.004f;
    float p = u.pitch(t) * (1 + jitter);
    float src = glottis.Saw(p) + 0.35f * sub.Sine(p * 0.5f) * u.growl;
    src *= 1 - u.growl * 0.5f * (1 + rough.Sine(37 + 10 * k));
    src += rng.Range(-1, 1) * u.breath;
    float voiced = f1.Run(src) * 1.0f + f2.Run(src) * 0.6f + f3.Run(src) * 0.25f;
    b[i] = tilt.Run(voiced) * u.amp(t);
  }
  Saturate(b, 1.5f);
  return b;
}

}  // namespace

Buffer PainSound(const Voice& v, int level) {
  // Level 0 is the sound of the lowest health band: the most desperate.
  float intensity = (3 - level) / 3.0f;
  float p = v.pitch;
  Utterance u;
  u.seconds = 0.28f + 0.2f * intensity;
  u.pitch = [=](float t) {
    return p * (1.15f + 0.5f * intensity) * (0.75f + 0.25f * ExpDecay(t, 0.12f + 0.1f * intensity));
  };
  u.amp = [=](float t) { return AttackDecay(t, 0.015f, 0.08f + 0.08f * intensity); };
  u.from = level % 2 ? kUh : kAh;
  u.to = kUh;
  u.growl = 0.2f + 0.5f * intensity;
  u.breath = 0.08f + 0.1f * intensity;
  return Speak(v, u, 10 + level);
}

Buffer DeathSound(const Voice& v, int variant) {
  float p = v.pitch;
  Utterance u;
  switch (variant) {
    case 0:  // a long falling cry
      u.seconds = 1.1f;
      u.pitch = [=](float t) { return p * (2.1f - 1.4f * std::min(1.0f, t / 1.0f)); };
      u.amp = [=](float t) { return AttackDecay(t, 0.04f, 0.45f); };
      u.from = kAh, u.to = kUh, u.growl = 0.3f, u.breath = 0.12f;
      break;
    case 1:  // a choking gurgle
      u.seconds = 0.9f;
      u.pitch = [=](float t) { return p * (1.3f - 0.5f * t) * (1 + 0.08f * std::sin(t * 60)); };
      u.amp = [=](float t) {
        return AttackDecay(t, 0.03f, 0.35f) * (0.55f + 0.45f * std::fabs(std::sin(t * 18)));
      };
      u.from = kUh, u.to = kUh, u.growl = 0.8f, u.breath = 0.2f;
      break;
    default:  // a short sharp scream cut off
      u.seconds = 0.7f;
      u.pitch = [=](float t) { return p * (2.6f - 0.8f * t / 0.7f); };
      u.amp = [=](float t) {
        return AttackDecay(t, 0.02f, 0.25f) * (t < 0.5f ? 1.0f : ExpDecay(t - 0.5f, 0.04f));
      };
      u.from = kEh, u.to = kAh, u.growl = 0.15f, u.breath = 0.1f;
  }
  return Speak(v, u, 20 + variant);
}

}  // namespace gen
