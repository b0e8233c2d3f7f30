// Shared pieces of the menu screens: the text styles, row drawing, row
// selection, and the screens' own draw and key routines, which menus.cpp
// dispatches by GameState.  Only the menu files include this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/color.h"

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;

namespace menu {

// Text colours of the menus.
constexpr platform::ColorRef kLabelColor = platform::MakeColor(159, 207, 111);
constexpr platform::ColorRef kValueColor = platform::MakeColor(192, 199, 192);
constexpr platform::ColorRef kAboutColor = platform::MakeColor(176, 183, 176);
constexpr platform::ColorRef kHeadingColor = platform::MakeColor(176, 88, 63);
constexpr platform::ColorRef kBoxColor = platform::MakeColor(136, 136, 136);

constexpr int kValueX = 335;
constexpr int kMarkerX = 320;
constexpr int kTextSize = 8;

// Virtual-key codes the menus react to.
constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyF1 = 112;

// Font "courier new ", bold, the given size and colour; clear brush.
void UseStyle(TGameform& g, platform::ColorRef color, int size = kTextSize);
// Text already in Windows-1251.
void Text(TGameform& g, int x, int y, platform::ColorRef color, const std::string& cp1251);
// A literal written in UTF-8 in the source, shown in Windows-1251.
void Label(TGameform& g, int x, int y, const char* utf8, platform::ColorRef color = kLabelColor);
// A literal (UTF-8 source text) whose last letter ends at x = right, as
// measured in the current font: labels left of the marker column.
void RightLabel(TGameform& g, int right, int y, const char* utf8,
                platform::ColorRef color = kLabelColor);
// A value at the value column.
void Value(TGameform& g, int y, const std::string& cp1251);
// The row marker ">" at the marker column.
void Marker(TGameform& g, int y, const char* marker = ">");
// "да" or "нет".
std::string YesNo(bool on);
// A box filled with the box colour and no outline; right and bottom
// exclusive.
void DrawBox(TGameform& g, int left, int top, int right, int bottom);

// Up and Down wrap over rows 1..rows; true when the key was one of them.
bool MoveSelection(uint8_t& item, int key, int rows);
// Right and Left step through a list of `count` entries without wrapping;
// true when the key was one of them (even at an end of the list).
bool StepThroughList(int& index, int key, int count);
// list[index], or "" when the index is outside the list.
std::string Entry(const std::vector<std::string>& list, int index);
// The marker line of a row of the new-match and replay menus: row 1 at
// 170, rows 2..7 at 165 + 20 x row, a little above their text.
int ListMenuMarkerY(int row);
// The recording name of the new-match and network screens; it becomes a
// file name in demos/, so at most 21 characters and no path separators.
void EditRecordName(std::string& name, int key, int shift);
// Enters a screen with its row selected.
void Enter(TGameform& g, uint16_t state, uint8_t item);

// The screens.  Each Draw* fills or draws its whole screen, without the
// flip; each *Key handles one key-down.
void DrawMainMenu(TGameform& g);
void MainMenuKey(TGameform& g, int key);
void DrawNewGameMenu(TGameform& g);
void NewGameMenuKey(TGameform& g, int key, int shift);
void DrawReplayMenu(TGameform& g);
void ReplayMenuKey(TGameform& g, int key);
// Player 1 or 2 set-up, by player number.
void DrawPlayerMenu(TGameform& g, int player);
void PlayerMenuKey(TGameform& g, int player, int key, int shift);
void DrawOptionsMenu(TGameform& g);
void OptionsMenuKey(TGameform& g, int key);
void DrawKeysScreen(TGameform& g);
void KeysScreenKey(TGameform& g, int key);
void DrawCredits(TGameform& g);
void CreditsKey(TGameform& g, int key);
void DrawNetworkMenu(TGameform& g);
void NetworkMenuKey(TGameform& g, int key, int shift);
void DrawStatistics(TGameform& g);
void StatisticsKey(TGameform& g, int key);

// The selected demo's header into menus.SelectedDemo; an empty header when
// there is no demo or it cannot be read.
void ReadSelectedDemo(TGameform& g);

}  // namespace menu
}  // namespace app
