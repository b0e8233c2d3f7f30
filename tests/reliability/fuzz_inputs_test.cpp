// Every seed and every saved finding of the fuzzers, fed through the same
// targets the fuzzers use (fuzz/harness), in the normal test build: a fixed
// crash, hang or broken invariant stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/harness/console_target.h"
#include "fuzz/harness/demo_target.h"
#include "fuzz/harness/dx_target.h"
#include "fuzz/harness/kmp_target.h"
#include "fuzz/harness/map_text_target.h"
#include "fuzz/harness/model_target.h"
#include "fuzz/harness/picture_target.h"

namespace {

namespace fs = std::filesystem;

const char* const kData = KB_BUILD_DIR "/baseru";

std::vector<fs::path> InputsOf(const std::string& name, const char* kind) {
  std::vector<fs::path> files;
  const fs::path folder = fs::path(KB_SOURCE_DIR) / "fuzz" / kind / name;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

// Runs the seed corpus (which must not be empty) and the saved findings.
template <class Target>
void RunInputs(Target& target, const std::string& name) {
  const std::vector<fs::path> seeds = InputsOf(name, "corpus");
  EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << name;
  std::vector<fs::path> inputs = seeds;
  for (const fs::path& p : InputsOf(name, "regressions")) inputs.push_back(p);
  for (const fs::path& path : inputs) {
    const std::string bytes = fuzz::ReadBytes(path.string());
    EXPECT_EQ(target.Run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "") << path;
  }
}

TEST(FuzzInputs, Kmp) {
  fuzz::KmpTarget target(kData);
  RunInputs(target, "kmp");
}

TEST(FuzzInputs, Demo) {
  fuzz::DemoTarget target(kData);
  RunInputs(target, "demo");
}

TEST(FuzzInputs, Model) {
  fuzz::ModelTarget target(kData);
  RunInputs(target, "model");
}

TEST(FuzzInputs, Console) {
  fuzz::ConsoleTarget target(kData);
  RunInputs(target, "console");
}

TEST(FuzzInputs, Dx) {
  fuzz::DxTarget target;
  RunInputs(target, "dx");
}

TEST(FuzzInputs, Picture) {
  fuzz::PictureTarget target;
  RunInputs(target, "picture");
}

TEST(FuzzInputs, MapText) {
  fuzz::MapTextTarget target;
  RunInputs(target, "map_text");
}

}  // namespace
