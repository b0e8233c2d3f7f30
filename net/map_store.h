// Maps that travel with a match: finding the host's map among the local
// ones by name and checksum, and keeping a received map in maps/.
//
// A received map never replaces a file: when maps/<name> exists with other
// content it is kept as <stem>-<checksum>.kmp instead, and an existing
// file is never written over.  Names come from net::IsSafeMapName.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace net {

// The file name under which a map of that name and content is kept when
// the name itself holds another map: "duel.kmp" -> "duel-0a1b2c3d.kmp".
std::string AlternateMapName(const std::string& name, uint32_t crc);

// Reads maps_dir/name whole; false when missing, unreadable or larger
// than kMaxMapBytes.
bool ReadMapFile(const std::string& maps_dir, const std::string& name, std::string* bytes);

// The local file name holding exactly that content (the name itself, or
// its alternate), or nothing.
std::optional<std::string> FindLocalMap(const std::string& maps_dir, const std::string& name,
                                        uint32_t size, uint32_t crc);

// Keeps bytes (already checked against crc) under name or its alternate;
// the file name used, or nothing when neither can be created.
std::optional<std::string> SaveReceivedMap(const std::string& maps_dir, const std::string& name,
                                           uint32_t crc, const std::string& bytes);

}  // namespace net
