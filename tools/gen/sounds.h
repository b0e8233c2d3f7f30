// The synthesised sounds: the 26 of snd.dx in their fixed order, and the
// seven voice files of each model folder.
#pragma once

#include <string>
#include <vector>

#include "tools/gen/synth.h"

namespace gen {

// Firing sound of weapon 0..9 (sound indexes 0..9).
Buffer WeaponSound(int weapon);
// The sixteen named effects after the weapons, by name ("noammo" ...).
Buffer EffectSound(const std::string& name);
// The names of sounds 10..25, in collection order.
const std::vector<std::string>& EffectSoundNames();

// A model folder's voice: base pitch in Hz and a timbre (0 dark, 1 bright).
struct Voice {
  float pitch = 120;
  float brightness = 0.5f;
  uint64_t seed = 1;
};
// "pain25_1.wav" .. "pain100_1.wav" (level 0..3, rising intensity) and
// "death1.wav" .. "death3.wav" (variant 0..2).
Buffer PainSound(const Voice& v, int level);
Buffer DeathSound(const Voice& v, int variant);

}  // namespace gen
