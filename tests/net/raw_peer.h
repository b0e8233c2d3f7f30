// The other side of a link, in the test's own process on 127.0.0.1: a
// game under test, and a raw ENet session that says whatever the test
// wants and keeps what it receives.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../app/test_data_dir.h"
#include "app/frame_loop.h"
#include "app/startup.h"
#include "game/gameform.h"
#include "game/world/match_start.h"
#include "net/net.h"
#include "net/net_state.h"
#include "platform/text_codec.h"

namespace net_test {

// Eight ports a process (offsets 0..7), apart from the match tests' ports:
// ctest runs other tests of this executable in processes beside it.
inline uint16_t TestPort(int offset) {
  return static_cast<uint16_t>(40000 + (getpid() % 2000) * 8 + offset);
}

class Game {
 public:
  Game() : g(backend, dir.Root()) { app::FormCreate(g, {}); }
  // A game whose maps/ is a folder of its own holding links to the built
  // maps named: received maps land there, not among the built ones.
  explicit Game(const std::vector<std::string>& maps) : dir({"maps"}), g(backend, dir.Root()) {
    const std::filesystem::path built = std::filesystem::path(KB_BUILD_DIR) / "baseru" / "maps";
    std::filesystem::create_directory(dir.Path("maps"));
    for (const std::string& map : maps)
      std::filesystem::create_symlink(built / map, dir.Path("maps/" + map));
    app::FormCreate(g, {});
  }
  ~Game() { app::FormDestroy(g); }
  bool ConsoleSays(const std::string& utf8) const {
    for (const std::string& line : g.console.ConsoleLines)
      if (line.find(platform::Cp1251(utf8.c_str())) != std::string::npos) return true;
    return false;
  }
  void StartMatch() {
    g.menu.MapIndex = 0;
    g.GameState = game::gsMatch;
    world::StartMatch(g, 0);
  }

  testing_support::TestDataDir dir;
  platform::HeadlessBackend backend;
  game::TGameform g;
};

// The stand-in for the other side, with what it has received.
struct RawPeer {
  net::Session session;
  std::vector<net::Message> received;
  net::PeerId peer = 0;
  bool disconnected = false;

  void Poll() {
    std::vector<net::SessionEvent> events;
    session.Poll(&events);
    for (const auto& e : events) {
      if (e.kind == net::SessionEvent::Kind::kConnected) peer = e.peer;
      if (e.kind == net::SessionEvent::Kind::kDisconnected) disconnected = true;
      if (e.kind != net::SessionEvent::Kind::kReceived) continue;
      if (auto m = net::Decode(reinterpret_cast<const uint8_t*>(e.bytes.data()), e.bytes.size()))
        received.push_back(*m);
    }
  }
  void Send(const net::Message& m) {
    session.Send(peer, net::Encode(m), true);
    session.Flush();
  }
  void SendRaw(const std::string& bytes) {
    session.Send(peer, bytes, true);
    session.Flush();
  }
  template <class T>
  const T* Last() const {
    for (auto it = received.rbegin(); it != received.rend(); ++it)
      if (const T* m = std::get_if<T>(&*it)) return m;
    return nullptr;
  }
};

// Runs the game's frames and the raw peer for at most `limit`, until done.
template <class Done>
bool PumpUntil(game::TGameform& g, RawPeer& raw, Done done,
               std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    app::TimeTimer(g);
    raw.Poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace net_test
