// Menus and information screens.
#pragma once

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;

// Draws the screen of the current state, then flip and caption.
void DrawMenuScreen(TGameform& g);
void HandleMenuKey(TGameform& g, int key, int shift);
// Backspace divides by 10, digits 48..57 append; any other key nothing.
void TypeDigit(int key, int& number);
// The title of MapList[MapIndex] into menus.MapTitle.
void ReadSelectedMapTitle(TGameform& g);

}  // namespace app
