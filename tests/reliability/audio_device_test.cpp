// The real sound device (SDL2_mixer) when there is no device, and when the
// device goes away while sounds are playing: silence, never a failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dx_file.h"
#include "platform/sdl_audio.h"
#include "platform/sound.h"

namespace {

// The shipped sound collection, as the game loads it.
void LoadSounds(platform::SoundList* list) {
  std::string error;
  ASSERT_TRUE(list->Load(KB_BUILD_DIR "/baseru/system/snd.dx", &error)) << error;
  ASSERT_GT(list->Count(), 0);
}

void PlayEverything(platform::SoundList& list) {
  for (int i = 0; i < list.Count(); ++i) list.Play(list.ByIndex(i));
}

TEST(SdlAudioDevice, WithNoDeviceEverythingIsSilent) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  platform::SdlAudioDevice device;
  EXPECT_FALSE(device.Start());
  EXPECT_FALSE(device.Running());
  platform::SoundList list(&device);
  LoadSounds(&list);
  PlayEverything(list);
  device.DeviceLost();  // reopening fails again: still silent
  EXPECT_FALSE(device.Running());
  PlayEverything(list);
  device.Shutdown();
  device.Shutdown();
}

TEST(SdlAudioDevice, LostWhilePlayingGoesOnAfterwards) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::SdlAudioDevice device;
  ASSERT_TRUE(device.Start());
  platform::SoundList list(&device);
  LoadSounds(&list);
  PlayEverything(list);
  device.DeviceLost();  // the dummy driver reopens
  EXPECT_TRUE(device.Running());
  PlayEverything(list);
  device.Shutdown();  // gone for good
  EXPECT_FALSE(device.Running());
  PlayEverything(list);
  // New data while it is gone, then the device is back.
  list.ByIndex(0)->SetWave(list.ByIndex(1)->Wave());
  list.Restore();
  ASSERT_TRUE(device.Start());
  PlayEverything(list);
  // A sound whose data is not a wave plays nothing.
  list.ByIndex(0)->SetWave(std::vector<uint8_t>(100, 7));
  PlayEverything(list);
  device.Shutdown();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
