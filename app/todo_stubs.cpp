// Placeholders so the tree links while the screens are written.
#include "app/gameform1.h"
#include "app/match_screen.h"
#include "app/menus.h"

namespace app {
// Empty bodies that let callers of the input, camera, drawing and menu functions link. They leave
// their arguments untouched and return false or an empty string. Remove each one when its real
// definition joins the same program, or the linker finds two.
void UpdateInput(TGameform&) {}
void ApplyControls(TGameform&) {}
void UpdateCamera(TGameform&) {}
void DrawDeathAnimations(TGameform&) {}
void DrawRailTrails(TGameform&) {}
void DrawEffects(TGameform&) {}
void DrawHud(TGameform&) {}
void DrawFullScreenTexts(TGameform&) {}
bool HandleGlobalKey(TGameform&, int) { return false; }
void HandleMatchKey(TGameform&, int) {}
std::string TakeScreenshot(TGameform&) { return ""; }
bool SaveSurfaceBmp(TGameform&, const std::string&) { return false; }
void DrawMenuScreen(TGameform&) {}
void HandleMenuKey(TGameform&, int, int) {}
void TypeDigit(int, int&) {}
void ReadSelectedMapTitle(TGameform&) {}
}  // namespace app
