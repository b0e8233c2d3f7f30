// Every menu screen, at each of its rows, with the texts' ink boxes
// recorded by the canvas: no two texts overlap and none leaves the
// 640x480 screen, notices over each screen included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menus.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "headless_run.h"
#include "platform/text_codec.h"

namespace {

using testing_support::RunHeadless;
using testing_support::TestDataDir;

// Strict comparisons let boxes share an edge: one ending at x 100 and one starting at 100 do not
// overlap.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Starting j at i + 1 tests each pair once and never a text against itself.
void CheckTexts(const std::vector<platform::DrawnText>& texts) {
  for (size_t i = 0; i < texts.size(); ++i) {
    const platform::Rect& r = texts[i].box;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 640 && r.bottom <= 480)
        << "off the screen: " << platform::Cp1251ToUtf8(texts[i].text);
    for (size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(Overlap(r, texts[j].box)) << platform::Cp1251ToUtf8(texts[i].text) << " / "
                                             << platform::Cp1251ToUtf8(texts[j].text);
  }
}

TEST(TextLayout, MenusAtEachRowWithAndWithoutANotice) {
  const struct {
    uint16_t state;
    // The network screen's 8 + 2 adds a row for each of the two servers listed below.
    int rows;
  } screens[] = {{game::gsMainMenu, 6}, {game::gsOptions, 6}, {game::gsNetwork, 8 + 2}};
  TestDataDir dir;
  bool ran = false;
  RunHeadless(dir, "", 2, [&](game::TGameform& g) {
    // The callback can run again on a later frame, but the first call does the whole sweep. The
    // check after the run fails if it was never called.
    if (ran) return;
    ran = true;
    g.menu.NetLanLines = {
        "127.0.0.1:27960  " + platform::Cp1251("Крепость, игроков 1, зрителей 0, rtt 3 мс"),
        "127.0.0.1:27961  " + platform::Cp1251("Арена, игроков 2, зрителей 12, rtt 15 мс")};
    g.menu.NetLanAddresses = {"127.0.0.1:27960", "127.0.0.1:27961"};
    g.settings.hudshadow = g.settings.matchclock = 1;
    for (const auto& s : screens)
      for (int row = 1; row <= s.rows; ++row)
        for (bool notice : {false, true}) {
          SCOPED_TRACE("state " + std::to_string(s.state) + " row " + std::to_string(row) +
                       (notice ? " with a notice" : ""));
          g.GameState = s.state;
          app::ScreensOf(g).menus.MenuItem = static_cast<uint8_t>(row);
          app::ScreensOf(g).notice.text = platform::Cp1251("скриншот сохранён: 6402095.bmp");
          // The text is set in both cases; the frame count alone decides whether the notice shows.
          app::ScreensOf(g).notice.frames_left = notice ? 10 : 0;
          std::vector<platform::DrawnText> texts;
          // Recording must start before the draw and be switched off after it, because the vector
          // dies at the end of this pass and the canvas would keep a pointer to it.
          g.canvas.RecordTexts(&texts);
          app::DrawMenuScreen(g);  // the flip draws the notice
          g.canvas.RecordTexts(nullptr);
          // An empty list would pass CheckTexts without testing anything.
          ASSERT_FALSE(texts.empty());
          CheckTexts(texts);
        }
  });
  EXPECT_TRUE(ran);
}

}  // namespace
