// The SDL back end on SDL's dummy video and audio drivers: it opens,
// presents in 16 and 8 bits, keeps time and plays without a sound card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/backend.h"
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

}  // namespace
