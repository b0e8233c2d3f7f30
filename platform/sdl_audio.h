// SdlAudioDevice: the sound device over SDL2_mixer (used by the SDL back
// end only).
//
// Every sound becomes a mixer chunk, converted once and converted again
// only when its data changed.  With no device, or after the device was
// lost, everything is silent and nothing fails: the audio libraries' own
// complaints are kept off the terminal and one line says the game plays
// silently.
#pragma once

#include <unordered_map>

#include "platform/sound.h"

struct Mix_Chunk;

namespace platform {

class SdlAudioDevice : public AudioDevice {
 public:
  ~SdlAudioDevice() override;
  bool Start() override;
  void Shutdown() override;
  bool Running() const override { return running_; }
  void Prepare(const std::vector<const Sound*>& sounds) override;
  void Play(const Sound& sound) override;
  // The output device went away: reopen the default one, or go silent.
  void DeviceLost();

 private:
  struct Chunk {
    int version = -1;
    const uint8_t* data = nullptr;
    size_t size = 0;
    Mix_Chunk* chunk = nullptr;
    bool Matches(const Sound& sound) const {
      return version == sound.Version() && data == sound.Wave().data() &&
             size == sound.Wave().size();
    }
  };
  Chunk Convert(const Sound& sound) const;
  void FreeChunks();

  bool running_ = false;
  bool told_silent_ = false;  // "plays silently" is said once a run
  int channels_ = 0;
  std::unordered_map<const Sound*, Chunk> chunks_;
};

}  // namespace platform
