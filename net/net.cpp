// Starting and stopping network play, the hooks' dispatch, notices and the
// status lines.
#include "net/net.h"

#include <algorithm>
#include <cstdlib>

#include "game/gameform.h"
#include "game/match_frame.h"
#include "net/discovery.h"
#include "net/roles.h"
#include "platform/text_codec.h"

namespace net {

// Puts a role in place by building a NetState aside, opening its session and only then handing it
// to g.net; a set g.net is what marks network play as running. BeforeFrame passes received packets
// to the handler of the host or the client and runs that role's tick, and AfterFrame sends what
// the frame produced. A client's frames wait in pending by number: FramesToPlay counts those
// ready, ReadStreamFrame plays one and moves next_frame on, and PredictOwnPlayer then works from
// the frame_applied it left.
NetState::~NetState() {
  // Stop relies on this: dropping the state is what closes an unfinished recording and the
  // session.
  if (record) std::fclose(record);
  session.Close();
}

namespace {

NetState* State(const game::TGameform& g) { return g.net.get(); }

// The result says that a streamed match is running, not that a frame was waiting: ReadStreamFrame
// may find none and change nothing.
bool ReadStreamedFrame(game::TGameform& g) {
  if (!IsStreamReplay(g)) return false;
  ReadStreamFrame(g);
  return true;
}

void StreamBuiltFrame(game::TGameform& g, const uint8_t* frame) { StreamFrame(g, frame); }

// Network play's parts of the match frame; they do nothing without it.
void InstallFrameHooks(game::Hooks& hooks) {
  hooks.read_streamed_frame = ReadStreamedFrame;
  hooks.predict_own_player = PredictOwnPlayer;
  hooks.remote_command = RemoteCommand;
  hooks.streams_frames = StreamsFrames;
  hooks.stream_frame = StreamBuiltFrame;
}

}  // namespace

void SendMessage(NetState& s, PeerId peer, const Message& m, bool reliable) {
  const std::string bytes = Encode(m);
  s.stats.bytes_sent += bytes.size();
  s.session.Send(peer, bytes, reliable);
}

bool StartHost(game::TGameform& g, uint16_t port, std::string* error) {
  // Any earlier role ends first, even when the port then proves unusable; a failed start leaves
  // g.net empty.
  Stop(g);
  auto state = std::make_shared<NetState>();
  state->role = NetRole::kHost;
  std::string why;
  if (!state->session.Listen(port, &why)) {
    *error = platform::Cp1251("Не открыть порт ") + std::to_string(port) + ": " + why;
    return false;
  }
  // Only matches started from now on are streamed: a running one has
  // frames nobody kept.
  state->match_serial = g.MatchSerial;
  // Friends on the internet reach the game only through the router.
  state->forward = std::make_unique<PortForward>(port);
  g.net = std::move(state);
  InstallFrameHooks(g.hooks);
  AnswerLanQueries(g);
  g.AddConsoleLine(platform::Cp1251("Сервер ждёт игроков на порту ") + std::to_string(port));
  return true;
}

bool StartClient(game::TGameform& g, const std::string& address, uint16_t port, Role role,
                 std::string* error) {
  Stop(g);
  auto state = std::make_shared<NetState>();
  state->role = role == Role::kPlayer ? NetRole::kPlayer : NetRole::kSpectator;
  state->client_role = role;
  state->record_name = g.menu.RecordDemoName;
  std::string why;
  if (!state->session.Connect(address, port, &why)) {
    *error = platform::Cp1251("Не подключиться к ") + address + ": " + why;
    return false;
  }
  state->host = 1;  // the session's only peer
  state->last_heard = Clock::now();
  g.net = std::move(state);
  InstallFrameHooks(g.hooks);
  g.AddConsoleLine(platform::Cp1251("Подключение к ") + address + ":" + std::to_string(port));
  return true;
}

void Stop(game::TGameform& g) {
  if (!g.net) return;
  // IsStreamReplay needs the state, so this comes before the reset. No more frames will come, so
  // the replay ends here and the game goes back to the menu.
  if (IsStreamReplay(g)) {
    g.MatchActive = 0;
    g.Replaying = 0;
    g.GameState = game::gsMainMenu;
    if (g.hooks.first_menu_item) g.hooks.first_menu_item(g);
  }
  g.net.reset();
  g.host_limits = game::HostLimits{};
}

bool IsHost(const game::TGameform& g) { return State(g) && State(g)->role == NetRole::kHost; }
bool IsClient(const game::TGameform& g) { return State(g) && State(g)->role != NetRole::kHost; }

bool IsWelcomed(const game::TGameform& g) {
  return IsClient(g) && State(g)->stage != ClientStage::kConnecting &&
         State(g)->stage != ClientStage::kEnded;
}

bool HasPlayer(const game::TGameform& g) {
  if (!IsHost(g)) return false;
  const auto& peers = State(g)->peers;
  return std::any_of(peers.begin(), peers.end(),
                     [](const RemotePeer& p) { return p.welcomed && p.role == Role::kPlayer; });
}

bool ClientEnded(const game::TGameform& g) {
  return IsClient(g) && State(g)->stage == ClientStage::kEnded;
}

void BeforeFrame(game::TGameform& g) {
  NetState* s = State(g);
  if (!s) return;
  std::vector<SessionEvent> events;
  s->session.Poll(&events);
  // s is kept across the handlers and the tick, so none of them may drop g.net. Events come first,
  // so that the tick acts on the news they brought.
  for (const SessionEvent& event : events) {
    s->stats.bytes_received += event.bytes.size();
    if (s->role == NetRole::kHost)
      HostReceive(g, *s, event);
    else
      ClientReceive(g, *s, event);
  }
  if (s->role == NetRole::kHost)
    HostTick(g, *s);
  else
    ClientTick(g, *s);
}

void AfterFrame(game::TGameform& g) {
  NetState* s = State(g);
  if (!s) return;
  if (s->role == NetRole::kHost) HostSendFrames(g, *s);
  s->session.Flush();
}

// The serial tells the streamed match from another replay started while still connected.
bool IsStreamReplay(const game::TGameform& g) {
  const NetState* s = State(g);
  return s && s->role != NetRole::kHost && s->stage == ClientStage::kPlaying && g.Replaying &&
         g.MatchSerial == s->stream_serial;
}

// Frames are played as they come; a client that has fallen behind (a
// stall, a late join) catches up a few frames per tick.
int FramesToPlay(game::TGameform& g) {
  NetState* s = State(g);
  uint32_t ready = 0;
  // Counting stops at the first gap: with next_frame 5 and frames 5, 6 and 8 held, 2 are ready.
  for (uint32_t f = s->next_frame; s->pending.count(f); ++f) ++ready;
  if (ready == 0) return 0;
  // One frame ready plays 1, 4 play 2, 10 play 4, and from 118 on the cap of 40 holds.
  return static_cast<int>(std::min<uint32_t>(40, 1 + (ready - 1) / 3));
}

void ReadStreamFrame(game::TGameform& g) {
  NetState* s = State(g);
  auto it = s->pending.find(s->next_frame);
  if (it == s->pending.end()) return;  // FramesToPlay said there was one
  world::TakeDemoFrame(g, it->second.frame.data());
  s->frame_applied = it->second.applied;
  // A failed write ends only the recording: the null record stops further writes and keeps the
  // destructor from closing it twice, while the match plays on.
  if (s->record && std::fwrite(it->second.frame.data(), 1, kFrameBytes, s->record) != kFrameBytes) {
    std::fclose(s->record);
    s->record = nullptr;
    g.Report(platform::Cp1251("Ошибка записи демо: ") + s->recording);
  }
  s->pending.erase(it);
  ++s->next_frame;
}

void PredictOwnPlayer(game::TGameform& g) {
  NetState* s = State(g);
  // client_role starts as kPlayer on a host too; IsStreamReplay is what turns a host away.
  if (!s || s->client_role != Role::kPlayer || !IsStreamReplay(g)) return;
  s->own_inputs.Applied(s->frame_applied);
  s->prediction.OnHostFrame(g, s->frame_applied, s->own_inputs);
}

std::optional<PredictionStats> OwnPrediction(const game::TGameform& g) {
  const NetState* s = State(g);
  if (!s || s->role != NetRole::kPlayer) return std::nullopt;
  return s->prediction.Stats();
}

// The game's own notice line, so network news looks like any other.
void ShowNotice(game::TGameform& g, const std::string& cp1251) { g.Report(cp1251); }

bool ParseAddress(const std::string& text, std::string* address, uint16_t* port) {
  // With no colon, rfind gives npos and the whole text is the address. Both outputs may be changed
  // even when the result is false.
  const size_t colon = text.rfind(':');
  *address = text.substr(0, colon);
  *port = kDefaultPort;
  if (colon != std::string::npos) {
    const std::string digits = text.substr(colon + 1);
    // Five digits at most keep strtol far from overflow; "70000" still gets past this and fails
    // the range check below.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const long value = std::strtol(digits.c_str(), nullptr, 10);
    if (value < 1 || value > 65535) return false;
    *port = static_cast<uint16_t>(value);
  }
  return !address->empty();
}

}  // namespace net
