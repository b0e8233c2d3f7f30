// Scancode (USB HID usage number, as SDL numbers keys) to virtual key.
#include "platform/keymap.h"

#include <gtest/gtest.h>

namespace {

// Compares the answers of VirtualKeyFromScancode with a fixed table, then checks that codes
// without a key give 0. Each call stands alone, so rows may come in any order. The left and right
// Shift, Ctrl and Alt share one virtual key (225 and 229 both give 16), as do Enter and keypad
// Enter (13), while the two Windows keys stay apart as 91 and 92.
TEST(KeyMap, TranslatesByKeyPosition) {
  const struct {
    int scancode, vk;
    // Only names the row when a check fails.
    const char* key;
  } cases[] = {
      {4, 65, "A"},         {29, 90, "Z"},        {22, 83, "S"},           {30, 49, "1"},
      {38, 57, "9"},        {39, 48, "0"},        {58, 112, "F1"},         {69, 123, "F12"},
      {104, 124, "F13"},    {106, 126, "F15"},    {79, 39, "Right"},       {80, 37, "Left"},
      {81, 40, "Down"},     {82, 38, "Up"},       {40, 13, "Enter"},       {41, 27, "Esc"},
      {42, 8, "Backspace"}, {43, 9, "Tab"},       {44, 32, "Space"},       {225, 16, "LShift"},
      {229, 16, "RShift"},  {224, 17, "LCtrl"},   {228, 17, "RCtrl"},      {226, 18, "LAlt"},
      {230, 18, "RAlt"},    {72, 19, "Pause"},    {57, 20, "CapsLock"},    {75, 33, "PageUp"},
      {78, 34, "PageDown"}, {77, 35, "End"},      {74, 36, "Home"},        {73, 45, "Insert"},
      {76, 46, "Delete"},   {98, 96, "KP0"},      {89, 97, "KP1"},         {97, 105, "KP9"},
      {85, 106, "KP*"},     {87, 107, "KP+"},     {86, 109, "KP-"},        {99, 110, "KP."},
      {84, 111, "KP/"},     {83, 144, "NumLock"}, {71, 145, "ScrollLock"}, {51, 186, ";"},
      {46, 187, "="},       {54, 188, ","},       {45, 189, "-"},          {55, 190, "."},
      {56, 191, "/"},       {53, 192, "`"},       {47, 219, "["},          {49, 220, "\\"},
      {48, 221, "]"},       {52, 222, "'"},       {227, 91, "LWin"},       {231, 92, "RWin"},
      {101, 93, "Menu"},    {88, 13, "KP Enter"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::VirtualKeyFromScancode(c.scancode), c.vk) << c.key;
}

TEST(KeyMap, UnknownScancodesGiveZero) {
  // 232 is one past the highest code in the table above; -1 and 100000 are far outside it and must
  // still give 0.
  for (int scancode : {0, 1, 3, 116, 200, 232, 511, -1, 100000}) {
    EXPECT_EQ(platform::VirtualKeyFromScancode(scancode), 0) << scancode;
  }
}

}  // namespace
