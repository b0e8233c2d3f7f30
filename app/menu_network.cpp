// The network screen: the host's address and the port, a recording name,
// and the five actions (create a game, join as player 2, join as a
// spectator, leave, look for games on the local network), with a status
// line under them (and a host's address for friends), and the games found
// below.
#include <algorithm>

#include "app/console_page.h"
#include "app/menu_common.h"
#include "app/menus.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "net/discovery.h"
#include "net/net.h"
#include "net/net_state.h"
#include "platform/text_codec.h"

namespace app::menu {

namespace {

constexpr int kRows = 8;
enum Row { kAddress = 1, kPort, kRecording, kCreate, kJoin, kWatch, kLeave, kSearch };
constexpr int kRowY[kRows + 1] = {0, 170, 190, 210, 250, 270, 290, 310, 330};
constexpr int kStatusY = 350;
// A host's address for friends, under the status line.
constexpr int kFriendsY = 366;
// The games found, one row each under those lines.
constexpr int kFirstGameY = 386, kGameRowHeight = 18;
constexpr size_t kMaxAddress = 60;
constexpr int kMaxPortBeforeTyping = 6553;  // five digits, at most 65535
constexpr int kLabelRight = 313;            // labels end just left of the marker
// The games found start here, their marker left of them: at the marker
// column it would cover a map's title.
constexpr int kGamesLeft = 200, kGameMarkerX = kGamesLeft - 14;

int32_t Port(const TGameform& g) {
  return g.settings.netport > 0 ? g.settings.netport : net::kDefaultPort;
}

std::string StatusText(const TGameform& g) {
  const net::NetState* s = g.net.get();
  if (!s && !ScreensOf(g).menus.NetMessage.empty()) return ScreensOf(g).menus.NetMessage;
  if (!s)
    return net::NetworkPlayBuiltIn() ? platform::Cp1251("нет соединения")
                                     : net::NoNetworkPlayText();
  if (s->role == net::NetRole::kHost) {
    int spectators = 0;
    for (const net::RemotePeer& p : s->peers)
      if (p.welcomed && p.role == net::Role::kSpectator) ++spectators;
    return platform::Cp1251(net::HasPlayer(g) ? "сервер: игрок 2 здесь" : "сервер: ждём игрока 2") +
           platform::Cp1251(", зрителей: ") + std::to_string(spectators);
  }
  switch (s->stage) {
    case net::ClientStage::kConnecting:
      return platform::Cp1251("подключаемся...");
    case net::ClientStage::kWaitingForMatch:
      return platform::Cp1251("подключены, ждём матча");
    case net::ClientStage::kFetchingMap:
      return platform::Cp1251("получаем карту...");
    case net::ClientStage::kPlaying:
      return platform::Cp1251("в игре (Esc в главном меню - назад)");
    case net::ClientStage::kEnded:
      return s->end_reason;
  }
  return std::string();
}

void EditAddress(std::string& address, int key, int shift) {
  if (address.size() >= kMaxAddress && key != kKeyBackspace) return;
  std::string typed = address;
  app::TypeKey(key, shift, typed);
  if (typed.size() > address.size() && typed.back() == ' ') return;
  address = typed;
}

void EditPort(int key, int32_t& port) {
  int value = port > 0 ? port : 0;
  if (value > kMaxPortBeforeTyping && key != kKeyBackspace) return;
  TypeDigit(key, value);
  port = std::min(value, 65535);
}

void Create(TGameform& g) {
  std::string error;
  if (!net::StartHost(g, static_cast<uint16_t>(Port(g)), &error)) {
    ScreensOf(g).menus.NetMessage = error;
    g.AddConsoleLine(error);
    return;
  }
  ScreensOf(g).menus.NetMessage.clear();
  Enter(g, game::gsNewGame, 1);  // the map and the limits, then "старт"
  ReadSelectedMapTitle(g);
}

void Join(TGameform& g, net::Role role) {
  std::string address;
  uint16_t port = 0;
  const std::string& typed = g.settings.netaddress;
  const bool has_port = typed.find(':') != std::string::npos;
  if (!net::ParseAddress(typed, &address, &port)) {
    ScreensOf(g).menus.NetMessage = platform::Cp1251("неверный адрес");
    return;
  }
  if (!has_port) port = static_cast<uint16_t>(Port(g));
  std::string error;
  if (!net::StartClient(g, address, port, role, &error)) {
    ScreensOf(g).menus.NetMessage = error;
    g.AddConsoleLine(error);
    return;
  }
  ScreensOf(g).menus.NetMessage.clear();
}

int Rows(const TGameform& g) { return kRows + static_cast<int>(g.menu.NetLanLines.size()); }

int RowY(int row) {
  return row <= kRows ? kRowY[row] : kFirstGameY + (row - kRows - 1) * kGameRowHeight;
}

// A game picked from the list becomes the host's address; the marker
// moves to "играть за игрока 2", a step from "смотреть".
void Pick(TGameform& g, size_t game) {
  if (game >= g.menu.NetLanAddresses.size()) return;
  g.settings.netaddress = g.menu.NetLanAddresses[game];
  ScreensOf(g).menus.MenuItem = kJoin;
}

}  // namespace

void DrawNetworkMenu(TGameform& g) {
  g.surface.Fill(0);
  UseStyle(g, kHeadingColor, 9);
  Label(g, 262, 130, "сетевая игра", kHeadingColor);
  UseStyle(g, kLabelColor);
  RightLabel(g, kLabelRight, kRowY[kAddress], "адрес хоста");
  RightLabel(g, kLabelRight, kRowY[kPort], "порт");
  RightLabel(g, kLabelRight, kRowY[kRecording], "реплэй");
  RightLabel(g, kLabelRight, kRowY[kCreate], "создать игру", kValueColor);
  RightLabel(g, kLabelRight, kRowY[kJoin], "играть за игрока 2", kValueColor);
  RightLabel(g, kLabelRight, kRowY[kWatch], "смотреть", kValueColor);
  RightLabel(g, kLabelRight, kRowY[kLeave], "отключиться", kValueColor);
  RightLabel(g, kLabelRight, kRowY[kSearch], "игры в локальной сети", kValueColor);

  Value(g, kRowY[kAddress], g.settings.netaddress);
  Value(g, kRowY[kPort], std::to_string(Port(g)));
  const std::string& name = g.menu.RecordDemoName;
  Value(g, kRowY[kRecording], name.empty() ? platform::Cp1251("нет") : name + ".kdm");
  Text(g, 200, kStatusY, kAboutColor, StatusText(g));
  Text(g, 200, kFriendsY, kAboutColor, net::FriendsAddressLine(g));
  for (size_t i = 0; i < g.menu.NetLanLines.size(); ++i)
    Text(g, kGamesLeft, RowY(kRows + 1 + static_cast<int>(i)), kValueColor, g.menu.NetLanLines[i]);
  const int row = ScreensOf(g).menus.MenuItem;
  if (row <= kRows)
    Marker(g, RowY(row));
  else
    Text(g, kGameMarkerX, RowY(row), kValueColor, ">");
}

void NetworkMenuKey(TGameform& g, int key, int shift) {
  if (MoveSelection(ScreensOf(g).menus.MenuItem, key, Rows(g))) return;
  if (key == kKeyEsc) {
    Enter(g, game::gsMainMenu, 2);
    return;
  }
  switch (ScreensOf(g).menus.MenuItem) {
    case kAddress:
      EditAddress(g.settings.netaddress, key, shift);
      break;
    case kPort:
      EditPort(key, g.settings.netport);
      break;
    case kRecording:
      EditRecordName(g.menu.RecordDemoName, key, shift);
      break;
    case kCreate:
      if (key == kKeyEnter) Create(g);
      break;
    case kJoin:
      if (key == kKeyEnter) Join(g, net::Role::kPlayer);
      break;
    case kWatch:
      if (key == kKeyEnter) Join(g, net::Role::kSpectator);
      break;
    case kLeave:
      if (key == kKeyEnter) net::Stop(g);
      break;
    case kSearch:
      if (key == kKeyEnter) net::SearchLan(g, static_cast<uint16_t>(Port(g)));
      if (key == kKeyEnter && g.menu.NetLanLines.empty())
        ScreensOf(g).menus.NetMessage = platform::Cp1251("в локальной сети игр нет");
      break;
    default:
      if (key == kKeyEnter && ScreensOf(g).menus.MenuItem > kRows)
        Pick(g, ScreensOf(g).menus.MenuItem - kRows - 1);
      break;
  }
}

}  // namespace app::menu
