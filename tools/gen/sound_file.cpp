// snd.dx: exactly 26 sounds, the firing sounds of weapons 0..9 and then the
// sixteen named effects; the game appends the model voices after them.
#include <vector>

#include "platform/dx_file.h"
#include "tools/gen/outputs.h"
#include "tools/gen/sounds.h"

namespace gen {
namespace {

platform::DxSound Finished(const std::string& name, Buffer b) {
  HighPassInPlace(b, 25);
  Declick(b);
  Normalize(b);
  return {name, WaveFile(b)};
}

}  // namespace

bool WriteSounds(const std::string& path, std::string* error) {
  std::vector<platform::DxSound> sounds;
  for (int w = 0; w < 10; ++w)
    sounds.push_back(Finished("weapon" + std::to_string(w), WeaponSound(w)));
  for (const std::string& name : EffectSoundNames())
    sounds.push_back(Finished(name, EffectSound(name)));
  if (!platform::WriteSoundFile(path, sounds)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace gen
