// Key names, input states and bindings.
//
// KeyName and KeyCodeByName translate through one table of 103 names; the
// key-binding screen, the config writer and the bind command use them.
// Bind changes only slot 0 of KeyAssignment; SetDefaultKeys clears every
// slot and puts the default keys into slot 0.
#pragma once

#include <string>

namespace app { class TGameform; }

namespace console {

// Input states of the actions.
enum InputState {
  kP2Forward = 0, kP2Back = 1, kP2StepLeft = 2, kP2StepRight = 3,
  kP1Forward = 4, kP1TurnLeft = 5, kP1Back = 6, kP1TurnRight = 7,
  kP1ChangeWeapon = 8, kP1Fire = 9, kP1StepLeft = 10, kP1StepRight = 11,
  kP2ChangeWeaponShown = 23, kP2FireShown = 24,
};

// Name of a virtual-key code, or "" when it has none.
std::string KeyName(int code);
// Code of an exact (upper-case) name, or 0.
int KeyCodeByName(const std::string& name);
// The bind command: key name (any case) and action name (lowered).
void Bind(app::TGameform& g, const std::string& key_name, const std::string& action);
// The default KeyAssignment of start-up.
void SetDefaultKeys(app::TGameform& g);

}  // namespace console
