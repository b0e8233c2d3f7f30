/*
 * Carries one player's inputs to the host over packets that may be lost, repeated or reordered.
 * ClientInputs numbers and keeps each input, and FillPacket picks a consecutive run of them.
 * InputQueue::Take appends only the number it expects next, and Next hands out one input a call.
 * The queue's two counters, told back to the client, end the resending and empty its list.
 */
#include "net/input_queue.h"

#include <algorithm>

namespace net {

namespace {

// Inputs a host holds at most: a client cannot make it keep more.
constexpr size_t kMaxHeldInputs = 256;

int16_t AddTurns(int a, int b) { return static_cast<int16_t>((a + b) % 360); }

}  // namespace

uint32_t ClientInputs::Add(const Input& input) {
  // A full list gives up its oldest input even if the host lacks it; the host then meets a gap,
  // which Take skips in time.
  if (kept_.size() >= kMaxKeptInputs) kept_.pop_front();
  kept_.push_back({next_, input});
  return next_++;
}

void ClientInputs::Received(uint32_t received) {
  received_ = std::max(received_, received);
  // The host has had time to say it holds these, and does not: they were
  // lost on the way (a stall towards the host), so they go again.
  for (NumberedInput& k : kept_)
    if (k.number > received_ && k.sends >= kSendsEach &&
        packets_ - k.first_sent > kResendAfterTicks) {
      k.sends = 0;
      k.first_sent = packets_;
    }
}

void ClientInputs::Applied(uint32_t applied) {
  Received(applied);
  while (!kept_.empty() && kept_.front().number <= applied) kept_.pop_front();
}

void ClientInputs::FillPacket(Controls* m) {
  ++packets_;
  m->inputs.clear();
  m->first_input = next_;
  for (NumberedInput& k : kept_) {
    // The send count only decides where the run starts. Later inputs join whatever their count, as
    // the packet names just the first number and the rest must follow without a hole.
    if (k.number <= received_ || (m->inputs.empty() && k.sends >= kSendsEach)) continue;
    if (m->inputs.empty()) m->first_input = k.number;
    if (k.sends++ == 0) k.first_sent = packets_;
    m->inputs.push_back(k.input);
    if (m->inputs.size() == kMaxInputsPerPacket) break;
  }
}

void InputQueue::Take(uint32_t first_input, const std::vector<Input>& inputs) {
  if (inputs.empty()) return;
  if (!started_) {
    started_ = true;
    held_first_ = first_input;
    applied_ = first_input - 1;
  }
  for (size_t i = 0; i < inputs.size() && held_.size() < kMaxHeldInputs; ++i) {
    const uint32_t number = first_input + static_cast<uint32_t>(i);
    const uint32_t end = held_first_ + static_cast<uint32_t>(held_.size());
    // With 10 to 12 held, end is 13: a packet of 10 to 15 adds 13 to 15, and one starting at 14 is
    // a gap.
    if (number < end) continue;
    if (number > end) {
      gap_ = true;
      if (!held_.empty() || gap_frames_ < kGapPatienceFrames) return;
      held_first_ = number;  // the client gave those up; wait for nothing
    }
    gap_ = false;
    gap_frames_ = 0;
    held_.push_back(inputs[i]);
  }
}

void InputQueue::FoldOldest() {
  const Input oldest = held_.front();
  held_.pop_front();
  ++held_first_;
  Input& next = held_.front();
  next.turn = AddTurns(oldest.turn, next.turn);
  carried_presses_ += oldest.presses;
}

AppliedInput InputQueue::Next() {
  AppliedInput out;
  // Read before folding: with 7 held from number 10, 10 and 11 fold into 12, so first is 10 and
  // last is 12.
  const uint32_t first = held_first_;
  while (held_.size() > kJitterFrames + 1) FoldOldest();
  if (held_.empty()) {
    if (gap_) ++gap_frames_;
    out.input.buttons = last_buttons_;
    out.repeated = true;
    out.first = out.last = applied_;
  } else {
    out.input = held_.front();
    held_.pop_front();
    out.first = first;
    out.last = applied_ = held_first_++;
    last_buttons_ = out.input.buttons;
  }
  carried_presses_ += out.input.presses;
  // Changes beyond one input's limit wait for later calls, even those with nothing held.
  const uint32_t presses = std::min<uint32_t>(carried_presses_, kMaxPressesPerInput);
  out.input.presses = static_cast<uint8_t>(presses);
  carried_presses_ -= presses;
  return out;
}

}  // namespace net
