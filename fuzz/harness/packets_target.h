// Fuzz target: a network packet as a peer might send it.  The decoder must
// refuse it or accept it whole: an accepted packet is exactly the encoding
// of what it decoded to, and what it decoded to is within every bound the
// game relies on.
#pragma once

#include <string>

#include "net/packets.h"

namespace fuzz {

class PacketsTarget {
 public:
  std::string Run(const uint8_t* data, size_t size) {
    const auto message = net::Decode(data, size);
    if (!message) return "";
    if (net::Encode(*message) != std::string(reinterpret_cast<const char*>(data), size))
      return "an accepted packet is not the encoding of what it decoded to";
    if (const auto* head = std::get_if<net::MatchStart>(&*message)) {
      if (!net::IsSafeMapName(head->header.map)) return "a map name that leaves maps/";
      if (head->map_size > net::kMaxMapBytes) return "a map larger than any map";
    }
    if (const auto* chunk = std::get_if<net::MapChunk>(&*message)) {
      if (chunk->offset + chunk->bytes.size() > chunk->total) return "a chunk past its map";
    }
    if (const auto* frames = std::get_if<net::Frames>(&*message)) {
      if (frames->frames.empty() || frames->frames.size() > net::kMaxFramesPerPacket)
        return "a frame count out of bounds";
      for (const net::Frame& f : frames->frames)
        if (f[5] > 9 || f[15] > 9) return "a weapon that does not exist";
    }
    return "";
  }
};

}  // namespace fuzz
