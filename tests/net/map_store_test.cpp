// Received maps: found by content, kept beside a different map of the same
// name, never written over an existing file.
#include "net/map_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "../support/hang_guard.h"
#include "../support/temp_game_dir.h"
#include "net/packets.h"

namespace {

using testing_support::TempGameDir;

class MapStore : public ::testing::Test {
 protected:
  MapStore() : dir_("kb_net_maps", {"maps"}), maps_(paths::Portable(dir_.Root())) {}
  std::string MapBytes(char fill) const { return std::string(net::kMinMapBytes, fill); }

  TempGameDir dir_;
  paths::Folders maps_;
};

TEST_F(MapStore, FindsTheMapByNameAndContentOnly) {
  const std::string bytes = MapBytes('a');
  const uint32_t crc = net::MapChecksum(bytes);
  dir_.Write("maps/duel.kmp", bytes);
  EXPECT_EQ(net::FindLocalMap(maps_, "duel.kmp", bytes.size(), crc), "duel.kmp");
  EXPECT_FALSE(net::FindLocalMap(maps_, "duel.kmp", bytes.size(), crc + 1));
  EXPECT_FALSE(net::FindLocalMap(maps_, "duel.kmp", bytes.size() + 1, crc));
  EXPECT_FALSE(net::FindLocalMap(maps_, "other.kmp", bytes.size(), crc));
}

TEST_F(MapStore, AMissingMapIsSavedUnderItsName) {
  const std::string bytes = MapBytes('b');
  const uint32_t crc = net::MapChecksum(bytes);
  EXPECT_EQ(net::SaveReceivedMap(maps_, "new.kmp", crc, bytes), "new.kmp");
  EXPECT_EQ(dir_.Read("maps/new.kmp"), bytes);
  EXPECT_EQ(net::FindLocalMap(maps_, "new.kmp", bytes.size(), crc), "new.kmp");
}

TEST_F(MapStore, ADifferentMapOfTheSameNameIsNeverOverwritten) {
  const std::string mine = MapBytes('m'), theirs = MapBytes('t');
  const uint32_t crc = net::MapChecksum(theirs);
  dir_.Write("maps/duel.kmp", mine);
  const auto saved = net::SaveReceivedMap(maps_, "duel.kmp", crc, theirs);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, net::AlternateMapName("duel.kmp", crc));
  EXPECT_EQ(dir_.Read("maps/duel.kmp"), mine);
  EXPECT_EQ(dir_.Read("maps/" + *saved), theirs);
  // The next match on that map finds the kept copy.
  EXPECT_EQ(net::FindLocalMap(maps_, "duel.kmp", theirs.size(), crc), *saved);
  // Both names taken by other content: nothing is written at all.
  const std::string third = MapBytes('x');
  dir_.Write("maps/" + net::AlternateMapName("duel.kmp", net::MapChecksum(third)), mine);
  EXPECT_FALSE(net::SaveReceivedMap(maps_, "duel.kmp", net::MapChecksum(third), third));
  EXPECT_EQ(dir_.Read("maps/duel.kmp"), mine);
}

TEST_F(MapStore, UnsafeNamesAreRefused) {
  const std::string bytes = MapBytes('c');
  EXPECT_FALSE(net::SaveReceivedMap(maps_, "../escape.kmp", net::MapChecksum(bytes), bytes));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("escape.kmp")));
}

// A file larger than any map, a folder, or a FIFO (which would block the
// game as it joins a match) at a map's name is no map.
TEST_F(MapStore, ReadingRefusesWhatIsNoMapFile) {
  testing_support::HangGuard guard;
  dir_.Write("maps/huge.kmp", std::string(net::kMaxMapBytes + 1, 'h'));
  std::filesystem::create_directory(dir_.Path("maps/folder.kmp"));
  ASSERT_EQ(::mkfifo(dir_.Path("maps/fifo.kmp").c_str(), 0644), 0);
  for (const char* name : {"huge.kmp", "folder.kmp", "fifo.kmp"}) {
    std::string bytes;
    EXPECT_FALSE(net::ReadMapFile(dir_.Path(std::string("maps/") + name), &bytes)) << name;
  }
  const std::string bytes = MapBytes('f');
  const uint32_t crc = net::MapChecksum(bytes);
  EXPECT_FALSE(net::FindLocalMap(maps_, "fifo.kmp", bytes.size(), crc));
  EXPECT_EQ(net::SaveReceivedMap(maps_, "fifo.kmp", crc, bytes),
            net::AlternateMapName("fifo.kmp", crc));
  EXPECT_EQ(net::AlternateMapName("duel.kmp", 0x0a1b2c3d), "duel-0a1b2c3d.kmp");
}

// Installed: the base folder is only read.  A received map goes to the
// home folder, and never under a name that would hide a base map.
TEST_F(MapStore, AnInstalledGameKeepsReceivedMapsInItsHomeFolderBesideTheBaseOnes) {
  TempGameDir home("kb_net_home", {});
  const paths::Folders installed{dir_.Path(""), home.Path(""), home.Path("")};
  const std::string shipped = MapBytes('s'), theirs = MapBytes('t');
  dir_.Write("maps/arena.kmp", shipped);
  const uint32_t crc = net::MapChecksum(theirs);
  const auto saved = net::SaveReceivedMap(installed, "arena.kmp", crc, theirs);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, net::AlternateMapName("arena.kmp", crc));
  EXPECT_EQ(home.Read("maps/" + *saved), theirs);
  EXPECT_FALSE(std::filesystem::exists(home.Path("maps/arena.kmp")));
  EXPECT_EQ(dir_.Read("maps/arena.kmp"), shipped);
  EXPECT_EQ(net::FindLocalMap(installed, "arena.kmp", theirs.size(), crc), *saved);
  EXPECT_EQ(net::FindLocalMap(installed, "arena.kmp", shipped.size(), net::MapChecksum(shipped)),
            "arena.kmp");
}

}  // namespace
