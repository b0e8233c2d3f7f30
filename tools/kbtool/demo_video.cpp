// kbtool demo video: a demo to a video file, or to numbered PNG frames.
//
//   kbtool demo video <file> -o <out.mp4|out.webm> [--data DIR] [--scale N]
//                     [--from SECONDS] [--to SECONDS]
//   kbtool demo video <file> --png <dir> [...]
//
// The replay runs headless at its normal speed and every frame it shows
// becomes one video frame (40 a second), enlarged --scale times (2 unless
// given) with nearest neighbour; the sounds it plays are mixed into the
// audio track at the frames they start (video/).  Frames are numbered as
// the game counts them (MatchFrames, from 1); --from S starts with the
// frame shown at S seconds, frame 40 S + 1, and --to S ends with frame
// 40 S.  --png writes DIR/000001.png and on instead of a video.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/world/demo_length.h"
#include "platform/png_file.h"
#include "tools/kbtool/commands.h"
#include "tools/kbtool/tool_replay.h"
#include "video/encoder.h"
#include "video/frame_pixels.h"
#include "video/progress.h"
#include "video/sound_track.h"

namespace kbtool {

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultScale = 2;
constexpr int kLargestScale = 8;

struct VideoOptions {
  std::string demo, output, png_dir, data_dir;
  int scale = kDefaultScale;
  double from = 0, to = -1;  // seconds; to < 0: the end
};

bool ParseSeconds(const std::string& text, double* seconds) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v) || v < 0) return false;
  *seconds = v;
  return true;
}

// false with *error for arguments that make no video.
bool ParseOptions(const std::vector<std::string>& args, VideoOptions* o, std::string* error) {
  if (args.empty() || args[0].empty() || args[0][0] == '-') return (*error = "no demo file"), false;
  o->demo = args[0];
  o->data_dir = DefaultDataDir();
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (i + 1 >= args.size()) return (*error = flag + " wants a value"), false;
    const std::string& value = args[++i];
    if (flag == "-o") {
      o->output = value;
    } else if (flag == "--png") {
      o->png_dir = value;
    } else if (flag == "--data") {
      o->data_dir = value;
    } else if (flag == "--scale") {
      char* end = nullptr;
      const long scale = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || scale < 1 || scale > kLargestScale)
        return (*error = "--scale takes a whole number 1.." + std::to_string(kLargestScale)), false;
      o->scale = static_cast<int>(scale);
    } else if (flag == "--from" || flag == "--to") {
      if (!ParseSeconds(value, flag == "--from" ? &o->from : &o->to))
        return (*error = flag + " takes seconds, 0 or more"), false;
    } else {
      return (*error = "unknown option " + flag), false;
    }
  }
  if (o->output.empty() == o->png_dir.empty())
    return (*error = "give either -o FILE or --png DIR"), false;
  std::string video_codec, audio_codec;
  if (!o->output.empty() && !video::EncodersFor(o->output, &video_codec, &audio_codec))
    return (*error = "the output must end in .mp4 or .webm"), false;
  if (o->to >= 0 && o->to <= o->from) return (*error = "--to must come after --from"), false;
  return true;
}

// Where the frames go: the encoder, or one PNG file each.
class FrameSink {
 public:
  explicit FrameSink(const VideoOptions& o) : options_(o) {}
  bool Open(int width, int height) {
    if (!options_.png_dir.empty()) {
      std::error_code ec;
      fs::create_directories(options_.png_dir, ec);
      if (fs::is_directory(options_.png_dir)) return true;
      return Fail("cannot make the folder " + options_.png_dir + ": " +
                  (ec ? ec.message() : "a file has its name"));
    }
    encoder_ = std::make_unique<video::Encoder>();
    return encoder_->Open(options_.output, width, height) || Fail(encoder_->Error());
  }
  bool Add(int64_t frame, const video::RgbImage& image, const std::vector<float>& audio) {
    if (!encoder_) {
      char name[32];
      std::snprintf(name, sizeof name, "%06lld.png", static_cast<long long>(frame));
      const std::string path = (fs::path(options_.png_dir) / name).string();
      std::string why;
      return platform::WritePngFile(path, image.width, image.height, platform::PngColors::kRgb,
                                    image.rgb, &why) ||
             Fail("cannot write " + path + ": " + why);
    }
    return (encoder_->AddFrame(image) &&
            encoder_->AddAudio(audio.data(), static_cast<int>(audio.size() / video::kChannels))) ||
           Fail(encoder_->Error());
  }
  bool Finish() { return !encoder_ || encoder_->Finish() || Fail(encoder_->Error()); }
  // A video that failed half-way is not left behind as if it were whole
  // (the encoder drops its unfinished file).
  void Discard() { encoder_.reset(); }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(const std::string& what) {
    error_ = what;
    return false;
  }
  const VideoOptions& options_;
  std::unique_ptr<video::Encoder> encoder_;
  std::string error_;
};

int Export(const VideoOptions& o) {
  video::QuietLibraries();
  video::SoundTrack track;
  ToolReplay replay(o.data_dir);
  if (!replay.Start(o.demo, &track)) {
    replay.ReportConsole();
    return 1;
  }
  const int64_t first = std::llround(o.from * video::kFramesPerSecond) + 1;
  const int64_t last =
      o.to < 0 ? std::numeric_limits<int64_t>::max() : std::llround(o.to * video::kFramesPerSecond);
  // The replay shows one frame more than the file holds: the frame that
  // finds the end still runs.
  const int64_t shown = replay.FileFrames() + 1;
  if (first > shown) {
    std::fprintf(stderr, "kbtool demo video: the demo is only %s long\n",
                 world::FramesAsClock(shown).c_str());
    return 1;
  }
  const platform::Surface& screen = replay.g.surface;
  FrameSink sink(o);
  if (!sink.Open(screen.Width() * o.scale, screen.Height() * o.scale)) {
    std::fprintf(stderr, "kbtool demo video: %s\n", sink.Error().c_str());
    return 1;
  }
  video::ProgressBar progress(stderr, std::min(shown, last) - first + 1);
  std::vector<float> audio;
  int64_t written = 0;
  for (int64_t i = 0;
       replay.Running() && i <= shown && static_cast<int64_t>(replay.g.MatchFrames) < last; ++i) {
    const int presents = replay.backend.Presents();
    // Frames before the first one written are run, not drawn.
    replay.Step(static_cast<int64_t>(replay.g.MatchFrames) + 1 >= first);
    if (replay.backend.Presents() == presents) continue;  // nothing was shown
    track.NextFrame(&audio);                              // the sounds of every frame, shown or not
    const int64_t frame = static_cast<int64_t>(replay.g.MatchFrames);
    if (frame < first) continue;
    if (!sink.Add(frame, video::ScaleNearest(video::SurfaceRgb(screen), o.scale), audio)) break;
    progress.Update(++written);
  }
  const bool ok = sink.Error().empty() && sink.Finish();
  progress.Finish(written);
  replay.ReportConsole();
  if (!ok) {
    sink.Discard();
    std::fprintf(stderr, "kbtool demo video: %s\n", sink.Error().c_str());
    return 1;
  }
  if (track.Undecodable() > 0)
    std::fprintf(stderr, "kbtool demo video: %d plays of sounds that could not be decoded\n",
                 track.Undecodable());
  std::printf("%s: %lld frames, %s\n", o.output.empty() ? o.png_dir.c_str() : o.output.c_str(),
              static_cast<long long>(written), world::FramesAsClock(written).c_str());
  return 0;
}

}  // namespace

int VideoCommand(const std::vector<std::string>& args) {
  VideoOptions options;
  std::string error;
  if (!ParseOptions(args, &options, &error)) {
    std::fprintf(stderr, "kbtool demo video: %s\n", error.c_str());
    return 2;
  }
  return Export(options);
}

}  // namespace kbtool
