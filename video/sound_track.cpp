// SoundTrack: wave decoding through libavformat, and the mix.
#include "video/sound_track.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace video {

namespace {

constexpr int kIoBufferSize = 4096;

// A wave file in memory, read by libavformat through its own I/O context.
struct MemoryReader {
  // Borrowed, not copied: the bytes must outlive the reader.
  const uint8_t* data;
  int64_t size;
  int64_t position = 0;

  static int Read(void* opaque, uint8_t* buffer, int size) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const int64_t n = std::min<int64_t>(size, r->size - r->position);
    // The end must be reported as AVERROR_EOF; a short read before it is fine.
    if (n <= 0) return AVERROR_EOF;
    std::memcpy(buffer, r->data + r->position, static_cast<size_t>(n));
    r->position += n;
    return static_cast<int>(n);
  }
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(opaque);
    // The force flag is only a hint and would spoil the comparisons below. AVSEEK_SIZE asks for
    // the length and must not move the position.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return r->size;
    const int64_t base = whence == SEEK_CUR ? r->position : whence == SEEK_END ? r->size : 0;
    // Seeking exactly to the end is allowed, and the next Read then reports the end. A refused
    // seek leaves the position alone.
    if (base + offset < 0 || base + offset > r->size) return -1;
    r->position = base + offset;
    return r->position;
  }
};

// Everything one decode opens, released in the right order.
struct Decoder {
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int stream = -1;
  int out_channels = 0;

  // The format goes before the I/O context it reads through. The buffer is freed through
  // io->buffer because libavformat may have replaced the one passed in.
  ~Decoder() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    avcodec_free_context(&codec);
    avformat_close_input(&format);  // leaves a custom I/O context alone
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }

  bool Open(MemoryReader* reader) {
    if (!packet || !frame) return false;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer) return false;
    io = avio_alloc_context(buffer, kIoBufferSize, 0, reader, MemoryReader::Read, nullptr,
                            MemoryReader::Seek);
    // Until the context exists, the buffer is still ours to free.
    if (!io) {
      av_free(buffer);
      return false;
    }
    format = avformat_alloc_context();
    if (!format) return false;
    format->pb = io;
    // On failure this frees the format and nulls the pointer, so the destructor does not free it
    // twice.
    if (avformat_open_input(&format, nullptr, av_find_input_format("wav"), nullptr) < 0)
      return false;
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return false;
    codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(codec, decoder, nullptr) < 0)
      return false;
    AVChannelLayout in_layout;
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&in_layout, codec->ch_layout.nb_channels);
    else
      av_channel_layout_copy(&in_layout, &codec->ch_layout);
    // A mono sound goes to both speakers at full strength, as the game's
    // mixer plays it; anything wider is brought to stereo.
    out_channels = in_layout.nb_channels == 1 ? 1 : kChannels;
    AVChannelLayout out_layout;
    av_channel_layout_default(&out_layout, out_channels);
    const int made =
        swr_alloc_set_opts2(&resampler, &out_layout, AV_SAMPLE_FMT_FLT, kSampleRate, &in_layout,
                            codec->sample_fmt, codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    return made >= 0 && swr_init(resampler) >= 0;
  }

  // Converts one decoded frame (nullptr drains the resampler).
  void Convert(const AVFrame* in, std::vector<float>* out) {
    const int in_samples = in ? in->nb_samples : 0;
    // An upper bound that includes samples held inside the resampler. The vector grows by that
    // much and is then cut to what really came; an error adds nothing.
    const int room = swr_get_out_samples(resampler, in_samples);
    if (room <= 0) return;
    const size_t at = out->size();
    out->resize(at + static_cast<size_t>(room) * out_channels);
    auto* target = reinterpret_cast<uint8_t*>(out->data() + at);
    const int got =
        swr_convert(resampler, &target, room,
                    in ? const_cast<const uint8_t**>(in->extended_data) : nullptr, in_samples);
    out->resize(at + static_cast<size_t>(std::max(got, 0)) * out_channels);
  }

  void Drain(std::vector<float>* out) {
    while (avcodec_receive_frame(codec, frame) == 0) {
      Convert(frame, out);
      av_frame_unref(frame);
    }
  }

  std::vector<float> DecodeAll() {
    std::vector<float> out;
    while (av_read_frame(format, packet) >= 0) {
      // Packets of other streams and packets the decoder refuses are skipped, so a damaged stretch
      // does not end the decoding.
      if (packet->stream_index == stream && avcodec_send_packet(codec, packet) == 0) Drain(&out);
      av_packet_unref(packet);
    }
    // The null packet makes the decoder release what it still holds. The resampler is drained
    // after it, as its last input comes from there; otherwise the sound's tail could be lost.
    avcodec_send_packet(codec, nullptr);
    Drain(&out);
    Convert(nullptr, &out);
    return out;
  }
};

}  // namespace

std::vector<float> DecodeWave(const std::vector<uint8_t>& wave) {
  if (wave.empty()) return {};
  // Declared before the decoder, so it is destroyed after it and the decoder's I/O context never
  // outlives its source.
  MemoryReader reader{wave.data(), static_cast<int64_t>(wave.size())};
  Decoder decoder;
  if (!decoder.Open(&reader)) return {};
  std::vector<float> samples = decoder.DecodeAll();
  if (decoder.out_channels == kChannels) return samples;
  std::vector<float> stereo(samples.size() * kChannels);
  // Mono samples a, b become a, a, b, b.
  for (size_t i = 0; i < samples.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = samples[i];
  return stereo;
}

void SoundTrack::Play(const platform::Sound& sound) {
  // Decoded sounds are kept by address and decoded again when the version changes. A failed decode
  // is kept too, as an empty vector, so it is not retried, yet each Play of it still counts in
  // undecodable_.
  Decoded& entry = decoded_[&sound];
  if (entry.version != sound.Version() || !entry.samples) {
    entry.version = sound.Version();
    entry.samples = std::make_shared<const std::vector<float>>(DecodeWave(sound.Wave()));
  }
  if (entry.samples->empty()) {
    if (!sound.Wave().empty()) ++undecodable_;
    return;
  }
  // Each Play adds its own voice, so a sound can overlap itself. The voice shares ownership of the
  // samples and plays on even if the entry is decoded anew meanwhile.
  voices_.push_back({entry.samples, 0});
}

void SoundTrack::NextFrame(std::vector<float>* samples) {
  samples->assign(static_cast<size_t>(kSamplesPerFrame) * kChannels, 0.0f);
  for (Voice& voice : voices_) {
    const std::vector<float>& source = *voice.samples;
    // Near its end a voice fills only part of the frame, and the rest stays as the other voices or
    // silence leave it.
    const size_t n = std::min(samples->size(), source.size() - voice.position);
    for (size_t i = 0; i < n; ++i) (*samples)[i] += source[voice.position + i];
    voice.position += n;
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return v.position >= v.samples->size(); }),
                voices_.end());
  // Clamped only after all voices are added: 0.9 + 0.9 - 0.9 stays 0.9, where clamping at each
  // step would give 0.1.
  for (float& s : *samples) s = std::clamp(s, -1.0f, 1.0f);
}

}  // namespace video
