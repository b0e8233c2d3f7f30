// The scancode -> virtual-key table.
#include "platform/keymap.h"

namespace platform {
namespace {

struct KeyPair {
  int scancode, vk;
};

// Keys outside the letter, digit, F-key and keypad-digit runs.
constexpr KeyPair kSingles[] = {
    {39, 48},    // 0 (the digit row ends with it)
    {40, 13},    // Enter
    {41, 27},    // Esc
    {42, 8},     // Backspace
    {43, 9},     // Tab
    {44, 32},    // Space
    {45, 189},   // -
    {46, 187},   // =
    {47, 219},   // [
    {48, 221},   // ]
    {49, 220},   // backslash
    {50, 220},   // the ISO key beside Enter
    {51, 186},   // ;
    {52, 222},   // '
    {53, 192},   // `
    {54, 188},   // ,
    {55, 190},   // .
    {56, 191},   // /
    {57, 20},    // Caps Lock
    {70, 44},    // Print Screen
    {71, 145},   // Scroll Lock
    {72, 19},    // Pause
    {73, 45},    // Insert
    {74, 36},    // Home
    {75, 33},    // Page Up
    {76, 46},    // Delete
    {77, 35},    // End
    {78, 34},    // Page Down
    {79, 39},    // Right
    {80, 37},    // Left
    {81, 40},    // Down
    {82, 38},    // Up
    {83, 144},   // Num Lock
    {84, 111},   // keypad /
    {85, 106},   // keypad *
    {86, 109},   // keypad -
    {87, 107},   // keypad +
    {88, 13},    // keypad Enter
    {98, 96},    // keypad 0
    {99, 110},   // keypad .
    {100, 226},  // the ISO key beside left Shift
    {101, 93},   // Menu (application)
    {118, 93},   // Menu
    {224, 17},   // left Control
    {225, 16},   // left Shift
    {226, 18},   // left Alt
    {227, 91},   // left Windows
    {228, 17},   // right Control
    {229, 16},   // right Shift
    {230, 18},   // right Alt
    {231, 92},   // right Windows
};

}  // namespace

int VirtualKeyFromScancode(int scancode) {
  if (scancode >= 4 && scancode <= 29) return 'A' + (scancode - 4);       // A..Z
  if (scancode >= 30 && scancode <= 38) return '1' + (scancode - 30);     // 1..9
  if (scancode >= 58 && scancode <= 69) return 112 + (scancode - 58);     // F1..F12
  if (scancode >= 104 && scancode <= 115) return 124 + (scancode - 104);  // F13..F24
  if (scancode >= 89 && scancode <= 97) return 97 + (scancode - 89);      // keypad 1..9
  for (const KeyPair& pair : kSingles) {
    if (pair.scancode == scancode) return pair.vk;
  }
  return 0;
}

}  // namespace platform
