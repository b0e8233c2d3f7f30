// Encoder over libavcodec, libavformat, libswscale and libswresample.
#include "video/encoder.h"

#include <algorithm>
#include <cctype>

#include "video/sound_track.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace video {

namespace {

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// can hold for bytes above 127.
std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  // The length test comes first, since the subtraction would wrap around for a text shorter than
  // the tail.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsMp4(const std::string& path) { return EndsWith(Lowercase(path), ".mp4"); }

// The first of the wanted formats the codec takes, else its own first.
AVSampleFormat PickSampleFormat(const AVCodec* codec) {
  if (!codec->sample_fmts) return AV_SAMPLE_FMT_FLTP;
  // The outer loop runs over the wanted formats, so our order decides and not the codec's: a codec
  // listing S16, then FLTP, then FLT gets FLT.
  for (AVSampleFormat wanted : {AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_FLTP})
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
      if (*f == wanted) return wanted;
  return codec->sample_fmts[0];
}

// Quality and speed: a clip of a match, sharp-edged pixel art, encoded
// faster than it plays on an ordinary machine.
void VideoOptions(const std::string& codec, AVDictionary** options) {
  if (codec == "libx264") {
    av_dict_set(options, "preset", "veryfast", 0);
    av_dict_set(options, "crf", "18", 0);
  } else {
    av_dict_set(options, "deadline", "realtime", 0);
    av_dict_set(options, "cpu-used", "7", 0);
    av_dict_set(options, "crf", "24", 0);
    // For VP9 a zero bit rate makes crf a constant quality target; with a rate set, crf would only
    // bound the quality under that rate.
    av_dict_set(options, "b", "0", 0);
    av_dict_set(options, "row-mt", "1", 0);
  }
}

}  // namespace

// The extension is matched without regard to case, so "A.MP4" works. On false both output strings
// stay as they were.
bool EncodersFor(const std::string& path, std::string* video_codec, std::string* audio_codec) {
  const std::string lower = Lowercase(path);
  if (EndsWith(lower, ".mp4")) {
    *video_codec = "libx264";
    *audio_codec = "aac";
    return true;
  }
  if (EndsWith(lower, ".webm")) {
    *video_codec = "libvpx-vp9";
    *audio_codec = "libopus";
    return true;
  }
  return false;
}

void QuietLibraries() { av_log_set_level(AV_LOG_ERROR); }

// Works after an Open that stopped at any step, because the free functions accept null. The output
// is closed first, as avformat_free_context does not close it; after a successful Finish, pb is
// already null. file_ is a member and goes only after this body, when nothing writes to the file
// any more.
Encoder::~Encoder() {
  if (format_ && format_->pb) avio_closep(&format_->pb);
  swr_free(&resampler_);
  sws_freeContext(scaler_);
  av_packet_free(&packet_);
  av_frame_free(&sound_);
  av_frame_free(&picture_);
  avcodec_free_context(&audio_);
  avcodec_free_context(&video_);
  avformat_free_context(format_);
}

// Returning false lets callers report and leave in one statement. A negative code adds the
// library's own text after a colon; the default 0 adds nothing.
bool Encoder::Fail(const std::string& what, int code) {
  error_ = what;
  if (code < 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    error_ += std::string(": ") + text;
  }
  return false;
}

// The order matters: the container must exist before streams are added, and both encoders must be
// open before the header, which describes their streams. A failure leaves the parts already made
// to the destructor.
bool Encoder::Open(const std::string& path, int width, int height) {
  std::string video_name, audio_name;
  if (!EncodersFor(path, &video_name, &audio_name))
    return Fail("the output must end in .mp4 or .webm: " + path);
  file_ = std::make_unique<platform::FileInProgress>(path);
  std::string why;
  if (!file_->Begin(&why)) return Fail("cannot write " + path + ": " + why);
  // The container comes from the real name; the muxer knows only the
  // temporary one, which it also reads back to move the index first.
  const std::string& temporary = file_->Temporary();
  int r = avformat_alloc_output_context2(&format_, av_guess_format(nullptr, path.c_str(), nullptr),
                                         nullptr, temporary.c_str());
  if (r < 0 || !format_) return Fail("no container for " + path, r);
  packet_ = av_packet_alloc();
  if (!packet_) return Fail("out of memory");
  if (!OpenVideo(video_name, width, height) || !OpenAudio(audio_name)) return false;
  r = avio_open(&format_->pb, temporary.c_str(), AVIO_FLAG_WRITE);
  if (r < 0) return Fail("cannot write " + path, r);
  AVDictionary* options = nullptr;
  // The index first, so that a shared clip starts playing while it loads.
  if (IsMp4(path)) av_dict_set(&options, "movflags", "+faststart", 0);
  // Writing the header may change each stream's time base, which is why Encode rescales every
  // packet.
  r = avformat_write_header(format_, &options);
  av_dict_free(&options);
  if (r < 0) return Fail("cannot start " + path, r);
  // From here on AddFrame, AddAudio and Finish are allowed.
  header_written_ = true;
  return true;
}

bool Encoder::OpenVideo(const std::string& name, int width, int height) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
  if (!codec) return Fail("this libavcodec has no " + name + " encoder");
  // The stream belongs to format_ and is freed with it, so the destructor does not free it
  // separately.
  video_stream_ = avformat_new_stream(format_, nullptr);
  video_ = avcodec_alloc_context3(codec);
  if (!video_stream_ || !video_) return Fail("out of memory");
  video_->width = width;
  video_->height = height;
  // One tick is one frame, so a frame's number serves as its timestamp.
  video_->time_base = {1, kFramesPerSecond};
  video_->framerate = {kFramesPerSecond, 1};
  video_->gop_size = 2 * kFramesPerSecond;
  // 4:2:0 halves the colour planes in both directions; libx264 refuses an odd width or height, and
  // then avcodec_open2 below fails.
  video_->pix_fmt = AV_PIX_FMT_YUV420P;
  // Tagged and converted as BT.709, so that players at every size show the
  // game's colours the same way.
  video_->colorspace = AVCOL_SPC_BT709;
  video_->color_primaries = AVCOL_PRI_BT709;
  video_->color_trc = AVCOL_TRC_BT709;
  video_->color_range = AVCOL_RANGE_MPEG;
  // Must be set before avcodec_open2: containers such as MP4 want the codec's headers once, in the
  // stream parameters, and not repeated in the packets.
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  VideoOptions(name, &options);
  const int r = avcodec_open2(video_, codec, &options);
  av_dict_free(&options);
  if (r < 0) return Fail("cannot open the " + name + " encoder", r);
  // Done after opening, since only then does the context hold the codec headers that the stream
  // needs.
  if (avcodec_parameters_from_context(video_stream_->codecpar, video_) < 0)
    return Fail("bad video");
  video_stream_->time_base = video_->time_base;
  video_stream_->avg_frame_rate = video_->framerate;

  picture_ = av_frame_alloc();
  if (!picture_) return Fail("out of memory");
  picture_->format = video_->pix_fmt;
  picture_->width = width;
  picture_->height = height;
  if (av_frame_get_buffer(picture_, 0) < 0) return Fail("out of memory");
  // Frames come at their final size: only the colours change here.
  scaler_ = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                           SWS_POINT, nullptr, nullptr, nullptr);
  if (!scaler_) return Fail("no colour conversion to 4:2:0");
  // The 1 marks the RGB input as full range and the first 0 the output as limited range, matching
  // the tags set above. 1 << 16 is 1.0 in fixed point, leaving contrast and saturation unchanged.
  // Without this call the conversion would use the default matrix while the file claims BT.709.
  sws_setColorspaceDetails(scaler_, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                           sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
  return true;
}

bool Encoder::OpenAudio(const std::string& name) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
  if (!codec) return Fail("this libavcodec has no " + name + " encoder");
  audio_stream_ = avformat_new_stream(format_, nullptr);
  audio_ = avcodec_alloc_context3(codec);
  if (!audio_stream_ || !audio_) return Fail("out of memory");
  audio_->sample_fmt = PickSampleFormat(codec);
  audio_->sample_rate = kSampleRate;
  av_channel_layout_default(&audio_->ch_layout, kChannels);
  audio_->bit_rate = 160000;
  // One tick is one sample, so timestamps are running sample counts.
  audio_->time_base = {1, kSampleRate};
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int r = avcodec_open2(audio_, codec, nullptr);
  if (r < 0) return Fail("cannot open the " + name + " encoder", r);
  if (avcodec_parameters_from_context(audio_stream_->codecpar, audio_) < 0)
    return Fail("bad audio");
  audio_stream_->time_base = audio_->time_base;

  sound_ = av_frame_alloc();
  if (!sound_) return Fail("out of memory");
  sound_->format = audio_->sample_fmt;
  sound_->sample_rate = kSampleRate;
  av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout);
  // avcodec_open2 sets frame_size, and 0 means that the codec takes any amount. This size is also
  // the buffer's capacity, so SendAudioFrame must not be given more.
  sound_->nb_samples = audio_->frame_size > 0 ? audio_->frame_size : kSamplesPerFrame;
  if (av_frame_get_buffer(sound_, 0) < 0) return Fail("out of memory");
  AVChannelLayout stereo;
  av_channel_layout_default(&stereo, kChannels);
  // Both sides have the same rate and channel count, so only the sample layout or type changes and
  // n samples in give n out. SendAudioFrame relies on that.
  r = swr_alloc_set_opts2(&resampler_, &audio_->ch_layout, audio_->sample_fmt, kSampleRate, &stereo,
                          AV_SAMPLE_FMT_FLT, kSampleRate, 0, nullptr);
  if (r < 0 || swr_init(resampler_) < 0) return Fail("no sample conversion", r);
  return true;
}

bool Encoder::Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  int r = avcodec_send_frame(codec, frame);
  if (r < 0) return Fail("encoding failed", r);
  // One frame can yield no packet or several, since encoders hold frames back. EAGAIN means more
  // input is wanted, and EOF that a flush is complete; both are normal ends of the loop.
  while ((r = avcodec_receive_packet(codec, packet_)) == 0) {
    // With a millisecond stream clock, for example, frame 3 at 1/40 second becomes 75.
    av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
    packet_->stream_index = stream->index;
    // This call takes over the packet's data and leaves packet_ blank for the next round. It also
    // holds packets back to order the two streams by time, which lets callers add pictures and
    // sound in any order.
    r = av_interleaved_write_frame(format_, packet_);
    if (r < 0) return Fail("cannot write the video file", r);
  }
  if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) return Fail("encoding failed", r);
  return true;
}

bool Encoder::AddFrame(const RgbImage& image) {
  if (!header_written_ || finished_) return Fail("the encoder is not open");
  // The scaler and picture_ were made for one size, so another would be read or written with the
  // wrong bounds.
  if (image.width != video_->width || image.height != video_->height)
    return Fail("a frame of another size");
  // The encoder may still hold a reference to the last picture's buffer. This gives picture_ a
  // buffer of its own in that case, so that drawing the new frame does not change one still
  // waiting.
  if (av_frame_make_writable(picture_) < 0) return Fail("out of memory");
  const uint8_t* source[1] = {image.rgb.data()};
  const int stride[1] = {image.width * 3};
  sws_scale(scaler_, source, stride, 0, image.height, picture_->data, picture_->linesize);
  picture_->pts = frames_++;
  return Encode(video_, video_stream_, picture_);
}

// Needs at least samples * kChannels floats in pending_, which it takes from the front.
bool Encoder::SendAudioFrame(int samples) {
  if (av_frame_make_writable(sound_) < 0) return Fail("out of memory");
  sound_->nb_samples = samples;
  const auto* source = reinterpret_cast<const uint8_t*>(pending_.data());
  if (swr_convert(resampler_, sound_->data, samples, &source, samples) < 0)
    return Fail("sample conversion failed");
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(samples) * kChannels);
  // The timestamp is the count before this frame: with 1024 samples a frame, 0, 1024, 2048.
  sound_->pts = samples_;
  samples_ += samples;
  return Encode(audio_, audio_stream_, sound_);
}

// samples counts per channel. Whole codec frames are encoded at once and the rest waits: 1200
// samples with a frame size of 1024 send one frame and keep 176.
bool Encoder::AddAudio(const float* interleaved, int samples) {
  if (!header_written_ || finished_) return Fail("the encoder is not open");
  pending_.insert(pending_.end(), interleaved,
                  interleaved + static_cast<ptrdiff_t>(samples) * kChannels);
  // The same fallback as in OpenAudio, so a frame fits sound_'s buffer.
  const int frame_size = audio_->frame_size > 0 ? audio_->frame_size : kSamplesPerFrame;
  while (pending_.size() >= static_cast<size_t>(frame_size) * kChannels)
    if (!SendAudioFrame(frame_size)) return false;
  return true;
}

bool Encoder::Finish() {
  if (!header_written_ || finished_) return Fail("the encoder is not open");
  // Set before any work, so that even a failed Finish cannot be repeated or followed by more
  // frames.
  finished_ = true;
  const int left = static_cast<int>(pending_.size() / kChannels);
  if (left > 0) {
    // A short last frame where the codec takes one, else silence after.
    const int frame_size = audio_->frame_size > 0 ? audio_->frame_size : left;
    // AddAudio has left less than one full frame. With 176 samples waiting and a size of 1024, a
    // codec that needs full frames gets 848 samples of silence added.
    if (!(audio_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) && left < frame_size)
      pending_.resize(static_cast<size_t>(frame_size) * kChannels, 0.0f);
    if (!SendAudioFrame(static_cast<int>(pending_.size() / kChannels))) return false;
  }
  // Both encoders must give up their delayed packets before the trailer, which closes the index.
  if (!Encode(video_, video_stream_, nullptr) || !Encode(audio_, audio_stream_, nullptr))
    return false;
  const int r = av_write_trailer(format_);
  if (r < 0) return Fail("cannot finish the video file", r);
  // Closing flushes the last bytes and can report a late write error, so it must come before
  // Commit gives the file its name. It also nulls pb, which keeps the destructor from closing it
  // again.
  const int closed = avio_closep(&format_->pb);
  if (closed < 0) return Fail("cannot finish the video file", closed);
  std::string why;
  if (!file_->Commit(&why)) return Fail("cannot finish the video file: " + why);
  return true;
}

}  // namespace video
