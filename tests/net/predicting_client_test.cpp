// The predicting client in every camera a player can choose, through every
// kind of link trouble a match meets.  The prediction was built in the
// follow camera on a steady link; here it meets the fixed camera, the
// shared view splitting and joining, a slow link, a link that stalls for
// a second and a half, and the pauses of a network game (the host's Pause
// key, the client's, the console on either side).
//
// Host and client run in this process on 127.0.0.1, ticked together at the
// game's 25 ms, the client behind a relay.  The client walks, side-steps,
// turns, fires and changes weapon through the game's own event handler,
// before, during and after the trouble.  Every case checks what its player
// sees: a frame of the camera always shows player 2, the host applies every
// input the client made exactly once, and once the hands are still the
// client draws player 2 where the host has him and stops correcting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>

#include "app/console_page.h"
#include "app/event_loop.h"
#include "app/screens.h"
#include "console/interpreter.h"
#include "game/world/geometry.h"
#include "raw_peer.h"
#include "udp_relay.h"

namespace {

using net_test::Game;
using net_test::TestPort;

constexpr auto kTick = std::chrono::milliseconds(25);
constexpr int kBox = 40;  // a player's box, from its top-left corner
constexpr int kScreenW = 640, kScreenH = 480;

// Windows virtual keys the client presses.
constexpr int kVkPause = 19, kVkTilde = 192, kVkUp = 38, kVkLeft = 37, kVkRight = 39;
constexpr int kVkF6 = 117, kVkF7 = 118, kVkF9 = 120;

enum class Camera { kFixed, kFollow, kShared };
enum class Trouble {
  kNone,
  kDelay,          // 150 ms round trip throughout
  kStall,          // the host's frames held back for 1.5 s, then all at once
  kHostPause,      // the host's Pause key, and again 1.5 s later
  kClientPause,    // the client's Pause key: a streamed match goes on
  kHostConsole,    // the host in its console for 1.5 s
  kClientConsole,  // the client in its console for 1.5 s
};

constexpr const char* CameraName(Camera c) {
  return c == Camera::kFixed ? "fixed" : c == Camera::kFollow ? "follow" : "shared";
}
constexpr const char* TroubleName(Trouble t) {
  constexpr const char* names[] = {"normal",       "delayed",      "stall",         "host_pause",
                                   "client_pause", "host_console", "client_console"};
  return names[static_cast<int>(t)];
}

// The script's ticks, counted from the first streamed frame the client shows.
constexpr int kTroubleStart = 100, kTroubleEnd = 160;  // 1.5 s
constexpr int kFireAgain = 200;                        // the first fire after the trouble
constexpr int kLastTick = 400;                         // settled by then, even at 150 ms
constexpr int kDelayedRoundTripMs = 150;

// The client's hands: what it presses at each tick.  Keys go through the
// game's event handler as the window's would; the mouse travels as the
// window's pointer does.
struct Press {
  int tick;
  platform::Event::Type type;
  int code;  // key, or mouse button; for travel: the mouse's dx
};
using Type = platform::Event::Type;
constexpr Type kTravel = Type::Close;  // stands for the pointer's travel here

constexpr Press kHands[] = {
    {10, Type::KeyDown, kVkUp},
    {30, Type::KeyUp, kVkUp},
    {35, kTravel, 60},
    {40, Type::MouseDown, 1},
    {50, Type::MouseUp, 1},
    {55, Type::MouseDown, 2},
    {56, Type::MouseUp, 2},
    {60, Type::KeyDown, kVkLeft},
    {75, Type::KeyUp, kVkLeft},
    {80, kTravel, -120},
    // Through the trouble the player goes on: walking, turning, firing,
    // and lets go of what it held before.
    {95, Type::KeyDown, kVkUp},
    {98, Type::MouseDown, 1},
    {110, kTravel, 90},
    {120, Type::MouseUp, 1},
    {125, Type::MouseDown, 1},
    {130, Type::MouseDown, 2},
    {131, Type::MouseUp, 2},
    {135, Type::MouseUp, 1},
    {140, kTravel, -30},
    {150, Type::KeyUp, kVkUp},
    {170, Type::KeyDown, kVkRight},
    {185, Type::KeyUp, kVkRight},
    {190, kTravel, 240},
    {kFireAgain, Type::MouseDown, 1},
    {215, Type::MouseUp, 1},
    {220, Type::MouseDown, 2},
    {221, Type::MouseUp, 2},
    {230, Type::KeyDown, kVkUp},
    {250, Type::KeyUp, kVkUp},
};

// From the last press on the hands are still: the rest of the script lets
// the link settle.
static_assert(std::size(kHands) > 0 && kHands[std::size(kHands) - 1].tick < kLastTick - 100);

// What a frame of the client shows of player 2.
struct Sight {
  int frames = 0;             // frames drawn in the match
  int player_missing = 0;     // frames whose camera did not show player 2
  int split = 0, joined = 0;  // shared view: frames of each kind
  int divider_missing = 0;    // split frames without the line between halves
};

struct Fixture {
  explicit Fixture(const std::string& map) : host({map}), client({map}) {}
  Game host, client;
};

bool Inside(double x, double y, int left, int top, int right, int bottom) {
  return x >= left && y >= top && x + kBox <= right && y + kBox <= bottom;
}

// The line between the halves: the two middle columns of one colour, top
// to bottom (sampled between the names above and the notice line below).
bool DividerDrawn(const platform::Surface& s) {
  const platform::Pixel16 line = s.Pixels()[40 * kScreenW + kScreenW / 2 - 1];
  for (int y = 40; y <= 400; y += 40)
    for (int x : {kScreenW / 2 - 1, kScreenW / 2})
      if (s.Pixels()[y * kScreenW + x] != line) return false;
  return true;
}

class PredictingClient : public ::testing::TestWithParam<std::tuple<Camera, Trouble>> {
 protected:
  Camera camera() const { return std::get<0>(GetParam()); }
  Trouble trouble() const { return std::get<1>(GetParam()); }
  std::string MapName() const { return camera() == Camera::kShared ? "fortress.kmp" : "arena.kmp"; }

  void SetUp() override {
    games = std::make_unique<Fixture>(MapName());
    const uint16_t port = TestPort(7);
    relay = std::make_unique<net_test::UdpRelay>(port, net_test::LinkShape{RoundTripMs(), 0, 0});
    std::string error;
    ASSERT_TRUE(net::StartHost(host(), port, &error)) << error;
    ASSERT_TRUE(net::StartClient(client(), "127.0.0.1", relay->Port(), net::Role::kPlayer, &error))
        << error;
    ASSERT_TRUE(TickUntil([&] { return net::HasPlayer(host()) && net::IsWelcomed(client()); }));
    host().settings.p1bot = 0;  // player 1 stands where the test puts him
    games->host.StartMatch();
    ASSERT_EQ(host().GameState, game::gsMatch);
    console::ExecuteLine(host(), "]giveall 2");
    ASSERT_TRUE(
        TickUntil([&] { return net::IsStreamReplay(client()) && client().MatchFrames > 0; }));
    // The player chooses the camera as soon as the match shows.
    PressKey(games->client, kCameraKeys[static_cast<int>(camera())]);
    ASSERT_EQ(client().settings.cameratype, kCameraTypes[static_cast<int>(camera())]);
    if (camera() == Camera::kShared) PlacePlayerOne(/*near=*/false);
    ASSERT_EQ(host().world.Player(2)->Alive, 1);
  }

  int RoundTripMs() const { return trouble() == Trouble::kDelay ? kDelayedRoundTripMs : 0; }
  game::TGameform& host() { return games->host.g; }
  game::TGameform& client() { return games->client.g; }

  // One tick of both games, the host first, paced at the game's timer.
  void Tick() {
    next_tick = std::max(next_tick, std::chrono::steady_clock::now() - kTick) + kTick;
    std::this_thread::sleep_until(next_tick);
    const auto host_frames = host().MatchFrames;
    games->host.backend.AdvanceTime(kTick.count());
    app::TimeTimer(host());
    if (host().MatchFrames != host_frames && host().net) NoteApplied(host().net->last_applied);
    const auto client_frames = client().MatchFrames;
    games->client.backend.AdvanceTime(kTick.count());
    app::TimeTimer(client());
    NoteMade();
    if (client().MatchFrames != client_frames && client().GameState == game::gsMatch) LookAtFrame();
  }
  template <class Done>
  bool TickUntil(Done done, int limit_ticks = 400) {
    for (int i = 0; i < limit_ticks; ++i) {
      Tick();
      if (done()) return true;
    }
    return false;
  }

  // A key pressed and let go, on either side.
  static void PressKey(Game& side, int vk) {
    side.backend.SetKey(vk, true);
    app::DispatchEvent(side.g, {Type::KeyDown, vk});
    side.backend.SetKey(vk, false);
  }
  void Hands(const Press& p) {
    if (p.type == kTravel) {
      games->client.backend.MoveMouse(p.code);
      return;
    }
    platform::Event e;
    e.type = p.type;
    if (p.type == Type::KeyDown || p.type == Type::KeyUp) {
      e.key = p.code;
      games->client.backend.SetKey(p.code, p.type == Type::KeyDown);
    } else {
      e.button = p.code;
    }
    app::DispatchEvent(client(), e);
  }

  // Player 1 where the shared view must join the two players, or split.
  void PlacePlayerOne(bool near) {
    world::Tplayer* p1 = host().world.Player(1);
    const world::Tplayer* p2 = host().world.Player(2);
    const int width = host().world.map->Width, height = host().world.map->Height;
    if (near) {
      p1->x = p2->x < width / 2 ? p2->x + 150 : p2->x - 150;
      p1->y = p2->y;
    } else {
      p1->x = p2->x < width / 2 ? width - 2 * kBox : kBox;
      p1->y = p2->y < height / 2 ? height - 2 * kBox : kBox;
    }
    p1->PrevX = world::Rnd(p1->x);
    p1->PrevY = world::Rnd(p1->y);
  }

  // The trouble starts, or ends: the relay holds or lets go, or a side's
  // Pause or console key is pressed.
  void MakeTrouble(bool starts) {
    const Trouble t = trouble();
    if (t == Trouble::kStall) relay->HoldDown(starts);
    const bool pause = t == Trouble::kHostPause || t == Trouble::kClientPause;
    const bool console = t == Trouble::kHostConsole || t == Trouble::kClientConsole;
    const bool on_host = t == Trouble::kHostPause || t == Trouble::kHostConsole;
    if (pause || console)
      PressKey(on_host ? games->host : games->client, pause ? kVkPause : kVkTilde);
  }

  // The inputs the client made, as it made them.
  void NoteMade() {
    if (!client().net) return;
    for (const net::NumberedInput& in : client().net->own_inputs.Unapplied()) {
      if (in.number <= last_made) continue;
      last_made = in.number;
      made_turns += in.input.turn;
      made_presses += in.input.presses;
    }
  }
  // The input the host applied in a match frame.
  void NoteApplied(const net::AppliedInput& a) {
    if (a.repeated) {
      EXPECT_EQ(a.input.turn, 0) << "a repeated input turned";
    } else {
      EXPECT_EQ(a.first, last_applied + 1) << "inputs skipped or applied again";
      last_applied = a.last;
    }
    applied_turns += a.input.turn;
    applied_presses += a.input.presses;
  }

  // The frame the client has just drawn shows player 2 in its camera.
  void LookAtFrame() {
    const world::Tplayer* p2 = client().world.Player(2);
    if (!p2) return;
    ++sight.frames;
    const world::Pose shown = world::ShownPose(client(), *p2);
    const auto& w = client().world;
    bool seen = false;
    if (client().settings.cameratype == game::kSharedViewCamera) {
      const auto& views = app::ScreensOf(client()).shared_view.views;
      const app::View& v = views.views[views.count - 1];  // player 2's: the right half
      seen = Inside(shown.x, shown.y, v.map_x, v.map_y, v.map_x + v.screen.right - v.screen.left,
                    v.map_y + v.screen.bottom - v.screen.top);
      if (views.count == 2) {
        ++sight.split;
        if (!DividerDrawn(client().surface)) ++sight.divider_missing;
      } else {
        ++sight.joined;
      }
    } else {
      seen = Inside(shown.x + w.CameraX, shown.y + w.CameraY, 0, 0, kScreenW, kScreenH);
    }
    if (!seen) ++sight.player_missing;
  }

  static constexpr int kCameraKeys[] = {kVkF6, kVkF7, kVkF9};
  static constexpr uint8_t kCameraTypes[] = {0, 1, game::kSharedViewCamera};

  std::unique_ptr<Fixture> games;
  std::unique_ptr<net_test::UdpRelay> relay;
  std::chrono::steady_clock::time_point next_tick{};
  uint32_t last_made = 0, last_applied = 0;
  int64_t made_turns = 0, applied_turns = 0, made_presses = 0, applied_presses = 0;
  Sight sight;
};

TEST_P(PredictingClient, ShowsItsPlayerAppliesEveryInputOnceAndAgreesWithTheHost) {
  const int64_t start = client().MatchFrames;
  size_t next_press = 0;
  int64_t frames_before_trouble = 0, frames_in_trouble = 0;
  uint64_t corrections_settled = 0;
  std::optional<world::Tplayer> away_from, away_to;  // the host's player 2 in the trouble
  uint8_t away_buttons = 0, fire_after_trouble = 0;
  for (int tick = 0; tick <= kLastTick; ++tick) {
    for (; next_press < std::size(kHands) && kHands[next_press].tick == tick; ++next_press)
      Hands(kHands[next_press]);
    if (tick == kTroubleStart) {
      frames_before_trouble = client().MatchFrames;
      MakeTrouble(true);
    }
    if (tick == kTroubleStart + 5) away_from.emplace(*host().world.Player(2));
    if (tick == kTroubleEnd) {
      away_to.emplace(*host().world.Player(2));
      away_buttons = host().net->last_applied.input.buttons;
      frames_in_trouble = client().MatchFrames - frames_before_trouble;
      MakeTrouble(false);
    }
    if (camera() == Camera::kShared && (tick == 60 || tick == 240))
      PlacePlayerOne(/*near=*/tick == 60);
    // Fire was let go in the trouble and not pressed again yet.
    if (tick == kFireAgain - 1) fire_after_trouble = host().net->last_applied.input.buttons;
    if (tick == kLastTick - 40) corrections_settled = net::OwnPrediction(client())->mispredicted;
    Tick();
    ASSERT_FALSE(net::ClientEnded(client())) << client().net->end_reason;
    ASSERT_TRUE(host().net && client().net);
  }

  SCOPED_TRACE(std::string(CameraName(camera())) + " camera, " + TroubleName(trouble()));
  ASSERT_EQ(client().GameState, game::gsMatch);
  ASSERT_EQ(host().world.Player(2)->Alive, 1) << "nobody shoots player 2 here";

  // The match went on: the client plays what the host played.
  EXPECT_GT(client().MatchFrames - start, kLastTick - 100);
  // Behind by what is on its way, and a few ticks a loaded machine adds.
  const auto round_trip_ticks = static_cast<uint32_t>(RoundTripMs() / kTick.count());
  EXPECT_LE(host().MatchFrames - client().MatchFrames, round_trip_ticks / 2 + 6u);
  const bool frozen = trouble() == Trouble::kStall || trouble() == Trouble::kHostPause ||
                      trouble() == Trouble::kHostConsole;
  if (frozen) {
    EXPECT_LT(frames_in_trouble, 20) << "frames went on through the trouble";
  } else if (trouble() != Trouble::kClientConsole) {
    EXPECT_GT(frames_in_trouble, 40) << "the client's frames stopped";
  }

  // Every input the client made reached player 2 once: none lost, none
  // applied twice, their turns and weapon changes all there.
  EXPECT_EQ(host().net->last_applied.input.buttons, 0) << "the hands are still";
  EXPECT_EQ(fire_after_trouble & net::kButtonFire, 0) << "fire let go in the trouble still held";
  if (trouble() == Trouble::kClientConsole) {
    // Its player in the console, player 2 stands and holds no fire, as
    // in a match on one machine.
    EXPECT_EQ(away_buttons, 0);
    EXPECT_EQ(away_to->Ammo[away_to->CurrentWeapon], away_from->Ammo[away_from->CurrentWeapon]);
  }
  // The last few are on their way: the host keeps up.
  EXPECT_LE(last_made - last_applied, round_trip_ticks + net::kJitterFrames + 6);
  EXPECT_EQ(applied_turns, made_turns);
  EXPECT_EQ(applied_presses, made_presses);
  EXPECT_NE(made_turns, 0);
  EXPECT_GT(made_presses, 0);

  // Settled, the client draws player 2 where the host has him and corrects
  // no more.
  const world::Tplayer& theirs = *host().world.Player(2);
  const world::Pose mine = world::ShownPose(client(), *client().world.Player(2));
  EXPECT_EQ(world::Rnd(mine.x), world::Rnd(theirs.x));
  EXPECT_EQ(world::Rnd(mine.y), world::Rnd(theirs.y));
  EXPECT_EQ(mine.angle, theirs.Angle);
  EXPECT_EQ(mine.weapon, theirs.CurrentWeapon);
  const net::PredictionStats stats = *net::OwnPrediction(client());
  EXPECT_EQ(stats.mispredicted, corrections_settled) << "still correcting when settled";
  EXPECT_GT(stats.checked, static_cast<uint64_t>(kLastTick - 100));
  if (trouble() == Trouble::kNone || trouble() == Trouble::kDelay) {
    EXPECT_LE(stats.mispredicted, stats.checked / 10);
  }

  // The camera showed player 2 in every frame; the shared view split while
  // the players stood apart and joined while they stood together.
  EXPECT_GT(sight.frames, kLastTick - 100);
  EXPECT_EQ(sight.player_missing, 0);
  if (camera() == Camera::kShared) {
    EXPECT_GT(sight.split, 30);
    EXPECT_GT(sight.joined, 30);
    EXPECT_EQ(sight.divider_missing, 0);
  }
  // netstatus on both sides, its counters at widths a long match reaches:
  // every line shows whole on the console page.
  for (game::TGameform* g : {&host(), &client()}) {
    g->net->stats.malformed = 123456;
    g->net->stats.bytes_sent = g->net->stats.bytes_received = 1'000'000'000;
    const size_t before = g->console.ConsoleLines.size();
    console::ExecuteLine(*g, "]netstatus");
    ASSERT_GT(g->console.ConsoleLines.size(), before + 1);
    for (size_t i = before + 1; i < g->console.ConsoleLines.size(); ++i)
      EXPECT_TRUE(app::ConsoleLineFits(*g, g->console.ConsoleLines[i]))
          << platform::Cp1251ToUtf8(g->console.ConsoleLines[i]);
  }
  std::printf(
      "%s camera, %s: %d frames (%d split), %llu of %llu host frames corrected, %llu "
      "jumps, largest eased %.1f px, %u inputs\n",
      CameraName(camera()), TroubleName(trouble()), sight.frames, sight.split,
      static_cast<unsigned long long>(stats.mispredicted),
      static_cast<unsigned long long>(stats.checked),
      static_cast<unsigned long long>(stats.snapped), stats.largest_eased, last_made);
}

INSTANTIATE_TEST_SUITE_P(
    CamerasAndTroubles, PredictingClient,
    ::testing::Combine(::testing::Values(Camera::kFixed, Camera::kFollow, Camera::kShared),
                       ::testing::Values(Trouble::kNone, Trouble::kDelay, Trouble::kStall,
                                         Trouble::kHostPause, Trouble::kClientPause,
                                         Trouble::kHostConsole, Trouble::kClientConsole)),
    [](const auto& info) {
      return std::string(CameraName(std::get<0>(info.param))) + "_" +
             TroubleName(std::get<1>(info.param));
    });

}  // namespace
