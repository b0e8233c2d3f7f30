// The back end: window, events, keyboard and mouse, clock, audio device.
//
// The game sees only this interface.  Keys are Windows virtual-key codes
// (scripts and key names use them); the SDL back end translates scancodes
// by key position, so every keyboard layout plays the same.  The headless
// back end has no window and takes its input from whoever drives it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "platform/surface.h"

namespace platform {

constexpr int kShiftFlag = 1;

// Game controllers sit in two slots: the first one plugged in takes slot 0,
// the next slot 1, and a controller keeps its slot until it is unplugged.
constexpr int kPadSlots = 2;
// clang-format off
enum PadButton {
  kPadA, kPadB, kPadX, kPadY, kPadStart, kPadBack, kPadUp, kPadDown, kPadLeft, kPadRight
};
// clang-format on

struct PadState {
  bool connected = false;
  int move_x = 0, move_y = 0;  // left stick or d-pad: -1, 0 or 1 each, y down
  double turn = 0;             // right stick, -1 (left) .. 1 (right); 0 in the dead zone
  bool fire = false;           // right trigger or A held
};

struct Event {
  enum class Type { KeyDown, KeyUp, MouseDown, MouseUp, Close, PadDown, PadAdded, PadRemoved };
  Type type = Type::KeyDown;
  int key = 0;     // virtual-key code for key events
  int shift = 0;   // kShiftFlag when Shift is held
  int button = 0;  // 1 left, 2 right, 3 middle for mouse events; a PadButton for PadDown
  int pad = 0;     // controller slot for Pad* events
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Display: initialise (again) with the current options, or finalise.
  virtual bool InitDisplay(bool full_screen, int bits_per_pixel) = 0;
  virtual void FinalizeDisplay() = 0;
  // The 256 colours the 8-bit display reduces to.
  virtual void SetPalette(const std::vector<uint32_t>& palette) = 0;
  // Shows the back surface in the window (app::FlipScreen and the match
  // frame call it once a drawn frame is complete).
  virtual void Present(const Surface& surface) = 0;
  virtual void SetCaption(const std::string& caption_cp1251) = 0;

  // Next pending event; false when none is waiting.
  virtual bool PollEvent(Event* event) = 0;
  // Whether a key (virtual-key code) is held now; false for every key while
  // the window has no focus.
  virtual bool KeyDown(int vk) const = 0;
  // Joystick: directions switch states 0..3, button n state 3 + n.  Only
  // while exactly one controller is connected; two drive a player each.
  virtual bool JoystickState(int state) const = 0;
  // The controller in a slot (0 or 1), as it is held now.
  virtual PadState Pad(int) const { return PadState(); }
  // Horizontal mouse travel since the last call, in desktop pixels
  // whatever the window's size, as in a 640x480 window shown 1:1 (player
  // 2 turns by it).
  virtual int TakeMouseOffsetX() = 0;
  // Holds the pointer in the window (live match) or lets it go (menus,
  // console, pause, replay); travel made before a capture is dropped.
  virtual void CaptureMouse(bool on) = 0;
  // The window is the active application: keys count only then, and the
  // frame timer runs only then unless network play keeps it going.
  virtual bool Active() const = 0;

  virtual uint64_t NowMs() const = 0;
  // Sleep until about the given time, without spinning; returns early on
  // input.
  virtual void WaitUntil(uint64_t ms) = 0;

  virtual AudioDevice& Audio() = 0;
};

// window_scale: the window opens at that multiple of 640x480; 0 picks the
// largest that fits the screen.
std::unique_ptr<Backend> MakeSdlBackend(int window_scale = 0);

// Headless: no window, no sound; input and time are set by the driver.
//
// Input waits in a queue as a window's does: PollEvent takes it oldest
// first, and only then does a key count as held (or let go), mouse travel
// count for TakeMouseOffsetX, or a focus change take effect, so that a
// driver's events reach the game in the order and at the step a window
// would deliver them.  An entry pushed with a time waits until the clock
// gets there; WaitUntil wakes early for it, as a window's wait does for
// input.
class HeadlessBackend : public Backend {
 public:
  bool InitDisplay(bool, int bits) override {
    bits_ = bits;
    return true;
  }
  void FinalizeDisplay() override {}
  void SetPalette(const std::vector<uint32_t>&) override {}
  void Present(const Surface&) override { ++presents_; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  bool PollEvent(Event* event) override;
  // As in a window, no key is held while the back end has no focus.
  bool KeyDown(int vk) const override { return vk > 0 && vk < 256 && keys_[vk] && active_; }
  bool JoystickState(int) const override { return false; }
  PadState Pad(int slot) const override {
    return slot >= 0 && slot < kPadSlots ? pads_[slot] : PadState();
  }
  int TakeMouseOffsetX() override {
    int d = mouse_dx_;
    mouse_dx_ = 0;
    return d;
  }
  void CaptureMouse(bool on) override {
    if (on && !mouse_captured_) mouse_dx_ = 0;
    mouse_captured_ = on;
  }
  bool Active() const override { return active_; }
  uint64_t NowMs() const override { return now_ms_; }
  void WaitUntil(uint64_t ms) override;
  AudioDevice& Audio() override { return audio_; }

  // Driver side: input through the queue (at_ms: not before that time).
  void PushEvent(const Event& event, uint64_t at_ms = 0) {
    queue_.push_back({Pending::kEvent, event, 0, at_ms});
  }
  void PushMouseTravel(int dx, uint64_t at_ms = 0) {
    queue_.push_back({Pending::kTravel, Event(), dx, at_ms});
  }
  // Losing the focus lets every key go, as the window's back end does.
  void PushFocus(bool gained, uint64_t at_ms = 0) {
    queue_.push_back({Pending::kFocus, Event(), gained ? 1 : 0, at_ms});
  }
  // Driver side: held state set at once, for drivers that hold keys or
  // move the mouse between frames without events.
  void SetKey(int vk, bool down) {
    if (vk > 0 && vk < 256) keys_[vk] = down;
  }
  void MoveMouse(int dx) { mouse_dx_ += dx; }
  void SetPad(int slot, const PadState& pad) {
    if (slot >= 0 && slot < kPadSlots) pads_[slot] = pad;
  }
  void AdvanceTime(uint64_t ms) { now_ms_ += ms; }
  const std::string& Caption() const { return caption_; }
  int Presents() const { return presents_; }
  int BitsPerPixel() const { return bits_; }
  bool MouseCaptured() const { return mouse_captured_; }
  RecordingAudioDevice& Recorder() { return audio_; }

 private:
  struct Pending {
    enum Kind { kEvent, kTravel, kFocus } kind;
    Event event;
    int amount;  // travel in pixels; focus gained 1, lost 0
    uint64_t at_ms;
  };
  std::vector<Pending> queue_;
  bool keys_[256] = {};
  bool active_ = true;
  int mouse_dx_ = 0;
  bool mouse_captured_ = false;
  PadState pads_[kPadSlots];
  uint64_t now_ms_ = 0;
  std::string caption_;
  int presents_ = 0;
  int bits_ = 16;
  RecordingAudioDevice audio_;
};

}  // namespace platform
