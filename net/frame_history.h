// The host's frames of the streamed match, from its frame 0 to the newest,
// for every client that joins late or falls behind.
//
// A late client must start at frame 0: a frame carries the players'
// positions, health and events, not the items, ammunition or frags that
// the replay builds up, so no frame a late spectator or a new player 2 may
// ask for can be let go while the match runs.  What is let go is the
// room: every full block of kBlockFrames frames is kept deflated (a few
// bytes a frame instead of 26), and only the newest block stays plain.
// No length is refused: a match of any length streams to its end.
//
// Written by net/host.cpp (Append at each streamed frame, Clear at a new
// match) and read by it for each peer's packets, on the game's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/packets.h"

namespace net {

// A frame and the newest input of the player session `session` applied
// by it (session 0: no player then).
struct HistoryEntry {
  Frame frame{};
  uint32_t applied = 0;
  uint16_t session = 0;
};

class FrameHistory {
 public:
  static constexpr uint32_t kBlockFrames = 1024;

  void Clear();
  void Append(const HistoryEntry& entry);
  uint32_t size() const {
    return static_cast<uint32_t>(packed_.size()) * kBlockFrames + open_.size();
  }
  // Entries first .. first + count - 1, all below size().
  void Read(uint32_t first, uint32_t count, std::vector<HistoryEntry>* out) const;
  // The bytes the history holds: its packed blocks and the open one.
  size_t Bytes() const;

 private:
  const std::vector<HistoryEntry>& Block(uint32_t block) const;

  std::vector<std::string> packed_;  // full blocks, deflated
  std::vector<HistoryEntry> open_;   // the newest, not yet full
  // The last packed block read: a catching-up peer reads one block over
  // several packets.
  mutable uint32_t cached_ = UINT32_MAX;
  mutable std::vector<HistoryEntry> cache_;
};

}  // namespace net
