// Wave files and the sound collection.
#include "platform/sound.h"

#include <gtest/gtest.h>

#include "tests/platform/temp_dir.h"

namespace platform_test {
namespace {

// Counts what the collection asks the device to prepare.
class PrepareCounter : public platform::RecordingAudioDevice {
 public:
  // Replaces the recording device's own Prepare without calling it, so a call only leaves its
  // count and the size of the latest list.
  void Prepare(const std::vector<const platform::Sound*>& sounds) override {
    ++prepares;
    last_count = sounds.size();
  }
  int prepares = 0;
  size_t last_count = 0;
};

TEST(Sound, LoadFileTakesWaveFilesOnly) {
  TempDir dir;
  const std::vector<uint8_t> wave = MakeWave({128, 200, 50});
  WriteBytes(dir.File("pain25_1.wav"), wave);
  std::vector<uint8_t> riff_avi = wave;
  // MakeWave puts "RIFF" at bytes 0 to 3, the size at 4 to 7 and "WAVE" at 8 to 11, so only the
  // form type changes here.
  std::copy_n("AVI ", 4, riff_avi.begin() + 8);
  WriteBytes(dir.File("movie.wav"), riff_avi);
  WriteBytes(dir.File("short.wav"), {'R', 'I', 'F', 'F'});

  platform::Sound sound("p1pain25");
  ASSERT_TRUE(sound.LoadFile(dir.File("pain25_1.wav")));
  EXPECT_EQ(sound.Wave(), wave);
  // Taken after the good load, so the loop can show that a refused file leaves both the old wave
  // and its version in place.
  const int version = sound.Version();
  for (const char* name : {"movie.wav", "short.wav", "missing.wav"}) {
    EXPECT_FALSE(sound.LoadFile(dir.File(name))) << name;
    EXPECT_EQ(sound.Wave(), wave) << name;
    EXPECT_EQ(sound.Version(), version) << name;
  }
  // The bytes are the same as before, yet the version must still grow.
  ASSERT_TRUE(sound.LoadFile(dir.File("pain25_1.wav")));
  EXPECT_GT(sound.Version(), version) << "a reload is a change for the device";
}

TEST(SoundList, RestorePreparesTheWholeCollection) {
  PrepareCounter device;
  platform::SoundList list(&device);
  list.Add("a");
  list.Add("b");
  list.Restore();
  // Exactly one call for two sounds, so neither Add prepares anything itself.
  EXPECT_EQ(device.prepares, 1);
  EXPECT_EQ(device.last_count, 2u);
  EXPECT_EQ(list.Find("b"), list.ByIndex(1));
  EXPECT_EQ(list.ByIndex(2), nullptr);
  list.Play(nullptr);
  EXPECT_TRUE(device.Played().empty());

  device.Shutdown();
  list.Play("a");
  EXPECT_TRUE(device.Played().empty()) << "nothing is heard while the device is down";
  device.Start();
  list.Play("a");
  list.Play("a");
  // Two, not three: the play made during the shutdown is not kept for later.
  EXPECT_EQ(device.Played().size(), 2u);

  platform::SoundList without_device;
  without_device.Add("a");
  without_device.Restore();
  without_device.Play("a");  // silent, no crash
}

}  // namespace
}  // namespace platform_test
