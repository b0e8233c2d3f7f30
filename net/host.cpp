// The host: welcomes one player and any spectators, takes player 2's
// controls, and streams each live match as its demo head and frames.
//
// The host never waits for a client.  Frames go out unsequenced, every
// frame a client has not acknowledged yet in each packet (bounded), so a
// lost packet costs nothing but the next one's size.
#include <algorithm>

#include "console/keys.h"
#include "game/gameform.h"
#include "net/command_wire.h"
#include "net/map_store.h"
#include "net/net.h"
#include "net/roles.h"
#include "platform/text_codec.h"

namespace net {

namespace {

// Per tick and client: frames sent at most (late joiners catch up at this
// pace) and map chunks.
constexpr uint32_t kFramesPerTick = 4 * kMaxFramesPerPacket;
constexpr uint32_t kMapChunksPerTick = 32;
// Reliable packets a peer may have queued or unacknowledged: a peer that
// acknowledges slowly gets its map at its own pace, and the host holds at
// most this many chunks for it.
constexpr size_t kMaxReliableBacklog = 64;
// Ticks without a new frame before the match counts as standing still: a
// tick whose frame came late is no pause, and a client told of one would
// let that tick's mouse travel go.
constexpr uint32_t kStillTicks = 2;

RemotePeer* FindPeer(NetState& s, PeerId id) {
  for (RemotePeer& p : s.peers)
    if (p.id == id) return &p;
  return nullptr;
}

bool PlayerTaken(const NetState& s) {
  return std::any_of(s.peers.begin(), s.peers.end(),
                     [](const RemotePeer& p) { return p.welcomed && p.role == Role::kPlayer; });
}

// Spectators take every place but one: the last is player 2's, whoever
// came first.
bool SpectatorsFull(const NetState& s) {
  const auto spectators = std::count_if(s.peers.begin(), s.peers.end(), [](const RemotePeer& p) {
    return p.welcomed && p.role == Role::kSpectator;
  });
  return spectators >= kMaxPeers - 1;
}

void Forget(game::TGameform& g, NetState& s, PeerId id, const char* why_utf8) {
  RemotePeer* p = FindPeer(s, id);
  if (!p) return;
  if (p->welcomed && p->role == Role::kPlayer) {
    s.remote_inputs = InputQueue();  // player 2 stands from now on
    s.player_session = 0;
    ShowNotice(g, platform::Cp1251(why_utf8));
  } else if (p->welcomed) {
    g.AddConsoleLine(platform::Cp1251("Зритель ушёл"));
  }
  s.peers.erase(s.peers.begin() + (p - s.peers.data()));
}

void Refuse(game::TGameform& g, NetState& s, RemotePeer& p, RefuseReason reason) {
  SendMessage(s, p.id, net::Refuse{reason}, true);
  s.session.Disconnect(p.id);
  const char* text = "Отклонён зритель: все места заняты";
  if (reason == RefuseReason::kVersion) text = "Отклонён клиент другой версии игры";
  if (reason == RefuseReason::kPlayerTaken) text = "Отклонён клиент: место игрока 2 занято";
  ShowNotice(g, platform::Cp1251(text));
  s.peers.erase(s.peers.begin() + (&p - s.peers.data()));
}

void OnHello(game::TGameform& g, NetState& s, RemotePeer& p, const Hello& m) {
  if (p.welcomed) return;
  if (m.protocol != kProtocolVersion || m.game_version != kGameVersion) {
    Refuse(g, s, p, RefuseReason::kVersion);
    return;
  }
  if (m.role == Role::kPlayer && PlayerTaken(s)) {
    Refuse(g, s, p, RefuseReason::kPlayerTaken);
    return;
  }
  if (m.role == Role::kSpectator && SpectatorsFull(s)) {
    Refuse(g, s, p, RefuseReason::kFull);
    return;
  }
  p.welcomed = true;
  p.role = m.role;
  if (m.role == Role::kPlayer) {
    // A new numbering: the new player takes player 2 over where he stands.
    s.last_session = static_cast<uint16_t>(s.last_session + 1 == 0 ? 1 : s.last_session + 1);
    s.player_session = p.session = s.last_session;
  }
  SendMessage(s, p.id, Welcome{m.role, p.session}, true);
  if (s.head) SendMessage(s, p.id, *s.head, true);
  if (m.role == Role::kPlayer) {
    s.remote_inputs = InputQueue();
    ShowNotice(g, platform::Cp1251("Игрок 2 подключился"));
  } else {
    g.AddConsoleLine(platform::Cp1251("Подключился зритель"));
  }
}

void OnControls(NetState& s, RemotePeer& p, const Controls& m) {
  // Unsequenced packets may come out of order: acknowledgements only grow
  // within a match.  Only the match being streamed counts: a peer naming
  // any other cannot start its count (and its idle time) again.
  if (m.match_id == s.match_id) {
    if (p.match_id != s.match_id) {
      p.match_id = s.match_id;
      p.frames_received = 0;
    }
    const uint32_t known = std::min<uint32_t>(m.frames_received, s.history.size());
    if (known > p.frames_received) p.last_progress = Clock::now();
    p.frames_received = std::max(p.frames_received, known);
  }
  if (p.role == Role::kPlayer) s.remote_inputs.Take(m.first_input, m.inputs);
}

// One transfer per peer and match: a request repeated while the map is on
// its way, or after it was sent, is ignored.
void OnMapRequest(NetState& s, RemotePeer& p, const MapRequest& m) {
  if (!s.head || m.map_crc != s.head->map_crc || s.map_bytes.empty()) return;
  if (p.map_offset || p.map_sent_for == s.match_id) return;
  p.map_offset = 0;
  p.map_sent_for = s.match_id;
}

void Handle(game::TGameform& g, NetState& s, RemotePeer& p, const Message& m) {
  p.last_heard = Clock::now();
  if (const auto* hello = std::get_if<Hello>(&m)) {
    OnHello(g, s, p, *hello);
  } else if (!p.welcomed) {
    return;  // nothing counts before the handshake
  } else if (const auto* controls = std::get_if<Controls>(&m)) {
    OnControls(s, p, *controls);
  } else if (const auto* request = std::get_if<MapRequest>(&m)) {
    OnMapRequest(s, p, *request);
  }
}

// The demo head of the match that has just started, as a recording's
// header would hold it.
bool MakeHead(game::TGameform& g, NetState& s) {
  const auto& maps = g.menu.MapList;
  const int index = g.menu.MapIndex;
  if (index < 0 || index >= static_cast<int>(maps.size())) return false;
  MatchStart head;
  head.match_id = static_cast<uint16_t>(s.match_id + 1 == 0 ? 1 : s.match_id + 1);
  head.header.map = maps[index];
  head.header.p1name = g.settings.p1name.substr(0, 21);
  head.header.p2name = g.settings.p2name.substr(0, 21);
  auto model = [&](int i) {
    return i >= 0 && i < static_cast<int>(g.ModelList.size()) ? g.ModelList[i].substr(0, 50)
                                                              : std::string();
  };
  head.header.p1model = model(g.settings.p1model);
  head.header.p2model = model(g.settings.p2model);
  head.header.bot = g.settings.p1bot ? 1 : 0;
  std::copy_n(g.world.SpawnTable, world::kTableLength, head.spawn);
  std::copy_n(g.world.DeathAnimTable, world::kTableLength, head.death_anim);
  std::copy_n(g.world.SpreadTable, world::kTableLength, head.spread);
  head.fraglimit = static_cast<uint16_t>(std::clamp(g.settings.fraglimit, 0, kMaxLimit));
  head.timelimit = static_cast<uint16_t>(std::clamp(g.settings.timelimit, 0, kMaxLimit));
  std::string bytes;
  if (!IsSafeMapName(head.header.map) ||
      !ReadMapFile(g.DataPath("maps/" + head.header.map), &bytes) || bytes.size() < kMinMapBytes)
    return false;
  head.map_size = static_cast<uint32_t>(bytes.size());
  head.map_crc = MapChecksum(bytes);
  // The encoded head must decode: a name or model the packet cannot carry
  // would leave clients waiting for nothing.
  const std::string encoded = Encode(head);
  if (!Decode(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size())) return false;
  s.map_bytes = std::move(bytes);
  s.head = head;
  s.match_id = head.match_id;
  return true;
}

// A live match that has just started gets streamed from its frame 0.
void NoticeNewMatch(game::TGameform& g, NetState& s) {
  if (g.MatchSerial == s.match_serial || !g.MatchActive || g.Replaying || g.MatchFrames != 0)
    return;
  s.match_serial = g.MatchSerial;
  s.history.Clear();
  s.history_seen = 0;
  s.still_ticks = 0;
  s.head.reset();
  if (!MakeHead(g, s)) {
    ShowNotice(g, platform::Cp1251("Эту карту нельзя передать по сети"));
    return;
  }
  for (RemotePeer& p : s.peers) {
    p.map_offset.reset();
    p.last_progress = Clock::now();  // a new match: its first frames are yet to come
    if (p.welcomed) SendMessage(s, p.id, *s.head, true);
  }
}

// Chunks go out as the peer acknowledges the earlier ones.
void SendMapChunks(NetState& s, RemotePeer& p) {
  if (!p.map_offset || !s.head) return;
  for (uint32_t n = 0; n < kMapChunksPerTick && *p.map_offset < s.map_bytes.size() &&
                       s.session.Backlog(p.id) < kMaxReliableBacklog;
       ++n) {
    p.last_progress = Clock::now();
    MapChunk chunk;
    chunk.map_crc = s.head->map_crc;
    chunk.total = static_cast<uint32_t>(s.map_bytes.size());
    chunk.offset = *p.map_offset;
    chunk.bytes = s.map_bytes.substr(*p.map_offset, kMapChunkBytes);
    *p.map_offset += static_cast<uint32_t>(chunk.bytes.size());
    SendMessage(s, p.id, chunk, true);
  }
  if (*p.map_offset >= s.map_bytes.size()) p.map_offset.reset();
}

}  // namespace

void HostReceive(game::TGameform& g, NetState& s, const SessionEvent& event) {
  switch (event.kind) {
    case SessionEvent::Kind::kConnected:
      if (!FindPeer(s, event.peer)) {
        RemotePeer p;
        p.id = event.peer;
        p.last_heard = p.last_progress = Clock::now();
        s.peers.push_back(p);
      }
      break;
    case SessionEvent::Kind::kDisconnected:
      Forget(g, s, event.peer, "Игрок 2 отключился, он стоит на месте");
      break;
    case SessionEvent::Kind::kReceived: {
      RemotePeer* p = FindPeer(s, event.peer);
      if (!p) break;
      const auto m =
          Decode(reinterpret_cast<const uint8_t*>(event.bytes.data()), event.bytes.size());
      if (!m) {
        ++s.stats.malformed;
        break;
      }
      Handle(g, s, *p, *m);
      break;
    }
  }
}

// A peer is dropped when it has been silent, or has taken nothing it was
// sent (no handshake, no frame acknowledged, no map chunk), for the
// silence limit: packets alone do not hold a place.
void HostTick(game::TGameform& g, NetState& s) {
  const auto now = Clock::now();
  std::vector<PeerId> silent;
  for (const RemotePeer& p : s.peers)
    if (now - p.last_heard > kSilenceLimit || now - p.last_progress > kSilenceLimit)
      silent.push_back(p.id);
  for (PeerId id : silent) {
    s.session.Disconnect(id);
    Forget(g, s, id, "Игрок 2 молчит 5 секунд и отключён, он стоит на месте");
  }
  NoticeNewMatch(g, s);
  TellForwarding(g, s);
}

// The player's inputs the host holds, for that player only.
uint32_t InputsReceived(const NetState& s, const RemotePeer& p) {
  return p.session != 0 && p.session == s.player_session ? s.remote_inputs.Received() : 0;
}

void HostSendFrames(game::TGameform&, NetState& s) {
  s.still_ticks = s.history.size() == s.history_seen ? s.still_ticks + 1 : 0;
  s.history_seen = s.history.size();
  const bool holding = s.still_ticks >= kStillTicks;
  std::vector<HistoryEntry> entries;
  for (RemotePeer& p : s.peers) {
    if (!p.welcomed) continue;
    const KeepAlive alive{p.session, InputsReceived(s, p), static_cast<uint8_t>(holding ? 1 : 0)};
    if (p.map_offset) {  // it cannot play frames before it has the map
      SendMapChunks(s, p);
      SendMessage(s, p.id, alive, false);
      continue;
    }
    const uint32_t have = p.match_id == s.match_id ? p.frames_received : 0;
    if (!s.head || have >= s.history.size()) {
      p.last_progress = Clock::now();  // nothing outstanding
      SendMessage(s, p.id, alive, false);
      continue;
    }
    const uint32_t end = std::min<uint32_t>(s.history.size(), have + kFramesPerTick);
    for (uint32_t first = have; first < end; first += kMaxFramesPerPacket) {
      Frames m;
      m.match_id = s.match_id;
      m.session = p.session;
      m.first = first;
      m.inputs_received = alive.inputs_received;
      m.holding = alive.holding;
      s.history.Read(first, std::min<uint32_t>(end - first, kMaxFramesPerPacket), &entries);
      for (const HistoryEntry& e : entries) {
        m.frames.push_back(e.frame);
        // Another session's numbers mean nothing to this client.
        m.applied.push_back(p.session != 0 && e.session == p.session ? e.applied : 0);
      }
      SendMessage(s, p.id, m, false);
    }
  }
}

// Player 2's next input becomes its command for this frame; without a
// player it stands, and it turns by the link's travel, not the local
// mouse, even when nobody is connected.
void RemoteCommand(game::TGameform& g, game::PlayerCommand* player2) {
  NetState* s = g.net.get();
  if (!s || s->role != NetRole::kHost) return;
  const bool connected = PlayerTaken(*s);
  const AppliedInput applied = connected ? s->remote_inputs.Next() : AppliedInput{};
  s->last_applied = applied;
  *player2 = ToCommand(applied.input);
}

bool StreamsFrames(const game::TGameform& g) {
  const NetState* s = g.net.get();
  return s && s->role == NetRole::kHost && s->head && g.MatchSerial == s->match_serial &&
         !g.Replaying;
}

void StreamFrame(game::TGameform& g, const uint8_t frame[kFrameBytes]) {
  NetState* s = g.net.get();
  if (!StreamsFrames(g)) return;
  HistoryEntry e;
  std::copy(frame, frame + kFrameBytes, e.frame.begin());
  e.applied = s->player_session ? s->remote_inputs.Applied() : 0;
  e.session = s->player_session;
  s->history.Append(e);
}

}  // namespace net
