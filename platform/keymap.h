// Keyboard scancodes to Windows virtual-key codes, by key position.
//
// Scancode numbers are the USB HID usage numbers SDL uses, so this table
// needs no SDL header and tests call it directly.  The position decides,
// not the layout: the key left of S is A (65) on every keyboard.
#pragma once

namespace platform {

// 0 for keys the game has no code for.
int VirtualKeyFromScancode(int scancode);

}  // namespace platform
