// A host behind a home router.  The router is a fake one on 127.0.0.1
// (tests/net/fake_router.py, written without the game's libraries): it is
// asked to forward the game port when hosting starts and to remove it when
// hosting stops; a router that refuses or never answers is said once, and
// the game hosts on all the same.  KB_ROUTER points the host at the fake,
// so no test ever asks a real router.
#include "net/port_forward.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "console/interpreter.h"
#include "net/discovery.h"
#include "net_game.h"
#include "raw_peer.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// The fake router in a process of its own, and what it was asked.
class FakeRouter {
 public:
  FakeRouter(const std::string& mode, const std::string& out_path)
      : tool_("/usr/bin/python3",
              {std::string(KB_SOURCE_DIR) + "/tests/net/fake_router.py", mode, "30"}, out_path) {}
  // Its port once it listens; 0 when it does not within ten seconds.
  int Port() const {
    const auto deadline = Clock::now() + seconds(10);
    for (; Clock::now() < deadline; std::this_thread::sleep_for(milliseconds(20))) {
      const auto lines = tool_.Lines();
      if (!lines.empty()) return std::atoi(lines[0].c_str());
    }
    return 0;
  }
  // Whether it has been asked `line` (after its port line), waiting for it
  // up to `limit`.
  bool Heard(const std::string& line, milliseconds limit) const {
    const auto deadline = Clock::now() + limit;
    for (;; std::this_thread::sleep_for(milliseconds(20))) {
      const auto lines = tool_.Lines();
      for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i] == line) return true;
      if (Clock::now() > deadline) return false;
    }
  }
  // What it was asked, in order, once it has been asked `count` things or
  // `limit` has passed.
  std::vector<std::string> Asked(size_t count = 0, milliseconds limit = milliseconds(0)) const {
    const auto deadline = Clock::now() + limit;
    for (;; std::this_thread::sleep_for(milliseconds(20))) {
      auto lines = tool_.Lines();
      if (!lines.empty()) lines.erase(lines.begin());
      if (lines.size() >= count || Clock::now() > deadline) return lines;
    }
  }
  std::string Log() const {
    std::string all;
    for (const std::string& line : tool_.Lines()) all += line + "\n";
    return all + tool_.Errors();
  }

 private:
  net_test::Tool tool_;
};

// Points the hosts this process starts at a router, for one test.
class RouterSetting {
 public:
  explicit RouterSetting(const std::string& value) { setenv("KB_ROUTER", value.c_str(), 1); }
  ~RouterSetting() { setenv("KB_ROUTER", "none", 1); }
};

int LinesSaying(const game::TGameform& g, const char* utf8) {
  int count = 0;
  for (const std::string& line : g.console.ConsoleLines)
    count += line.find(platform::Cp1251(utf8)) != std::string::npos;
  return count;
}

struct HostRun {
  milliseconds longest_tick{0};            // a tick's network work, at worst
  std::optional<milliseconds> first_said;  // when the watched text first came
};

// The host's network ticks at the game's 25 ms pace for `length`, watching
// the console for `utf8`.
HostRun HostFor(game::TGameform& g, milliseconds length, const char* utf8) {
  HostRun run;
  const auto started = Clock::now();
  while (Clock::now() - started < length) {
    const auto tick = Clock::now();
    net::BeforeFrame(g);
    net::AfterFrame(g);
    run.longest_tick =
        std::max(run.longest_tick, std::chrono::duration_cast<milliseconds>(Clock::now() - tick));
    if (!run.first_said && LinesSaying(g, utf8) > 0)
      run.first_said = std::chrono::duration_cast<milliseconds>(Clock::now() - started);
    std::this_thread::sleep_for(milliseconds(25));
  }
  return run;
}

std::string Netstatus(net_test::Game& game) {
  const size_t before = game.g.console.ConsoleLines.size();
  console::ExecuteLine(game.g, "]netstatus");
  std::string all;
  for (size_t i = before; i < game.g.console.ConsoleLines.size(); ++i)
    all += game.g.console.ConsoleLines[i] + "\n";
  return all;
}

std::string WithPort(std::string text, const std::string& port) {
  const size_t at = text.find("{port}");
  return at == std::string::npos ? text : text.replace(at, 6, port);
}

struct AnsweringRouter {
  const char* mode;
  bool upnp;            // else NAT-PMP at 127.0.0.1
  bool forwards;        // else it refuses
  const char* notice;   // said once
  const char* friends;  // netstatus's line; {port} stands for the port
};

TEST(PortForward, TheRouterIsAskedWhenHostingStartsAndTheForwardingRemovedWhenItStops) {
  const AnsweringRouter routers[] = {
      {"upnp", true, true, "Порт проброшен, адрес для друзей",
       "адрес для друзей: 203.0.113.7:{port} (UPnP)"},
      {"natpmp", false, true, "Порт проброшен, адрес для друзей",
       "адрес для друзей: 203.0.113.7:{port} (NAT-PMP)"},
      {"double", true, true, "Порт проброшен, адрес для друзей",
       "адрес для друзей: 100.64.1.2:{port} (двойной NAT)"},
      {"refuse", true, false, "Роутер отказался пробросить UDP-порт",
       "адрес для друзей: роутер отказал, пробросьте порт вручную"},
  };
  for (const AnsweringRouter& r : routers) {
    SCOPED_TRACE(r.mode);
    net_test::Game game;
    FakeRouter router(r.mode, game.dir.Path(std::string(r.mode) + ".out"));
    const int router_port = router.Port();
    ASSERT_GT(router_port, 0) << router.Log();
    RouterSetting setting(r.upnp
                              ? "http://127.0.0.1:" + std::to_string(router_port) + "/rootDesc.xml"
                              : "natpmp:127.0.0.1");
    const uint16_t port = net_test::TestPort(4);
    const std::string p = std::to_string(port);
    std::string error;
    ASSERT_TRUE(net::StartHost(game.g, port, &error)) << error;

    const HostRun run = HostFor(game.g, milliseconds(2500), r.notice);
    ASSERT_TRUE(run.first_said) << router.Log();
    EXPECT_EQ(LinesSaying(game.g, r.notice), 1) << "said once";
    EXPECT_EQ(LinesSaying(game.g, "Роутер не ответил"), 0);
    EXPECT_NE(Netstatus(game).find(WithPort(platform::Cp1251(r.friends), p)), std::string::npos)
        << Netstatus(game);
    const std::string asked = "add UDP " + p + " " + p;
    EXPECT_TRUE(
        router.Heard(r.upnp ? asked + " 127.0.0.1" : asked + " lifetime 3600", milliseconds(0)))
        << router.Log();

    // Stopping never waits for the router; the worker removes what it made.
    const auto stopping = Clock::now();
    net::Stop(game.g);
    EXPECT_LT(Clock::now() - stopping, milliseconds(500));
    EXPECT_EQ(router.Heard("delete UDP " + p, milliseconds(r.forwards ? 5000 : 500)), r.forwards)
        << router.Log();
  }
}

// Whether the router forwards the port after what it was asked.
bool ForwardedAfter(const std::vector<std::string>& asked, const std::string& port) {
  bool forwarded = false;
  for (const std::string& line : asked) {
    if (line.rfind("add UDP " + port + " ", 0) == 0) forwarded = true;
    if (line == "delete UDP " + port) forwarded = false;
  }
  return forwarded;
}

// Hosting again on the same port (a second "создать игру", or two at once)
// removes the old forwarding before the new one is made, never after it.
TEST(PortForward, HostingAgainOnThePortKeepsItForwarded) {
  net_test::Game game;
  // It answers 0.2 s late: a host stopped meanwhile has its request under way.
  FakeRouter router("slow", game.dir.Path("router.out"));
  const int router_port = router.Port();
  ASSERT_GT(router_port, 0) << router.Log();
  RouterSetting setting("http://127.0.0.1:" + std::to_string(router_port) + "/rootDesc.xml");
  const uint16_t port = net_test::TestPort(4);
  const std::string p = std::to_string(port);
  const char* notice = "Порт проброшен, адрес для друзей";
  const auto host_until_said = [&](int times) {
    const auto deadline = Clock::now() + seconds(5);
    while (LinesSaying(game.g, notice) < times && Clock::now() < deadline)
      HostFor(game.g, milliseconds(100), notice);
  };
  std::string error;
  for (int start = 1; start <= 2; ++start) {
    ASSERT_TRUE(net::StartHost(game.g, port, &error)) << error;
    host_until_said(start);
    ASSERT_EQ(LinesSaying(game.g, notice), start) << router.Log();
  }
  const std::string added = "add UDP " + p + " " + p + " 127.0.0.1", removed = "delete UDP " + p;
  EXPECT_EQ(router.Asked(), (std::vector<std::string>{added, removed, added}));

  // Again while the router has the forwarding's request and not yet
  // answered it: the forwarding it makes is undone before the next host
  // asks for its own.
  ASSERT_TRUE(net::StartHost(game.g, port, &error)) << error;
  router.Asked(router.Asked().size() + 1, milliseconds(5000));
  ASSERT_TRUE(net::StartHost(game.g, port, &error)) << error;
  host_until_said(3);
  ASSERT_EQ(LinesSaying(game.g, notice), 3) << router.Log();
  HostFor(game.g, milliseconds(1000), notice);  // a late removal would come by now
  EXPECT_TRUE(ForwardedAfter(router.Asked(), p)) << router.Log();
  EXPECT_EQ(router.Asked().back(), added) << router.Log();

  net::Stop(game.g);
  const size_t before = router.Asked().size();
  EXPECT_EQ(router.Asked(before + 1, milliseconds(5000)).back(), removed);
  EXPECT_FALSE(ForwardedAfter(router.Asked(), p)) << router.Log();
}

// The game ends with its process (the window closed while hosting): the
// forwarding is removed before the process is gone.
TEST(PortForward, AHostProgramThatEndsRemovesItsForwardingFirst) {
  net_test::NetGameDir dir({"arena.kmp"});
  dir.Write("host.txt", "2 start arena.kmp\n80 quit\n");
  FakeRouter router("upnp", dir.Path("router.out"));
  const int router_port = router.Port();
  ASSERT_GT(router_port, 0) << router.Log();
  RouterSetting setting("http://127.0.0.1:" + std::to_string(router_port) + "/rootDesc.xml");
  const uint16_t port = net_test::TestPort(4);
  const std::string p = std::to_string(port);
  net_test::Tool host({"run", "--data", dir.Root(), "--host", p, "--events", dir.Path("host.txt")},
                      dir.Path("host.out"));
  // The host runs its script once player 2 is there.
  net_test::RawPeer player;
  std::string error;
  ASSERT_TRUE(player.session.Connect("127.0.0.1", port, &error)) << error;
  const auto deadline = Clock::now() + seconds(10);
  while (player.peer == 0 && Clock::now() < deadline) {
    player.Poll();
    std::this_thread::sleep_for(milliseconds(10));
  }
  ASSERT_NE(player.peer, 0u) << host.Errors();
  player.Send(net::Hello{});
  ASSERT_EQ(host.Wait(seconds(30)), 0) << host.Errors();
  const std::string added = "add UDP " + p + " " + p + " 127.0.0.1", removed = "delete UDP " + p;
  EXPECT_EQ(router.Asked(), (std::vector<std::string>{added, removed})) << router.Log();
}

struct SilentRouter {
  const char* what;
  const char* mode;  // the fake's mode, or none: a port nobody listens on
};

TEST(PortForward, WhenNoRouterAnswersTheHostSaysSoOnceAndHostsOn) {
  const SilentRouter routers[] = {{"a router that never answers", "silent"},
                                  {"no router at all", nullptr}};
  for (const SilentRouter& r : routers) {
    SCOPED_TRACE(r.what);
    net_test::Game game;
    std::optional<FakeRouter> router;
    int router_port = 1;  // tcpmux: nothing listens there
    if (r.mode) {
      router.emplace(r.mode, game.dir.Path("router.out"));
      router_port = router->Port();
      ASSERT_GT(router_port, 0) << router->Log();
    }
    RouterSetting setting("http://127.0.0.1:" + std::to_string(router_port) + "/rootDesc.xml");
    const uint16_t port = net_test::TestPort(4);
    std::string error;
    ASSERT_TRUE(net::StartHost(game.g, port, &error)) << error;

    // Meanwhile another program finds the game on the local network.
    std::atomic<size_t> found{0};
    std::thread lister([&] {
      std::this_thread::sleep_for(milliseconds(500));
      found = net::FindLanGames("127.0.0.1", port, seconds(1)).size();
    });
    const char* notice = "Роутер не ответил за 2 с: пробросьте UDP-порт";
    const HostRun run = HostFor(game.g, milliseconds(3500), notice);
    lister.join();
    ASSERT_TRUE(run.first_said);
    EXPECT_EQ(LinesSaying(game.g, notice), 1) << "said once";
    // A router that may still answer gets its two seconds.
    if (r.mode) {
      EXPECT_GE(*run.first_said, milliseconds(1900));
    }
    // The library waits seconds for a silent router; the frame loop never.
    EXPECT_LT(run.longest_tick, milliseconds(500));
    EXPECT_EQ(found, 1u) << "the host answers while the router is asked";
    EXPECT_NE(Netstatus(game).find(
                  platform::Cp1251("адрес для друзей: роутер не ответил, пробросьте порт вручную")),
              std::string::npos)
        << Netstatus(game);
    const auto stopping = Clock::now();
    net::Stop(game.g);
    EXPECT_LT(Clock::now() - stopping, milliseconds(500));
  }
}

TEST(PortForward, APrivatePublicAddressMeansAnotherRouterInFront) {
  const std::pair<const char*, bool> cases[] = {
      {"203.0.113.7", false},    {"10.0.0.1", true},       {"9.255.255.255", false},
      {"172.16.0.1", true},      {"172.31.255.255", true}, {"172.32.0.1", false},
      {"192.168.1.1", true},     {"192.169.0.1", false},   {"100.64.0.1", true},
      {"100.127.255.255", true}, {"100.128.0.1", false},   {"", false},
      {"not an address", false},
  };
  for (const auto& [address, is_private] : cases)
    EXPECT_EQ(net::IsPrivateAddress(address), is_private) << address;
}

// Tests and the programs they run never ask a real router (KB_ROUTER=none,
// set for every test executable): a host then says nothing of routers.
TEST(PortForward, ARouterSettingOfNoneAsksNothing) {
  const char* value = std::getenv("KB_ROUTER");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value, "none");
  net::PortForward forward(net_test::TestPort(4));
  EXPECT_EQ(forward.Status().stage, net::ForwardStage::kOff);
  net_test::Game game;
  std::string error;
  ASSERT_TRUE(net::StartHost(game.g, net_test::TestPort(4), &error)) << error;
  HostFor(game.g, milliseconds(100), "");
  EXPECT_EQ(net::FriendsAddressLine(game.g), "");
  EXPECT_EQ(LinesSaying(game.g, "Роутер"), 0);
}

}  // namespace
