/*
 * Starts a host or client from text arguments, serves the network until the other side is there,
 * then paces numbered frames by the steady clock. StartForRunner returns a clock only once a
 * player has joined or the host has welcomed this client; WaitForFrame then holds back each frame.
 */
#include "net/runner_support.h"

#include <algorithm>
#include <thread>

#include "game/frame_rate.h"
#include "game/gameform.h"
#include "net/net.h"

namespace net {

namespace {

constexpr auto kFrame = std::chrono::milliseconds(game::kFrameMs);
constexpr auto kPollStep = std::chrono::milliseconds(5);

bool Ready(const game::TGameform& g, bool host) { return host ? HasPlayer(g) : IsWelcomed(g); }

}  // namespace

bool RunnerClock::WaitForFrame(game::TGameform& g, int64_t frame) {
  // Counted from start_, not from the previous frame, so oversleeping does not add up: after a
  // late frame the next ones return at once until they catch up.
  const auto tick = start_ + frame * kFrame;
  const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - tick);
  worst_ = std::max(worst_, late);
  if (late > kLateFrame) ++late_frames_;
  std::this_thread::sleep_until(tick);
  return !ClientEnded(g);
}

std::unique_ptr<RunnerClock> StartForRunner(game::TGameform& g, const std::string& mode,
                                            const std::string& target, std::string* error) {
  const bool host = mode == "host";
  std::string address;
  uint16_t port = 0;
  // A host gives only a port, so "27960" is parsed as "-:27960".
  if (!ParseAddress(host ? "-:" + target : target, &address, &port)) {
    *error = "bad " + std::string(host ? "port" : "address") + " '" + target + "'";
    return nullptr;
  }
  const bool started =
      host ? StartHost(g, port, error)
           : StartClient(g, address, port, mode == "spectate" ? Role::kSpectator : Role::kPlayer,
                         error);
  if (!started) return nullptr;
  const auto deadline = std::chrono::steady_clock::now() + kRunnerWaitLimit;
  // Readiness is tested before the deadline, so a peer that arrives in the last step still counts.
  while (!Ready(g, host)) {
    if (ClientEnded(g) || std::chrono::steady_clock::now() > deadline) {
      *error = host ? "no player joined within 30 s" : "the host did not welcome us";
      return nullptr;
    }
    BeforeFrame(g);
    AfterFrame(g);
    std::this_thread::sleep_for(kPollStep);
  }
  return std::make_unique<RunnerClock>();
}

}  // namespace net
