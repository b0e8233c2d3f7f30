// LAN query and answer.  Both are kLanDatagramBytes long:
//   query:  "KBLAN?" protocol(u16) then zeros;
//   answer: "KBLAN!" protocol(u16) players(u8) spectators(u8) title length(u8)
//           title, then zeros.
#include "net/discovery.h"

#include <algorithm>

#include "game/gameform.h"
#include "game/world/map.h"
#include "net/net.h"
#include "net/net_state.h"
#include "net/session.h"
#include "platform/text_codec.h"

namespace net {

namespace {

constexpr char kQueryMagic[] = "KBLAN?";
constexpr char kAnswerMagic[] = "KBLAN!";
// The length without the terminating zero; it must change together with both magic strings.
constexpr size_t kMagicBytes = 6;
// 6 bytes of magic, 2 of protocol and 3 of counts put the title at byte 11, which leaves 96 - 11 =
// 85 bytes for it.
constexpr size_t kTitleAt = kMagicBytes + 2 + 3;
constexpr size_t kMaxTitle = kLanDatagramBytes - kTitleAt;

// The protocol number goes low byte first: 258 would be sent as 2, 1.
std::string Head(const char* magic) {
  std::string bytes(magic, kMagicBytes);
  bytes.push_back(static_cast<char>(kProtocolVersion & 0xFF));
  bytes.push_back(static_cast<char>(kProtocolVersion >> 8));
  return bytes;
}

// The protocol is part of the compared head, so games of different protocols ignore each other's
// datagrams.
bool HasHead(const std::string& datagram, const char* magic) {
  return datagram.size() == kLanDatagramBytes &&
         datagram.compare(0, kMagicBytes + 2, Head(magic)) == 0;
}

std::string Padded(std::string bytes) {
  bytes.resize(kLanDatagramBytes, '\0');
  return bytes;
}

// The title of the map a host shows, read once per map.
struct TitleCache {
  // Holds one map at a time. Both strings start empty, so an empty name is answered without
  // reading a file. The reference returned by Of changes with the next call for another map.
  std::string map, title;
  const std::string& Of(game::TGameform& g, const std::string& name) {
    if (name != map) {
      map = name;
      title = name.empty() ? std::string() : world::ReadMapTitle(g.DataPath("maps/" + name));
      // A map without a readable title is listed by its file name.
      if (title.empty()) title = name;
    }
    return title;
  }
};

// Before there is a match head, the map chosen in the menu stands in; an index outside the list
// gives an empty name.
std::string ShownMap(const game::TGameform& g, const NetState& s) {
  if (s.head) return s.head->header.map;
  const auto& maps = g.menu.MapList;
  const int index = g.menu.MapIndex;
  return index >= 0 && index < static_cast<int>(maps.size()) ? maps[index] : std::string();
}

}  // namespace

std::string EncodeLanQuery() { return Padded(Head(kQueryMagic)); }

std::string AnswerLanQuery(const std::string& datagram, const std::string& title, int players,
                           int spectators) {
  if (!HasHead(datagram, kQueryMagic)) return {};
  std::string bytes = Head(kAnswerMagic);
  // Cut to 85 bytes, so the length fits its single byte and Padded has nothing to cut off.
  const std::string shown = title.substr(0, kMaxTitle);
  bytes.push_back(static_cast<char>(std::clamp(players, 0, 255)));
  bytes.push_back(static_cast<char>(std::clamp(spectators, 0, 255)));
  bytes.push_back(static_cast<char>(shown.size()));
  return Padded(bytes + shown);
}

std::optional<LanGame> DecodeLanAnswer(const std::string& datagram) {
  if (!HasHead(datagram, kAnswerMagic)) return std::nullopt;
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(datagram[at]); };
  const size_t length = byte(kTitleAt - 1);
  // The length is checked before the title is taken, which keeps it inside the datagram.
  if (length > kMaxTitle || byte(kMagicBytes + 2) > 2) return std::nullopt;
  LanGame game;
  game.players = byte(kMagicBytes + 2);
  game.spectators = byte(kMagicBytes + 3);
  game.title = datagram.substr(kTitleAt, length);
  // A title is shown as it is: no control characters from a stranger.
  for (char& c : game.title)
    if (static_cast<uint8_t>(c) < 32) c = ' ';
  return game;
}

std::string LanGameLine(const LanGame& game) {
  return game.address + ":" + std::to_string(game.port) + "  " + game.title +
         platform::Cp1251(", игроков ") + std::to_string(game.players) +
         platform::Cp1251(", зрителей ") + std::to_string(game.spectators) + ", rtt " +
         std::to_string(game.round_trip_ms) + platform::Cp1251(" мс");
}

void SearchLan(game::TGameform& g, uint16_t port) {
  auto& menu = g.menu;
  // Both lists are emptied first and then filled in step, so a line and its address share an
  // index.
  menu.NetLanAddresses.clear();
  menu.NetLanLines.clear();
  for (const LanGame& game : FindLanGames(menu.NetBroadcast, port, kLanWait)) {
    if (menu.NetLanAddresses.size() >= kMaxLanGames) break;
    menu.NetLanAddresses.push_back(game.address + ":" + std::to_string(game.port));
    menu.NetLanLines.push_back(LanGameLine(game));
  }
}

void AnswerLanQueries(game::TGameform& g) {
  NetState* s = g.net.get();
  if (!s || s->role != NetRole::kHost) return;
  // The answerer outlives this call, so it shares ownership of the cache. It holds g by reference,
  // and g must outlive it.
  auto titles = std::make_shared<TitleCache>();
  s->session.AnswerDatagrams([&g, titles](const std::string& datagram) -> std::string {
    const NetState* state = g.net.get();
    // Datagrams of another length are dropped before any title is read from disk.
    if (!state || datagram.size() != kLanDatagramBytes) return {};
    int spectators = 0;
    for (const RemotePeer& p : state->peers)
      if (p.welcomed && p.role == Role::kSpectator) ++spectators;
    return AnswerLanQuery(datagram, titles->Of(g, ShownMap(g, *state)), HasPlayer(g) ? 2 : 1,
                          spectators);
  });
}

}  // namespace net
