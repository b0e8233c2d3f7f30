// A match longer than three hours still streams: more than the 432,000
// frames a cap once allowed are kept and sent, and a client near the end
// gets the newest.  The history is filled directly (a three-hour run is
// no test); the host's send path then streams from it to a peer on
// 127.0.0.1 as it would after the real hours.
#include <gtest/gtest.h>

#include <map>

#include "game/world/demo.h"
#include "net/frame_history.h"
#include "raw_peer.h"

namespace {

using net_test::Game;
using net_test::RawPeer;

constexpr uint32_t kLongMatch = 440'000;  // past 432,000: three hours at 40 frames a second

// A frame that differs from its neighbours as a match's do: players that
// walk, turn, change weapons and lose health, as the live game records
// them (a client accepts no other).
net::HistoryEntry EntryAt(uint32_t i) {
  net::HistoryEntry e;
  for (int p = 0; p < 2; ++p) {
    world::DemoRecord r;
    r.x = static_cast<uint16_t>(40 + (i + 300 * p) % 1000);
    r.y = static_cast<uint16_t>(40 + (i / 1000 + 7 * p) % 1000);
    r.angle = static_cast<uint8_t>(i / 3 + p);
    r.weapon = static_cast<uint8_t>((i / 400 + p) % world::kRecordWeapons);
    r.health = static_cast<int16_t>(100 - (i / 10 + p) % 120);
    r.armor = static_cast<uint8_t>(i / 50 % 200);
    world::EncodeDemoRecord(r, e.frame.data() + p * world::kDemoRecordSize);
  }
  e.applied = i / 2;
  e.session = static_cast<uint16_t>(1 + i / 100'000);
  return e;
}

bool Same(const net::HistoryEntry& a, const net::HistoryEntry& b) {
  return a.frame == b.frame && a.applied == b.applied && a.session == b.session;
}

TEST(LongMatch, TheHistoryKeepsEveryFrameOfAThreeHourMatchInLittleRoom) {
  net::FrameHistory history;
  for (uint32_t i = 0; i < kLongMatch; ++i) history.Append(EntryAt(i));
  ASSERT_EQ(history.size(), kLongMatch);
  std::vector<net::HistoryEntry> read;
  // The first frames (a late joiner's start), a block's edges, the newest.
  for (uint32_t first : {0u, net::FrameHistory::kBlockFrames - 3, 432'000u - 2, kLongMatch - 60}) {
    history.Read(first, 60, &read);
    ASSERT_EQ(read.size(), 60u) << first;
    for (uint32_t k = 0; k < 60; ++k)
      ASSERT_TRUE(Same(read[k], EntryAt(first + k))) << "frame " << first + k;
  }
  // Beyond the newest nothing is read.
  history.Read(kLongMatch - 2, 60, &read);
  EXPECT_EQ(read.size(), 2u);
  // Deflated, the hours take a fraction of their plain size.
  EXPECT_LT(history.Bytes(), size_t{kLongMatch} * sizeof(net::HistoryEntry) / 2);
  // A new match starts empty and grows again.
  history.Clear();
  EXPECT_EQ(history.size(), 0u);
  history.Append(EntryAt(7));
  history.Read(0, 1, &read);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_TRUE(Same(read[0], EntryAt(7)));
}

// A spectator that has every frame but the last few of a long match gets
// those and then every new one, as the host plays them.
TEST(LongMatch, AClientPastTheOldCapGetsTheNewestFrames) {
  Game host;
  const uint16_t port = net_test::TestPort(4);
  std::string error;
  ASSERT_TRUE(net::StartHost(host.g, port, &error)) << error;
  RawPeer peer;
  ASSERT_TRUE(peer.session.Connect("127.0.0.1", port, &error)) << error;
  ASSERT_TRUE(net_test::PumpUntil(host.g, peer, [&] { return peer.peer != 0; }));
  peer.Send(net::Hello{net::kProtocolVersion, net::kGameVersion, net::Role::kSpectator});
  host.StartMatch();
  ASSERT_TRUE(
      net_test::PumpUntil(host.g, peer, [&] { return peer.Last<net::MatchStart>() != nullptr; }));
  const uint16_t match_id = peer.Last<net::MatchStart>()->match_id;

  // Three hours and more of the match, as the host would have kept them.
  net::FrameHistory& history = host.g.net->history;
  const uint32_t played = history.size();
  for (uint32_t i = played; i < kLongMatch; ++i) history.Append(EntryAt(i));
  const uint32_t behind = 30;
  const uint32_t have = kLongMatch - behind;

  // The peer acknowledges what it has, in order, each time it polls.
  std::map<uint32_t, net::Frame> frames;
  uint32_t in_order = have;
  auto take = [&] {
    for (const net::Message& message : peer.received)
      if (const auto* m = std::get_if<net::Frames>(&message))
        if (m->match_id == match_id)
          for (size_t f = 0; f < m->frames.size(); ++f) frames[m->first + f] = m->frames[f];
    peer.received.clear();
    while (frames.count(in_order)) ++in_order;
    net::Controls c;
    c.match_id = match_id;
    c.frames_received = in_order;
    peer.session.Send(peer.peer, net::Encode(c), false);
    peer.session.Flush();
  };
  ASSERT_TRUE(net_test::PumpUntil(host.g, peer,
                                  [&] {
                                    take();
                                    return in_order >= kLongMatch;
                                  }))
      << "frames in order " << in_order << " of " << history.size();
  for (uint32_t i = have; i < kLongMatch; ++i)
    EXPECT_EQ(frames[i], EntryAt(i).frame) << "frame " << i;
  // And the match streams on: frames the host plays now arrive too.
  const uint32_t later = history.size() + 40;
  ASSERT_TRUE(net_test::PumpUntil(host.g, peer,
                                  [&] {
                                    take();
                                    return history.size() >= later && in_order >= later;
                                  }))
      << "frames in order " << in_order << " of " << history.size();
  EXPECT_GT(in_order, 432'000u + behind);
}

}  // namespace
