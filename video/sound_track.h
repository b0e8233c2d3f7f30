// SoundTrack: the game's own sounds mixed into the audio of a video.
//
// The exporter hands it to the sound collection as the audio device, so
// every sound the replay plays lands here instead of a speaker.  A sound
// played during a frame starts at that frame's first sample, and plays
// overlap and sum as in the game's mixer (full volume, clipped at the
// ends).  After each frame the exporter takes that frame's samples with
// NextFrame.  Waves are decoded with libavformat and libswresample, once
// per sound and again only when its data changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace video {

constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
constexpr int kFramesPerSecond = 40;
constexpr int kSamplesPerFrame = kSampleRate / kFramesPerSecond;

// A RIFF/WAVE file as interleaved stereo float samples at kSampleRate;
// empty when it cannot be decoded.
std::vector<float> DecodeWave(const std::vector<uint8_t>& wave);

class SoundTrack : public platform::AudioDevice {
 public:
  bool Start() override { return true; }
  void Shutdown() override {}
  bool Running() const override { return true; }
  void Prepare(const std::vector<const platform::Sound*>&) override {}
  void Play(const platform::Sound& sound) override;

  // The samples of the frame just run (kSamplesPerFrame stereo pairs),
  // with every sound started so far; the track moves on by one frame.
  void NextFrame(std::vector<float>* samples);
  // Plays so far of sounds whose data could not be decoded.
  int Undecodable() const { return undecodable_; }

 private:
  using Samples = std::shared_ptr<const std::vector<float>>;
  struct Decoded {
    int version = -1;
    Samples samples;
  };
  struct Voice {
    Samples samples;
    size_t position = 0;  // in floats
  };

  std::map<const platform::Sound*, Decoded> decoded_;
  std::vector<Voice> voices_;
  int undecodable_ = 0;
};

}  // namespace video
