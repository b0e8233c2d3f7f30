// Packet layouts.  Reader never reads past its buffer: every Get fails
// once the bytes run out, and a message is only accepted when its last
// field ends exactly at the end of the packet.
#include "net/packets.h"

#include <zlib.h>

#include <optional>
#include <type_traits>

namespace net {

namespace {

// Turns messages into packets and back. A packet is one type byte and then the fields: Encode
// writes them through a Writer, and Decode picks the message by the type byte and reads it through
// a Reader. Apart from Frames, both directions run the same Fields function. Frames has its own
// pair, which XORs each frame with the one before, puts the applied inputs after them and deflates
// the whole. The limits are enforced on decoding only, so a bad message is found by its receiver,
// who gets nothing.
enum Type : uint8_t {
  // These numbers travel as the first byte and count up from 1, so kFrames is 5; a new type goes
  // last, or the ones after it change meaning for the other side.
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

// Each message's fields are written once, in a visit function over an
// Io that is either a Writer (encoding: the checks pass, values are
// written) or a Reader (decoding: values are read, every check must hold).
// Both directions thus keep one field order.
class Writer {
 public:
  explicit Writer(Type type) { out_.push_back(static_cast<char>(type)); }
  Writer& PutU8(uint8_t v) {
    out_.push_back(static_cast<char>(v));
    return *this;
  }
  Writer& PutU16(uint16_t v) { return PutU8(v & 0xFF).PutU8(v >> 8); }
  Writer& PutU32(uint32_t v) { return PutU16(v & 0xFFFF).PutU16(v >> 16); }
  Writer& PutBytes(const void* data, size_t size) {
    out_.append(static_cast<const char*>(data), size);
    return *this;
  }

  bool U8(const uint8_t& v) { return PutU8(v), true; }
  bool U16(const uint16_t& v) { return PutU16(v), true; }
  bool U32(const uint32_t& v) { return PutU32(v), true; }
  bool I16(const int16_t& v) { return U16(static_cast<uint16_t>(v)); }
  bool Bytes(const uint8_t* data, size_t size) { return PutBytes(data, size), true; }
  // A length byte and at most `max` characters.
  bool Text(const std::string& s, size_t max) {
    // A longer text is cut, since the Reader refuses the whole message when the length passes max.
    const size_t n = std::min(s.size(), max);
    PutU8(static_cast<uint8_t>(n)).PutBytes(s.data(), n);
    return true;
  }
  // A 16-bit length and the bytes.
  bool Blob16(const std::string& s) {
    PutU16(static_cast<uint16_t>(s.size())).PutBytes(s.data(), s.size());
    return true;
  }
  // A byte-sized enum, checked by `valid` on the way in.
  template <class E>
  bool Enum(const E& v, bool (*)(uint8_t)) {
    return U8(static_cast<uint8_t>(v));
  }
  // A count byte, then each item's fields.
  template <class T, class Fields>
  bool List8(const std::vector<T>& items, size_t, Fields fields) {
    PutU8(static_cast<uint8_t>(items.size()));
    for (const T& item : items) fields(item);
    return true;
  }
  bool Check(bool) { return true; }
  std::string Done() { return std::move(out_); }

 private:
  std::string out_;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool U8(uint8_t& v) {
    // at_ never passes size_, as each read checks before it moves; that keeps the subtraction from
    // wrapping.
    if (size_ - at_ < 1) return false;
    v = data_[at_++];
    return true;
  }
  bool U16(uint16_t& v) {
    uint8_t lo, hi;
    if (!U8(lo) || !U8(hi)) return false;
    v = static_cast<uint16_t>(lo | (hi << 8));
    return true;
  }
  bool U32(uint32_t& v) {
    uint16_t lo, hi;
    if (!U16(lo) || !U16(hi)) return false;
    // hi is widened first: a uint16_t would be promoted to int, where a shift by 16 can overflow.
    v = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
  }
  bool I16(int16_t& v) {
    uint16_t u;
    if (!U16(u)) return false;
    v = static_cast<int16_t>(u);
    return true;
  }
  bool Bytes(void* out, size_t n) {
    if (size_ - at_ < n) return false;
    std::copy(data_ + at_, data_ + at_ + n, static_cast<uint8_t*>(out));
    at_ += n;
    return true;
  }
  // A text of at most `max` characters, none of them a control character.
  bool Text(std::string& s, size_t max) {
    uint8_t n;
    if (!U8(n) || n > max || size_ - at_ < n) return false;
    s.assign(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    // unsigned char matters: Cyrillic letters in Windows-1251 lie above 0x7F and as signed chars
    // would be negative and fail as control characters.
    for (unsigned char c : s)
      if (c < 0x20 || c == 0x7F) return false;
    return true;
  }
  bool Blob16(std::string& s) {
    uint16_t n;
    if (!U16(n) || size_ - at_ < n) return false;
    s.assign(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return true;
  }
  template <class E>
  bool Enum(E& v, bool (*valid)(uint8_t)) {
    uint8_t byte;
    if (!U8(byte) || !valid(byte)) return false;
    v = static_cast<E>(byte);
    return true;
  }
  template <class T, class Fields>
  bool List8(std::vector<T>& items, size_t max, Fields fields) {
    uint8_t count;
    // The limit comes before the resize, so a packet cannot ask for more than max items.
    if (!U8(count) || count > max) return false;
    items.resize(count);
    for (T& item : items)
      if (!fields(item)) return false;
    return true;
  }
  bool Check(bool holds) { return holds; }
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

// A new reason needs a wider range here, or Decode drops the Refuse that carries it.
bool ValidReason(uint8_t reason) { return reason >= 1 && reason <= 3; }

// --- each message's fields, in wire order, with what a decoded one must hold ---
// M is the message or the const message: the same function reads and writes.

template <class M>
struct Tag {};

// Tag chooses the overload: M alone would match any message, and it is const when encoding.
template <class Io, class M>
bool Fields(Io& io, M& m, Tag<Hello>) {
  return io.U16(m.protocol) && io.Text(m.game_version, kMaxVersionText) &&
         io.Enum(m.role, ValidRole);
}

template <class Io, class M>
bool Fields(Io& io, M& m, Tag<Welcome>) {
  return io.Enum(m.role, ValidRole) && io.U16(m.session);
}

template <class Io, class M>
bool Fields(Io& io, M& m, Tag<Refuse>) {
  return io.Enum(m.reason, ValidReason);
}

template <class Io, class M>
bool Fields(Io& io, M& m, Tag<MatchStart>) {
  auto& h = m.header;
  using world::kTableBound, world::kTableLength, world::TableEntriesBelow;
  // && runs left to right, so a Check must follow the fields it looks at; placed earlier, it would
  // test values not read yet. The order of the reads is also the wire layout.
  return io.U16(m.match_id) && io.Text(h.map, kMaxMapName) && io.Check(IsSafeMapName(h.map)) &&
         io.Text(h.p1name, kMaxPlayerName) && io.Text(h.p2name, kMaxPlayerName) &&
         io.Text(h.p1model, kMaxModelName) && io.Text(h.p2model, kMaxModelName) && io.U8(h.bot) &&
         io.Check(h.bot <= 1) && io.Bytes(m.spawn, kTableLength) &&
         io.Bytes(m.death_anim, kTableLength) && io.Bytes(m.spread, kTableLength) &&
         io.Check(TableEntriesBelow(m.spawn, kTableBound[world::kSpawnTable]) &&
                  TableEntriesBelow(m.death_anim, kTableBound[world::kDeathAnimTable]) &&
                  TableEntriesBelow(m.spread, kTableBound[world::kSpreadTable])) &&
         io.U32(m.map_size) && io.Check(m.map_size >= kMinMapBytes && m.map_size <= kMaxMapBytes) &&
         io.U32(m.map_crc) && io.U16(m.fraglimit) && io.U16(m.timelimit) &&
         io.Check(m.fraglimit <= kMaxLimit && m.timelimit <= kMaxLimit);
}

template <class Io, class M>
bool Fields(Io& io, M& m, Tag<MapRequest>) {
  return io.U32(m.map_crc);
}

template <class Io, class M>
bool Fields(Io& io, M& m, Tag<MapChunk>) {
  // offset < total is tested before the subtraction, which could wrap otherwise. With 100 bytes
  // left after offset, a chunk of 101 is refused.
  return io.U32(m.map_crc) && io.U32(m.total) && io.U32(m.offset) && io.Blob16(m.bytes) &&
         io.Check(m.total >= kMinMapBytes && m.total <= kMaxMapBytes && !m.bytes.empty() &&
                  m.bytes.size() <= kMapChunkBytes && m.offset < m.total &&
                  m.bytes.size() <= m.total - m.offset);
}

template <class Io, class M>
bool Fields(Io& io, M& m, Tag<Controls>) {
  // input is const when encoding and not when decoding, hence auto&. A turn of -359 to 359 passes;
  // a button bit outside kAllButtons fails the message.
  auto input_fields = [&io](auto& input) {
    return io.U8(input.buttons) && io.Check((input.buttons & ~kAllButtons) == 0) &&
           io.I16(input.turn) && io.Check(input.turn > -360 && input.turn < 360) &&
           io.U8(input.presses) && io.Check(input.presses <= kMaxPressesPerInput);
  };
  // first_input plus the count must fit in 32 bits: with 3 inputs, 4294967292 is the highest
  // first_input taken. Numbering the inputs from it thus cannot wrap.
  return io.U32(m.first_input) && io.List8(m.inputs, kMaxInputsPerPacket, input_fields) &&
         io.Check(m.first_input <= UINT32_MAX - m.inputs.size()) && io.U16(m.match_id) &&
         io.U32(m.frames_received);
}

template <class Io, class M>
bool Fields(Io& io, M& m, Tag<KeepAlive>) {
  return io.U16(m.session) && io.U32(m.inputs_received) && io.U8(m.holding) &&
         io.Check(m.holding <= 1);
}

// The first frame's applied input in full; each next one as its growth,
// 255 escaping a growth too large for a byte.
constexpr uint8_t kAppliedInFull = 255;

// After 10, an applied input of 12 goes as the byte 2; 265 is a growth of 255, so it goes as 255
// and then 265 in full. Values must not fall from frame to frame: ReadApplied refuses a packet
// where they do.
void WriteApplied(Writer& w, std::optional<uint32_t> previous, uint32_t applied) {
  if (previous && applied - *previous < kAppliedInFull) {
    w.PutU8(static_cast<uint8_t>(applied - *previous));
    return;
  }
  if (previous) w.PutU8(kAppliedInFull);
  w.PutU32(applied);
}

// Without a previous value growth stays at the escape, so the first frame reads four bytes
// straight away. The comparison with previous catches both a sum that wrapped and a full value
// that fell.
bool ReadApplied(Reader& in, std::optional<uint32_t> previous, uint32_t* applied) {
  uint8_t growth = kAppliedInFull;
  if (previous && !in.U8(growth)) return false;
  if (growth != kAppliedInFull) {
    *applied = *previous + growth;
    return *applied >= *previous;
  }
  return in.U32(*applied) && (!previous || *applied >= *previous);
}

// The frames of a packet are much alike: each but the first travels as
// its difference from the one before, the applied inputs after them, and
// the whole is deflated.
constexpr size_t kMaxFramesBody = kMaxFramesPerPacket * (kFrameBytes + 5);

std::string Deflate(const std::string& raw) {
  z_stream z{};
  // deflate is called once, so the buffer must hold the worst case; if it did not, the status
  // would not be Z_STREAM_END and the result would be empty.
  std::string out(compressBound(static_cast<uLong>(raw.size())) + 16, '\0');
  // The negative window size means raw deflate, with no zlib header or checksum; Inflate must be
  // given the same.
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
  // The buffer is the limit: a stream that would grow past it stops without Z_STREAM_END, so the
  // unpacked size stays bounded.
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
  // A packet of no frames is refused, and first plus count must fit in 32 bits. packed_size is 16
  // bits, which bounds the buffer below at 65535 bytes.
  if (!in.U16(m.match_id) || !in.U16(m.session) || !in.U32(m.first) || !in.U32(m.inputs_received) ||
      !in.U8(m.holding) || m.holding > 1 || !in.U8(count) || count == 0 ||
      count > kMaxFramesPerPacket || m.first > UINT32_MAX - count || !in.U16(packed_size))
    return std::nullopt;
  std::string packed(packed_size, '\0');
  if (!in.Bytes(packed.data(), packed.size())) return std::nullopt;
  // The limit allows each frame 5 bytes beside its own: the escape byte and a full 32-bit applied
  // input.
  const auto body =
      Inflate(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), kMaxFramesBody);
  if (!body) return std::nullopt;
  Reader frames(reinterpret_cast<const uint8_t*>(body->data()), body->size());
  m.frames.resize(count);
  m.applied.resize(count);
  // Goes upward because each frame needs the one before already restored: bytes 7, 7, 9 travel as
  // 7, 0, 14, and 14 XOR 7 gives 9 again.
  for (size_t i = 0; i < count; ++i) {
    Frame& f = m.frames[i];
    if (!frames.Bytes(f.data(), f.size())) return std::nullopt;
    if (i > 0)
      for (size_t b = 0; b < f.size(); ++b) f[b] ^= m.frames[i - 1][b];
  }
  // A second pass, as the applied inputs follow all the frames in the body. A frame carries two
  // demo records, and both must be live.
  for (size_t i = 0; i < count; ++i) {
    const Frame& f = m.frames[i];
    if (!world::IsLiveDemoRecord(f.data()) ||
        !world::IsLiveDemoRecord(f.data() + world::kDemoRecordSize) ||
        !ReadApplied(frames, i == 0 ? std::nullopt : std::optional<uint32_t>(m.applied[i - 1]),
                     &m.applied[i]))
      return std::nullopt;
  }
  // Decode looks only at the end of the outer packet; the unpacked body needs its own test.
  if (!frames.AtEnd()) return std::nullopt;
  return m;
}

template <class M>
std::string EncodeMessage(Type type, const M& m) {
  Writer w(type);
  // The result is ignored because a Writer's fields return true whatever they are given.
  Fields(w, m, Tag<M>{});
  return w.Done();
}

template <class M>
std::optional<Message> DecodeMessage(Reader& in) {
  M m;
  if (!Fields(in, m, Tag<M>{})) return std::nullopt;
  return m;
}

}  // namespace

std::string Encode(const Hello& m) { return EncodeMessage(kHello, m); }
std::string Encode(const Welcome& m) { return EncodeMessage(kWelcome, m); }
std::string Encode(const Refuse& m) { return EncodeMessage(kRefuse, m); }
std::string Encode(const MatchStart& m) { return EncodeMessage(kMatchStart, m); }

std::string Encode(const Frames& m) {
  Writer w(kFrames);
  w.PutU16(m.match_id)
      .PutU16(m.session)
      .PutU32(m.first)
      .PutU32(m.inputs_received)
      .PutU8(m.holding)
      .PutU8(static_cast<uint8_t>(m.frames.size()));
  Writer body(kFrames);  // its type byte is left out
  for (size_t i = 0; i < m.frames.size(); ++i) {
    // A copy, so that the XOR takes the untouched previous frame from m and not an already changed
    // one.
    Frame f = m.frames[i];
    if (i > 0)
      for (size_t b = 0; b < f.size(); ++b) f[b] ^= m.frames[i - 1][b];
    body.PutBytes(f.data(), f.size());
  }
  // A missing entry counts as 0. After a higher value that is a fall, which ReadApplied refuses,
  // so applied should be empty or as long as frames.
  auto applied = [&](size_t i) { return i < m.applied.size() ? m.applied[i] : 0; };
  for (size_t i = 0; i < m.frames.size(); ++i)
    WriteApplied(body, i == 0 ? std::nullopt : std::optional<uint32_t>(applied(i - 1)), applied(i));
  const std::string packed = Deflate(body.Done().substr(1));
  return w.PutU16(static_cast<uint16_t>(packed.size()))
      .PutBytes(packed.data(), packed.size())
      .Done();
}

std::string Encode(const MapRequest& m) { return EncodeMessage(kMapRequest, m); }
std::string Encode(const MapChunk& m) { return EncodeMessage(kMapChunk, m); }
std::string Encode(const Controls& m) { return EncodeMessage(kControls, m); }
std::string Encode(const KeepAlive& m) { return EncodeMessage(kKeepAlive, m); }

std::string Encode(const Message& m) {
  // Each type in Message needs its own Encode: without one, the value would turn back into a
  // Message and this function would call itself endlessly.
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
      m = DecodeMessage<Hello>(in);
      break;
    case kWelcome:
      m = DecodeMessage<Welcome>(in);
      break;
    case kRefuse:
      m = DecodeMessage<Refuse>(in);
      break;
    case kMatchStart:
      m = DecodeMessage<MatchStart>(in);
      break;
    case kFrames:
      m = DecodeFrames(in);
      break;
    case kMapRequest:
      m = DecodeMessage<MapRequest>(in);
      break;
    case kMapChunk:
      m = DecodeMessage<MapChunk>(in);
      break;
    case kControls:
      m = DecodeMessage<Controls>(in);
      break;
    case kKeepAlive:
      m = DecodeMessage<KeepAlive>(in);
      break;
    default:
      return std::nullopt;
  }
  if (!m || !in.AtEnd()) return std::nullopt;
  return m;
}

// Five characters is the shortest name, one before ".kmp"; the size test also makes name[0] and
// the size - 4 below valid. The extension must be lower case. "duel.kmp" passes, "a..kmp" fails on
// the two dots.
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
  // zlib takes a uInt length, so the bytes go in pieces of at most 1 GiB; passing crc on gives the
  // same sum as one call. No bytes give 0.
  for (size_t left = bytes.size(); left > 0;) {
    const uInt n = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
    crc = crc32(crc, p, n);
    p += n;
    left -= n;
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace net
