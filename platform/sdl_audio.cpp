// SdlAudioDevice over SDL2_mixer.
#include "platform/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr int kFirstChannels = 32;  // plays of one sound overlap
// Play grows the pool by 32 at a time when it runs out: 32, 64, 96, then 128 and no further.
constexpr int kMostChannels = 128;

// The sound libraries under SDL (ALSA's above all) print screens of errors
// when there is no device; the game says it in one line of its own.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(2)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Descriptor 2 is replaced only when a copy of it was kept, so the destructor can put it back.
    if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    // Text still buffered must go to /dev/null before descriptor 2 is the terminal again.
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  // A copy would restore and close the same descriptor twice.
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// The guard dies on return, so Start can print its own line afterwards. SDL counts subsystem
// starts, so a failed Mix_OpenAudio has to give its one back. 1024 frames at 44100 Hz buffer about
// 23 ms.
bool OpenDevice() {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { Shutdown(); }

bool SdlAudioDevice::Start() {
  if (running_) return true;
  if (!OpenDevice()) {
    if (!told_silent_)
      std::fprintf(stderr, "klatsboy: no sound device (%s); the game plays silently\n",
                   SDL_GetError());
    told_silent_ = true;
    return false;
  }
  channels_ = Mix_AllocateChannels(kFirstChannels);
  running_ = true;
  return true;
}

void SdlAudioDevice::Shutdown() {
  if (!running_) return;
  Mix_HaltChannel(-1);
  FreeChunks();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  running_ = false;
}

void SdlAudioDevice::DeviceLost() {
  Shutdown();
  Start();
}

// Needs the mixer open, since samples are converted to its format; the caller owns the chunk. The
// version, address and size are recorded even when loading fails, so a bad sound is not tried
// again until it changes.
SdlAudioDevice::Chunk SdlAudioDevice::Convert(const Sound& sound) const {
  Chunk chunk;
  chunk.version = sound.Version();
  chunk.data = sound.Wave().data();
  chunk.size = sound.Wave().size();
  if (!sound.Wave().empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(sound.Wave().data(), static_cast<int>(sound.Wave().size()));
    if (rw) chunk.chunk = Mix_LoadWAV_RW(rw, 1);  // copies and converts the samples
  }
  return chunk;
}

void SdlAudioDevice::FreeChunks() {
  for (auto& entry : chunks_) {
    if (entry.second.chunk) Mix_FreeChunk(entry.second.chunk);
  }
  chunks_.clear();
}

void SdlAudioDevice::Prepare(const std::vector<const Sound*>& sounds) {
  std::unordered_map<const Sound*, Chunk> kept;
  if (running_) {
    for (const Sound* sound : sounds) {
      // Converting a repeated sound again would overwrite its kept entry and leak that chunk.
      if (!sound || kept.count(sound)) continue;
      auto old = chunks_.find(sound);
      if (old != chunks_.end() && old->second.Matches(*sound)) {
        kept[sound] = old->second;
        // The chunk now belongs to kept; left here it would be freed below.
        chunks_.erase(old);
      } else {
        kept[sound] = Convert(*sound);
      }
    }
  }
  FreeChunks();  // whatever is left was not asked for again
  chunks_ = std::move(kept);
}

void SdlAudioDevice::Play(const Sound& sound) {
  if (!running_) return;
  Chunk& entry = chunks_[&sound];
  if (!entry.Matches(sound)) {  // not prepared since it changed
    if (entry.chunk) Mix_FreeChunk(entry.chunk);
    entry = Convert(sound);
  }
  if (!entry.chunk) return;
  // Channel -1 asks for any free one, and -1 comes back when all are busy. With 128 channels in
  // use the sound is dropped.
  if (Mix_PlayChannel(-1, entry.chunk, 0) == -1 && channels_ < kMostChannels) {
    channels_ = Mix_AllocateChannels(channels_ + kFirstChannels);
    Mix_PlayChannel(-1, entry.chunk, 0);
  }
}

}  // namespace platform
