// The SDL back end on SDL's dummy video and audio drivers: it opens,
// presents in 16 and 8 bits, keeps time and plays without a sound card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/testing/virtual_mouse.h"
#include "platform/testing/virtual_pad.h"
#include "platform/text_codec.h"
#include "tests/platform/temp_dir.h"

namespace {

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend_ = platform::MakeSdlBackend();
    ASSERT_NE(backend_, nullptr);
  }
  std::unique_ptr<platform::Backend> backend_;
};

TEST_F(SdlBackendTest, OpensPresentsAndSwitchesModes) {
  ASSERT_TRUE(backend_->InitDisplay(false, 16));
  backend_->SetCaption(platform::Cp1251("Клацбой   (fps:40)"));
  platform::Surface surface;
  surface.Fill(0xF800);
  backend_->Present(surface);
  backend_->SetPalette(std::vector<uint32_t>(256, platform::MakeColor(0, 0, 255)));
  ASSERT_TRUE(backend_->InitDisplay(true, 8));
  backend_->Present(surface);
  backend_->FinalizeDisplay();
  ASSERT_TRUE(backend_->InitDisplay(false, 16));
  backend_->Present(surface);
  platform::Event event;
  while (backend_->PollEvent(&event)) {
    EXPECT_NE(event.type, platform::Event::Type::KeyDown) << "no key was pressed";
  }
  EXPECT_FALSE(backend_->KeyDown(65));
  EXPECT_FALSE(backend_->JoystickState(0));
}

// Player 2 turns by the travel in desktop pixels: the same hand movement
// turns him as far in a 1x, 2x or 3x window (a window-pixel count would be
// divided by the zoom).  Motion read by the event loop and motion still
// queued both count, once; travel made before a capture is dropped.
TEST(SdlBackendMouse, TravelIsInDesktopPixelsAtEveryWindowScale) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto push_motion = [](int xrel) { ASSERT_TRUE(platform::PushMouseMotion(xrel)); };
  for (int scale : {1, 2, 3}) {
    std::unique_ptr<platform::Backend> backend = platform::MakeSdlBackend(scale);
    ASSERT_TRUE(backend->InitDisplay(false, 16)) << scale;
    backend->CaptureMouse(true);
    push_motion(500);
    backend->CaptureMouse(false);
    backend->CaptureMouse(true);  // what was made while free is gone
    push_motion(12);
    platform::Event event;
    while (backend->PollEvent(&event)) {
    }
    push_motion(20);
    push_motion(5);
    EXPECT_EQ(backend->TakeMouseOffsetX(), 37) << "window scale " << scale;
    EXPECT_EQ(backend->TakeMouseOffsetX(), 0) << "window scale " << scale;
    backend->FinalizeDisplay();
  }
}

TEST_F(SdlBackendTest, ClockAdvancesAndWaitingReturns) {
  const uint64_t start = backend_->NowMs();
  backend_->WaitUntil(start + 30);
  backend_->WaitUntil(start);  // in the past: returns at once
  EXPECT_GE(backend_->NowMs(), start);
}

TEST_F(SdlBackendTest, SoundsPlayOnTheDeviceAndStopWhenShutDown) {
  platform::AudioDevice& audio = backend_->Audio();
  ASSERT_TRUE(audio.Start());
  EXPECT_TRUE(audio.Running());
  platform::Sound sound("expl");
  sound.SetWave(platform_test::MakeWave(std::vector<uint8_t>(4000, 200)));
  platform::Sound empty("noammo");
  platform::Sound broken("bad");
  broken.SetWave({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  audio.Prepare({&sound, &empty, &broken});
  for (int i = 0; i < 80; ++i) audio.Play(sound);  // more plays than channels
  audio.Play(empty);
  audio.Play(broken);
  sound.SetWave(platform_test::MakeWave(std::vector<uint8_t>(10, 100)));
  audio.Play(sound);  // changed since it was prepared
  audio.Shutdown();
  EXPECT_FALSE(audio.Running());
  audio.Play(sound);
  ASSERT_TRUE(audio.Start());
  audio.Play(sound);
  audio.Prepare({});
}

// No sound device: one line says the game plays silently, however often
// the device is tried (start-up, "sound 1", a lost device), and nothing of
// the audio libraries' own complaints.
TEST(SdlAudio, WithoutADeviceSaysOnceThatTheGamePlaysSilently) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  std::unique_ptr<platform::Backend> backend = platform::MakeSdlBackend();  // tries at once
  ASSERT_NE(backend, nullptr);
  EXPECT_FALSE(backend->Audio().Start());
  EXPECT_FALSE(backend->Audio().Start());
  backend->Audio().Shutdown();
  EXPECT_FALSE(backend->Audio().Start());
  const std::string said = testing::internal::GetCapturedStderr();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(said.find("plays silently"), said.rfind("plays silently")) << said;
  EXPECT_NE(said.find("klatsboy: no sound device"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_FALSE(backend->Audio().Running());
}

// Every event waiting now, in order.
std::vector<platform::Event> Drain(platform::Backend& backend) {
  std::vector<platform::Event> events;
  platform::Event event;
  while (backend.PollEvent(&event)) events.push_back(event);
  return events;
}

bool Has(const std::vector<platform::Event>& events, platform::Event::Type type, int pad,
         int button = -1) {
  for (const platform::Event& e : events)
    if (e.type == type && e.pad == pad && (button < 0 || e.button == button)) return true;
  return false;
}

// Controllers plugged in take slots in order, report their sticks, trigger
// and buttons, and give their slot back when unplugged.
TEST_F(SdlBackendTest, ControllersComeAndGoInTheirSlots) {
  using Type = platform::Event::Type;
  auto first = std::make_unique<platform::VirtualPad>();
  if (!first->Attached()) GTEST_SKIP() << "SDL offers no virtual controllers here";
  platform::VirtualPad second;
  ASSERT_TRUE(second.Attached());
  const auto plugged = Drain(*backend_);
  EXPECT_TRUE(Has(plugged, Type::PadAdded, 0));
  EXPECT_TRUE(Has(plugged, Type::PadAdded, 1));

  first->SetAxis(platform::PadAxis::kLeftY, -30000);
  first->SetAxis(platform::PadAxis::kRightX, 32767);
  second.SetAxis(platform::PadAxis::kLeftX, 30000);
  second.SetAxis(platform::PadAxis::kRightTrigger, 32767);
  second.SetButton(platform::kPadY, true);
  const auto pressed = Drain(*backend_);
  EXPECT_TRUE(Has(pressed, Type::PadDown, 1, platform::kPadY));
  const platform::PadState p0 = backend_->Pad(0), p1 = backend_->Pad(1);
  EXPECT_TRUE(p0.connected);
  EXPECT_EQ(p0.move_y, -1);
  EXPECT_EQ(p0.move_x, 0);
  EXPECT_DOUBLE_EQ(p0.turn, 1.0);
  EXPECT_FALSE(p0.fire);
  EXPECT_EQ(p1.move_x, 1);
  EXPECT_TRUE(p1.fire);
  EXPECT_FALSE(backend_->JoystickState(0)) << "two controllers are no joystick";

  first.reset();  // unplugged mid-game
  EXPECT_TRUE(Has(Drain(*backend_), Type::PadRemoved, 0));
  EXPECT_FALSE(backend_->Pad(0).connected);
  EXPECT_TRUE(backend_->Pad(1).connected);

  platform::VirtualPad third;  // takes the free slot
  EXPECT_TRUE(Has(Drain(*backend_), Type::PadAdded, 0));
  third.SetButton(platform::kPadA, true);
  const auto pressed_a = Drain(*backend_);
  EXPECT_TRUE(Has(pressed_a, Type::PadDown, 0, platform::kPadA));
  EXPECT_TRUE(backend_->Pad(0).fire);
}

}  // namespace
