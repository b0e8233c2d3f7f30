// The SDL back end: window, presentation, keyboard, mouse, controller,
// clock and sound device.
//
// The 640x480 back surface is scaled, nearest neighbour and keeping its
// aspect, into the window or the full screen (SdlPresenter: a renderer
// where a GPU draws, else the game's own scaler into the window surface).
// In 8-bit mode each pixel first goes through a 65536-entry table to its
// nearest palette colour, so the reduced display really shows.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/backend.h"
#include "platform/keymap.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_pad_buttons.h"
#include "platform/sdl_present.h"
#include "platform/text_codec.h"

namespace platform {
namespace {

constexpr int kStickDeadZone = 16000;
constexpr int kTurnDeadZone = 8000;  // turning is proportional, so it starts earlier
constexpr int kTriggerPressed = 16000;

// SDL's controller buttons as the game names them; -1: not used.
int GameButton(int sdl_button) {
  for (const SdlPadButton& b : kSdlPadButtons)
    if (b.sdl == sdl_button) return b.game;
  return -1;
}

#ifdef __EMSCRIPTEN__
// A page's canvas keeps the game's 640x480 pixels and the page scales it:
// a resizable SDL window would follow the canvas's size on the page.
constexpr Uint32 kWindowFlags = 0;
#else
constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE;
#endif

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(int window_scale) : window_scale_(window_scale) {
    audio_.Start();  // silent when there is no device
  }

  ~SdlBackend() override {
    audio_.Shutdown();
    for (SDL_GameController*& c : controllers_)
      if (c) SDL_GameControllerClose(c);
    DestroyWindow();
    SDL_Quit();
  }

  bool InitDisplay(bool full_screen, int bits_per_pixel) override {
    bits_ = bits_per_pixel;
    if (!window_ && !CreateWindow()) return false;
    SDL_SetWindowFullscreen(window_, full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return true;
  }

  // The window stays open between finalize and initialize, so a display
  // switch does not lose the window's focus or place.
  void FinalizeDisplay() override {}

  void SetPalette(const std::vector<uint32_t>& palette) override {
    palette_ = palette;
    reduction_.clear();
  }

  void Present(const Surface& surface) override {
    int out_w = 0, out_h = 0;
    if (!presenter_.OutputSize(&out_w, &out_h)) return;
    const Pixel16* pixels = bits_ == 8 ? Reduce(surface) : surface.Pixels();
    presenter_.Show(pixels, surface.Width(), surface.Height(), Letterbox(out_w, out_h));
  }

  void SetCaption(const std::string& caption_cp1251) override {
    if (caption_cp1251 == caption_) return;
    caption_ = caption_cp1251;
    if (window_) SDL_SetWindowTitle(window_, Cp1251ToUtf8(caption_).c_str());
  }

  bool PollEvent(Event* event) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (Translate(e, event)) return true;
    }
    return false;
  }

  bool KeyDown(int vk) const override { return vk > 0 && vk < 256 && keys_[vk] && Active(); }

  bool JoystickState(int state) const override {
    SDL_GameController* controller = OnlyController();
    if (!controller || !Active()) return false;
    const auto axis = [&](SDL_GameControllerAxis a) {
      return SDL_GameControllerGetAxis(controller, a);
    };
    const auto button = [&](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(controller, b) != 0;
    };
    switch (state) {
      case 0:
        return button(SDL_CONTROLLER_BUTTON_DPAD_UP) ||
               axis(SDL_CONTROLLER_AXIS_LEFTY) < -kStickDeadZone;
      case 1:
        return button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ||
               axis(SDL_CONTROLLER_AXIS_LEFTY) > kStickDeadZone;
      case 2:
        return button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ||
               axis(SDL_CONTROLLER_AXIS_LEFTX) < -kStickDeadZone;
      case 3:
        return button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ||
               axis(SDL_CONTROLLER_AXIS_LEFTX) > kStickDeadZone;
      default: {
        // State 3 + n is button n, counted from 1 in SDL's button order.
        const int index = state - 4;
        return index >= 0 && index < SDL_CONTROLLER_BUTTON_MAX &&
               button(static_cast<SDL_GameControllerButton>(index));
      }
    }
  }

  PadState Pad(int slot) const override {
    PadState pad;
    if (slot < 0 || slot >= kPadSlots || !controllers_[slot]) return pad;
    SDL_GameController* c = controllers_[slot];
    const auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(c, a); };
    const auto button = [&](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(c, b) != 0;
    };
    const auto direction = [](int stick, bool low, bool high) {
      if (low || stick < -kStickDeadZone) return -1;
      if (high || stick > kStickDeadZone) return 1;
      return 0;
    };
    pad.connected = true;
    pad.move_x = direction(axis(SDL_CONTROLLER_AXIS_LEFTX), button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                           button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    pad.move_y = direction(axis(SDL_CONTROLLER_AXIS_LEFTY), button(SDL_CONTROLLER_BUTTON_DPAD_UP),
                           button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    const int turn = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    if (std::abs(turn) > kTurnDeadZone) pad.turn = std::max(-1.0, turn / 32767.0);
    pad.fire =
        button(SDL_CONTROLLER_BUTTON_A) || axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerPressed;
    return pad;
  }

  int TakeMouseOffsetX() override {
    // Motion still queued counts too, without disturbing other events.
    SDL_PumpEvents();
    SDL_Event motion[64];
    int n;
    while ((n = SDL_PeepEvents(motion, 64, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION)) > 0) {
      for (int i = 0; i < n; ++i) mouse_travel_ += motion[i].motion.xrel;
    }
    // Desktop pixels, not divided by the window's zoom: the turn rate is
    // the same in every window size.
    const int whole = static_cast<int>(mouse_travel_);
    mouse_travel_ = 0;
    return whole;
  }

  void CaptureMouse(bool on) override {
    if (on == mouse_captured_) return;
    mouse_captured_ = on;
    if (on) {
      SDL_FlushEvent(SDL_MOUSEMOTION);
      mouse_travel_ = 0;
    }
    // Relative mode holds the pointer and reports travel without it ever
    // stopping at a screen edge; where it is refused the cursor is at
    // least hidden.  Free, the pointer may leave the window.
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0) SDL_ShowCursor(SDL_DISABLE);
  }

  bool Active() const override {
    if (!window_) return false;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & SDL_WINDOW_INPUT_FOCUS) && !(flags & SDL_WINDOW_MINIMIZED);
  }

  uint64_t NowMs() const override { return SDL_GetTicks64(); }

  void WaitUntil(uint64_t ms) override {
    const uint64_t now = NowMs();
    if (ms <= now) return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint64_t>(ms - now, 1000)));
  }

  AudioDevice& Audio() override { return audio_; }

 private:
  bool CreateWindow() {
    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    // The asked multiple of 640x480, else the largest whole one that fits,
    // leaving room for the title bar.
    const int scale =
        window_scale_ > 0
            ? window_scale_
            : std::max(1, std::min(usable.w / kScreenWidth, (usable.h - 40) / kScreenHeight));
    window_ = SDL_CreateWindow(Cp1251ToUtf8(caption_).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, kScreenWidth * scale, kScreenHeight * scale,
                               kWindowFlags);
    if (!window_) return false;
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 2, kScreenHeight / 2);
    if (!presenter_.Open(window_)) {
      DestroyWindow();
      return false;
    }
    // The pointer is hidden over the window and captured only in a live
    // match (CaptureMouse).
    SDL_ShowCursor(SDL_DISABLE);
    if (mouse_captured_ && SDL_SetRelativeMouseMode(SDL_TRUE) != 0) mouse_captured_ = false;
    SDL_StopTextInput();  // keys only: no input-method windows
    return true;
  }

  void DestroyWindow() {
    presenter_.Close();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }

  // The largest rectangle of the surface's aspect inside w x h, centred.
  SDL_Rect Letterbox(int w, int h) const {
    const double scale =
        std::min(w / static_cast<double>(kScreenWidth), h / static_cast<double>(kScreenHeight));
    SDL_Rect r;
    r.w = static_cast<int>(kScreenWidth * scale);
    r.h = static_cast<int>(kScreenHeight * scale);
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
  }

  // 8-bit display: each 5-6-5 value to its nearest palette entry.
  const Pixel16* Reduce(const Surface& surface) {
    if (reduction_.empty()) BuildReduction();
    const size_t count = static_cast<size_t>(surface.Width()) * surface.Height();
    reduced_.resize(count);
    const Pixel16* in = surface.Pixels();
    for (size_t i = 0; i < count; ++i) reduced_[i] = reduction_[in[i]];
    return reduced_.data();
  }

  void BuildReduction() {
    std::vector<uint32_t> palette = palette_;
    if (palette.empty()) {  // no palette given: an even 3-3-2 one
      for (int i = 0; i < 256; ++i) {
        palette.push_back(
            MakeColor((i >> 5) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 255 / 3));
      }
    }
    // Sorted by red, the search for a colour's nearest entry walks out
    // from its red value and stops once red alone is farther than the best.
    std::sort(palette.begin(), palette.end(), [](ColorRef a, ColorRef b) {
      return RedOf(a) != RedOf(b) ? RedOf(a) < RedOf(b) : a < b;
    });
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    const int n = static_cast<int>(palette.size());
    std::vector<int> red(n), green(n), blue(n);
    for (int i = 0; i < n; ++i) {
      red[i] = RedOf(palette[i]);
      green[i] = GreenOf(palette[i]);
      blue[i] = BlueOf(palette[i]);
    }
    reduction_.resize(65536);
    for (int p = 0; p < 65536; ++p) {
      const ColorRef c = FromPixel16(static_cast<Pixel16>(p));
      const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
      const int start = static_cast<int>(std::lower_bound(red.begin(), red.end(), r) - red.begin());
      int best = std::min(start, n - 1), best_distance = 1 << 30;
      const auto consider = [&](int i) {
        const int dr = r - red[i];
        if (dr * dr >= best_distance) return false;
        const int dg = g - green[i], db = b - blue[i];
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
          best_distance = distance;
          best = i;
        }
        return true;
      };
      for (int i = start; i < n && consider(i); ++i) {
      }
      for (int i = start - 1; i >= 0 && consider(i); --i) {
      }
      reduction_[p] = ToPixel16(palette[best]);
    }
  }

  // The slot of a controller by its joystick instance id; -1: none.
  int SlotOf(SDL_JoystickID id) const {
    for (int slot = 0; slot < kPadSlots; ++slot)
      if (controllers_[slot] &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers_[slot])) == id)
        return slot;
    return -1;
  }

  // The one connected controller, or null when none or two are.
  SDL_GameController* OnlyController() const {
    if (controllers_[0] && controllers_[1]) return nullptr;
    return controllers_[0] ? controllers_[0] : controllers_[1];
  }

  // A controller plugged in (device index) takes the first free slot; a
  // third one is left alone.
  bool PlugController(int device_index, Event* event) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (SlotOf(id) >= 0) return false;  // announced twice
    for (int slot = 0; slot < kPadSlots; ++slot) {
      if (controllers_[slot]) continue;
      controllers_[slot] = SDL_GameControllerOpen(device_index);
      if (!controllers_[slot]) return false;
      event->type = Event::Type::PadAdded;
      event->pad = slot;
      return true;
    }
    return false;
  }

  // A third controller, plugged in while both slots were taken, takes the
  // slot that has just been freed.
  void AdoptWaitingController(int slot) {
    for (int i = 0; i < SDL_NumJoysticks() && !controllers_[slot]; ++i)
      if (SDL_IsGameController(i) && SlotOf(SDL_JoystickGetDeviceInstanceID(i)) < 0)
        controllers_[slot] = SDL_GameControllerOpen(i);
  }

  bool UnplugController(SDL_JoystickID id, Event* event) {
    const int slot = SlotOf(id);
    if (slot < 0) return false;
    SDL_GameControllerClose(controllers_[slot]);
    controllers_[slot] = nullptr;
    AdoptWaitingController(slot);
    event->type = Event::Type::PadRemoved;
    event->pad = slot;
    return true;
  }

  void ReleaseAllKeys() { std::fill(std::begin(keys_), std::end(keys_), false); }

  // One SDL event to a game event; false when the game gets none for it.
  bool Translate(const SDL_Event& e, Event* event) {
    switch (e.type) {
      case SDL_QUIT:
        event->type = Event::Type::Close;
        return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAllKeys();
        return false;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const int vk = VirtualKeyFromScancode(e.key.keysym.scancode);
        if (vk <= 0 || vk > 255) return false;
        const bool down = e.type == SDL_KEYDOWN;
        keys_[vk] = down;
        event->type = down ? Event::Type::KeyDown : Event::Type::KeyUp;
        event->key = vk;
        event->shift = (e.key.keysym.mod & KMOD_SHIFT) ? kShiftFlag : 0;
        return true;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int button = e.button.button == SDL_BUTTON_LEFT     ? 1
                           : e.button.button == SDL_BUTTON_RIGHT  ? 2
                           : e.button.button == SDL_BUTTON_MIDDLE ? 3
                                                                  : 0;
        if (button == 0) return false;
        event->type = e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::MouseDown : Event::Type::MouseUp;
        event->button = button;
        return true;
      }
      case SDL_MOUSEMOTION:
        mouse_travel_ += e.motion.xrel;
        return false;
      case SDL_CONTROLLERDEVICEADDED:
        return PlugController(e.cdevice.which, event);
      case SDL_CONTROLLERDEVICEREMOVED:
        return UnplugController(e.cdevice.which, event);
      case SDL_CONTROLLERBUTTONDOWN: {
        const int slot = SlotOf(e.cbutton.which);
        const int button = GameButton(e.cbutton.button);
        if (slot < 0 || button < 0) return false;
        event->type = Event::Type::PadDown;
        event->pad = slot;
        event->button = button;
        return true;
      }
      case SDL_AUDIODEVICEREMOVED:
        if (!e.adevice.iscapture) audio_.DeviceLost();
        return false;
      default:
        return false;
    }
  }

  SDL_Window* window_ = nullptr;
  SdlPresenter presenter_;
  int bits_ = 16;
  int window_scale_ = 0;  // 0: the largest that fits
  std::string caption_;
  std::vector<uint32_t> palette_;
  std::vector<Pixel16> reduction_;
  std::vector<Pixel16> reduced_;
  bool keys_[256] = {};
  double mouse_travel_ = 0;  // desktop pixels not yet taken
  bool mouse_captured_ = false;
  SDL_GameController* controllers_[kPadSlots] = {};
  SdlAudioDevice audio_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(int window_scale) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional: no controllers without it
  return std::make_unique<SdlBackend>(window_scale);
}

}  // namespace platform
