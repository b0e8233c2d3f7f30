// What every libFuzzer entry does with a target's verdict: an input that
// breaks an invariant of the game is a crash, so libFuzzer keeps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

template <class Target>
int RunOrAbort(Target& target, const uint8_t* data, size_t size) {
  const std::string why = target.Run(data, size);
  if (!why.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace fuzz
