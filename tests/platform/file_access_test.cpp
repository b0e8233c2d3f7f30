// Safe file access: what users and attackers leave where the game reads
// and writes (FIFOs, devices, folders, links, files that lie about their
// size), and that none of it blocks, fills the memory or is written through.
#include "platform/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/temp_dir.h"
#include "tests/support/hang_guard.h"

namespace {

namespace fs = std::filesystem;
using platform_test::TempDir;

void WriteText(const std::string& path, const std::string& text) {
  platform_test::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = platform_test::ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// One of each thing that is not a regular file, plus the two that are.
class Hostile : public testing::Test {
 protected:
  void SetUp() override {
    WriteText(dir.File("plain"), "plain bytes");
    fs::create_symlink(dir.File("plain"), dir.File("link_to_plain"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    fs::create_symlink(dir.File("fifo"), dir.File("link_to_fifo"));
    fs::create_directory(dir.File("folder"));
    fs::create_symlink("/dev/zero", dir.File("zero"));
    fs::create_symlink(dir.File("gone"), dir.File("dangling"));
  }

  TempDir dir;
  testing_support::HangGuard guard;
};

const char* const kRefused[] = {"fifo", "link_to_fifo", "folder", "zero", "dangling", "missing"};

TEST_F(Hostile, OnlyRegularFilesAreReadAndNothingBlocks) {
  for (const char* name : kRefused) {
    const std::string path = dir.File(name);
    std::string error, text;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(platform::IsRegularFile(path)) << name;
    EXPECT_EQ(platform::OpenRegularFile(path, &error), nullptr) << name;
    EXPECT_FALSE(error.empty()) << name;
    EXPECT_FALSE(platform::ReadRegularFile(path, 1 << 20, &text)) << name;
    EXPECT_FALSE(platform::ReadRegularFilePrefix(path, 16, &bytes)) << name;
  }
  EXPECT_EQ(platform::OpenRegularFile("/dev/zero"), nullptr);
  for (const char* name : {"plain", "link_to_plain"}) {
    std::string text;
    ASSERT_TRUE(platform::ReadRegularFile(dir.File(name), 100, &text)) << name;
    EXPECT_EQ(text, "plain bytes");
    std::FILE* file = platform::OpenRegularFile(dir.File(name));
    ASSERT_NE(file, nullptr);
    char first = 0;
    EXPECT_EQ(std::fread(&first, 1, 1, file), 1u);
    EXPECT_EQ(first, 'p');
    std::fclose(file);
  }
}

TEST_F(Hostile, ListsHoldOnlyRegularFilesOrFolders) {
  EXPECT_EQ(platform::RegularFilesIn(dir.File("")),
            (std::vector<std::string>{"link_to_plain", "plain"}));
  EXPECT_EQ(platform::FoldersIn(dir.File("")), std::vector<std::string>{"folder"});
  EXPECT_TRUE(platform::RegularFilesIn(dir.File("missing")).empty());
  EXPECT_TRUE(platform::RegularFilesIn(dir.File("plain")).empty());
}

TEST_F(Hostile, FindingByNameIgnoresCaseAndSkipsWhatIsNotAFile) {
  EXPECT_EQ(platform::FindRegularFileNoCase(dir.File(""), "PLAIN"), dir.File("plain"));
  EXPECT_EQ(platform::FindRegularFileNoCase(dir.File(""), "plain"), dir.File("plain"));
  EXPECT_EQ(platform::FindRegularFileNoCase(dir.File(""), "Fifo"), "");
  EXPECT_EQ(platform::FindRegularFileNoCase(dir.File(""), "folder"), "");
}

TEST(ReadRegularFile, RefusesAFileLargerThanItsLimitAndReadsOnlyAPrefix) {
  TempDir dir;
  WriteText(dir.File("f"), std::string(1000, 'x'));
  std::string text, error;
  EXPECT_FALSE(platform::ReadRegularFile(dir.File("f"), 999, &text, &error));
  EXPECT_NE(error.find("larger than 999"), std::string::npos) << error;
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(platform::ReadRegularFile(dir.File("f"), 1000, &text));
  EXPECT_EQ(text.size(), 1000u);

  std::vector<uint8_t> prefix;
  uint64_t size = 0;
  EXPECT_TRUE(platform::ReadRegularFilePrefix(dir.File("f"), 10, &prefix, nullptr, &size));
  EXPECT_EQ(prefix.size(), 10u);
  EXPECT_EQ(size, 1000u);
}

// A link planted where the writer used to put its temporary file, and one
// at the final name: neither is written through.
TEST(WriteFileAtomically, NeverWritesThroughALink) {
  TempDir dir, outside;
  WriteText(outside.File("victim"), "precious");
  fs::create_symlink(outside.File("victim"), dir.File("config.cfg.tmp"));
  fs::create_symlink(outside.File("victim"), dir.File("screenshot.bmp"));
  std::string error;
  ASSERT_TRUE(platform::WriteFileAtomically(dir.File("config.cfg"), "new\r\n", &error)) << error;
  ASSERT_TRUE(platform::WriteFileAtomically(dir.File("screenshot.bmp"), "BM", &error)) << error;
  EXPECT_EQ(ReadText(outside.File("victim")), "precious");
  EXPECT_EQ(ReadText(dir.File("config.cfg")), "new\r\n");
  EXPECT_FALSE(fs::is_symlink(dir.File("screenshot.bmp")));
  EXPECT_EQ(ReadText(dir.File("screenshot.bmp")), "BM");
  EXPECT_TRUE(fs::is_symlink(dir.File("config.cfg.tmp")));
  // No temporary file is left behind (the planted link still reads as the
  // file it points to).
  EXPECT_EQ(platform::RegularFilesIn(dir.File("")),
            (std::vector<std::string>{"config.cfg", "config.cfg.tmp", "screenshot.bmp"}));
}

TEST(WriteFileAtomically, AFolderInTheWayFailsAndLeavesNothingBehind) {
  TempDir dir;
  fs::create_directories(dir.File("target/inner"));
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomically(dir.File("target"), "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir.File("target/inner")));
  EXPECT_TRUE(platform::RegularFilesIn(dir.File("")).empty());
  EXPECT_FALSE(platform::WriteFileAtomically(dir.File("nowhere/file"), "x", &error));
}

TEST(CreateFileReplacing, ReplacesALinkOrAFifoAndRefusesAFolder) {
  TempDir dir, outside;
  testing_support::HangGuard guard;
  WriteText(outside.File("victim"), "precious");
  fs::create_symlink(outside.File("victim"), dir.File("rec.kdm"));
  ASSERT_EQ(::mkfifo(dir.File("fifo.kdm").c_str(), 0644), 0);
  for (const char* name : {"rec.kdm", "fifo.kdm"}) {
    std::FILE* file = platform::CreateFileReplacing(dir.File(name));
    ASSERT_NE(file, nullptr) << name;
    EXPECT_EQ(std::fwrite("KDM", 1, 3, file), 3u);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(ReadText(dir.File(name)), "KDM") << name;
  }
  EXPECT_EQ(ReadText(outside.File("victim")), "precious");
  fs::create_directory(dir.File("folder.kdm"));
  std::string error;
  EXPECT_EQ(platform::CreateFileReplacing(dir.File("folder.kdm"), &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(platform::RegularFilesIn(dir.File("")),
            (std::vector<std::string>{"fifo.kdm", "rec.kdm"}));
}

TEST(WriteNewFile, WritesOnlyWhereNothingIs) {
  TempDir dir, outside;
  std::string error;
  ASSERT_TRUE(platform::WriteNewFile(dir.File("new.kmp"), "map", &error)) << error;
  EXPECT_EQ(ReadText(dir.File("new.kmp")), "map");
  WriteText(outside.File("victim"), "precious");
  fs::create_symlink(outside.File("victim"), dir.File("link.kmp"));
  for (const char* name : {"new.kmp", "link.kmp"}) {
    EXPECT_FALSE(platform::WriteNewFile(dir.File(name), "other", &error)) << name;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(ReadText(dir.File("new.kmp")), "map");
  EXPECT_EQ(ReadText(outside.File("victim")), "precious");
}

TEST(FileInProgress, TakesTheNameOnlyWhenCommitted) {
  TempDir dir, outside;
  WriteText(dir.File("clip.mp4"), "old clip");
  {
    platform::FileInProgress abandoned(dir.File("clip.mp4"));
    ASSERT_TRUE(abandoned.Begin());
    WriteText(abandoned.Temporary(), "half a clip");
    EXPECT_EQ(ReadText(dir.File("clip.mp4")), "old clip");
  }
  EXPECT_EQ(ReadText(dir.File("clip.mp4")), "old clip");
  EXPECT_EQ(platform::RegularFilesIn(dir.File("")), (std::vector<std::string>{"clip.mp4"}));

  // Committed over a file, a link and a FIFO: each name now holds the new
  // bytes, and what the link pointed at is untouched.
  WriteText(outside.File("victim"), "precious");
  fs::create_symlink(outside.File("victim"), dir.File("link.mp4"));
  ASSERT_EQ(::mkfifo(dir.File("fifo.mp4").c_str(), 0644), 0);
  for (const char* name : {"clip.mp4", "link.mp4", "fifo.mp4"}) {
    platform::FileInProgress file(dir.File(name));
    ASSERT_TRUE(file.Begin()) << name;
    WriteText(file.Temporary(), "new clip");
    ASSERT_TRUE(file.Commit()) << name;
    EXPECT_EQ(ReadText(dir.File(name)), "new clip") << name;
  }
  EXPECT_EQ(ReadText(outside.File("victim")), "precious");
  EXPECT_EQ(platform::RegularFilesIn(dir.File("")),
            (std::vector<std::string>{"clip.mp4", "fifo.mp4", "link.mp4"}));

  std::string error;
  fs::create_directory(dir.File("folder.mp4"));
  platform::FileInProgress folder(dir.File("folder.mp4"));
  EXPECT_FALSE(folder.Begin(&error));
  EXPECT_FALSE(error.empty());
  platform::FileInProgress nowhere(dir.File("no/such/folder.mp4"));
  EXPECT_FALSE(nowhere.Begin(&error));
  EXPECT_FALSE(nowhere.Commit(&error));
}

}  // namespace
