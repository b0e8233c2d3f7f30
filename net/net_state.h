// NetState: everything network play keeps, owned by TGameform::net and
// present only while a role runs.  Written by net/*.cpp only; the game
// reads it through net/net.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/frame_rate.h"
#include "net/frame_history.h"
#include "net/input_queue.h"
#include "net/packets.h"
#include "net/port_forward.h"
#include "net/prediction.h"
#include "net/session.h"

namespace net {

using Clock = std::chrono::steady_clock;

constexpr auto kSilenceLimit = std::chrono::milliseconds(kTimeoutMs);
// A client never holds more frames than this ahead of the one it plays.
constexpr uint32_t kMaxFramesAhead = 8192;

enum class NetRole { kHost, kPlayer, kSpectator };

// A client as the host sees it.
struct RemotePeer {
  PeerId id = 0;
  bool welcomed = false;
  Role role = Role::kSpectator;
  uint16_t session = 0;   // a player's session, 0 for a spectator
  uint16_t match_id = 0;  // the match its frames_received counts
  uint32_t frames_received = 0;
  Clock::time_point last_heard;
  // The last time it showed it takes what it is sent: a new frame
  // acknowledged, map chunks drained, or nothing left to send.  Packets
  // alone (keep-alives, requests) do not count.
  Clock::time_point last_progress;
  // Map transfer: the next byte to send, while a transfer runs.
  std::optional<uint32_t> map_offset;
  uint16_t map_sent_for = 0;  // the match whose map it has been sent
};

// The client's own controls between two of its frames: weapon presses
// not yet in an input, and the fire button.
struct LocalControls {
  uint32_t presses = 0;
  bool fire = false;
};

// A streamed frame and the newest client input the host had applied in it.
struct StreamedFrame {
  Frame frame;
  uint32_t applied = 0;
};

enum class ClientStage { kConnecting, kWaitingForMatch, kFetchingMap, kPlaying, kEnded };

struct NetStats {
  uint64_t malformed = 0;  // packets that failed to decode
  uint64_t bytes_sent = 0, bytes_received = 0;
  Clock::time_point since = Clock::now();
};

struct NetState {
  NetRole role = NetRole::kHost;
  Session session;
  NetStats stats;

  // Host.
  std::vector<RemotePeer> peers;
  InputQueue remote_inputs;   // player 2's, from its client
  uint32_t match_serial = 0;  // TGameform::MatchSerial of the streamed match
  uint16_t match_id = 0;      // 0: nothing streamed yet
  std::optional<MatchStart> head;
  FrameHistory history;
  // The player's session: the numbering of remote_inputs (0: no player).
  // Each welcomed player gets the next, so that no client ever reads
  // another's input numbers.
  uint16_t player_session = 0;
  uint16_t last_session = 0;
  // The history's length at the last frames sent, and the sending ticks
  // since it last grew: when it has not grown for kStillTicks the host's
  // match stands still, and keep-alives and frames say so.
  uint32_t history_seen = 0;
  uint32_t still_ticks = 0;
  // The client frames of the last input applied (a test reads them).
  AppliedInput last_applied;
  std::string map_bytes;  // the streamed map, for transfers
  // The router's forwarding of the game port, and what the player has
  // been told of it (kAsking: nothing yet).
  std::unique_ptr<PortForward> forward;
  Clock::time_point hosting_since = Clock::now();
  ForwardStage forward_told = ForwardStage::kAsking;

  // Client.
  Role client_role = Role::kPlayer;
  ClientStage stage = ClientStage::kConnecting;
  PeerId host = 0;
  uint16_t own_session = 0;  // given in the welcome; 0 for a spectator
  // The host said its match stands still, and no frame has come since:
  // the player makes no input and predicts nothing until it moves again.
  bool host_holding = false;
  Clock::time_point last_heard = Clock::now();
  LocalControls local;
  ClientInputs own_inputs;
  Prediction prediction;
  uint32_t frame_applied = 0;       // of the streamed frame being played
  std::optional<MatchStart> match;  // the head being played or fetched
  std::string local_map;            // its file name in maps/
  uint32_t stream_serial = 0;       // MatchSerial of the streamed replay
  uint32_t next_frame = 0;          // the next frame to play
  std::map<uint32_t, StreamedFrame> pending;
  std::string download;     // map bytes received so far
  int maps_saved = 0;       // new maps kept from this host
  std::string record_name;  // demo to record the next stream into
  std::FILE* record = nullptr;
  std::string recording;   // the file name being written to `record`
  std::string end_reason;  // Windows-1251, why the link ended

  ~NetState();
};

}  // namespace net
