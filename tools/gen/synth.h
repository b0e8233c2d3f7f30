// A small sound synthesiser for the generated effects: oscillators, noise,
// biquad filters, envelopes, and the 16-bit PCM wave writer.  Mono, 22050
// samples a second, deterministic.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gen/rng.h"

namespace gen {

constexpr int kSampleRate = 22050;
using Buffer = std::vector<float>;

// Robert Bristow-Johnson's biquad sections.
class Biquad {
 public:
  static Biquad LowPass(float freq, float q = 0.707f);
  static Biquad HighPass(float freq, float q = 0.707f);
  static Biquad BandPass(float freq, float q);
  float Run(float x);
  // Retune in place (for sweeps), keeping the filter state.
  void SetLowPass(float freq, float q = 0.707f);
  void SetBandPass(float freq, float q);

 private:
  enum class Shape { kLowPass, kHighPass, kBandPass };
  void Tune(float freq, float q, Shape shape);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Phase-accumulating oscillator; frequency may change every sample.
class Osc {
 public:
  float Sine(float freq);
  float Saw(float freq);
  float Square(float freq, float duty = 0.5f);

 private:
  float Step(float freq);
  double phase_ = 0;
};

inline int Samples(float seconds) { return static_cast<int>(seconds * kSampleRate); }
inline float TimeOf(int i) { return static_cast<float>(i) / kSampleRate; }

// Envelopes of time t in seconds.
float ExpDecay(float t, float tau);
float AttackDecay(float t, float attack, float tau);

// Adds src (times gain) into dst starting at `at` seconds, growing dst.
void AddInto(Buffer& dst, const Buffer& src, float at = 0, float gain = 1);
// Scales so that the largest sample is `peak` (0.891 = -1 dBFS).
void Normalize(Buffer& b, float peak = 0.891f);
// Short fades at both ends so a sound never starts or stops with a click.
void Declick(Buffer& b);
// Removes DC and inaudible rumble below `hz` (a gentle high-pass).
void HighPassInPlace(Buffer& b, float hz);
// Soft saturation for weight without hard clipping.
void Saturate(Buffer& b, float drive);
// A whole RIFF/WAVE file, 16-bit PCM mono.
std::vector<uint8_t> WaveFile(const Buffer& b);

}  // namespace gen
