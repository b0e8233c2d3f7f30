// Player 2's numbered inputs between a client and its host: over a lossy,
// jittery link every input is applied once, in order, none lost; and the
// host's jitter buffer repeats, folds and ignores as it should.
#include "net/input_queue.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace {

using net::AppliedInput;
using net::ClientInputs;
using net::Input;
using net::InputQueue;

// Datagrams one way: each lost with `loss`, the rest delayed 0..max_delay
// ticks (so they may overtake one another).
class LossyWay {
 public:
  LossyWay(double loss, int max_delay, uint32_t seed)
      : loss_(loss), max_delay_(max_delay), rng_(seed) {}
  void Send(int now, std::string bytes) {
    if (std::uniform_real_distribution<double>(0, 1)(rng_) < loss_) {
      ++lost_;
      return;
    }
    const int delay = std::uniform_int_distribution<int>(0, max_delay_)(rng_);
    in_flight_.push_back({now + delay, std::move(bytes)});
  }
  std::vector<std::string> Arrived(int now) {
    std::vector<std::string> out;
    for (auto it = in_flight_.begin(); it != in_flight_.end();) {
      if (it->first <= now) {
        out.push_back(std::move(it->second));
        it = in_flight_.erase(it);
      } else {
        ++it;
      }
    }
    return out;
  }
  int Lost() const { return lost_; }

 private:
  double loss_;
  int max_delay_;
  std::mt19937 rng_;
  std::deque<std::pair<int, std::string>> in_flight_;
  int lost_ = 0;
};

template <class T>
T DecodeAs(const std::string& bytes) {
  const auto m = net::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_TRUE(m && std::holds_alternative<T>(*m));
  return std::get<T>(*m);
}

// Every client frame's input differs from its neighbours in turn, keys
// and weapon presses.
Input ClientInput(int t) {
  return {static_cast<uint8_t>(t % 7 == 0 ? net::kButtonForward : t % 5),
          static_cast<int16_t>(t * 37 % 700 - 350), static_cast<uint8_t>(t % 40 == 0 ? 2 : 0)};
}

int Wrap(int degrees) { return (degrees % 360 + 360) % 360; }

TEST(InputQueue, EveryInputIsAppliedOnceInOrderThroughTenPercentLoss) {
  constexpr int kInputs = 4000, kDrain = 200;
  LossyWay up(0.10, 3, 11), down(0.10, 3, 12);
  ClientInputs client;
  InputQueue host;
  std::vector<Input> sent(1);  // by number, from 1
  std::vector<AppliedInput> applied;
  for (int t = 1; t <= kInputs + kDrain; ++t) {
    if (t <= kInputs) {
      sent.push_back(ClientInput(t));
      client.Add(sent.back());
    }
    net::Controls c;
    client.FillPacket(&c);
    up.Send(t, net::Encode(c));
    for (const std::string& bytes : up.Arrived(t)) {
      const auto m = DecodeAs<net::Controls>(bytes);
      host.Take(m.first_input, m.inputs);
    }
    applied.push_back(host.Next());
    net::Frames f;
    f.first = static_cast<uint32_t>(t);
    f.inputs_received = host.Received();
    f.frames.resize(1);
    f.applied = {host.Applied()};
    down.Send(t, net::Encode(f));
    for (const std::string& bytes : down.Arrived(t)) {
      const auto m = DecodeAs<net::Frames>(bytes);
      client.Received(m.inputs_received);
      client.Applied(m.applied.back());
    }
  }
  ASSERT_GT(up.Lost(), kInputs / 20);
  ASSERT_GT(down.Lost(), kInputs / 20);

  // The applied client frames tile 1..kInputs: none skipped, none twice.
  uint32_t next = 1;
  int turns_sent = 0, turns_applied = 0, presses_sent = 0, presses_applied = 0, folds = 0;
  for (const AppliedInput& a : applied) {
    presses_applied += a.input.presses;
    turns_applied += a.input.turn;
    if (a.repeated) {
      EXPECT_EQ(a.input.turn, 0) << "a repeated input turned again";
      continue;
    }
    ASSERT_EQ(a.first, next) << "client frames lost or applied twice";
    ASSERT_GE(a.last, a.first);
    int turn = 0;
    for (uint32_t n = a.first; n <= a.last; ++n) turn += sent[n].turn;
    EXPECT_EQ(Wrap(a.input.turn), Wrap(turn)) << "frames " << a.first << ".." << a.last;
    EXPECT_EQ(a.input.buttons, sent[a.last].buttons);
    folds += static_cast<int>(a.last - a.first);
    next = a.last + 1;
  }
  EXPECT_EQ(next, uint32_t(kInputs + 1)) << "the host never applied the last inputs";
  for (size_t n = 1; n < sent.size(); ++n) {
    turns_sent += sent[n].turn;
    presses_sent += sent[n].presses;
  }
  EXPECT_EQ(Wrap(turns_applied), Wrap(turns_sent));
  EXPECT_EQ(presses_applied, presses_sent);
  EXPECT_TRUE(client.Unapplied().empty());
  std::printf("%d datagrams lost up, %d down; %d client frames folded to catch up\n", up.Lost(),
              down.Lost(), folds);
}

TEST(InputQueue, TheJitterBufferRepeatsFoldsAndIgnores) {
  const Input walk{net::kButtonForward, 10, 1}, step{net::kButtonStepLeft, -20, 0};
  InputQueue q;
  // Nothing yet: player 2 stands.
  AppliedInput a = q.Next();
  EXPECT_TRUE(a.repeated);
  EXPECT_EQ(a.input, Input{});

  q.Take(5, {walk});
  a = q.Next();
  EXPECT_EQ(a.first, 5u);
  EXPECT_EQ(a.input, walk);
  // Dry: the keys are held on, the turn and presses are not repeated, the
  // applied frame stays.
  a = q.Next();
  EXPECT_TRUE(a.repeated);
  EXPECT_EQ(a.input, (Input{net::kButtonForward, 0, 0}));
  EXPECT_EQ(q.Applied(), 5u);

  // Old, repeated and overlapping inputs are taken once.
  q.Take(5, {walk, step});
  q.Take(6, {step, step});
  q.Take(3, {walk, walk, walk, step});
  EXPECT_EQ(q.Received(), 7u);
  EXPECT_EQ(q.Held(), 2u);

  // More than the buffer holds: the oldest fold into the one applied, their
  // turns and presses kept, until kJitterFrames are left.
  q.Take(8, std::vector<Input>(net::kJitterFrames + 2, walk));
  ASSERT_EQ(q.Held(), net::kJitterFrames + 4);
  a = q.Next();
  EXPECT_EQ(a.first, 6u);
  EXPECT_EQ(a.last, 9u);
  EXPECT_EQ(a.input.turn, -20 - 20 + 10 + 10);
  EXPECT_EQ(a.input.presses, 2);
  EXPECT_EQ(q.Held(), net::kJitterFrames);

  // A gap is waited for, as the client may still send what is missing;
  // one the client gave up on is skipped once nothing is held.
  while (q.Held()) q.Next();
  q.Take(q.Received() + 10, {step});
  for (uint32_t f = 0; f < net::kGapPatienceFrames; ++f) {
    EXPECT_TRUE(q.Next().repeated);
    q.Take(q.Received() + 10, {step});
  }
  a = q.Next();
  EXPECT_FALSE(a.repeated);
  EXPECT_EQ(a.input, step);
}

TEST(InputQueue, TheClientSendsWhatTheHostLacksAndPredictsWhatItHasNotApplied) {
  ClientInputs c;
  for (int t = 1; t <= 100; ++t) c.Add(ClientInput(t));
  net::Controls m;
  c.FillPacket(&m);
  EXPECT_EQ(m.first_input, 1u);
  EXPECT_EQ(m.inputs.size(), size_t(net::kMaxInputsPerPacket));  // the oldest first
  c.Received(90);
  c.FillPacket(&m);
  EXPECT_EQ(m.first_input, 91u);
  EXPECT_EQ(m.inputs.size(), 10u);
  // With no word from the host, each input goes in kSendsEach packets,
  // then the new ones go on alone: a stall towards the client does not
  // keep new inputs from the host.
  for (int i = 1; i < net::kSendsEach; ++i) c.FillPacket(&m);
  c.Add(ClientInput(101));
  c.FillPacket(&m);
  EXPECT_EQ(m.first_input, 101u);
  EXPECT_EQ(m.inputs.size(), 1u);
  // The host's counter, long after, still lacks 91..: they go again.
  for (uint32_t i = 0; i <= net::kResendAfterTicks; ++i) c.FillPacket(&m);
  c.Received(90);
  c.FillPacket(&m);
  EXPECT_EQ(m.first_input, 91u);
  EXPECT_EQ(m.inputs.size(), 11u);
  EXPECT_EQ(c.Unapplied().size(), 101u);
  c.Applied(95);
  EXPECT_EQ(c.Unapplied().front().number, 96u);
  c.FillPacket(&m);
  EXPECT_EQ(m.first_input, 96u);
}

}  // namespace
