// kbtool given what is not an input file (a folder, a device, a FIFO, a
// missing name) or a file far larger than its format: every command ends
// with "kbtool: <file>: <reason>" and status 1, never with an exception,
// and reads only what it needs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/harness/fuzz_game.h"
#include "tests/support/hang_guard.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  std::string output;
};

ToolRun Kbtool(const std::string& arguments) {
  const std::string command = std::string(KB_BUILD_DIR) + "/kbtool " + arguments + " 2>&1";
  ToolRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, got);
  run.status = ::pclose(pipe);
  return run;
}

class ToolInputs : public testing::Test {
 protected:
  ToolInputs() : dir_(fuzz::ScratchFolder("tool_inputs")) {
    fs::create_directories(dir_ / "folder.kdm");
    ::mkfifo(Path("fifo.kdm").c_str(), 0644);
  }
  ~ToolInputs() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  testing_support::HangGuard guard_{60};
};

TEST_F(ToolInputs, WhatIsNotAFileEndsWithOneLineAndStatusOne) {
  const std::string maps = KB_SOURCE_DIR "/baseru/maps/";
  const std::string folder = Path("folder.kdm"), fifo = Path("fifo.kdm");
  struct Case {
    std::string arguments;
    std::string file;  // the one named in the message
  } cases[] = {
      {"map export " + folder + " -o " + Path(""), folder},
      {"map export " + fifo + " -o " + Path(""), fifo},
      {"map export /dev/zero -o " + Path(""), "/dev/zero"},
      {"map build " + folder + " " + maps + "arena.txt -o " + Path("x.kmp"), folder},
      {"map build " + maps + "arena.png " + folder + " -o " + Path("x.kmp"), folder},
      {"map build " + maps + "arena.png " + fifo + " -o " + Path("x.kmp"), fifo},
      {"demo info " + folder, folder},
      {"demo info " + fifo, fifo},
      {"demo info /dev/zero", "/dev/zero"},
      {"demo info " + Path("missing.kdm"), Path("missing.kdm")},
      {"demo run " + folder + " --data " KB_BUILD_DIR, folder},
      {"demo run /dev/zero --data " KB_BUILD_DIR, "/dev/zero"},
      {"dx list " + folder, folder},
      {"dx list " + fifo, fifo},
      {"dx list /dev/zero", "/dev/zero"},
      {"sheet " + folder + " " + Path("sheet.png"), folder},
      {"sheet /dev/zero " + Path("sheet.png"), "/dev/zero"},
      {"run --events " + folder, folder},
      {"run --events /dev/zero", "/dev/zero"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Kbtool(c.arguments);
    ASSERT_TRUE(WIFEXITED(run.status)) << c.arguments << "\n" << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << c.arguments << "\n" << run.output;
    EXPECT_EQ(run.output.rfind("kbtool: " + c.file + ": ", 0), 0u) << c.arguments << "\n"
                                                                   << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.arguments << "\n"
                                                                         << run.output;
  }
}

// A 3 GB file (sparse: no disk is used) that starts like a demo: the
// header is read, the frames are counted from the size.  A collection that
// size is refused without reading it.
TEST_F(ToolInputs, AHugeFileIsNotReadWhole) {
  const std::string demo = fuzz::ReadBytes(KB_BUILD_DIR "/baseru/demos/arenabot.kdm");
  const std::string huge = Path("huge.kdm");
  fuzz::WriteBytes(huge, demo.data(), 639);
  const uint64_t size = 3ull << 30;
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(size)), 0);
  ToolRun run = Kbtool("demo info " + huge);
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
  EXPECT_NE(run.output.find("frames: " + std::to_string((size - 639) / 20)), std::string::npos)
      << run.output;
  run = Kbtool("dx list " + huge);
  EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.output;
  EXPECT_NE(run.output.find("kbtool: " + huge + ": larger than"), std::string::npos) << run.output;
  run = Kbtool("map export " + huge + " -o " + Path(""));
  EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.output;
  EXPECT_NE(run.output.find("larger than"), std::string::npos) << run.output;
}

// An export into folders that are not there yet makes them, as a user
// naming a new output folder expects.
TEST_F(ToolInputs, MapExportMakesItsOutputFolder) {
  const std::string out = Path("new/exports");
  const ToolRun run = Kbtool("map export " KB_BUILD_DIR "/baseru/maps/arena.kmp -o " + out);
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
  EXPECT_TRUE(fs::is_regular_file(out + "/arena.png")) << run.output;
  EXPECT_TRUE(fs::is_regular_file(out + "/arena.txt")) << run.output;
}

}  // namespace
