// A short soak in the test suite: every map, recordings and their replays,
// typed console commands, invariants after every frame.  Memory flatness
// needs a long run (`kbtool soak --minutes 30`); here the growth limit is
// generous, as the sanitizer build's quarantine alone grows the heap.
#include "fuzz/harness/soak.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

TEST(Soak, ShortRunKeepsEveryInvariant) {
  fuzz::SoakOptions options;
  options.data_dir = KB_BUILD_DIR "/baseru";
  options.frames = 5000;
  options.minutes = 10;
  options.seed = 3;
  options.max_match_frames = 900;
  options.rss_growth_limit_kb = 1 << 20;
  fuzz::Soak soak(options);
  const fuzz::SoakReport report = soak.Run();
  for (const std::string& failure : report.failures) ADD_FAILURE() << failure;
  EXPECT_TRUE(report.Passed()) << report.Json();
  EXPECT_GE(report.frames, options.frames);
  EXPECT_GE(report.matches, 3);  // every shipped map once
  EXPECT_GE(report.replays, 1);
  EXPECT_GE(report.commands, 1);
  EXPECT_GT(report.peak_rss_kb, 0);
}

// The command line: a summary line of JSON, exit 0; a usage error exits 2.
std::string RunTool(const std::string& arguments, int* status) {
  const std::string command = std::string(KB_BUILD_DIR) + "/kbtool soak " + arguments + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  std::array<char, 512> buffer;
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  *status = pipe ? ::pclose(pipe) : -1;
  return output;
}

TEST(SoakCommand, PrintsASummaryAndExitsZero) {
  int status = 0;
  const std::string output =
      RunTool("--frames 600 --seed 5 --rss-limit-mb 1024 --data " KB_BUILD_DIR, &status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("{\"frames\":"), std::string::npos) << output;
  EXPECT_NE(output.find("\"passed\":true"), std::string::npos) << output;
}

TEST(SoakCommand, RefusesAMissingBudget) {
  int status = 0;
  RunTool("--seed 5", &status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  RunTool("--minutes abc", &status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// Pointing --data at baseru/ itself (one level too deep) is an easy slip; it
// must be a usage error naming the folder, not an uncaught exception.
TEST(SoakCommand, RefusesAFolderWithoutGameData) {
  int status = 0;
  const std::string output = RunTool("--frames 10 --data " KB_BUILD_DIR "/baseru", &status);
  EXPECT_EQ(WEXITSTATUS(status), 2) << output;
  EXPECT_NE(output.find("no game data in"), std::string::npos) << output;
}

}  // namespace
