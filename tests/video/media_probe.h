// Reads a video file back with libavformat and libavcodec, as a player
// would: the streams, every decoded frame counted, the sound decoded to
// interleaved stereo floats at 48 kHz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace video_test {

// Turns a media file into numbers a test can compare. ProbeFile picks the best video and audio
// streams, gives each a StreamDecoder and passes it the stream's packets; the decoders count
// pictures or append resampled sound to one shared Probe. Feed needs a codec set up by Open, and a
// last call with a null packet. A Probe with opened still false means that the container or its
// stream information could not be read.
struct Probe {
  bool opened = false;
  std::string video_codec, audio_codec;
  int width = 0, height = 0;
  AVRational frame_rate{0, 1};
  int64_t video_frames = 0;
  std::vector<float> audio;  // interleaved stereo, 48 kHz
  // A sample here is a left and right pair, so 96000 floats are 48000 samples, or one second.
  int64_t AudioSamples() const { return static_cast<int64_t>(audio.size() / 2); }
};

class StreamDecoder {
 public:
  ~StreamDecoder() {
    swr_free(&resampler);
    avcodec_free_context(&codec);
  }
  bool Open(const AVStream* stream) {
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    return codec && avcodec_parameters_to_context(codec, stream->codecpar) >= 0 &&
           avcodec_open2(codec, decoder, nullptr) >= 0;
  }
  // Sends a packet (nullptr: the end) and takes every frame out.
  void Feed(const AVPacket* packet, AVFrame* frame, Probe* probe) {
    if (avcodec_send_packet(codec, packet) < 0) return;
    // A packet need not match one frame: a decoder may hold frames back or hand out several, so
    // this runs until it has no more to give.
    while (avcodec_receive_frame(codec, frame) == 0) {
      if (codec->codec_type == AVMEDIA_TYPE_VIDEO)
        ++probe->video_frames;
      else
        TakeSound(frame, probe);
      av_frame_unref(frame);
    }
  }
  AVCodecContext* codec = nullptr;

 private:
  void TakeSound(AVFrame* frame, Probe* probe) {
    // Built from the first decoded frame, which tells the real sample format, layout and rate;
    // later frames go through the same resampler.
    if (!resampler) {
      AVChannelLayout stereo;
      av_channel_layout_default(&stereo, 2);
      swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, 48000, &frame->ch_layout,
                          static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0,
                          nullptr);
      swr_init(resampler);
    }
    // This is an upper bound that includes sound still held in the resampler, so the vector grows
    // by it and is cut afterwards to what was written. Both counts are per channel, hence the
    // factor of two.
    const int room = swr_get_out_samples(resampler, frame->nb_samples);
    const size_t at = probe->audio.size();
    probe->audio.resize(at + 2 * static_cast<size_t>(room));
    auto* out = reinterpret_cast<uint8_t*>(probe->audio.data() + at);
    const int got =
        swr_convert(resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                    frame->nb_samples);
    probe->audio.resize(at + 2 * static_cast<size_t>(got > 0 ? got : 0));
  }
  SwrContext* resampler = nullptr;
};

inline Probe ProbeFile(const std::string& path) {
  Probe probe;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return probe;
  if (avformat_find_stream_info(format, nullptr) < 0) {
    avformat_close_input(&format);
    return probe;
  }
  probe.opened = true;
  StreamDecoder decoders[2];
  int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (video >= 0 && decoders[0].Open(format->streams[video])) {
    const AVStream* s = format->streams[video];
    probe.video_codec = avcodec_get_name(s->codecpar->codec_id);
    probe.width = s->codecpar->width;
    probe.height = s->codecpar->height;
    probe.frame_rate = s->avg_frame_rate;
  }
  if (audio >= 0 && decoders[1].Open(format->streams[audio]))
    probe.audio_codec = avcodec_get_name(format->streams[audio]->codecpar->codec_id);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  while (av_read_frame(format, packet) >= 0) {
    // A stream that was not found has a negative index, which matches no packet.
    if (packet->stream_index == video && decoders[0].codec) decoders[0].Feed(packet, frame, &probe);
    if (packet->stream_index == audio && decoders[1].codec) decoders[1].Feed(packet, frame, &probe);
    av_packet_unref(packet);
  }
  // The null packet makes a decoder give up the frames it still holds; without it the last
  // pictures would be missing from the count.
  for (StreamDecoder& d : decoders)
    if (d.codec) d.Feed(nullptr, frame, &probe);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avformat_close_input(&format);
  return probe;
}

}  // namespace video_test
