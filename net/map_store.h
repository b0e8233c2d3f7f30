// Maps that travel with a match: finding the host's map among the local
// ones by name and checksum, and keeping a received map.
//
// Maps are read from the home folder first, then the base folder, and a
// received map is written to the home folder (paths/).  A received map
// never replaces or hides a file: when a map of that name exists in either
// folder with other content, it is kept as <stem>-<checksum>.kmp instead,
// and an existing file is never written over.  Names come from
// net::IsSafeMapName.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "paths/paths.h"

namespace net {

// The file name under which a map of that name and content is kept when
// the name itself holds another map: "duel.kmp" -> "duel-0a1b2c3d.kmp".
std::string AlternateMapName(const std::string& name, uint32_t crc);

// Reads a map file whole; false when missing, unreadable, not a regular
// file (a FIFO would block) or larger than kMaxMapBytes.
bool ReadMapFile(const std::string& path, std::string* bytes);

// The local file name that the game would load with exactly that content
// (the name itself, or its alternate), or nothing.
std::optional<std::string> FindLocalMap(const paths::Folders& folders, const std::string& name,
                                        uint32_t size, uint32_t crc);

// Keeps bytes (already checked against crc) under name or its alternate,
// whichever no folder holds yet; the file name used, or nothing when
// neither can be created.
std::optional<std::string> SaveReceivedMap(const paths::Folders& folders, const std::string& name,
                                           uint32_t crc, const std::string& bytes);

}  // namespace net
