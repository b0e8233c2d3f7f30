// Fuzz target: a network packet as a peer might send it.  The decoder must
// refuse it or accept it whole: what an accepted packet decoded to is
// within every bound the game relies on, and encoding it again gives a
// packet that decodes to the same message.  A frames packet may arrive in
// more than one valid form (its body deflated at any level, an applied
// count written in full where a byte of growth would do), so only the
// other messages, which have one encoding each, must come back as the
// very bytes they arrived in.
#pragma once

#include <string>
#include <variant>

#include "net/packets.h"

namespace fuzz {

class PacketsTarget {
 public:
  std::string Run(const uint8_t* data, size_t size) {
    const auto message = net::Decode(data, size);
    if (!message) return "";
    const std::string encoded = net::Encode(*message);
    if (!std::holds_alternative<net::Frames>(*message) &&
        encoded != std::string(reinterpret_cast<const char*>(data), size))
      return "an accepted packet is not the encoding of what it decoded to";
    // The encoder writes every field, so two messages are the same exactly
    // when their encodings are.
    const auto again =
        net::Decode(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size());
    if (!again) return "a decoded message encodes to a packet the decoder refuses";
    if (net::Encode(*again) != encoded) return "a re-encoded packet decodes to another message";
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
      if (frames->applied.size() != frames->frames.size())
        return "applied inputs that do not match the frames";
      for (const net::Frame& f : frames->frames)
        if (f[5] > 9 || f[15] > 9) return "a weapon that does not exist";
    }
    return "";
  }
};

}  // namespace fuzz
