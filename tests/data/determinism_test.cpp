// kbgen writes the same bytes on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/data/built_data.h"

namespace data_test {
namespace {

// Keys each regular file by its path relative to root, so that trees under different roots can be
// compared name by name. Directories are walked into but leave no entry of their own.
std::map<std::string, std::vector<uint8_t>> Snapshot(const fs::path& root) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadBytes(e.path());
  return files;
}

TEST(Determinism, TwoRunsWriteIdenticalFiles) {
  // The process id keeps parallel runs apart. Clearing the folder first matters because a failed
  // ASSERT returns before the cleanup at the end.
  fs::path base = fs::temp_directory_path() / ("kbgen_twice_" + std::to_string(::getpid()));
  fs::remove_all(base);
  const std::string kbgen = std::string(KB_BUILD_DIR) + "/kbgen";
  for (const char* run : {"a", "b"}) {
    std::string command = "\"" + kbgen + "\" --out \"" + (base / run).string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  auto a = Snapshot(base / "a"), b = Snapshot(base / "b");
  EXPECT_GE(a.size(), 10u);
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    // Must come before b[name], which would insert an empty entry for a missing name.
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(bytes == b[name]) << name << " differs between runs";
  }
  // And the build's own copy is what kbgen writes now.
  for (const auto& [name, bytes] : a)
    EXPECT_TRUE(ReadBytes(BuiltData() / name) == bytes) << name << " is stale in the build";
  fs::remove_all(base);
}

}  // namespace
}  // namespace data_test
