// Notices: what the player did and what failed, on screen for three
// seconds, with the failures in the console as before.
#include "app/notices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/match_screen.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "headless_run.h"
#include "platform/text_codec.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunHeadless;
using testing_support::TestDataDir;

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

struct NoticeSeen {
  std::string text;
  std::string screenshots;  // the folder screenshots go to
  std::string last_console_line;
  uint16_t state = 0;
};

// Runs the script; `act` runs once after the given frame, and the notice is
// read right after it.
NoticeSeen Notice(const TestDataDir& dir, const std::string& script, int64_t at,
                  const std::function<void(game::TGameform&)>& act = nullptr) {
  NoticeSeen seen;
  int64_t frame = 0;
  RunHeadless(dir, script, at + 2, [&](game::TGameform& g) {
    if (frame++ != at) return;
    if (act) act(g);
    seen.text = app::ScreensOf(g).notice.frames_left > 0 ? app::ScreensOf(g).notice.text : "";
    seen.state = g.GameState;
    seen.screenshots = g.folders.screenshots;
    seen.last_console_line = g.console.ConsoleLines.empty() ? "" : g.console.ConsoleLines.back();
  });
  return seen;
}

TEST(Notices, ScreenshotNamesItsFile) {
  TestDataDir dir;
  const NoticeSeen seen = Notice(dir, "1 start arena.kmp\n3 key 116 down\n", 3);
  const std::string prefix = platform::Cp1251("скриншот сохранён: ");
  ASSERT_TRUE(StartsWith(seen.text, prefix)) << seen.text;
  EXPECT_TRUE(fs::exists(fs::path(seen.screenshots) / seen.text.substr(prefix.size())));
}

TEST(Notices, ScreenshotThatCannotBeWrittenSaysSo) {
  TestDataDir dir;
  const NoticeSeen seen = Notice(dir, "1 start arena.kmp\n", 2, [](game::TGameform& g) {
    // A file where the folder should be: nothing can be written under it.
    const std::string folder = g.folders.screenshots;
    g.folders.screenshots = g.DataPath("config.cfg") + "/shots";
    app::ScreenshotWithNotice(g);
    g.folders.screenshots = folder;
  });
  EXPECT_TRUE(StartsWith(seen.text, platform::Cp1251("Не удалось записать скриншот")));
  EXPECT_EQ(seen.last_console_line, seen.text);
}

TEST(Notices, BrokenMapGivesTheReasonAndTheMenuStays) {
  TestDataDir dir({"maps"});
  fs::create_directories(fs::path(dir.Root()) / "baseru/maps");
  std::ofstream(fs::path(dir.Root()) / "baseru/maps/broken.kmp") << "not a map";
  const NoticeSeen seen = Notice(dir, "1 start broken.kmp\n", 1);
  EXPECT_EQ(seen.state, game::gsNewGame);
  EXPECT_TRUE(StartsWith(seen.text, platform::Cp1251("Не загружается карта broken.kmp: ")))
      << seen.text;
  EXPECT_GT(seen.text.size(), platform::Cp1251("Не загружается карта broken.kmp: ").size());
  EXPECT_EQ(seen.last_console_line, seen.text);
}

TEST(Notices, DemoThatCannotBeReplayedSaysSo) {
  TestDataDir dir;
  std::ofstream(fs::path(dir.Root()) / "baseru/demos/short.kdm") << "KDM";
  const NoticeSeen seen = Notice(dir, "", 1, [](game::TGameform& g) {
    g.menu.DemoList = {"short.kdm"};
    g.menu.DemoIndex = 0;
    world::StartReplay(g, {"short.kdm"});
  });
  EXPECT_TRUE(StartsWith(seen.text, platform::Cp1251("Демо повреждено или не читается: short.kdm")))
      << seen.text;
  EXPECT_EQ(seen.last_console_line, seen.text);
}

TEST(Notices, RecordingThatCannotBeCreatedSaysSo) {
  TestDataDir dir;
  fs::remove_all(fs::path(dir.Root()) / "baseru/demos");
  // A file where the demos folder should be: the recording cannot be made.
  std::ofstream(fs::path(dir.Root()) / "baseru/demos") << "in the way";
  int64_t frame = 0;
  NoticeSeen seen;
  RunHeadless(dir, "2 start arena.kmp\n", 4, [&](game::TGameform& g) {
    if (frame++ == 0) g.menu.RecordDemoName = "duel";
    if (frame == 3) {
      seen.text = app::ScreensOf(g).notice.text;
      seen.last_console_line = g.console.ConsoleLines.back();
      EXPECT_EQ(g.GameState, game::gsMatch) << "the match runs without a recording";
    }
  });
  EXPECT_EQ(seen.text, platform::Cp1251("Не удалось создать демо: duel.kdm"));
}

// Shown for 120 frames at the bottom of the screen, then gone.
TEST(Notices, StaysThreeSecondsAtTheBottom) {
  TestDataDir dir;
  std::vector<platform::Pixel16> with, without;
  int64_t frame = 0;
  int shown_frames = 0;
  // Set after frame 30, once the spawn flashes are over; drawn in frames
  // 31..150.
  RunHeadless(dir, "1 start arena.kmp\n1 console gameinfo 0\n", 170, [&](game::TGameform& g) {
    if (frame == 30) app::ScreensOf(g).notice.Show("hello");
    if (app::ScreensOf(g).notice.frames_left > 0) ++shown_frames;
    if (frame == 31) with = testing_support::ScreenPixels(g);
    if (frame == 160) without = testing_support::ScreenPixels(g);
    ++frame;
  });
  EXPECT_EQ(shown_frames, app::kNoticeFrames);
  int changed_top = 0, changed_bottom = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      (y < 430 ? changed_top : changed_bottom) += with[y * 640 + x] != without[y * 640 + x];
  EXPECT_GT(changed_bottom, 50);
  EXPECT_LT(changed_top, changed_bottom) << "the notice is not at the bottom";
}

}  // namespace
