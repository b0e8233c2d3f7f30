// Encoder: frames and sound into a video file with libavcodec and
// libavformat.
//
// The container follows the file name: ".mp4" holds H.264 (libx264) and
// AAC, ".webm" holds VP9 (libvpx) and Opus (libopus), the pairs that
// browsers, phones and ordinary players open.  Video runs at 40 frames a
// second, one frame per game frame, in 4:2:0 colour; the caller hands
// frames already at their final size.  Audio is stereo at 48 kHz, handed
// as interleaved floats in any amounts.  Open, then AddFrame and AddAudio
// in any order, then Finish; a failure leaves a message in Error().
//
// The file is written under a temporary name beside its own and takes its
// name only when Finish succeeds: a video that failed half-way is never
// left behind, an older file of that name stays whole until then, and a
// FIFO or a link at the name is replaced instead of written through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_access.h"
#include "video/frame_pixels.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace video {

// The names of the encoders a file name asks for, or false when its
// extension is neither .mp4 nor .webm.
bool EncodersFor(const std::string& path, std::string* video_codec, std::string* audio_codec);

// Keeps the libraries' own chatter (encoder statistics) off the terminal;
// only their errors are written.
void QuietLibraries();

class Encoder {
 public:
  Encoder() = default;
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
  ~Encoder();

  bool Open(const std::string& path, int width, int height);
  bool AddFrame(const RgbImage& image);
  bool AddAudio(const float* interleaved, int samples);
  // Flushes the encoders and writes the file's index.
  bool Finish();
  const std::string& Error() const { return error_; }

 private:
  bool Fail(const std::string& what, int code = 0);
  bool OpenVideo(const std::string& name, int width, int height);
  bool OpenAudio(const std::string& name);
  bool SendAudioFrame(int samples);
  // Sends a frame (nullptr: end of stream) and writes what comes out.
  bool Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame);

  std::unique_ptr<platform::FileInProgress> file_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVStream* video_stream_ = nullptr;
  AVStream* audio_stream_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVFrame* sound_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  SwrContext* resampler_ = nullptr;
  std::vector<float> pending_;  // interleaved samples not yet encoded
  int64_t frames_ = 0;
  int64_t samples_ = 0;
  bool header_written_ = false;
  bool finished_ = false;
  std::string error_;
};

}  // namespace video
