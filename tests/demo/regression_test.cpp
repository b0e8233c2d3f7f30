// The shipped demos as regression tests: each baseru/demos/<name>.kdm is
// replayed headless by `kbtool demo run` and its outcome (frags, deaths,
// final player state and a digest of every frame) must equal
// tests/demo/expected/<name>.json.  A change to anything a replay
// re-simulates (weapons, ammunition, pick-ups, projectiles, deaths) shows
// up here.  The demos were recorded by the game itself from the event
// scripts in tests/demo/recordings/ (see the README there).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game_data_dir.h"

namespace {

namespace fs = std::filesystem;
using demo_test::GameDataDir;

const fs::path kExpected = fs::path(KB_SOURCE_DIR) / "tests" / "demo" / "expected";
const fs::path kShipped = fs::path(KB_SOURCE_DIR) / "baseru" / "demos";

std::set<std::string> Stems(const fs::path& folder, const std::string& extension) {
  std::set<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) names.insert(entry.path().stem().string());
  return names;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a command; its standard output.
std::string Output(const std::string& command, int* status) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, got);
    *status = ::pclose(pipe);
  } else {
    *status = -1;
  }
  return out;
}

TEST(ShippedDemos, EachHasAnExpectedOutcome) {
  const std::set<std::string> demos = Stems(kShipped, ".kdm");
  EXPECT_FALSE(demos.empty());
  EXPECT_EQ(demos, Stems(kExpected, ".json"));
}

class ShippedDemo : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedDemo, ReplaysToItsExpectedOutcome) {
  if (!GameDataDir::Available()) GTEST_SKIP() << "no generated game data in the build";
  const fs::path demo = GameDataDir::BuiltData() / "demos" / (GetParam() + ".kdm");
  ASSERT_TRUE(fs::exists(demo)) << demo << " was not copied by the build";
  GameDataDir dir;  // a folder of its own: the build's config.cfg plays no part
  int status = 0;
  const std::string out =
      Output("'" + (fs::path(KB_BUILD_DIR) / "kbtool").string() + "' demo run '" + demo.string() +
                 "' --data '" + dir.Root() + "' 2>&1",
             &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(Trimmed(out), Trimmed(ReadText(kExpected / (GetParam() + ".json"))))
      << "the replay of " << GetParam() << ".kdm no longer gives its recorded outcome";
}

std::vector<std::string> ShippedNames() {
  const std::set<std::string> names = Stems(kExpected, ".json");
  return {names.begin(), names.end()};
}

INSTANTIATE_TEST_SUITE_P(Demos, ShippedDemo, ::testing::ValuesIn(ShippedNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
