// Replay jumps: a jump back runs the replay again from its start without
// drawing or sound, so its cost is the silent frame rate.  A jump across a
// 10-minute match runs 24000 frames; silent_frames_per_s says how long
// that takes (it should stay well over 20000).
#include <benchmark/benchmark.h>

#include <string>

#include "app/replay_controls.h"
#include "bench/scenes.h"
#include "game/world/demo.h"

namespace {

const std::string kReplayBaseDir = KB_BUILD_DIR;

// Each iteration: from the first frame to the last and back to the first.
void BM_ReplaySilentRun(benchmark::State& state, const char* demo) {
  auto game = kbscene::StartGame(kReplayBaseDir, "", 0);
  if (!game) {
    state.SkipWithError("the game did not start");
    return;
  }
  game::TGameform& g = game->g;
  g.menu.DemoList = {demo};
  g.menu.DemoIndex = 0;
  g.Replaying = 1;
  world::StartReplay(g, {demo});
  app::SeekReplay(g, 1);
  const int64_t last = app::ReplayTotalFrames(g);
  if (g.GameState != game::gsMatch || last < 2) {
    state.SkipWithError("the demo did not start");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    app::SeekReplay(g, last);
    app::SeekReplay(g, 1);
    frames += last;
  }
  state.counters["silent_frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_ReplaySilentRun, arenabot, "arenabot.kdm")->Unit(benchmark::kMillisecond);

}  // namespace
