// Received maps go to a temporary file first and are then linked under
// their name: link() refuses an existing name, so no file is ever replaced,
// not even one created in between.
#include "net/map_store.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "net/packets.h"
#include "platform/file_access.h"

namespace net {

namespace {

std::string MapPath(const std::string& name) { return "maps/" + name; }

// The size is compared first, so a file of another length is never read; it is compared again on
// the bytes read, as the file may change in between.
bool SameContent(const std::string& path, uint32_t size, uint32_t crc) {
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) != size || ec) return false;
  std::string bytes;
  return ReadMapFile(path, &bytes) && bytes.size() == size && MapChecksum(bytes) == crc;
}

// A name counts as taken if it exists under any read root. Links are not followed, so a dangling
// one counts too, and so does a status that cannot be read.
bool Taken(const paths::Folders& folders, const std::string& name) {
  std::error_code ec;
  for (const std::string& root : paths::ReadRoots(folders))
    if (std::filesystem::symlink_status(root + "/" + MapPath(name), ec).type() !=
        std::filesystem::file_type::not_found)
      return true;
  return false;
}

}  // namespace

// The same name and checksum give the same result, so FindLocalMap can find what SaveReceivedMap
// stored: "arena.kmp" with 0x1a2b becomes "arena-00001a2b.kmp". The suffix takes 9 + 4 = 13
// characters, hence the cut that keeps the whole within 150.
std::string AlternateMapName(const std::string& name, uint32_t crc) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "-%08x", crc);
  const std::string stem = name.substr(0, name.size() - 4);  // safe names end in ".kmp"
  return stem.substr(0, 150 - 13) + hex + ".kmp";
}

bool ReadMapFile(const std::string& path, std::string* bytes) {
  return platform::ReadRegularFile(path, kMaxMapBytes, bytes);
}

std::optional<std::string> FindLocalMap(const paths::Folders& folders, const std::string& name,
                                        uint32_t size, uint32_t crc) {
  for (const std::string& candidate : {name, AlternateMapName(name, crc)})
    if (SameContent(paths::ReadPath(folders, MapPath(candidate)), size, crc)) return candidate;
  return std::nullopt;
}

std::optional<std::string> SaveReceivedMap(const paths::Folders& folders, const std::string& name,
                                           uint32_t crc, const std::string& bytes) {
  if (!IsSafeMapName(name)) return std::nullopt;
  // The temporary file lies in maps/ like the final one, because link() cannot cross file systems;
  // the process id keeps two running games apart.
  const std::string temp =
      paths::WritePath(folders, MapPath(".incoming-" + std::to_string(::getpid())));
  if (!paths::PrepareWrite(folders, temp, nullptr)) return std::nullopt;
  ::unlink(temp.c_str());
  if (!platform::WriteNewFile(temp, bytes)) return std::nullopt;
  std::optional<std::string> saved;
  for (const std::string& candidate : {name, AlternateMapName(name, crc)}) {
    // link() only guards the folder written to; this test covers the other read roots as well.
    if (Taken(folders, candidate)) continue;
    if (::link(temp.c_str(), paths::WritePath(folders, MapPath(candidate)).c_str()) == 0) {
      saved = candidate;
      break;
    }
  }
  ::unlink(temp.c_str());
  // Removing the temporary name leaves the linked map in place. Empty when neither name could be
  // linked.
  return saved;
}

}  // namespace net
