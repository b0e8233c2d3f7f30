// Player 2's inputs in order, numbered by the client's frames.
//
// The client (ClientInputs) numbers each frame's input from 1 and keeps it
// until the host's frames say it was applied; every controls packet
// carries the inputs the host has not said it holds, so a lost packet
// loses none.  The host (InputQueue) takes each input once, in order, and
// applies one a match frame from a small jitter buffer: when the buffer is
// empty the held keys go on (no turn or weapon change is repeated), and
// when it holds more than kJitterFrames the oldest are folded into the
// next one, their turns and weapon changes kept, to catch up.
//
// Both are plain values used by net/client.cpp and net/host.cpp on the
// game's thread.
#pragma once

#include <cstdint>
#include <deque>

#include "net/packets.h"

namespace net {

// Inputs the host holds beyond the one it applies, before it folds.
constexpr size_t kJitterFrames = 4;
// Inputs a client keeps unapplied (four seconds); a host silent longer
// drops the link anyway.
constexpr size_t kMaxKeptInputs = 160;

// Packets each input travels in before the client waits to hear whether
// the host has it (eight: 200 ms of packets, so a loss costs nothing), and
// ticks after its first sending before an input the host's counter still
// lacks goes again.
constexpr uint8_t kSendsEach = 8;
constexpr uint32_t kResendAfterTicks = 40;

struct NumberedInput {
  uint32_t number = 0;
  Input input;
  uint8_t sends = 0;        // packets it went in since it was last (re)queued
  uint32_t first_sent = 0;  // the packet tick it first went in
};

class ClientInputs {
 public:
  // This frame's input; its number.
  uint32_t Add(const Input& input);
  // The host holds inputs up to `received`: they need not travel again.
  // An input it still lacks a while after it was sent goes out again.
  void Received(uint32_t received);
  // The host has applied inputs up to `applied`: they are no longer
  // predicted.
  void Applied(uint32_t applied);
  // first_input and inputs of the next controls packet: from the oldest
  // the host lacks that has not yet gone in kSendsEach packets, at most
  // kMaxInputsPerPacket.  New inputs thus reach the host even while its
  // counter cannot reach the client (a stall in that direction alone).
  void FillPacket(Controls* m);
  // Kept inputs, oldest first: those the host has not applied yet.
  const std::deque<NumberedInput>& Unapplied() const { return kept_; }
  uint32_t Newest() const { return next_ - 1; }

 private:
  std::deque<NumberedInput> kept_;
  uint32_t next_ = 1;
  uint32_t received_ = 0;
  uint32_t packets_ = 0;  // packets filled, the clock of first_sent
};

// What the host applies in one frame: the input and the client frames it
// stands for (first..last; several when folded, none when repeated).
struct AppliedInput {
  Input input;
  uint32_t first = 0, last = 0;
  bool repeated = false;
};

constexpr uint32_t kGapPatienceFrames = 2 * kResendAfterTicks;

class InputQueue {
 public:
  // A packet's inputs; those held or applied already are ignored.  A gap
  // is skipped only when nothing is held and it has stayed open for
  // kGapPatienceFrames: until then the client may still send what is
  // missing (kResendAfterTicks), after that it gave those inputs up.
  void Take(uint32_t first_input, const std::vector<Input>& inputs);
  // The input of this match frame.
  AppliedInput Next();
  // The newest client frame applied (0: none yet) and the newest held.
  uint32_t Applied() const { return applied_; }
  uint32_t Received() const { return started_ ? held_first_ + held_.size() - 1 : 0; }
  size_t Held() const { return held_.size(); }

 private:
  void FoldOldest();

  std::deque<Input> held_;
  uint32_t held_first_ = 1;  // the number of held_.front()
  uint32_t applied_ = 0;
  uint8_t last_buttons_ = 0;
  uint32_t carried_presses_ = 0;  // folded weapon changes still to apply
  bool started_ = false;
  bool gap_ = false;         // inputs beyond a missing one have come
  uint32_t gap_frames_ = 0;  // frames applied with nothing held since
};

}  // namespace net
