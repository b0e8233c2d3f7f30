// The demos shipped with the game (baseru/demos/ of the source tree).
// Tests derive their expectations from the demos themselves, so that a
// re-recorded demo still fits.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::filesystem::path> ShippedDemos() {
  std::vector<std::filesystem::path> demos;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(KB_SOURCE_DIR) / "baseru" / "demos"))
    if (entry.path().extension() == ".kdm") demos.push_back(entry.path());
  return demos;
}

inline std::filesystem::path LongestShippedDemo() {
  std::filesystem::path best;
  uintmax_t best_size = 0;
  for (const auto& demo : ShippedDemos()) {
    if (std::filesystem::file_size(demo) > best_size) {
      best_size = std::filesystem::file_size(demo);
      best = demo;
    }
  }
  return best;
}

}  // namespace testing_support
