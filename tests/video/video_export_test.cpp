// Demo to video: `kbtool demo video` run as a player runs it, its output
// read back with libavformat, and compared with the game's own replay of
// the same frames (screenshots, sounds played).
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../demo/game_data_dir.h"
#include "../support/hang_guard.h"
#include "../support/shipped_demos.h"
#include "app/frame_loop.h"
#include "app/match_screen.h"
#include "app/startup.h"
#include "game/world/demo_length.h"
#include "media_probe.h"
#include "video/frame_pixels.h"
#include "video/progress.h"
#include "video/sound_track.h"

namespace {

namespace fs = std::filesystem;
using video::kSamplesPerFrame;

struct ToolRun {
  int status = -1;
  std::string out, err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// kbtool with the arguments (each quoted), its exit status and output.
ToolRun Kbtool(const std::vector<std::string>& args, const fs::path& scratch) {
  // The command goes through a shell, so the quotes keep a path with spaces in one piece; an
  // argument must not contain a single quote itself.
  std::string command = std::string("'") + KB_BUILD_DIR + "/kbtool'";
  for (const std::string& a : args) command += " '" + a + "'";
  const fs::path out = scratch / "kbtool.out", err = scratch / "kbtool.err";
  command += " >'" + out.string() + "' 2>'" + err.string() + "'";
  ToolRun run;
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, not an exit code. A shell ended by a signal gives -1, which
  // equals no status the tests expect.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

// The game's own replay of the demo as kbtool runs it (same seed, same
// start-up, no limits), to compare frames and sounds with.
class GameReplay {
 public:
  GameReplay(const std::string& root, const std::string& entry) : g(backend, root) {
    demo_test::StartUpAndReplay(g, entry, 1);
    // The sounds at indexes 0 to 9 are taken as the weapon sounds; an index without a sound is
    // skipped. Names are kept because the recorder's list of played sounds is matched by name.
    for (int w = 0; w < 10; ++w)
      if (const platform::Sound* s = g.snd.ByIndex(w)) weapon_sounds.insert(s->Name());
  }
  // Plays one frame, or returns false once the match has ended or its screen has been left, which
  // is what stops the callers' loops before their own goal is met.
  bool Step() {
    if (!g.MatchActive || g.GameState != game::gsMatch) return false;
    const size_t before = backend.Recorder().Played().size();
    // 25 ms is one frame at 40 frames a second. The clock has to move before the timer is called.
    backend.AdvanceTime(25);
    app::TimeTimer(g);
    const auto& played = backend.Recorder().Played();
    // Entries from `before` on were added by this step. They are filed under the frame number
    // reached after the timer ran, the same numbering the PNG names use.
    for (size_t i = before; i < played.size(); ++i)
      if (weapon_sounds.count(played[i])) shot_frames.insert(g.MatchFrames);
    return true;
  }

  // Must stay declared ahead of g: members are built in declaration order, and g's constructor
  // takes the backend.
  platform::HeadlessBackend backend;
  game::TGameform g;
  std::set<std::string> weapon_sounds;
  std::set<uint64_t> shot_frames;  // frames in which a weapon sounded
};

class VideoExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests can rely on the demo and
    // frames set below.
    if (!demo_test::GameDataDir::Available()) GTEST_SKIP() << "no generated game data";
    scratch = fs::path(dir.Root()) / "scratch";
    fs::create_directories(scratch);
    const fs::path shipped = testing_support::LongestShippedDemo();
    ASSERT_FALSE(shipped.empty());
    demo = dir.Path("demos/shipped.kdm");
    fs::copy_file(shipped, demo);
    frames = world::DemoFramesOfFile(demo);
    // More than 400 frames is over ten seconds, which leaves room for the ranges up to 3.5 seconds
    // and for a four-second stretch that starts later.
    ASSERT_GT(frames, 400);
  }

  // A four-second stretch with the first shot the game plays in it.
  int FirstShotSecond() {
    // Plays only as far as the first weapon sound. With no shot at all the result is 0, and the
    // caller's count of checked shots then fails the test.
    GameReplay replay(dir.Root(), "shipped.kdm");
    while (replay.shot_frames.empty() && replay.Step()) {
    }
    if (replay.shot_frames.empty()) return 0;
    const int second = static_cast<int>(*replay.shot_frames.begin() / 40);
    // Starts a second ahead of the shot, but early enough for four whole seconds to remain. A
    // first shot at frame 500 of 2000 is in second 12, so the stretch starts at 11 and holds
    // frames 441 to 600. A shot in the first second would give -1, which is raised to 0.
    return std::max(0, std::min<int>(second - 1, static_cast<int>(frames / 40) - 4));
  }

  demo_test::GameDataDir dir;
  fs::path scratch;
  std::string demo;
  int64_t frames = 0;
};

TEST_F(VideoExport, Mp4RangeDecodesAtFortyFramesWithSoundWhereShotsFire) {
  const int from = FirstShotSecond(), to = from + 4;
  const std::string out = (scratch / "clip.mp4").string();
  const ToolRun run = Kbtool({"demo", "video", demo, "-o", out, "--data", dir.Root(), "--scale",
                              "1", "--from", std::to_string(from), "--to", std::to_string(to)},
                             scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  // Four seconds at 40 frames a second are 160 frames; the progress text goes to the error stream.
  EXPECT_NE(run.err.find("160/160 frames"), std::string::npos) << run.err;

  const video_test::Probe probe = video_test::ProbeFile(out);
  ASSERT_TRUE(probe.opened);
  EXPECT_EQ(probe.video_codec, "h264");
  EXPECT_EQ(probe.audio_codec, "aac");
  EXPECT_EQ(probe.width, 640);
  EXPECT_EQ(probe.height, 480);
  // Compared as a fraction, so 40/1 and 80/2 are both accepted.
  EXPECT_EQ(probe.frame_rate.num, 40 * probe.frame_rate.den);
  const int64_t want = 40 * (to - from);
  EXPECT_NEAR(probe.video_frames, want, 1);
  // One video frame's worth of sound is tolerated, since sound codecs work in blocks of their own
  // length that need not end where the pictures do.
  EXPECT_NEAR(probe.AudioSamples(), want * kSamplesPerFrame, kSamplesPerFrame);

  // Loud where the game played a weapon sound; the range was chosen to
  // hold at least one.
  GameReplay replay(dir.Root(), "shipped.kdm");
  // A fresh replay, run to the end of the range, because the one that chose the range stopped at
  // its first shot.
  while (replay.g.MatchFrames < static_cast<uint64_t>(to * 40) && replay.Step()) {
  }
  int checked = 0;
  for (uint64_t f : replay.shot_frames) {
    // The range leaves out its start frame and includes its end: from 11 to 15 means frames 441 to
    // 600.
    if (f <= static_cast<uint64_t>(from * 40) || f > static_cast<uint64_t>(to * 40)) continue;
    // The clip's sound starts with frame from * 40 + 1, so with from at 11, frame 441 begins at
    // sample 0 and frame 500 begins 59 frames of sound later.
    const int64_t at = (static_cast<int64_t>(f) - from * 40 - 1) * kSamplesPerFrame;
    float peak = 0;
    // Looks at the shot's frame and one frame on either side, kept inside the decoded sound, so a
    // small shift from the codec does not matter. Sample i has its left and right values at 2 * i
    // and 2 * i + 1.
    for (int64_t i = std::max<int64_t>(at - kSamplesPerFrame, 0);
         i < std::min<int64_t>(at + 2 * kSamplesPerFrame, probe.AudioSamples()); ++i)
      peak = std::max({peak, std::fabs(probe.audio[2 * i]), std::fabs(probe.audio[2 * i + 1])});
    EXPECT_GT(peak, 0.05f) << "silent at the shot of frame " << f;
    ++checked;
  }
  // Without this the loop could pass by finding no shot in the range.
  EXPECT_GT(checked, 0);
}

TEST_F(VideoExport, WebmHoldsVp9AndOpus) {
  const std::string out = (scratch / "clip.webm").string();
  const ToolRun run =
      Kbtool({"demo", "video", demo, "-o", out, "--data", dir.Root(), "--to", "2"}, scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  const video_test::Probe probe = video_test::ProbeFile(out);
  ASSERT_TRUE(probe.opened);
  EXPECT_EQ(probe.video_codec, "vp9");
  EXPECT_EQ(probe.audio_codec, "opus");
  EXPECT_EQ(probe.width, 1280);  // scale 2 unless asked
  EXPECT_EQ(probe.height, 960);
  // No --from is given, so the clip runs from the start of the demo for two seconds, 80 frames.
  EXPECT_NEAR(probe.video_frames, 80, 1);
  EXPECT_NEAR(probe.AudioSamples(), 80 * kSamplesPerFrame, kSamplesPerFrame);
}

// Uses libpng's simplified reader: the first call reads the header, and the second converts the
// pixels to the format set in between. The format must be set before PNG_IMAGE_SIZE, which depends
// on it. A file that cannot be read gives an image of width 0.
video::RgbImage ReadPng(const fs::path& path) {
  video::RgbImage image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) image = {};
  return image;
}

// A 24-bit bottom-up BMP as the game writes it, top row first as RGB.
video::RgbImage ReadBmp(const fs::path& path) {
  const std::string bytes = ReadText(path);
  video::RgbImage image;
  if (bytes.size() < 54) return image;
  // Joins only the low three bytes of a field, enough for sizes below 16777216. The casts to
  // unsigned keep bytes above 127 from turning negative.
  auto le32 = [&](size_t at) {
    return static_cast<int>(static_cast<uint8_t>(bytes[at]) |
                            static_cast<uint8_t>(bytes[at + 1]) << 8 |
                            static_cast<uint8_t>(bytes[at + 2]) << 16);
  };
  image.width = le32(18);
  image.height = le32(22);
  // BMP rows are padded to a multiple of four bytes: a width of 2 needs 6 bytes and takes 8, while
  // 640 needs 1920 and takes no padding.
  const size_t row = (static_cast<size_t>(image.width) * 3 + 3) / 4 * 4;
  if (bytes.size() < 54 + row * image.height) return {};
  // The file holds the bottom row first, so starting at the last stored row yields the top of the
  // picture first. Each pixel is stored blue, green, red and is turned round here to match the PNG
  // data.
  for (int y = image.height - 1; y >= 0; --y)
    for (int x = 0; x < image.width; ++x) {
      const size_t at = 54 + row * y + 3 * x;
      image.rgb.insert(image.rgb.end(),
                       {static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                        static_cast<uint8_t>(bytes[at])});
    }
  return image;
}

TEST_F(VideoExport, PngFramesAreTheGamesScreenshots) {
  const fs::path pngs = scratch / "frames";
  const ToolRun run = Kbtool({"demo", "video", demo, "--png", pngs.string(), "--data", dir.Root(),
                              "--scale", "1", "--from", "3", "--to", "3.5"},
                             scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(pngs)) names.push_back(entry.path().filename());
  // A directory is listed in no particular order; with the zero-padded names, sorting puts the
  // frames in number order.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "000121.png");
  EXPECT_EQ(names.back(), "000140.png");

  GameReplay replay(dir.Root(), "shipped.kdm");
  // The step of 19 visits just 121 and 140, the first and last picture. One replay serves both
  // because it only has to move forward.
  for (uint64_t frame = 121; frame <= 140; frame += 19) {
    while (replay.g.MatchFrames < frame && replay.Step()) {
    }
    const fs::path shot = scratch / "shot.bmp";
    ASSERT_TRUE(app::SaveSurfaceBmp(replay.g, shot.string()));
    char name[16];
    std::snprintf(name, sizeof name, "%06llu.png", static_cast<unsigned long long>(frame));
    const video::RgbImage png = ReadPng(pngs / name), bmp = ReadBmp(shot);
    // Two unreadable images would both be empty and compare equal, so the size is checked first.
    ASSERT_EQ(png.width, 640);
    // EXPECT_TRUE keeps a mismatch from printing both pixel arrays, 921600 bytes each.
    EXPECT_TRUE(png.rgb == bmp.rgb) << "frame " << frame << " differs from the screenshot";
  }

  // Scaled frames are the same pixels, each a square.
  const fs::path big = scratch / "big";
  // 0.025 seconds is a single frame, so this run writes frame 121 alone, at three times the size.
  ASSERT_EQ(Kbtool({"demo", "video", demo, "--png", big.string(), "--data", dir.Root(), "--scale",
                    "3", "--from", "3", "--to", "3.025"},
                   scratch)
                .status,
            0);
  const video::RgbImage scaled = ReadPng(big / "000121.png");
  EXPECT_TRUE(scaled.rgb == video::ScaleNearest(ReadPng(pngs / "000121.png"), 3).rgb);
}

TEST_F(VideoExport, RefusesWhatMakesNoVideo) {
  const std::string out = (scratch / "x.mp4").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const std::string data = dir.Root();
  // Status 2 stands for a command line that is refused, and 1 for a run that fails on its files or
  // its range. Each text is a fragment that must appear on the error stream.
  const Case cases[] = {
      {{"demo", "video", demo, "--data", data}, 2, "either -o"},
      {{"demo", "video", demo, "-o", out, "--png", scratch.string()}, 2, "either -o"},
      {{"demo", "video", demo, "-o", (scratch / "x.avi").string()}, 2, ".mp4 or .webm"},
      {{"demo", "video", demo, "-o", out, "--scale", "0"}, 2, "--scale"},
      {{"demo", "video", demo, "-o", out, "--scale", "2x"}, 2, "--scale"},
      {{"demo", "video", demo, "-o", out, "--from", "-1"}, 2, "--from"},
      {{"demo", "video", demo, "-o", out, "--from", "5", "--to", "4"}, 2, "--to"},
      {{"demo", "video", demo, "-o", out, "--fast", "1"}, 2, "unknown option"},
      {{"demo", "video", demo, "-o"}, 2, "wants a value"},
      {{"demo", "video", demo, "-o", "/nonexistent/dir/x.mp4", "--data", data, "--to", "1"},
       1,
       "cannot write"},
      {{"demo", "video", demo, "-o", out, "--data", data, "--from", "100000"}, 1, "only"},
      {{"demo", "video", (scratch / "missing.kdm").string(), "-o", out, "--data", data},
       1,
       "missing.kdm: No such file"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Kbtool(c.args, scratch);
    EXPECT_EQ(run.status, c.status) << c.args.back();
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // Several refused commands name this output, and none of them may leave a file there, not even
  // an empty one.
  EXPECT_FALSE(fs::exists(out));

  // A file cut inside a frame plays its whole frames, and says so.
  std::string bytes = ReadText(demo);
  // The extra 7 bytes make the file stop partway through a frame.
  bytes.resize(world::kDemoHeaderSize + world::kDemoTablesSize + 20 * 60 + 7);
  const fs::path cut = scratch / "cut.kdm";
  std::ofstream(cut, std::ios::binary) << bytes;
  const ToolRun run = Kbtool({"demo", "video", cut.string(), "--png", (scratch / "cut").string(),
                              "--data", data, "--scale", "1"},
                             scratch);
  EXPECT_EQ(run.status, 0) << run.err;
  // The colon and space are part of the pattern so that a count such as 161 does not match.
  EXPECT_NE(run.out.find(": 61 frames"), std::string::npos) << run.out;
}

// Outputs named where something already is: a FIFO would block the muxer
// for ever and a link would be written through, so both are replaced by
// new files; a file where the PNG folder should be is refused.
TEST_F(VideoExport, OutputReplacesLinksAndFifosAtItsNames) {
  // If kbtool blocks on a FIFO, the test waits for it inside std::system, where the alarm still
  // ends the test process. The limit is above the default 30 seconds because it covers four kbtool
  // runs.
  testing_support::HangGuard guard(240);
  const std::string data = dir.Root();
  // The target of both links below. Its text is read back later to show that nothing was written
  // through them.
  const fs::path victim = fs::path(data) / "victim";
  std::ofstream(victim) << "precious";
  const fs::path fifo = scratch / "fifo.mp4", link = scratch / "link.webm";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_symlink(victim, link);
  for (const fs::path& out : {fifo, link}) {
    const ToolRun run = Kbtool(
        {"demo", "video", demo, "-o", out.string(), "--data", data, "--scale", "1", "--to", "0.5"},
        scratch);
    ASSERT_EQ(run.status, 0) << out << run.err;
    // symlink_status looks at the name itself; a plain status would follow a link left in place
    // and report its target as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out))) << out;
    EXPECT_NEAR(video_test::ProbeFile(out.string()).video_frames, 20, 1) << out;
  }

  const fs::path pngs = scratch / "pngs";
  fs::create_directory(pngs);
  ASSERT_EQ(::mkfifo((pngs / "000001.png").c_str(), 0644), 0);
  fs::create_symlink(victim, pngs / "000002.png");
  // 0.05 seconds is two frames, exactly the two names already taken by the FIFO and the link.
  const ToolRun run = Kbtool({"demo", "video", demo, "--png", pngs.string(), "--data", data,
                              "--scale", "1", "--to", "0.05"},
                             scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"000001.png", "000002.png"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(pngs / name))) << name;
    EXPECT_EQ(ReadPng(pngs / name).width, 640) << name;
  }
  EXPECT_EQ(ReadText(victim), "precious");

  // The folder name given here is an existing regular file, which must be refused and keep its
  // text.
  const ToolRun refused =
      Kbtool({"demo", "video", demo, "--png", victim.string(), "--data", data}, scratch);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("cannot make the folder"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadText(victim), "precious");
}

// RIFF/WAVE, 16-bit mono, every sample the same value.
std::vector<uint8_t> FlatWave(int rate, int samples, int16_t value) {
  std::vector<uint8_t> w;
  // Writes the low bytes of v, lowest first, as RIFF wants them.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // Copies exactly four characters without the terminator, so the blank in "fmt " counts.
  auto text = [&](const char* s) { w.insert(w.end(), s, s + 4); };
  text("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, plus two bytes a
  // sample. For 2205 samples that is 4446 in a file of 4454 bytes.
  put(36 + 2 * samples, 4);
  text("WAVE");
  text("fmt ");
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  text("data");
  put(2 * samples, 4);
  for (int i = 0; i < samples; ++i) put(static_cast<uint16_t>(value), 2);
  return w;
}

TEST(SoundTrack, DecodesWavesAndMixesPlaysFromTheirFrame) {
  const std::vector<float> decoded = video::DecodeWave(FlatWave(22050, 2205, 8192));
  // 0.1 s at 48 kHz, on both speakers, at the level written.
  ASSERT_NEAR(static_cast<double>(decoded.size()) / 2, 4800, 64);
  // 8192 of 32768 is a quarter of full scale. Entries 2000 and 2001 are the left and right of
  // sample 1000, well away from the ends, where resampling may disturb the level.
  EXPECT_NEAR(decoded[2000], 0.25, 0.01);
  EXPECT_NEAR(decoded[2001], 0.25, 0.01);
  EXPECT_TRUE(video::DecodeWave({'R', 'I', 'F', 'F', 1, 2, 3}).empty());

  platform::Sound loud("loud"), broken("broken");
  loud.SetWave(FlatWave(22050, 2205, 20000));
  broken.SetWave({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  video::SoundTrack track;
  std::vector<float> frame;
  // With nothing playing, a frame still has its full length and holds silence.
  track.NextFrame(&frame);
  ASSERT_EQ(frame.size(), 2u * kSamplesPerFrame);
  EXPECT_EQ(*std::max_element(frame.begin(), frame.end()), 0.0f);

  // 20000 is about 0.61 of full scale, so one play stays below the limit and two add up to 1.22,
  // which has to come out as 1.0.
  track.Play(loud);
  track.Play(loud);  // overlapping plays add up, and clip at full scale
  // This wave has a RIFF header but no format or data, so it adds no sound and is only counted.
  track.Play(broken);
  EXPECT_EQ(track.Undecodable(), 1);
  track.NextFrame(&frame);
  EXPECT_FLOAT_EQ(frame[10], 1.0f);
  // The frame taken above was the first of the four, so these are the second to the fourth. The
  // fourth must still be loud and the one after it silent.
  for (int i = 0; i < 3; ++i) track.NextFrame(&frame);  // 0.1 s is 4 frames
  EXPECT_EQ(*std::max_element(frame.begin(), frame.end()), 1.0f);
  track.NextFrame(&frame);
  EXPECT_EQ(*std::max_element(frame.begin(), frame.end()), 0.0f);
}

TEST(FramePixels, ScreenshotColoursAndSharpSquares) {
  platform::Surface surface(2, 1);
  // All bits set is white, and its channels must widen to the full 255.
  surface.Pixels()[0] = 0xFFFF;
  surface.Pixels()[1] = platform::ToPixel16(platform::MakeColor(255, 0, 0));
  const video::RgbImage rgb = video::SurfaceRgb(surface);
  EXPECT_EQ(rgb.rgb, (std::vector<uint8_t>{255, 255, 255, 255, 0, 0}));
  const video::RgbImage big = video::ScaleNearest(rgb, 2);
  ASSERT_EQ(big.width, 4);
  ASSERT_EQ(big.height, 2);
  // Both pixels of the source row appear twice side by side, and the whole row is then repeated
  // below.
  const std::vector<uint8_t> row = {255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(big.rgb.begin(), big.rgb.begin() + 12), row);
  EXPECT_EQ(std::vector<uint8_t>(big.rgb.begin() + 12, big.rgb.end()), row);
}

TEST(ProgressBar, LineShowsFramesSpeedAndTimeLeft) {
  // With no time elapsed there is no speed to work out, so the line ends after the frame count.
  EXPECT_EQ(video::ProgressBar::Line(0, 100, 0), "[..............................] 0/100 frames");
  // 80 frames in one second is twice real time; 20 frames more take 0.25 s.
  EXPECT_EQ(video::ProgressBar::Line(80, 100, 1.0),
            "[########################......] 80/100 frames  2.0x real time  0:00 left");
  // One percent is less than one cell, so the bar stays empty. 40 frames in 10 seconds are 4 a
  // second, a tenth of real time; the cut at 52 characters ends the comparison right after that
  // figure.
  EXPECT_EQ(video::ProgressBar::Line(40, 4000, 10.0).substr(0, 52),
            "[..............................] 40/4000 frames  0.1");
}

// The whole of every shipped demo, in both containers: run by the
// video_check target, not by ctest (it takes minutes).
TEST_F(VideoExport, DISABLED_WholeShippedDemos) {
  // Each demo is encoded from start to end, since no range is given. GoogleTest leaves out tests
  // with the DISABLED_ prefix unless told to run them.
  for (const fs::path& shipped : testing_support::ShippedDemos()) {
    const int64_t demo_frames = world::DemoFramesOfFile(shipped.string());
    for (const char* ext : {".mp4", ".webm"}) {
      const std::string out = (scratch / (shipped.stem().string() + ext)).string();
      const ToolRun run =
          Kbtool({"demo", "video", shipped.string(), "-o", out, "--data", dir.Root()}, scratch);
      ASSERT_EQ(run.status, 0) << run.err;
      const video_test::Probe probe = video_test::ProbeFile(out);
      EXPECT_NEAR(probe.video_frames, demo_frames, 1) << out;
      // Measured against the pictures actually decoded, so this checks that sound and video are
      // equally long, whatever the frame count above allowed.
      EXPECT_NEAR(probe.AudioSamples(), probe.video_frames * kSamplesPerFrame, kSamplesPerFrame);
    }
  }
}

}  // namespace
