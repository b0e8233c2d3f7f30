// The console commands of network play: host, connect, spectate,
// disconnect, netstatus and netlist.
#include "net/commands.h"

#include <cmath>
#include <cstdio>

#include "console/commands.h"
#include "console/plural.h"
#include "game/gameform.h"
#include "net/discovery.h"
#include "net/net.h"
#include "net/net_state.h"
#include "platform/text_codec.h"

namespace net {

namespace {

// Serves both connect and spectate, which differ in the role they pass. The address is parsed
// before the network is touched, so a mistyped one costs a usage line and leaves a running game as
// it was. StartClient's error goes to the console unchanged, so it must arrive ready to show.
void Join(game::TGameform& g, const std::string& raw_address, Role role) {
  std::string address;
  uint16_t port = 0;
  if (!ParseAddress(raw_address, &address, &port)) {
    g.AddConsoleLine(platform::Cp1251("Адрес: <адрес>[:порт]"));
    return;
  }
  std::string error;
  if (!StartClient(g, address, port, role, &error)) g.AddConsoleLine(error);
}

// Takes a fraction, not a percentage: 0.025 comes out as "2.5%".
std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100);
  return text;
}

// An average over the whole time since stats.since, not the present speed: 30000 bytes sent and
// 60000 received in 10 seconds give "3000/6000". With no time elapsed it answers "0" rather than
// divide by zero.
std::string Rate(const NetState& s) {
  const double seconds = std::chrono::duration<double>(Clock::now() - s.stats.since).count();
  if (seconds <= 0) return "0";
  char text[64];
  std::snprintf(text, sizeof text, "%.0f/%.0f", s.stats.bytes_sent / seconds,
                s.stats.bytes_received / seconds);
  return text;
}

void HostCommand(game::TGameform& g, const std::string& port_text) {
  uint16_t port = kDefaultPort;
  if (!port_text.empty()) {
    std::string unused;
    // ParseAddress wants a host before the port, so "-" stands in for one and is thrown away:
    // "5000" is parsed as "-:5000". The port of `host` thus obeys the same rules as the one in
    // `connect`.
    if (!ParseAddress("-:" + port_text, &unused, &port)) {
      g.AddConsoleLine(platform::Cp1251("Порт: 1..65535"));
      return;
    }
  }
  std::string error;
  if (!StartHost(g, port, &error)) g.AddConsoleLine(error);
}

void Disconnect(game::TGameform& g) {
  // With no network state the command does nothing and prints nothing.
  if (!g.net) return;
  Stop(g);
  g.AddConsoleLine(platform::Cp1251("Сеть отключена"));
}

// "netlist [address[:port]]": the games answering a query broadcast to the
// local network.  An address given is queried instead of the broadcast
// address, from now on also by the network screen.
void ListLanGames(game::TGameform& g, const std::string& raw_address) {
  std::string address;
  uint16_t port = kDefaultPort;
  if (!raw_address.empty()) {
    if (!ParseAddress(raw_address, &address, &port)) {
      g.AddConsoleLine(platform::Cp1251("Адрес: <адрес>[:порт]"));
      return;
    }
    // The address alone is kept; the port given serves this one search. A later plain `netlist`
    // therefore asks the same address again, on the default port, unless NetBroadcast has been
    // changed meanwhile.
    g.menu.NetBroadcast = address;
  }
  // The call waits here for answers, up to kLanWait, and leaves its results in the menu's lists,
  // from which the lines below are printed.
  SearchLan(g, port);
  if (g.menu.NetLanLines.empty())
    g.AddConsoleLine(platform::Cp1251("В локальной сети игр не найдено"));
  for (const std::string& line : g.menu.NetLanLines) g.AddConsoleLine(line);
}

using console::CommandWords;

// Each command once: its name, what `help` says of it, what it does.
struct NetworkCommand {
  const char* name;
  // Handed to the console as written here, without the Cp1251 conversion that the printed lines go
  // through.
  const char* help;
  console::CommandAction act;
};

// A new command needs just a row here, since InstallHooks walks the whole table.
const NetworkCommand kCommands[] = {
    {"host", "создать сетевую игру, попросив роутер пробросить порт: host [ПОРТ]",
     [](game::TGameform& g, const CommandWords& w) { HostCommand(g, w.second); }},
    {"connect", "играть за игрока 2: connect АДРЕС[:ПОРТ]",
     [](game::TGameform& g, const CommandWords& w) { Join(g, w.raw_second, Role::kPlayer); }},
    {"spectate", "смотреть сетевую игру: spectate АДРЕС[:ПОРТ]",
     [](game::TGameform& g, const CommandWords& w) { Join(g, w.raw_second, Role::kSpectator); }},
    {"disconnect", "отключиться от сетевой игры",
     [](game::TGameform& g, const CommandWords&) { Disconnect(g); }},
    {"netstatus", "состояние сетевой игры (на сервере - и адрес для друзей)",
     [](game::TGameform& g, const CommandWords&) { AddStatusLines(g); }},
    {"netlist", "найти игры в локальной сети: netlist [АДРЕС[:ПОРТ]]",
     [](game::TGameform& g, const CommandWords& w) { ListLanGames(g, w.raw_second); }},
};

}  // namespace

void InstallHooks(game::TGameform&) {
  for (const NetworkCommand& c : kCommands) console::RegisterCommand(c.name, c.help, c.act);
}

// Prints one of three reports: network off, host, or client. A client playing as player 2 gets two
// further lines on its prediction.
void AddStatusLines(game::TGameform& g) {
  const NetState* s = g.net.get();
  if (!s) {
    g.AddConsoleLine(platform::Cp1251("сеть: выключена"));
    return;
  }
  // The packets and bytes go on a line of their own under the role's: one
  // line would run past the console page's right edge.
  const std::string traffic = platform::Cp1251(" плохих пакетов ") +
                              std::to_string(s->stats.malformed) +
                              platform::Cp1251(", байт/с out/in ") + Rate(*s);
  if (s->role == NetRole::kHost) {
    g.AddConsoleLine(platform::Cp1251("сеть: сервер, клиентов ") + std::to_string(s->peers.size()) +
                     platform::Cp1251(", кадров матча ") + std::to_string(s->history.size()));
    g.AddConsoleLine(traffic);
    const std::string friends = FriendsAddressLine(g);
    if (!friends.empty()) g.AddConsoleLine(friends);
    // Peers not yet welcomed are listed too, unlike in the LAN answer, which counts welcomed
    // spectators.
    for (const RemotePeer& p : s->peers) {
      const PeerStats st = s->session.Stats(p.id);
      // A frame count means something only for the match it was reported for. With 1000 frames in
      // the history, a peer that reports 940 of this match is 60 behind; one still reporting
      // another match counts as having none, so it is 1000 behind.
      const uint32_t have = p.match_id == s->match_id ? p.frames_received : 0;
      g.AddConsoleLine(platform::Cp1251(p.role == Role::kPlayer ? " игрок 2" : " зритель") +
                       ": rtt " + std::to_string(st.round_trip_ms) +
                       platform::Cp1251(" мс, потери ") + Percent(st.loss) +
                       platform::Cp1251(", отстаёт на ") +
                       console::Count(s->history.size() - have, "кадр", "кадра", "кадров"));
    }
    return;
  }
  const PeerStats st = s->session.Stats(s->host);
  uint32_t ready = 0;
  // Counts the unbroken run of frames received but not yet taken from pending, and stops at the
  // first gap: with next_frame 100 and frames 100, 101 and 103 pending, the result is 2. Frames
  // still on their way are unknown here and not counted.
  for (uint32_t f = s->next_frame; s->pending.count(f); ++f) ++ready;
  g.AddConsoleLine(
      platform::Cp1251(s->client_role == Role::kPlayer ? "сеть: игрок 2" : "сеть: зритель") +
      ": rtt " + std::to_string(st.round_trip_ms) + platform::Cp1251(" мс, потери ") +
      Percent(st.loss) + platform::Cp1251(", позади хоста на ") +
      console::Count(ready, "кадр", "кадра", "кадров"));
  g.AddConsoleLine(traffic);
  // Prediction runs on player 2's own inputs, so a spectator has no figures to show.
  if (s->client_role != Role::kPlayer) return;
  const PredictionStats& p = s->prediction.Stats();
  // Two lines here too: with the counts of an hour's match one would not fit.
  g.AddConsoleLine(platform::Cp1251(" предсказание: ошибочных кадров ") +
                   std::to_string(p.mispredicted) + platform::Cp1251(" из ") +
                   std::to_string(p.checked));
  // The largest eased error is rounded to the nearest whole pixel, so 3.6 is shown as 4.
  g.AddConsoleLine(platform::Cp1251("  скачков ") + std::to_string(p.snapped) +
                   platform::Cp1251(", наибольшая плавная ") +
                   std::to_string(static_cast<int>(std::lround(p.largest_eased))) +
                   platform::Cp1251(" пикс."));
}

}  // namespace net
