// The real game run headless on a script in a test data folder, with a
// look at the game after every frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "game/gameform.h"
#include "platform/backend.h"
#include "test_data_dir.h"

namespace testing_support {

inline void RunHeadless(const TestDataDir& dir, const std::string& script, int64_t frames,
                        const std::function<void(game::TGameform&)>& on_frame) {
  std::vector<app::RunEvent> events;
  std::string error;
  ASSERT_TRUE(app::ParseRunScript(script, &events, &error)) << error;
  app::RunOptions options;
  options.base_dir = dir.Root();
  options.frames = frames;
  std::ostringstream out;
  ASSERT_EQ(app::RunScript(options, events, out, &error, on_frame), 0) << error;
}

inline std::vector<platform::Pixel16> ScreenPixels(const game::TGameform& g) {
  return std::vector<platform::Pixel16>(
      g.surface.Pixels(), g.surface.Pixels() + g.surface.Width() * g.surface.Height());
}

// The runner's own back end, for setting controllers.
inline platform::HeadlessBackend& Headless(game::TGameform& g) {
  return dynamic_cast<platform::HeadlessBackend&>(g.backend);
}

}  // namespace testing_support
