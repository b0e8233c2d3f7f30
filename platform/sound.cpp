// Sounds and the sound collection, filled from snd.dx and wave files.
#include "platform/sound.h"

#include <cstring>

#include "platform/dx_file.h"
#include "platform/file_access.h"

namespace platform {

namespace {

// Far more than any sound of the game (a few seconds of 16-bit audio).
constexpr uint64_t kMaxWaveFileBytes = 64 << 20;

// A RIFF/WAVE file starts "RIFF", a length, "WAVE".
bool LooksLikeWave(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

}  // namespace

bool Sound::LoadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, kMaxWaveFileBytes, &bytes) || !LooksLikeWave(bytes)) return false;
  SetWave(std::move(bytes));
  return true;
}

bool SoundList::Load(const std::string& path, std::string* error) {
  std::vector<DxSound> records;
  if (!ReadSoundFile(path, &records, error)) return false;
  // The device may hold data prepared for the old sounds; let it drop them
  // before those objects go away.
  if (device_) device_->Prepare({});
  items_.clear();
  for (DxSound& record : records) Add(record.name).SetWave(std::move(record.wave));
  Restore();
  return true;
}

void SoundList::Restore() {
  if (!device_) return;
  std::vector<const Sound*> sounds;
  sounds.reserve(items_.size());
  for (const auto& sound : items_) sounds.push_back(sound.get());
  device_->Prepare(sounds);
}

void SoundList::Play(const Sound* sound) {
  if (sound && device_) device_->Play(*sound);
}

}  // namespace platform
