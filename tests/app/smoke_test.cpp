/*
 * Constructs a form without starting it up, then checks its data path and state.
 */
#include <gtest/gtest.h>

#include "app/gameform1.h"

TEST(GameForm, DataPathIsUnderBaseru) {
  platform::HeadlessBackend backend;
  app::TGameform g(backend, "/opt/kb");
  EXPECT_EQ(g.DataPath("maps/a.kmp"), "/opt/kb/baseru/maps/a.kmp");
  EXPECT_EQ(g.GameState, app::gsMainMenu);
}
