// A client: player 2 or a spectator.  It shows the host's match through
// the demo replay, fetches the match's map when it lacks it, and sends its
// controls (the player) and acknowledgements (both) every frame.
#include <algorithm>
#include <filesystem>

#include "console/keys.h"
#include "game/controls.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/map_check.h"
#include "net/command_wire.h"
#include "net/map_store.h"
#include "net/net.h"
#include "net/roles.h"
#include "paths/paths.h"
#include "platform/text_codec.h"

namespace net {

namespace {

// A host may fill a client's maps/ folder no faster than this.
constexpr int kMaxNewMapsPerLink = 3;

uint32_t FramesReceived(const NetState& s) {
  uint32_t f = s.next_frame;
  while (s.pending.count(f)) ++f;
  return f;
}

void OpenRecording(game::TGameform& g, NetState& s, const world::DemoHeader& header) {
  if (s.record) std::fclose(s.record);
  s.record = nullptr;
  if (s.record_name.empty()) return;
  const std::string name = s.record_name;
  s.record_name.clear();  // one match per name, as a recording from the menus
  s.recording = name + ".kdm";
  if (!world::IsSafeDemoName(name)) {
    g.Report(platform::Cp1251("Недопустимое имя демо: ") + name);
    return;
  }
  s.record = world::CreateDemoWithHead(g, name, header, s.match->spawn, s.match->death_anim,
                                       s.match->spread);
}

// The match begins here as a replay of the stream, on the local copy of
// the host's map.
void BeginStream(game::TGameform& g, NetState& s) {
  world::DemoHeader header = s.match->header;
  header.map = s.local_map;
  uint8_t tables[world::kDemoTablesSize];
  using world::kTableLength;
  std::copy_n(s.match->spawn, kTableLength, tables + world::kSpawnTable * kTableLength);
  std::copy_n(s.match->death_anim, kTableLength, tables + world::kDeathAnimTable * kTableLength);
  std::copy_n(s.match->spread, kTableLength, tables + world::kSpreadTable * kTableLength);
  world::StartStreamReplay(g, header, tables);
  if (g.GameState != game::gsMatch || !g.Replaying) {
    EndClient(g, s, platform::Cp1251("Карта хоста не загружается: ") + s.local_map);
    return;
  }
  if (s.client_role == Role::kPlayer) g.settings.cameratype = 1;  // follow our own player
  s.stage = ClientStage::kPlaying;
  s.stream_serial = g.MatchSerial;
  g.host_limits = game::HostLimits{true, g.MatchSerial, s.match->fraglimit, s.match->timelimit};
  s.next_frame = 0;
  s.pending.clear();
  OpenRecording(g, s, header);
}

void OnMatchStart(game::TGameform& g, NetState& s, const MatchStart& m) {
  if (s.match && s.match->match_id == m.match_id && s.stage != ClientStage::kWaitingForMatch)
    return;
  s.match = m;
  s.pending.clear();
  s.next_frame = 0;
  if (auto local = FindLocalMap(g.folders, m.header.map, m.map_size, m.map_crc)) {
    s.local_map = *local;
    BeginStream(g, s);
    return;
  }
  s.stage = ClientStage::kFetchingMap;
  g.host_limits = game::HostLimits{};
  s.download.clear();
  g.AddConsoleLine(platform::Cp1251("Получаем карту ") + m.header.map);
  SendMessage(s, s.host, MapRequest{m.map_crc}, true);
}

// A received map is kept only when the game loads it and the map checker
// finds nothing wrong: a file that merely matches its checksum could be
// anything.
bool PlayableMap(const std::string& bytes) {
  return world::CheckMapFile(std::vector<uint8_t>(bytes.begin(), bytes.end())).empty();
}

void OnMapChunk(game::TGameform& g, NetState& s, const MapChunk& m) {
  if (s.stage != ClientStage::kFetchingMap || !s.match || m.map_crc != s.match->map_crc ||
      m.total != s.match->map_size || m.offset != s.download.size())
    return;
  if (s.download.empty()) s.download.reserve(m.total);
  s.download += m.bytes;
  if (s.download.size() < m.total) return;
  std::string bytes;
  bytes.swap(s.download);  // the download's memory leaves with `bytes`
  if (MapChecksum(bytes) != s.match->map_crc) {
    EndClient(g, s, platform::Cp1251("Карта пришла повреждённой"));
    return;
  }
  if (!PlayableMap(bytes)) {
    EndClient(g, s, platform::Cp1251("Карта хоста не годится для игры: ") + s.match->header.map);
    return;
  }
  if (s.maps_saved >= kMaxNewMapsPerLink) {
    EndClient(g, s, platform::Cp1251("Хост прислал слишком много новых карт"));
    return;
  }
  auto saved = SaveReceivedMap(g.folders, s.match->header.map, s.match->map_crc, bytes);
  if (!saved) {
    EndClient(g, s, platform::Cp1251("Не сохранить карту ") + s.match->header.map);
    return;
  }
  ++s.maps_saved;
  g.AddConsoleLine(platform::Cp1251("Карта сохранена: maps/") + *saved);
  g.menu.MapList = paths::ListFiles(g.folders, "maps", "kmp");
  if (g.menu.MapList.empty()) g.menu.MapList.push_back("");
  s.local_map = *saved;
  BeginStream(g, s);
}

void OnFrames(NetState& s, const Frames& m) {
  if (s.stage != ClientStage::kPlaying || !s.match || m.match_id != s.match->match_id) return;
  // Input numbers are this client's only within its own session.
  const bool ours = s.own_session != 0 && m.session == s.own_session;
  if (ours) s.own_inputs.Received(m.inputs_received);
  const uint32_t had = FramesReceived(s);
  // The furthest frame heard of: a packet that ends before it is an older
  // one overtaken on the way, whose word on the host's match is stale.
  const uint32_t furthest = std::max(had, s.pending.empty() ? 0 : s.pending.rbegin()->first + 1);
  const uint32_t end = m.first + static_cast<uint32_t>(m.frames.size());
  if (m.holding && end >= furthest)
    s.host_holding = true;  // a newcomer learns of the pause while it catches up
  else if (!m.holding && end > had)
    s.host_holding = false;  // a new frame: the host's match moves
  for (size_t i = 0; i < m.frames.size(); ++i) {
    const uint32_t index = m.first + static_cast<uint32_t>(i);
    if (index >= s.next_frame && index - s.next_frame < kMaxFramesAhead)
      s.pending.emplace(index, StreamedFrame{m.frames[i], ours ? m.applied[i] : 0});
  }
}

void OnKeepAlive(NetState& s, const KeepAlive& m) {
  if (s.own_session != 0 && m.session == s.own_session) s.own_inputs.Received(m.inputs_received);
  s.host_holding = m.holding != 0;
}

void OnRefuse(game::TGameform& g, NetState& s, const Refuse& m) {
  const char* text = "Хост отказал: сервер полон";
  if (m.reason == RefuseReason::kVersion) text = "Хост отказал: другая версия игры или протокола";
  if (m.reason == RefuseReason::kPlayerTaken) text = "Хост отказал: место игрока 2 занято";
  EndClient(g, s, platform::Cp1251(text));
}

void Handle(game::TGameform& g, NetState& s, const Message& m) {
  if (const auto* welcome = std::get_if<Welcome>(&m)) {
    if (s.stage == ClientStage::kConnecting) {
      s.stage = ClientStage::kWaitingForMatch;
      s.own_session = welcome->role == Role::kPlayer ? welcome->session : 0;
      ShowNotice(g, platform::Cp1251(welcome->role == Role::kPlayer ? "Вы - игрок 2, ждём матча"
                                                                    : "Вы - зритель, ждём матча"));
    }
  } else if (const auto* refuse = std::get_if<Refuse>(&m)) {
    OnRefuse(g, s, *refuse);
  } else if (s.stage == ClientStage::kConnecting) {
    return;
  } else if (const auto* start = std::get_if<MatchStart>(&m)) {
    OnMatchStart(g, s, *start);
  } else if (const auto* chunk = std::get_if<MapChunk>(&m)) {
    OnMapChunk(g, s, *chunk);
  } else if (const auto* frames = std::get_if<Frames>(&m)) {
    OnFrames(s, *frames);
  } else if (const auto* alive = std::get_if<KeepAlive>(&m)) {
    OnKeepAlive(s, *alive);
  }
}

// The player plays a streamed match, on its screen or away from it (the
// console, the menus).
bool Playing(const game::TGameform& g, const NetState& s) {
  return s.client_role == Role::kPlayer && IsStreamReplay(g);
}

// The player's input of this frame: its keys, its own mouse and
// sensitivity, the weapon presses since the last one (a few at a time).
Input TakeInput(game::TGameform& g, NetState& s) {
  game::UpdateInput(g);
  game::PlayerCommand c = game::HeldCommand(g, 2);
  c.turn = game::MouseTurn(g.settings.msensitivity, g.backend.TakeMouseOffsetX());
  c.fire = s.local.fire;
  c.weapon_presses = static_cast<int>(std::min<uint32_t>(s.local.presses, kMaxPressesPerInput));
  const Input input = ToInput(c);
  s.local.presses -= input.presses;
  return input;
}

}  // namespace

constexpr const char* kNoGameAnswered = "По этому адресу никакая игра не ответила";

void EndClient(game::TGameform& g, NetState& s, const std::string& reason_cp1251) {
  if (s.stage == ClientStage::kEnded) return;
  if (IsStreamReplay(g) || s.stage == ClientStage::kFetchingMap || g.Replaying) {
    if (IsStreamReplay(g)) {
      g.MatchActive = 0;
      g.Replaying = 0;
    }
    g.GameState = game::gsMainMenu;
    if (g.hooks.first_menu_item) g.hooks.first_menu_item(g);
  }
  s.stage = ClientStage::kEnded;
  g.host_limits = game::HostLimits{};
  s.end_reason = reason_cp1251;
  if (s.record) std::fclose(s.record);
  s.record = nullptr;
  s.session.Close();
  ShowNotice(g, reason_cp1251);
}

void ClientReceive(game::TGameform& g, NetState& s, const SessionEvent& event) {
  if (s.stage == ClientStage::kEnded) return;
  switch (event.kind) {
    case SessionEvent::Kind::kConnected:
      s.last_heard = Clock::now();
      SendMessage(s, s.host, Hello{kProtocolVersion, kGameVersion, s.client_role}, true);
      break;
    case SessionEvent::Kind::kDisconnected:
      EndClient(g, s,
                platform::Cp1251(s.stage == ClientStage::kConnecting ? kNoGameAnswered
                                                                     : "Связь с хостом потеряна"));
      break;
    case SessionEvent::Kind::kReceived: {
      s.last_heard = Clock::now();
      const auto m =
          Decode(reinterpret_cast<const uint8_t*>(event.bytes.data()), event.bytes.size());
      if (!m) {
        ++s.stats.malformed;
        if (s.stage != ClientStage::kConnecting &&
            ClaimsMatchStart(reinterpret_cast<const uint8_t*>(event.bytes.data()),
                             event.bytes.size()))
          EndClient(g, s, platform::Cp1251("Хост прислал матч, который здесь не сыграть"));
        break;
      }
      Handle(g, s, *m);
      break;
    }
  }
}

void ClientTick(game::TGameform& g, NetState& s) {
  if (s.stage == ClientStage::kEnded) return;
  if (Clock::now() - s.last_heard > kSilenceLimit) {
    // Silence before any answer means nobody hosts there: there never was
    // a connection to lose.
    EndClient(g, s,
              platform::Cp1251(s.stage == ClientStage::kConnecting
                                   ? kNoGameAnswered
                                   : "Хост молчит 5 секунд: связь потеряна"));
    return;
  }
  if (s.stage == ClientStage::kConnecting) return;
  Controls m;
  if (Playing(g, s) && s.host_holding) {
    // The host's match stands still: nothing of the player's own moves,
    // shoots or sounds, and no input is made that the host could not
    // apply, also while the frames before the pause are still being shown
    // (a newcomer catching up); weapon presses and fire wait for the match
    // to go on, the mouse's travel is let go, as in a paused match.
    g.backend.TakeMouseOffsetX();
  } else if (Playing(g, s)) {
    // Away from the match screen the player holds nothing: the host would
    // otherwise repeat the keys and fire held when it left, for as long as
    // it stays away.
    const Input input = g.GameState == game::gsMatch ? TakeInput(g, s) : Input{};
    s.own_inputs.Add(input);
    s.prediction.OnOwnInput(g, input, s.own_inputs);
  }
  s.own_inputs.FillPacket(&m);
  m.match_id = s.match && s.stage == ClientStage::kPlaying ? s.match->match_id : 0;
  m.frames_received = m.match_id ? FramesReceived(s) : 0;
  SendMessage(s, s.host, m, false);
}

bool TakeMouseButton(game::TGameform& g, int button, bool down) {
  NetState* s = g.net.get();
  if (!s) return false;
  if (s->role == NetRole::kHost) return button == 1 || button == 2;  // player 2 is remote
  if (s->client_role != Role::kPlayer || !IsStreamReplay(g)) return false;
  if (!down) {
    s->local.fire = false;  // any release, as the game's own mouse does, even off the match
  } else if (g.GameState != game::gsMatch) {
    return true;
  } else if (button == 1) {
    s->local.fire = true;
  } else if (button == 2) {
    ++s->local.presses;
  }
  return true;
}

}  // namespace net
