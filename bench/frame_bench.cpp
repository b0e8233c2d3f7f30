// Whole-frame benchmarks: the worst-case and a typical match frame, the map
// load, start-up to the first drawn frame, and headless demo replay.
//
// The game runs on the data generated into this build's baseru/.  Only the
// frame itself is timed: the pools are refilled between frames with the
// timer paused.  Read the CPU column: the machine these run on is shared.
#include <benchmark/benchmark.h>

#include <string>

#include "app/frame_loop.h"
#include "bench/scenes.h"
#include "game/world/demo.h"
#include "game/world/map.h"

namespace {

const std::string kBaseDir = KB_BUILD_DIR;

// Frames of a busy scene, each prepared with the timer stopped.
void BusyFrames(benchmark::State& state, const char* map, int camera, const kbscene::Load& load,
                bool trails) {
  auto game = kbscene::StartGame(kBaseDir, map, camera);
  if (!game) {
    state.SkipWithError("the game or the map did not load");
    return;
  }
  const kbscene::Stage stage = kbscene::FindStage(*game->g.world.map);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kbscene::PrepareFrame(*game, stage, load, trails, frame++ % 64);
    game->backend.AdvanceTime(25);
    state.ResumeTiming();
    app::TimeTimer(game->g);
    benchmark::DoNotOptimize(game->g.surface.Pixels()[0]);
  }
}

// 1280x960 map, camera 1 (scrolling, background tiles), every pool full,
// 15 gibs, 40 puffs, 40 blood drops, rail trails, spawn flashes, HUD.
void BM_Frame_WorstCase(benchmark::State& state) {
  BusyFrames(state, "fortress.kmp", 1, kbscene::kWorstCase, true);
}
BENCHMARK(BM_Frame_WorstCase)->Unit(benchmark::kMicrosecond);

// The same scene in the shared view (camera 3), the default on large maps:
// the whole 1280x960 world is drawn once into a map-sized picture and the
// one or two views are copied out of it.
void BM_Frame_WorstCase_SharedView(benchmark::State& state) {
  BusyFrames(state, "fortress.kmp", 3, kbscene::kWorstCase, true);
}
BENCHMARK(BM_Frame_WorstCase_SharedView)->Unit(benchmark::kMicrosecond);

// 640x480 map, a few shots in the air.
void BM_Frame_Typical(benchmark::State& state) {
  BusyFrames(state, "arena.kmp", 0, kbscene::kFewShots, false);
}
BENCHMARK(BM_Frame_Typical)->Unit(benchmark::kMicrosecond);

// Tmap::Load of a 1280x960 map: read, check, walls, the "back" picture.
void BM_MapLoad_1280x960(benchmark::State& state) {
  auto game = kbscene::StartGame(kBaseDir, "fortress.kmp", 1);
  if (!game) {
    state.SkipWithError("the game or the map did not load");
    return;
  }
  for (auto _ : state) {
    world::Tmap map;
    std::string error;
    if (!map.Load(game->g, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(map.Walls.data());
  }
}
BENCHMARK(BM_MapLoad_1280x960)->Unit(benchmark::kMillisecond);

// From nothing to the first drawn frame: the game object, FormCreate (data,
// sounds, fonts, config) and one frame of the main menu.
void BM_StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto game = kbscene::StartGame(kBaseDir, "", 0);
    if (!game) {
      state.SkipWithError("the game did not start");
      return;
    }
    game->backend.AdvanceTime(25);
    app::TimeTimer(game->g);
    benchmark::DoNotOptimize(game->g.surface.Pixels()[0]);
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// A shipped demo replayed to its end with drawing; frames_per_s counts
// match frames per CPU second.
void BM_DemoReplay(benchmark::State& state, const char* demo) {
  auto game = kbscene::StartGame(kBaseDir, "", 0);
  if (!game) {
    state.SkipWithError("the game did not start");
    return;
  }
  game::TGameform& g = game->g;
  int64_t frames = 0;
  int camera = 0;  // the camera the replay starts in, with the shipped config
  for (auto _ : state) {
    g.menu.DemoList = {demo};
    g.menu.DemoIndex = 0;
    g.Replaying = 1;
    world::StartReplay(g, {demo});
    if (g.GameState != game::gsMatch) {
      state.SkipWithError("the demo did not start");
      return;
    }
    camera = g.settings.cameratype;
    while (g.GameState == game::gsMatch) {
      game->backend.AdvanceTime(25);
      app::TimeTimer(g);
      ++frames;
    }
    world::CloseDemoFile(g);
    state.PauseTiming();
    game->backend.Recorder().Played().clear();
    g.console.ConsoleLines.clear();
    state.ResumeTiming();
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["camera"] = camera;
}
BENCHMARK_CAPTURE(BM_DemoReplay, fortress, "fortress.kdm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DemoReplay, canyon, "canyon.kdm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DemoReplay, arenabot, "arenabot.kdm")->Unit(benchmark::kMillisecond);

}  // namespace
