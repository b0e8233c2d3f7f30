// The bot over long matches: every shipped map, ten seeds, 4,000 frames
// (100 seconds) each, player 2 standing still or wandering.  What matters
// here are the counters, not the time: the longest run of frames the bot
// stood pinned (walking forward without moving), the share of its living
// frames spent pinned, the frags it scored per match and how far it walked.
// The figures are kept in docs/performance.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/bot_matches.h"

namespace {

constexpr int kSeeds = 10;
constexpr int kFrames = 4000;

void BotMatches(benchmark::State& state, const char* map, kbscene::Opponent opponent) {
  int longest = 0;
  long alive = 0, pinned = 0, frags = 0;
  double walked = 0;
  for (auto _ : state) {
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
      const kbscene::BotMatch m =
          kbscene::PlayBotMatch(KB_BUILD_DIR, std::string(map) + ".kmp", seed, opponent, kFrames);
      if (!m.started) {
        state.SkipWithError("the game or the map did not load");
        return;
      }
      longest = std::max(longest, m.longest_pin);
      alive += m.alive_frames;
      pinned += m.pinned_frames;
      frags += m.frags;
      walked += m.walked;
    }
  }
  state.counters["longest_pin"] = longest;
  state.counters["pinned_pct"] = alive ? 100.0 * pinned / alive : 0;
  state.counters["frags_per_match"] = static_cast<double>(frags) / kSeeds;
  state.counters["px_per_frame"] = alive ? walked / alive : 0;
}

// One pass is the measurement: the matches are deterministic.
#define KB_BOT_BENCH(name, map, opponent)                               \
  BENCHMARK_CAPTURE(BotMatches, name, map, kbscene::Opponent::opponent) \
      ->Iterations(1)                                                   \
      ->Repetitions(1)                                                  \
      ->Unit(benchmark::kSecond)

KB_BOT_BENCH(arena_standing, "arena", kStanding);
KB_BOT_BENCH(arena_wandering, "arena", kWandering);
KB_BOT_BENCH(fortress_standing, "fortress", kStanding);
KB_BOT_BENCH(fortress_wandering, "fortress", kWandering);
KB_BOT_BENCH(canyon_standing, "canyon", kStanding);
KB_BOT_BENCH(canyon_wandering, "canyon", kWandering);

}  // namespace
