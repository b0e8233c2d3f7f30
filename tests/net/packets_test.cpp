// The packet decoder: every message round-trips, and packets that lie
// (wrong type, short or long, counts and sizes beyond their bounds, names
// that leave maps/, values no game produces) decode to nothing.
#include "net/packets.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using net::Decode;
using net::Encode;

// The length is passed along with the pointer, so packets with zero bytes inside them are decoded
// whole; the cast gives the decoder the same bytes as unsigned values.
std::optional<net::Message> DecodeText(const std::string& bytes) {
  return Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The valid match start that the head cases edit. It must decode by itself, or a case built from
// it would pass for the wrong reason. Its map size is the lower bound itself, so the round trip
// also covers that edge.
net::MatchStart GoodHead() {
  net::MatchStart m;
  m.match_id = 7;
  m.header.map = "duel.kmp";
  m.header.p1name = "KILLER";
  m.header.p2name = "ROLLER";
  m.header.p1model = "red-marine";
  m.header.p2model = "blue-marine";
  // The tables run up to the largest values that still decode: 9 for spawn, 2 for death_anim and
  // 30 for spread. The lying cases use the next value up: 10, 3 and 31. Index 30 holds 30 in
  // spread, which the round-trip test reads back.
  for (int i = 0; i < 101; ++i) {
    m.spawn[i] = i % 10;
    m.death_anim[i] = i % 3;
    m.spread[i] = i % 31;
  }
  m.map_size = net::kMinMapBytes;
  m.map_crc = 0xDEADBEEF;
  m.fraglimit = 10;
  m.timelimit = 2;
  return m;
}

// Both players get the same record. The array starts zeroed, which matters because a nonzero
// padding byte makes a frame undecodable. Weapon and angle are not checked here, so callers can
// also build bad frames with weapon 10 or angle 360.
net::Frame GoodFrame(uint8_t weapon, int angle) {
  net::Frame f{};
  for (int n = 0; n < 2; ++n) {
    uint8_t* r = f.data() + n * world::kDemoRecordSize;
    r[0] = 100;                                 // x
    r[2] = 50;                                  // y
    // An angle needs nine bits, so the ninth goes into the top bit of byte 3 and the rest into
    // byte 4. For example, 300 is stored as 0x80 and 44, and 360 as 0x80 and 104.
    r[3] = angle >= 256 ? 0x80 : 0;             // angle high bit
    r[4] = static_cast<uint8_t>(angle & 0xFF);  // angle low byte
    r[5] = weapon;
    r[6] = 100;  // health
  }
  return f;
}

// Builds count frames with one applied-input number per frame, so both vectors have the same
// length. The applied numbers must not decrease: three frames give 9, 10, 12, and eight give 9,
// 10, 12, 1012, 1013, 1015, 1015, 1016.
net::Frames GoodFrames(int count) {
  net::Frames m;
  m.match_id = 7;
  m.session = 2;
  m.first = 40;
  m.inputs_received = 12;
  m.holding = 1;
  // The applied inputs grow by none, one, several, and once by more than a
  // byte holds.
  uint32_t applied = 9;
  for (int i = 0; i < count; ++i) {
    m.frames.push_back(GoodFrame(static_cast<uint8_t>(i % 10), i * 7 % 360));
    applied += i == 3 ? 1000 : i % 3;
    m.applied.push_back(applied);
  }
  return m;
}

// Turns alternate between 359 and -359, the widest that stay short of a whole turn, while buttons
// and presses cycle from zero up to their limits. A count of 0 gives a packet without inputs,
// which is still valid.
net::Controls GoodControls(int count) {
  net::Controls m;
  m.first_input = 99;
  m.match_id = 7;
  m.frames_received = 4800;
  for (int i = 0; i < count; ++i)
    m.inputs.push_back({static_cast<uint8_t>(i % (net::kAllButtons + 1)),
                        static_cast<int16_t>(i % 2 ? -359 : 359),
                        static_cast<uint8_t>(i % (net::kMaxPressesPerInput + 1))});
  return m;
}

// Raw deflate, as frames travel.
std::string RawDeflate(const std::string& raw) {
  z_stream z{};
  std::string out(compressBound(static_cast<uLong>(raw.size())) + 16, '\0');
  // Negative window bits make zlib write a bare deflate stream, without its header and checksum.
  // With 15 instead, the bomb case could be refused for its wrapping and never test the inflated
  // size.
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // The buffer was sized for the worst case so that one finishing call is enough; this cuts it to
  // the bytes really written.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The last ten bytes of a smallest map: offset plus length equals the total exactly, so moving the
// offset by one already runs past the end. The checksum is not computed from the bytes, since
// decoding one chunk cannot verify a whole map.
net::MapChunk GoodChunk() {
  net::MapChunk m;
  m.map_crc = 1;
  m.total = net::kMinMapBytes;
  m.offset = net::kMinMapBytes - 10;
  m.bytes = std::string(10, 'k');
  return m;
}

TEST(Packets, EveryMessageRoundTrips) {
  const std::vector<net::Message> messages = {
      net::Hello{},
      net::Hello{net::kProtocolVersion, "v9", net::Role::kSpectator},
      net::Welcome{net::Role::kPlayer, 7},
      net::Refuse{net::RefuseReason::kPlayerTaken},
      GoodHead(),
      GoodFrames(1),
      GoodFrames(net::kMaxFramesPerPacket),
      net::MapRequest{0xCAFEu},
      GoodChunk(),
      GoodControls(0),
      GoodControls(net::kMaxInputsPerPacket),
      net::KeepAlive{},
      net::KeepAlive{3, 123456, 1},
  };
  for (const net::Message& m : messages) {
    const std::string bytes = Encode(m);
    const auto back = DecodeText(bytes);
    // An assertion that stops the test, because the next line dereferences the result.
    ASSERT_TRUE(back) << "type " << int(bytes[0]);
    EXPECT_EQ(Encode(*back), bytes) << "type " << int(bytes[0]);
  }
  // Comparing encodings would miss a field that Encode and Decode both leave out, so some decoded
  // values are also checked against what was put in.
  const auto controls = std::get<net::Controls>(*DecodeText(Encode(GoodControls(5))));
  EXPECT_EQ(controls.inputs, GoodControls(5).inputs);
  EXPECT_EQ(controls.first_input, 99u);
  const auto frames = std::get<net::Frames>(*DecodeText(Encode(GoodFrames(8))));
  EXPECT_EQ(frames.applied, GoodFrames(8).applied);
  EXPECT_EQ(frames.holding, 1);
  const auto head = std::get<net::MatchStart>(*DecodeText(Encode(GoodHead())));
  EXPECT_EQ(head.header.map, "duel.kmp");
  EXPECT_EQ(head.spread[30], 30);
}

// Each case edits a good packet into a lying one.
struct Lie {
  const char* what;
  // Builds the packet when the loop reaches the case, not when the table is made.
  std::function<std::string()> bytes;
};

// The edit happens before encoding, so the packet is laid out around the bad value. Cases that
// need the layout itself to be wrong change the encoded bytes instead.
std::string HeadWith(const std::function<void(net::MatchStart&)>& edit) {
  net::MatchStart m = GoodHead();
  edit(m);
  return Encode(m);
}

// Starts from three frames, so edits may index frames and applied from 0 to 2.
std::string FramesWith(const std::function<void(net::Frames&)>& edit) {
  net::Frames m = GoodFrames(3);
  edit(m);
  return Encode(m);
}

std::string ChunkWith(const std::function<void(net::MapChunk&)>& edit) {
  net::MapChunk m = GoodChunk();
  edit(m);
  return Encode(m);
}

TEST(Packets, LyingPacketsAreDropped) {
  const std::vector<Lie> lies = {
      {"empty", [] { return std::string(); }},
      {"unknown type", [] { return std::string("\x63\x01\x00", 3); }},
      {"type zero", [] { return std::string(1, '\0'); }},
      {"one byte too short",
       [] {
         std::string b = Encode(GoodHead());
         b.pop_back();
         return b;
       }},
      {"one byte too long", [] { return Encode(GoodHead()) + "x"; }},
      {"frames: trailing garbage", [] { return Encode(GoodFrames(2)) + std::string(20, '\0'); }},
      {"hello: unknown role",
       [] {
         // The role is the last byte of a hello.
         std::string b = Encode(net::Hello{});
         b.back() = 9;
         return b;
       }},
      {"hello: version text longer than its bound",
       [] {
         std::string b = Encode(net::Hello{});
         // Byte 3 is the length of the version text. The extra bytes and a closing role make the
         // packet grow along with its claim of 100 characters.
         b[3] = 100;
         return b + std::string(97, 'v') + "\x01";
       }},
      {"welcome: role zero",
       [] {
         std::string b = Encode(net::Welcome{});
         b[1] = 0;
         return b;
       }},
      {"refuse: unknown reason",
       [] {
         std::string b = Encode(net::Refuse{});
         b[1] = 42;
         return b;
       }},
      {"head: map leaves maps/",
       [] { return HeadWith([](auto& m) { m.header.map = "../config.kmp"; }); }},
      {"head: map with a path",
       [] { return HeadWith([](auto& m) { m.header.map = "sub/duel.kmp"; }); }},
      {"head: map is absolute",
       [] { return HeadWith([](auto& m) { m.header.map = "/etc/passwd.kmp"; }); }},
      {"head: map is not a .kmp",
       [] { return HeadWith([](auto& m) { m.header.map = "config.cfg"; }); }},
      {"head: hidden map file", [] { return HeadWith([](auto& m) { m.header.map = ".kmp"; }); }},
      {"head: name with a line break",
       [] { return HeadWith([](auto& m) { m.header.p1name = "a\nexec x"; }); }},
      {"head: bot byte 2", [] { return HeadWith([](auto& m) { m.header.bot = 2; }); }},
      {"head: spawn entry past ten points",
       [] { return HeadWith([](auto& m) { m.spawn[100] = 10; }); }},
      {"head: death animation 3", [] { return HeadWith([](auto& m) { m.death_anim[0] = 3; }); }},
      {"head: spread 31", [] { return HeadWith([](auto& m) { m.spread[50] = 31; }); }},
      {"head: a map of 2 GB", [] { return HeadWith([](auto& m) { m.map_size = 2000000000u; }); }},
      {"head: a map of 10 bytes", [] { return HeadWith([](auto& m) { m.map_size = 10; }); }},
      {"head: frag limit 1000", [] { return HeadWith([](auto& m) { m.fraglimit = 1000; }); }},
      {"head: time limit 65535", [] { return HeadWith([](auto& m) { m.timelimit = 65535; }); }},
      {"frames: count zero", [] { return FramesWith([](auto& m) { m.frames.clear(); }); }},
      {"frames: count above a packet's",
       [] {
         return FramesWith(
             [](auto& m) { m.frames.assign(net::kMaxFramesPerPacket + 1, GoodFrame(0, 0)); });
       }},
      {"frames: count says more than is there",
       [] {
         std::string b = FramesWith([](auto&) {});
         // Byte 14 is the frame count; the body still holds three frames. The holding flag edited
         // in the next case sits just before it.
         b[14] = 4;
         return b;
       }},
      {"frames: holding neither 0 nor 1",
       [] {
         std::string b = FramesWith([](auto&) {});
         b[13] = 2;
         return b;
       }},
      {"frames: index wraps past 2^32",
       [] { return FramesWith([](auto& m) { m.first = 0xFFFFFFFEu; }); }},
      {"frames: weapon 10",
       [] { return FramesWith([](auto& m) { m.frames[1] = GoodFrame(10, 0); }); }},
      {"frames: angle 360",
       [] { return FramesWith([](auto& m) { m.frames[2] = GoodFrame(0, 360); }); }},
      {"frames: padding byte set", [] { return FramesWith([](auto& m) { m.frames[0][19] = 1; }); }},
      {"frames: a body that inflates far past its frames",
       [] {
         // Keeps a valid header announcing one frame, then adds a two-byte body length, low byte
         // first, and a small stream that inflates to 100000 bytes.
         std::string b = Encode(GoodFrames(1)).substr(0, 15);  // up to the count
         const std::string bomb = RawDeflate(std::string(100000, '\0'));
         b += static_cast<char>(bomb.size() & 0xFF);
         b += static_cast<char>(bomb.size() >> 8);
         return b + bomb;
       }},
      {"frames: a damaged body",
       [] {
         std::string b = FramesWith([](auto&) {});
         b.back() = static_cast<char>(b.back() ^ 0xFF);
         return b;
       }},
      {"chunk: empty", [] { return ChunkWith([](auto& m) { m.bytes.clear(); }); }},
      {"chunk: larger than a chunk",
       [] {
         return ChunkWith([](auto& m) {
           m.offset = 0;
           m.bytes.assign(net::kMapChunkBytes + 1, 'k');
         });
       }},
      {"chunk: ends past the map", [] { return ChunkWith([](auto& m) { m.offset += 1; }); }},
      {"chunk: offset beyond 4 GB wraps",
       [] { return ChunkWith([](auto& m) { m.offset = 0xFFFFFFFFu; }); }},
      {"chunk: a map of 2 GB", [] { return ChunkWith([](auto& m) { m.total = 2000000000u; }); }},
      {"chunk: length says more than is there",
       [] {
         std::string b = ChunkWith([](auto&) {});
         // Seven of the ten bytes remain, while the length field still says ten.
         b.resize(b.size() - 3);
         return b;
       }},
      {"keep-alive with a payload", [] { return Encode(net::KeepAlive{}) + "x"; }},
      {"keep-alive: holding neither 0 nor 1",
       [] {
         std::string b = Encode(net::KeepAlive{1, 5, 1});
         b.back() = 2;
         return b;
       }},
      {"controls: unknown button bits",
       [] {
         std::string b = Encode(GoodControls(2));
         b[6] = static_cast<char>(0x40);
         return b;
       }},
      {"controls: a whole turn or more",
       [] {
         net::Controls m = GoodControls(2);
         m.inputs[1].turn = 360;
         return Encode(m);
       }},
      {"controls: too many weapon presses",
       [] {
         net::Controls m = GoodControls(2);
         m.inputs[0].presses = net::kMaxPressesPerInput + 1;
         return Encode(m);
       }},
      {"controls: too many inputs",
       [] { return Encode(GoodControls(net::kMaxInputsPerPacket + 1)); }},
      {"controls: inputs past the last number",
       [] {
         net::Controls m = GoodControls(3);
         // Three inputs from here would be numbered 0xFFFFFFFE, 0xFFFFFFFF and then 0 after
         // wrapping.
         m.first_input = 0xFFFFFFFEu;
         return Encode(m);
       }},
      {"frames: applied input going back",
       [] { return FramesWith([](auto& m) { m.applied[2] = 0; }); }},
  };
  // A failed expectation does not end the loop, so one run names every lie that got through.
  for (const Lie& lie : lies) EXPECT_FALSE(DecodeText(lie.bytes())) << lie.what;
}

// Cuts each packet to every length from nothing to one byte short. A new field at the end of one
// of these messages must therefore be required: if it were optional, the packet cut just before it
// would decode.
TEST(Packets, EveryTruncationOfEveryMessageIsDropped) {
  const std::vector<std::string> packets = {Encode(net::Hello{}), Encode(GoodHead()),
                                            Encode(GoodFrames(5)), Encode(GoodChunk()),
                                            Encode(GoodControls(3))};
  for (const std::string& p : packets)
    for (size_t n = 0; n < p.size(); ++n)
      EXPECT_FALSE(DecodeText(p.substr(0, n))) << "type " << int(p[0]) << " cut to " << n;
}

TEST(Packets, SafeMapNames) {
  for (const char* good : {"duel.kmp", "arena-0a1b2c3d.kmp", "карта.kmp", "a b.kmp"})
    EXPECT_TRUE(net::IsSafeMapName(good)) << good;
  // Backslash and colon are refused as well as the slash, since they separate paths and drives on
  // Windows. The .kmp must be the very end of the name and have something acceptable before it.
  for (const char* bad : {"", ".kmp", "..kmp", "../x.kmp", "a/b.kmp", "a\\b.kmp", "c:x.kmp",
                          "x.kmp/", "x.cfg", "x.KMP.cfg", "x\x01.kmp"})
    EXPECT_FALSE(net::IsSafeMapName(bad)) << bad;
  // The bound covers the whole name with its extension: 146 + 4 = 150 bytes pass and 151 do not.
  EXPECT_FALSE(net::IsSafeMapName(std::string(147, 'a') + ".kmp"));
  EXPECT_TRUE(net::IsSafeMapName(std::string(146, 'a') + ".kmp"));
}

}  // namespace
