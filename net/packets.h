// The network packets: what host and clients say to each other, and the
// one place where bytes from a peer become values.
//
// Pure functions, no state: Encode* writes a message, Decode reads one.
// Decode checks everything before a value is used: the type, the exact
// length, every count and every range (table entries, weapons, angles,
// map sizes, chunk bounds, names that stay plain file names).  A packet
// that fails any check decodes to nothing and is dropped by the caller.
//
// Layout: one type byte, then the message's fields, little-endian.  Texts
// are a length byte and Windows-1251 characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/world/demo.h"

namespace net {

// Bumped whenever a packet's layout or meaning changes (3: player
// sessions in the welcome and the frames, the keep-alive's input count;
// 4: the frames say whether the host's match stands still).
constexpr uint16_t kProtocolVersion = 4;
// Host and client must run the same game: its rules are in the replay.
constexpr const char* kGameVersion = "v0.03beta";
constexpr uint16_t kDefaultPort = 27960;

constexpr int kFrameBytes = 2 * world::kDemoRecordSize;  // one demo frame
constexpr int kMaxFramesPerPacket = 60;
constexpr int kMaxInputsPerPacket = 64;
constexpr uint8_t kMaxPressesPerInput = 4;
constexpr int kMapChunkBytes = 1024;
// A .kmp holds its header blocks and a 640x480 or 1280x960 pixel block.
constexpr uint32_t kMinMapBytes = 18508 + 640 * 480;
constexpr uint32_t kMaxMapBytes = 18508 + 1280 * 960;
constexpr int kMaxVersionText = 32;
constexpr int kMaxLimit = 999;

enum class Role : uint8_t { kPlayer = 1, kSpectator = 2 };

// Why a host refuses a client; each side shows its own text for it.
enum class RefuseReason : uint8_t { kVersion = 1, kPlayerTaken = 2, kFull = 3 };

using Frame = std::array<uint8_t, kFrameBytes>;

struct Hello {  // client -> host, first
  uint16_t protocol = kProtocolVersion;
  std::string game_version = kGameVersion;
  Role role = Role::kPlayer;
};

// A player's session: the host numbers each player it welcomes (1, 2,
// ...; 0 for a spectator), and a player's input numbers mean something
// only within its own session.
struct Welcome {  // host -> client
  Role role = Role::kPlayer;
  uint16_t session = 0;
};

struct Refuse {  // host -> client, then the host disconnects it
  RefuseReason reason = RefuseReason::kVersion;
};

// The demo head of a match: everything a replay needs before frame 0.
struct MatchStart {
  uint16_t match_id = 0;
  world::DemoHeader header;
  uint8_t spawn[world::kTableLength] = {}, death_anim[world::kTableLength] = {},
          spread[world::kTableLength] = {};
  uint32_t map_size = 0;
  uint32_t map_crc = 0;
  uint16_t fraglimit = 0, timelimit = 0;
};

// Frames first .. first + frames.size() - 1 of a match.  applied[i] is
// the newest input of the receiving player's session the host had applied
// by frames[i] (0: none yet, or a spectator); within one session it never
// decreases.  On the wire: the first in full, then one byte of growth a
// frame (255 and the full value for a larger step).
struct Frames {
  uint16_t match_id = 0;
  uint16_t session = 0;  // whose input numbers `applied` counts
  uint32_t first = 0;
  uint32_t inputs_received = 0;  // client inputs 1 .. this are at the host
  // 1: the host's match stands still (as in the keep-alive): these frames
  // are its past, sent to a client that is catching up.
  uint8_t holding = 0;
  std::vector<Frame> frames;
  std::vector<uint32_t> applied;  // one per frame
};

struct MapRequest {  // client -> host: the current match's map, please
  uint32_t map_crc = 0;
};

struct MapChunk {
  uint32_t map_crc = 0;
  uint32_t total = 0;
  uint32_t offset = 0;
  std::string bytes;
};

// The player's controls of one client frame.
struct Input {
  uint8_t buttons = 0;  // kButton* bits
  int16_t turn = 0;     // degrees, within -359..359
  uint8_t presses = 0;  // weapon changes, at most kMaxPressesPerInput
  bool operator==(const Input& o) const {
    return buttons == o.buttons && turn == o.turn && presses == o.presses;
  }
};

// Client -> host, every frame: the client frames first_input ..
// first_input + inputs.size() - 1 that the host has not said it holds,
// so a lost packet loses no input.
struct Controls {
  uint32_t first_input = 0;
  std::vector<Input> inputs;
  uint16_t match_id = 0;
  uint32_t frames_received = 0;  // frames 0 .. this - 1 are here
};

// Host -> client on a tick with nothing else to say: a paused or ended
// match is not a silent host.  It carries what a frames packet would of
// the player's inputs, so that a pause of any length neither loses them
// nor has them sent again, and whether the host's match stands still.
struct KeepAlive {
  uint16_t session = 0;
  uint32_t inputs_received = 0;  // of that session
  uint8_t holding = 0;           // 1: the host plays no frames (paused, console, menus)
};

constexpr uint8_t kButtonForward = 1, kButtonBack = 2, kButtonStepLeft = 4, kButtonStepRight = 8,
                  kButtonFire = 16;
constexpr uint8_t kAllButtons = 31;

using Message = std::variant<Hello, Welcome, Refuse, MatchStart, Frames, MapRequest, MapChunk,
                             Controls, KeepAlive>;

std::string Encode(const Hello& m);
std::string Encode(const Welcome& m);
std::string Encode(const Refuse& m);
std::string Encode(const MatchStart& m);
std::string Encode(const Frames& m);
std::string Encode(const MapRequest& m);
std::string Encode(const MapChunk& m);
std::string Encode(const Controls& m);
std::string Encode(const KeepAlive& m);
std::string Encode(const Message& m);

// The message, or nothing when any check fails.
std::optional<Message> Decode(const uint8_t* data, size_t size);
// The packet claims to be a match head, whether or not it decodes: a
// client refusing one says so instead of waiting for a match forever.
bool ClaimsMatchStart(const uint8_t* data, size_t size);

// A map name that stays a plain file in maps/: ends in ".kmp", at most 150
// characters, no separators, no "..", no control characters, not hidden.
bool IsSafeMapName(const std::string& name);

// The checksum that identifies a map's content.
uint32_t MapChecksum(const std::string& bytes);

}  // namespace net
