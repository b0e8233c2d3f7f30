// The key-name table, the bind command and the default keys.
#include "console/keys.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/command_words.h"
#include "game/gameform.h"

namespace console {

namespace {

struct KeyEntry {
  int code;
  std::string name;
};

// Both end codes are included. A nonzero first_char makes one-character names and first_number is
// ignored; otherwise the prefix is followed by a decimal number. With 112, "F" and first number 1,
// code 114 has offset 2 and becomes "F3".
void AddRange(std::vector<KeyEntry>& table, int first_code, int last_code,
              const std::string& prefix, char first_char, int first_number) {
  for (int code = first_code; code <= last_code; ++code) {
    const int offset = code - first_code;
    std::string name = prefix;
    // The test is for the zero byte, not the digit: '0' is nonzero, so the digit keys take this
    // branch too.
    if (first_char) {
      name += static_cast<char>(first_char + offset);
    } else {
      name += std::to_string(first_number + offset);
    }
    table.push_back({code, name});
  }
}

// 103 entries: four ranges by rule and 42 named one by one.
const std::vector<KeyEntry>& KeyTable() {
  static const std::vector<KeyEntry> table = [] {
    std::vector<KeyEntry> t;
    AddRange(t, 48, 57, "", '0', 0);
    AddRange(t, 65, 90, "", 'A', 0);
    AddRange(t, 96, 105, "NUM", 0, 0);
    AddRange(t, 112, 126, "F", 0, 1);
    const KeyEntry named[] = {
        {1, "MOUSE1"},     {2, "MOUSE2"},    {8, "BACKSPACE"},    {9, "TAB"},
        {13, "ENTER"},     {16, "SHIFT"},    {17, "CONTROL"},     {18, "ALT"},
        {19, "PAUSE"},     {20, "CAPSLOCK"}, {27, "ESCAPE"},      {32, "SPACE"},
        {33, "PAGEUP"},    {34, "PAGEDOWN"}, {35, "END"},         {36, "HOME"},
        {37, "LEFTARROW"}, {38, "UPARROW"},  {39, "RIGHTARROW"},  {40, "DOWNARROW"},
        {45, "INSERT"},    {46, "DELETE"},   {92, "WINBUTTON"},   {93, "MENU"},
        {106, "NUM*"},     {107, "NUM+"},    {109, "NUM-"},       {110, "NUM."},
        {111, "NUM/"},     {144, "NUMLOCK"}, {145, "SCROLLLOCK"}, {186, ";"},
        {187, "="},        {188, ","},       {189, "-"},          {190, "."},
        {191, "/"},        {192, "~"},       {219, "["},          {220, "\\"},
        {221, "]"},        {222, "'"},
    };
    t.insert(t.end(), std::begin(named), std::end(named));
    return t;
  }();
  return table;
}

// The state is the first index into KeyAssignment; bind and the saved lines both go through it.
struct ActionEntry {
  const char* name;
  int state;
  int saved_line;  // its bind line in config.cfg (1..12); 0: never saved
};

// In the order bind compares them; the turn names of player 2 are second
// names of its step states (player 2 turns with the mouse), and config.cfg
// saves those states under their step names.
constexpr ActionEntry kActions[] = {
    {"p1turnleft", game::kP1TurnLeft, 3},  {"p1turnright", game::kP1TurnRight, 4},
    {"p1goforward", game::kP1Forward, 1},  {"p1goback", game::kP1Back, 2},
    {"p1fire", game::kP1Fire, 5},          {"p1changeweapon", game::kP1ChangeWeapon, 6},
    {"p2turnleft", game::kP2StepLeft, 0},  {"p2turnright", game::kP2StepRight, 0},
    {"p2goforward", game::kP2Forward, 9},  {"p2goback", game::kP2Back, 10},
    {"p1stepleft", game::kP1StepLeft, 11}, {"p1stepright", game::kP1StepRight, 12},
    {"p2stepleft", game::kP2StepLeft, 7},  {"p2stepright", game::kP2StepRight, 8},
};

struct DefaultKey {
  int state;
  int code;
};

// The last two states have no row in kActions, so bind cannot change them and SavedBindLines does
// not write them.
constexpr DefaultKey kDefaultKeys[] = {
    {game::kP2Forward, 38},
    {game::kP2Back, 40},
    {game::kP2StepLeft, 37},
    {game::kP2StepRight, 39},
    {game::kP1Forward, 87},
    {game::kP1TurnLeft, 72},
    {game::kP1Back, 83},
    {game::kP1TurnRight, 75},
    {game::kP1ChangeWeapon, 85},
    {game::kP1Fire, 74},
    {game::kP1StepLeft, 65},
    {game::kP1StepRight, 68},
    {game::kP2ChangeWeaponShown, 2},
    {game::kP2FireShown, 1},
};

}  // namespace

// A code without an entry, 0 included, gives an empty name.
std::string KeyName(int code) {
  for (const KeyEntry& entry : KeyTable()) {
    if (entry.code == code) return entry.name;
  }
  return std::string();
}

// The compare is exact and the table's letters are upper case, so callers raise the name first. No
// entry has code 0, which leaves it free to mean an unknown name.
int KeyCodeByName(const std::string& name) {
  for (const KeyEntry& entry : KeyTable()) {
    if (entry.name == name) return entry.code;
  }
  return 0;
}

// The words of a console line arrive lowered, which suits the action names but not the key names,
// hence the raising here. An unknown action changes nothing; an unknown or empty key name stores 0
// and so clears the action's key.
void Bind(game::TGameform& g, const std::string& key_name, const std::string& action) {
  const std::string name = UpperAscii(key_name);
  for (const ActionEntry& entry : kActions) {
    if (action == entry.name) {
      // Only slot 0 is written, and the key is not taken away from another action that already has
      // it.
      g.KeyAssignment[entry.state][0] = static_cast<uint16_t>(KeyCodeByName(name));
    }
  }
}

// An action without a key is saved with two spaces, as in "bind  p1fire". CutWords reads that as
// an empty second word with the action still third, so running the line clears the key again.
std::vector<std::string> SavedBindLines(const game::TGameform& g) {
  std::vector<const ActionEntry*> saved;
  for (const ActionEntry& entry : kActions)
    if (entry.saved_line > 0) saved.push_back(&entry);
  // The saved_line numbers are distinct, so the unstable sort still gives one fixed order.
  std::sort(saved.begin(), saved.end(), [](const ActionEntry* a, const ActionEntry* b) {
    return a->saved_line < b->saved_line;
  });
  std::vector<std::string> lines;
  for (const ActionEntry* entry : saved)
    lines.push_back("bind " + KeyName(g.KeyAssignment[entry->state][0]) + " " + entry->name);
  return lines;
}

// Every slot is cleared first, so no earlier binding survives in a state or slot that the defaults
// leave out.
void SetDefaultKeys(game::TGameform& g) {
  for (auto& slots : g.KeyAssignment) {
    for (uint16_t& code : slots) code = 0;
  }
  for (const DefaultKey& key : kDefaultKeys) {
    g.KeyAssignment[key.state][0] = static_cast<uint16_t>(key.code);
  }
}

}  // namespace console
