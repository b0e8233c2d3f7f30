// The key-name table, the bind command and the default keys.
#include "console/keys.h"

#include <array>
#include <vector>

#include "app/gameform1.h"
#include "console/command_words.h"

namespace console {

namespace {

struct KeyEntry {
  int code;
  std::string name;
};

void AddRange(std::vector<KeyEntry>& table, int first_code, int last_code,
              const std::string& prefix, char first_char, int first_number) {
  for (int code = first_code; code <= last_code; ++code) {
    const int offset = code - first_code;
    std::string name = prefix;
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

struct ActionEntry {
  const char* name;
  int state;
};

// In the order bind compares them; the turn names of player 2 are second
// names of its step states (player 2 turns with the mouse).
constexpr ActionEntry kActions[] = {
    {"p1turnleft", kP1TurnLeft}, {"p1turnright", kP1TurnRight}, {"p1goforward", kP1Forward},
    {"p1goback", kP1Back},       {"p1fire", kP1Fire},           {"p1changeweapon", kP1ChangeWeapon},
    {"p2turnleft", kP2StepLeft}, {"p2turnright", kP2StepRight}, {"p2goforward", kP2Forward},
    {"p2goback", kP2Back},       {"p1stepleft", kP1StepLeft},   {"p1stepright", kP1StepRight},
    {"p2stepleft", kP2StepLeft}, {"p2stepright", kP2StepRight},
};

struct DefaultKey {
  int state;
  int code;
};

constexpr DefaultKey kDefaultKeys[] = {
    {kP2Forward, 38},          {kP2Back, 40},     {kP2StepLeft, 37}, {kP2StepRight, 39},
    {kP1Forward, 87},          {kP1TurnLeft, 72}, {kP1Back, 83},     {kP1TurnRight, 75},
    {kP1ChangeWeapon, 85},     {kP1Fire, 74},     {kP1StepLeft, 65}, {kP1StepRight, 68},
    {kP2ChangeWeaponShown, 2}, {kP2FireShown, 1},
};

}  // namespace

std::string KeyName(int code) {
  for (const KeyEntry& entry : KeyTable()) {
    if (entry.code == code) return entry.name;
  }
  return std::string();
}

int KeyCodeByName(const std::string& name) {
  for (const KeyEntry& entry : KeyTable()) {
    if (entry.name == name) return entry.code;
  }
  return 0;
}

void Bind(app::TGameform& g, const std::string& key_name, const std::string& action) {
  const std::string name = UpperAscii(key_name);
  for (const ActionEntry& entry : kActions) {
    if (action == entry.name) {
      g.KeyAssignment[entry.state][0] = static_cast<uint16_t>(KeyCodeByName(name));
    }
  }
}

void SetDefaultKeys(app::TGameform& g) {
  for (auto& slots : g.KeyAssignment) {
    for (uint16_t& code : slots) code = 0;
  }
  for (const DefaultKey& key : kDefaultKeys) {
    g.KeyAssignment[key.state][0] = static_cast<uint16_t>(key.code);
  }
}

}  // namespace console
