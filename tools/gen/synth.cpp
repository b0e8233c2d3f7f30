/*
 * Builds sounds from float samples and packs them as a wave file. Oscillators and filters carry
 * state from one call to the next, so each object should serve one signal and be stepped once per
 * sample in time order. The buffer helpers then work in place on whole sounds. WaveFile belongs
 * last, since it clamps whatever still exceeds the range -1 to 1.
 */
#include "tools/gen/synth.h"

#include <algorithm>
#include <cmath>

namespace gen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

Biquad Biquad::LowPass(float freq, float q) {
  Biquad f;
  f.Tune(freq, q, Shape::kLowPass);
  return f;
}

Biquad Biquad::HighPass(float freq, float q) {
  Biquad f;
  f.Tune(freq, q, Shape::kHighPass);
  return f;
}

Biquad Biquad::BandPass(float freq, float q) {
  Biquad f;
  f.Tune(freq, q, Shape::kBandPass);
  return f;
}

void Biquad::SetLowPass(float freq, float q) { Tune(freq, q, Shape::kLowPass); }

void Biquad::SetBandPass(float freq, float q) { Tune(freq, q, Shape::kBandPass); }

// The audio-EQ cookbook's second-order sections, normalised by a0.
void Biquad::Tune(float freq, float q, Shape shape) {
  // Holds the frequency between 10 and 9922.5 Hz, below the 11025 Hz Nyquist limit, so a sweep
  // cannot make the filter unstable. q is a divisor and must be above zero.
  freq = std::clamp(freq, 10.0f, kSampleRate * 0.45f);
  const double w = kTwoPi * freq / kSampleRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  const double a0 = 1 + alpha;
  double b0 = alpha, b1 = 0, b2 = -alpha;  // band pass
  if (shape == Shape::kLowPass) {
    b0 = b2 = (1 - c) / 2;
    b1 = 1 - c;
  } else if (shape == Shape::kHighPass) {
    b0 = b2 = (1 + c) / 2;
    b1 = -(1 + c);
  }
  b0_ = static_cast<float>(b0 / a0);
  b1_ = static_cast<float>(b1 / a0);
  b2_ = static_cast<float>(b2 / a0);
  a1_ = static_cast<float>(-2 * c / a0);
  a2_ = static_cast<float>((1 - alpha) / a0);
}

float Biquad::Run(float x) {
  float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older values move first; the other way round, the previous sample would be lost.
  x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
  return y;
}

float Osc::Step(float freq) {
  float p = static_cast<float>(phase_);
  phase_ += static_cast<double>(freq) / kSampleRate;
  // Taking the floor also wraps a phase that ran backwards, which happens when frequency
  // modulation drives freq below zero.
  phase_ -= std::floor(phase_);
  return p;
}

float Osc::Sine(float freq) { return static_cast<float>(std::sin(kTwoPi * Step(freq))); }
float Osc::Saw(float freq) { return 2 * Step(freq) - 1; }
float Osc::Square(float freq, float duty) { return Step(freq) < duty ? 1.0f : -1.0f; }
float ExpDecay(float t, float tau) { return t < 0 ? 0 : std::exp(-t / tau); }

float AttackDecay(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

void AddInto(Buffer& dst, const Buffer& src, float at, float gain) {
  // A negative time starts at sample 0; 0.45 s gives sample 9922.
  size_t start = static_cast<size_t>(std::max(0, Samples(at)));
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void Normalize(Buffer& b, float peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  // An empty or silent buffer stays as it is, which avoids dividing by zero.
  if (m <= 0) return;
  for (float& v : b) v *= peak / m;
}

void Declick(Buffer& b) {
  // The fades take 11 and 110 samples, but at most a quarter of the buffer each, so they cannot
  // overlap. Under four samples both are zero and nothing changes.
  int in = std::min<int>(static_cast<int>(b.size()) / 4, Samples(0.0005f));
  int out = std::min<int>(static_cast<int>(b.size()) / 4, Samples(0.005f));
  for (int i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
  for (int i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

void HighPassInPlace(Buffer& b, float hz) {
  Biquad hp = Biquad::HighPass(hz);
  for (float& v : b) v = hp.Run(v);
}

void Saturate(Buffer& b, float drive) {
  for (float& v : b) v = std::tanh(v * drive);
}

std::vector<uint8_t> WaveFile(const Buffer& b) {
  std::vector<uint8_t> out;
  uint32_t data = static_cast<uint32_t>(b.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36.
  PutLe(out, 36 + data, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, kSampleRate, 4);
  PutLe(out, kSampleRate * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, data, 4);
  for (float v : b) {
    int s = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(s)) & 0xFFFF, 2);
  }
  return out;
}

}  // namespace gen
