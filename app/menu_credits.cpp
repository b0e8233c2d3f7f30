// The credits: the team behind this game, and now and then an ad line.
#include "app/menu_common.h"
#include "app/screens.h"
#include "game/gameform.h"

namespace app::menu {

namespace {

// Paints a fixed page of headings and names, then an optional smaller line when ShowAdLine is set.
// There are no rows to select, so Esc is the one key that acts.
constexpr int kHeadingSize = 9;
constexpr int kAdSize = 7;

}  // namespace

void DrawCredits(TGameform& g) {
  g.surface.Fill(0);
  UseStyle(g, kHeadingColor, kHeadingSize);
  Label(g, 195, 175, "программирование:", kHeadingColor);
  Label(g, 195, 220, "графика (нарисована командой Клацбой):", kHeadingColor);
  Label(g, 195, 265, "звук:", kHeadingColor);
  Label(g, 195, 310, "special thanks:", kHeadingColor);

  Label(g, 195, 135, "КЛАЦБОЙ v0.03beta", kValueColor);
  Label(g, 197, 190, "Тимофей Клацев", kValueColor);
  Label(g, 197, 235, "мастерская \"Клацбой-арт\"", kValueColor);
  Label(g, 197, 280, "Вера Шумова", kValueColor);
  Label(g, 197, 325, "клуб испытателей Клацбоя", kValueColor);
  g.canvas.Release();

  if (ScreensOf(g).menus.ShowAdLine) {
    // The page above uses a larger font, so the style is set again for this line.
    UseStyle(g, kValueColor, kAdSize);
    Label(g, 430, 465, "здесь могла бы быть ваша реклама ;)", kValueColor);
  }
}

void CreditsKey(TGameform& g, int key) {
  // Row 5 is the credits row, so the main menu's marker returns to where the player left it.
  if (key == kKeyEsc) Enter(g, game::gsMainMenu, 5);
}

}  // namespace app::menu
