// Sounds, the sound collection (`snd`) and the sound device (`dxs`).
//
// A sound is named wave data.  Playing goes through an AudioDevice: the SDL
// back end mixes through SDL2_mixer, the headless one only records what was
// asked for (tests read that record).  A missing or lost device never
// fails: the game simply runs silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/named_collection.h"

namespace platform {

class Sound {
 public:
  explicit Sound(std::string name = "") : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  // The whole RIFF/WAVE file as read; empty for a sound with no data.
  const std::vector<uint8_t>& Wave() const { return wave_; }
  void SetWave(std::vector<uint8_t> wave) {
    wave_ = std::move(wave);
    ++version_;
  }
  bool LoadFile(const std::string& path);   // false, unchanged, when unreadable
  int Version() const { return version_; }  // bumps on every change of data

 private:
  std::string name_;
  std::vector<uint8_t> wave_;
  int version_ = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual bool Start() = 0;     // false when no device could be opened
  virtual void Shutdown() = 0;  // silent until started again
  virtual bool Running() const = 0;
  // Prepare the sounds for playing (RestoreSounds); called after loads.
  virtual void Prepare(const std::vector<const Sound*>& sounds) = 0;
  // Start at once, without waiting; plays of one sound may overlap.
  virtual void Play(const Sound& sound) = 0;
};

// Records the names of played sounds; never makes a noise.
class RecordingAudioDevice : public AudioDevice {
 public:
  bool Start() override {
    running_ = true;
    return true;
  }
  void Shutdown() override { running_ = false; }
  bool Running() const override { return running_; }
  void Prepare(const std::vector<const Sound*>&) override {}
  void Play(const Sound& sound) override {
    if (running_) played_.push_back(sound.Name());
  }
  std::vector<std::string>& Played() { return played_; }

 private:
  bool running_ = true;
  std::vector<std::string> played_;
};

// AddSound, FindSound and SoundByIndex come from the collection.
class SoundList : public NamedCollection<Sound> {
 public:
  explicit SoundList(AudioDevice* device = nullptr) : device_(device) {}
  void SetDevice(AudioDevice* device) { device_ = device; }
  AudioDevice* Device() const { return device_; }

  bool Load(const std::string& path, std::string* error = nullptr);  // LoadSounds
  void Restore();                                                    // RestoreSounds
  void Play(const Sound* sound);  // PlaySound; nullptr plays nothing
  void Play(const std::string& name) { Play(Find(name)); }

 private:
  AudioDevice* device_;
};

}  // namespace platform
