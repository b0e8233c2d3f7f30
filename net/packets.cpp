// Packet layouts.  Reader never reads past its buffer: every Get fails
// once the bytes run out, and a message is only accepted when its last
// field ends exactly at the end of the packet.
#include "net/packets.h"

#include <zlib.h>

#include <optional>
#include <type_traits>

namespace net {

namespace {

enum Type : uint8_t {
  kHello = 1,
  kWelcome,
  kRefuse,
  kMatchStart,
  kFrames,
  kMapRequest,
  kMapChunk,
  kControls,
  kKeepAlive,
};

constexpr int kMaxMapName = 150, kMaxPlayerName = 21, kMaxModelName = 50;
// Entries of the random tables index ten spawn points, three death
// animations and 31 spread steps.
constexpr uint8_t kSpawnEntries = 10, kDeathAnimEntries = 3, kSpreadEntries = 31;

class Writer {
 public:
  explicit Writer(Type type) { out_.push_back(static_cast<char>(type)); }
  Writer& U8(uint8_t v) {
    out_.push_back(static_cast<char>(v));
    return *this;
  }
  Writer& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  Writer& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Writer& Bytes(const void* data, size_t size) {
    out_.append(static_cast<const char*>(data), size);
    return *this;
  }
  Writer& Text(const std::string& s, size_t max) {
    const size_t n = std::min(s.size(), max);
    return U8(static_cast<uint8_t>(n)).Bytes(s.data(), n);
  }
  std::string Done() { return std::move(out_); }

 private:
  std::string out_;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool U8(uint8_t* v) {
    if (size_ - at_ < 1) return false;
    *v = data_[at_++];
    return true;
  }
  bool U16(uint16_t* v) {
    uint8_t lo, hi;
    if (!U8(&lo) || !U8(&hi)) return false;
    *v = static_cast<uint16_t>(lo | (hi << 8));
    return true;
  }
  bool U32(uint32_t* v) {
    uint16_t lo, hi;
    if (!U16(&lo) || !U16(&hi)) return false;
    *v = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
  }
  bool Bytes(void* out, size_t n) {
    if (size_ - at_ < n) return false;
    std::copy(data_ + at_, data_ + at_ + n, static_cast<uint8_t*>(out));
    at_ += n;
    return true;
  }
  // A text of at most `max` characters, none of them a control character.
  bool Text(std::string* s, size_t max) {
    uint8_t n;
    if (!U8(&n) || n > max || size_ - at_ < n) return false;
    s->assign(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    for (unsigned char c : *s)
      if (c < 0x20 || c == 0x7F) return false;
    return true;
  }
  bool AtEnd() const { return at_ == size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

bool ValidRole(uint8_t role) {
  return role == static_cast<uint8_t>(Role::kPlayer) ||
         role == static_cast<uint8_t>(Role::kSpectator);
}

bool TableBelow(const uint8_t* table, uint8_t bound) {
  for (int i = 0; i < 101; ++i)
    if (table[i] >= bound) return false;
  return true;
}

// A record as the live game writes it: a weapon that exists and an angle
// below 360 (the low byte plus 256 when bit 15 of y is set).
bool ValidRecord(const uint8_t* r) {
  const bool angle_high = (r[3] & 0x80) != 0;
  const int angle = r[4] + (angle_high ? 256 : 0);
  return r[5] < 10 && angle < 360 && r[9] == 0;
}

std::optional<Message> DecodeHello(Reader& in) {
  Hello m;
  uint8_t role;
  if (!in.U16(&m.protocol) || !in.Text(&m.game_version, kMaxVersionText) || !in.U8(&role) ||
      !ValidRole(role))
    return std::nullopt;
  m.role = static_cast<Role>(role);
  return m;
}

std::optional<Message> DecodeWelcome(Reader& in) {
  uint8_t role;
  if (!in.U8(&role) || !ValidRole(role)) return std::nullopt;
  return Welcome{static_cast<Role>(role)};
}

std::optional<Message> DecodeRefuse(Reader& in) {
  uint8_t reason;
  if (!in.U8(&reason) || reason < 1 || reason > 3) return std::nullopt;
  return Refuse{static_cast<RefuseReason>(reason)};
}

std::optional<Message> DecodeMatchStart(Reader& in) {
  MatchStart m;
  world::DemoHeader& h = m.header;
  if (!in.U16(&m.match_id) || !in.Text(&h.map, kMaxMapName) || !IsSafeMapName(h.map) ||
      !in.Text(&h.p1name, kMaxPlayerName) || !in.Text(&h.p2name, kMaxPlayerName) ||
      !in.Text(&h.p1model, kMaxModelName) || !in.Text(&h.p2model, kMaxModelName) ||
      !in.U8(&h.bot) || h.bot > 1)
    return std::nullopt;
  if (!in.Bytes(m.spawn, 101) || !in.Bytes(m.death_anim, 101) || !in.Bytes(m.spread, 101) ||
      !TableBelow(m.spawn, kSpawnEntries) || !TableBelow(m.death_anim, kDeathAnimEntries) ||
      !TableBelow(m.spread, kSpreadEntries))
    return std::nullopt;
  if (!in.U32(&m.map_size) || m.map_size < kMinMapBytes || m.map_size > kMaxMapBytes ||
      !in.U32(&m.map_crc) || !in.U16(&m.fraglimit) || !in.U16(&m.timelimit) ||
      m.fraglimit > kMaxLimit || m.timelimit > kMaxLimit)
    return std::nullopt;
  return m;
}

// The first frame's applied input in full; each next one as its growth,
// 255 escaping a growth too large for a byte.
constexpr uint8_t kAppliedInFull = 255;

void WriteApplied(Writer& w, std::optional<uint32_t> previous, uint32_t applied) {
  if (previous && applied - *previous < kAppliedInFull) {
    w.U8(static_cast<uint8_t>(applied - *previous));
    return;
  }
  if (previous) w.U8(kAppliedInFull);
  w.U32(applied);
}

bool ReadApplied(Reader& in, std::optional<uint32_t> previous, uint32_t* applied) {
  uint8_t growth = kAppliedInFull;
  if (previous && !in.U8(&growth)) return false;
  if (growth != kAppliedInFull) {
    *applied = *previous + growth;
    return *applied >= *previous;
  }
  return in.U32(applied) && (!previous || *applied >= *previous);
}

// The frames of a packet are much alike: each but the first travels as
// its difference from the one before, the applied inputs after them, and
// the whole is deflated.
constexpr size_t kMaxFramesBody = kMaxFramesPerPacket * (kFrameBytes + 5);

std::string Deflate(const std::string& raw) {
  z_stream z{};
  std::string out(compressBound(static_cast<uLong>(raw.size())) + 16, '\0');
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    return std::string();
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return status == Z_STREAM_END ? out : std::string();
}

// At most `limit` bytes out; nothing when the stream is damaged, longer or
// does not end exactly at the end of `in`.
std::optional<std::string> Inflate(const uint8_t* in, size_t size, size_t limit) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
  std::string out(limit, '\0');
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  const bool whole = status == Z_STREAM_END && z.avail_in == 0;
  out.resize(z.total_out);
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

std::optional<Message> DecodeFrames(Reader& in) {
  Frames m;
  uint8_t count;
  uint16_t packed_size;
  if (!in.U16(&m.match_id) || !in.U32(&m.first) || !in.U32(&m.inputs_received) || !in.U8(&count) ||
      count == 0 || count > kMaxFramesPerPacket || m.first > UINT32_MAX - count ||
      !in.U16(&packed_size))
    return std::nullopt;
  std::string packed(packed_size, '\0');
  if (!in.Bytes(packed.data(), packed.size())) return std::nullopt;
  const auto body =
      Inflate(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), kMaxFramesBody);
  if (!body) return std::nullopt;
  Reader frames(reinterpret_cast<const uint8_t*>(body->data()), body->size());
  m.frames.resize(count);
  m.applied.resize(count);
  for (size_t i = 0; i < count; ++i) {
    Frame& f = m.frames[i];
    if (!frames.Bytes(f.data(), f.size())) return std::nullopt;
    if (i > 0)
      for (size_t b = 0; b < f.size(); ++b) f[b] ^= m.frames[i - 1][b];
  }
  for (size_t i = 0; i < count; ++i) {
    const Frame& f = m.frames[i];
    if (!ValidRecord(f.data()) || !ValidRecord(f.data() + world::kDemoRecordSize) ||
        !ReadApplied(frames, i == 0 ? std::nullopt : std::optional<uint32_t>(m.applied[i - 1]),
                     &m.applied[i]))
      return std::nullopt;
  }
  if (!frames.AtEnd()) return std::nullopt;
  return m;
}

std::optional<Message> DecodeMapRequest(Reader& in) {
  MapRequest m;
  if (!in.U32(&m.map_crc)) return std::nullopt;
  return m;
}

std::optional<Message> DecodeMapChunk(Reader& in) {
  MapChunk m;
  uint16_t length;
  if (!in.U32(&m.map_crc) || !in.U32(&m.total) || !in.U32(&m.offset) || !in.U16(&length))
    return std::nullopt;
  if (m.total < kMinMapBytes || m.total > kMaxMapBytes || length == 0 || length > kMapChunkBytes ||
      m.offset >= m.total || length > m.total - m.offset)
    return std::nullopt;
  m.bytes.resize(length);
  if (!in.Bytes(m.bytes.data(), length)) return std::nullopt;
  return m;
}

std::optional<Message> DecodeControls(Reader& in) {
  Controls m;
  uint8_t count;
  if (!in.U32(&m.first_input) || !in.U8(&count) || count > kMaxInputsPerPacket ||
      m.first_input > UINT32_MAX - count)
    return std::nullopt;
  m.inputs.resize(count);
  for (Input& input : m.inputs) {
    uint16_t turn;
    if (!in.U8(&input.buttons) || (input.buttons & ~kAllButtons) != 0 || !in.U16(&turn) ||
        !in.U8(&input.presses) || input.presses > kMaxPressesPerInput)
      return std::nullopt;
    input.turn = static_cast<int16_t>(turn);
    if (input.turn <= -360 || input.turn >= 360) return std::nullopt;
  }
  if (!in.U16(&m.match_id) || !in.U32(&m.frames_received)) return std::nullopt;
  return m;
}

}  // namespace

std::string Encode(const Hello& m) {
  return Writer(kHello)
      .U16(m.protocol)
      .Text(m.game_version, kMaxVersionText)
      .U8(static_cast<uint8_t>(m.role))
      .Done();
}

std::string Encode(const Welcome& m) {
  return Writer(kWelcome).U8(static_cast<uint8_t>(m.role)).Done();
}

std::string Encode(const Refuse& m) {
  return Writer(kRefuse).U8(static_cast<uint8_t>(m.reason)).Done();
}

std::string Encode(const MatchStart& m) {
  const world::DemoHeader& h = m.header;
  return Writer(kMatchStart)
      .U16(m.match_id)
      .Text(h.map, kMaxMapName)
      .Text(h.p1name, kMaxPlayerName)
      .Text(h.p2name, kMaxPlayerName)
      .Text(h.p1model, kMaxModelName)
      .Text(h.p2model, kMaxModelName)
      .U8(h.bot)
      .Bytes(m.spawn, 101)
      .Bytes(m.death_anim, 101)
      .Bytes(m.spread, 101)
      .U32(m.map_size)
      .U32(m.map_crc)
      .U16(m.fraglimit)
      .U16(m.timelimit)
      .Done();
}

std::string Encode(const Frames& m) {
  Writer w(kFrames);
  w.U16(m.match_id).U32(m.first).U32(m.inputs_received).U8(static_cast<uint8_t>(m.frames.size()));
  Writer body(kFrames);  // its type byte is left out
  for (size_t i = 0; i < m.frames.size(); ++i) {
    Frame f = m.frames[i];
    if (i > 0)
      for (size_t b = 0; b < f.size(); ++b) f[b] ^= m.frames[i - 1][b];
    body.Bytes(f.data(), f.size());
  }
  auto applied = [&](size_t i) { return i < m.applied.size() ? m.applied[i] : 0; };
  for (size_t i = 0; i < m.frames.size(); ++i)
    WriteApplied(body, i == 0 ? std::nullopt : std::optional<uint32_t>(applied(i - 1)), applied(i));
  const std::string packed = Deflate(body.Done().substr(1));
  return w.U16(static_cast<uint16_t>(packed.size())).Bytes(packed.data(), packed.size()).Done();
}

std::string Encode(const MapRequest& m) { return Writer(kMapRequest).U32(m.map_crc).Done(); }

std::string Encode(const MapChunk& m) {
  return Writer(kMapChunk)
      .U32(m.map_crc)
      .U32(m.total)
      .U32(m.offset)
      .U16(static_cast<uint16_t>(m.bytes.size()))
      .Bytes(m.bytes.data(), m.bytes.size())
      .Done();
}

std::string Encode(const Controls& m) {
  Writer w(kControls);
  w.U32(m.first_input).U8(static_cast<uint8_t>(m.inputs.size()));
  for (const Input& input : m.inputs)
    w.U8(input.buttons).U16(static_cast<uint16_t>(input.turn)).U8(input.presses);
  return w.U16(m.match_id).U32(m.frames_received).Done();
}

std::string Encode(const KeepAlive&) { return Writer(kKeepAlive).Done(); }

std::string Encode(const Message& m) {
  return std::visit([](const auto& message) { return Encode(message); }, m);
}

bool ClaimsMatchStart(const uint8_t* data, size_t size) {
  return size > 0 && data[0] == kMatchStart;
}

std::optional<Message> Decode(const uint8_t* data, size_t size) {
  if (size == 0) return std::nullopt;
  Reader in(data + 1, size - 1);
  std::optional<Message> m;
  switch (data[0]) {
    case kHello:
      m = DecodeHello(in);
      break;
    case kWelcome:
      m = DecodeWelcome(in);
      break;
    case kRefuse:
      m = DecodeRefuse(in);
      break;
    case kMatchStart:
      m = DecodeMatchStart(in);
      break;
    case kFrames:
      m = DecodeFrames(in);
      break;
    case kMapRequest:
      m = DecodeMapRequest(in);
      break;
    case kMapChunk:
      m = DecodeMapChunk(in);
      break;
    case kControls:
      m = DecodeControls(in);
      break;
    case kKeepAlive:
      m = KeepAlive{};
      break;
    default:
      return std::nullopt;
  }
  if (!m || !in.AtEnd()) return std::nullopt;
  return m;
}

bool IsSafeMapName(const std::string& name) {
  if (name.size() < 5 || name.size() > kMaxMapName || name[0] == '.') return false;
  if (name.compare(name.size() - 4, 4, ".kmp") != 0) return false;
  if (name.find("..") != std::string::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

uint32_t MapChecksum(const std::string& bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* p = reinterpret_cast<const Bytef*>(bytes.data());
  for (size_t left = bytes.size(); left > 0;) {
    const uInt n = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
    crc = crc32(crc, p, n);
    p += n;
    left -= n;
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace net
