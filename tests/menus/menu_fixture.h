// A headless game object over a fresh data folder, for the menu tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/gameform.h"

namespace menutest {

// The process id and the test name keep tests that run side by side out of each other's folders.
// Leftovers under the same name are removed before the empty map and demo folders are made.
inline std::string FreshDir(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                    ("menus_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "baseru" / "maps");
  std::filesystem::create_directories(dir / "baseru" / "demos");
  return dir.string();
}

inline std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name) {
    // A parameterised test has slashes in its name, which would split the folder name into several
    // levels.
    if (c == '/') c = '_';
  }
  return name;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() : dir(FreshDir(TestName())), g(backend, dir) {}
  ~MenuTest() override {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // The order matters: members are built from top to bottom, and g is constructed from the other
  // two.
  std::string dir;
  platform::HeadlessBackend backend;
  game::TGameform g;
};

}  // namespace menutest
