// Safe file access: regular files only, read without blocking, written
// through exclusive temporary files.
#include "platform/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// Opens, reads, lists and replaces files so that odd entries are refused and unfinished output
// stays off the final name. Reads pass through OpenRegularDescriptor and then either
// ReadDescriptor or a stdio stream. Whole-file replacement runs in a fixed order: temporary file,
// write, sync, close, rename. FileInProgress splits that path for an outside writer: Begin, then
// writing to Temporary(), then Commit. Failures travel as false, -1 or nullptr with a text in an
// optional error string, and Descriptor owns most open descriptors on the way.
bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

// Call it straight after the failing call, since any library call in between may change errno.
bool FailErrno(std::string* error) { return Fail(error, std::strerror(errno)); }

// Closes a descriptor on every way out unless released.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    // A negative value means a failed open or a released descriptor, so there is nothing to close.
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Hands ownership to the caller, who must close the descriptor from then on.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Opens a regular file read-only without ever waiting on it; the size is
// taken from the open descriptor, so a file swapped after the stat is
// checked too.
int OpenRegularDescriptor(const std::string& path, uint64_t* size, std::string* error) {
  struct stat before;
  if (::stat(path.c_str(), &before) != 0) return FailErrno(error), -1;
  // Checking before the open matters because merely opening a device can have effects. The comma
  // expression records the reason and returns -1.
  if (!S_ISREG(before.st_mode)) return Fail(error, "not a regular file"), -1;
  // If the name became a FIFO since the stat, O_NONBLOCK makes the open return at once instead of
  // waiting for a writer, and O_NOCTTY keeps a terminal from becoming the controlling one.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return FailErrno(error), -1;
  struct stat opened;
  if (::fstat(fd.get(), &opened) != 0) return FailErrno(error), -1;
  if (!S_ISREG(opened.st_mode)) return Fail(error, "not a regular file"), -1;
  const int flags = ::fcntl(fd.get(), F_GETFL);
  // Non-blocking mode was only for the open; it is cleared so that later readers get ordinary
  // blocking reads.
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    return FailErrno(error), -1;
  if (size) *size = static_cast<uint64_t>(opened.st_size);
  return fd.release();
}

// Reads up to max_bytes + 1 bytes, so that a file that grew past its
// limit after the size check is still caught.
template <class Bytes>
bool ReadDescriptor(int fd, uint64_t max_bytes, bool refuse_longer, Bytes* bytes,
                    std::string* error) {
  bytes->clear();
  char buffer[65536];
  for (;;) {
    // With a limit of 10, a refusing read asks for up to 11 bytes and the eleventh proves the file
    // too long; a prefix read stops at 10.
    const uint64_t room = max_bytes + (refuse_longer ? 1 : 0) - bytes->size();
    if (room == 0) break;
    const ssize_t got =
        ::read(fd, buffer, static_cast<size_t>(std::min<uint64_t>(room, sizeof buffer)));
    // A signal interrupted the read before any data came, so it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FailErrno(error);
    if (got == 0) break;
    bytes->insert(bytes->end(), buffer, buffer + got);
  }
  // The size from fstat may be out of date by now, so the verdict rests on the bytes actually
  // read.
  if (refuse_longer && bytes->size() > max_bytes) {
    bytes->clear();
    return Fail(error, "larger than " + std::to_string(max_bytes) + " bytes");
  }
  return true;
}

template <class Bytes>
bool ReadFile(const std::string& path, uint64_t max_bytes, bool refuse_longer, Bytes* bytes,
              std::string* error, uint64_t* file_size = nullptr) {
  uint64_t size = 0;
  Descriptor fd(OpenRegularDescriptor(path, &size, error));
  // The reason is already in *error, and *bytes has not been touched.
  if (fd.get() < 0) return false;
  if (file_size) *file_size = size;
  // Refuses an oversized file before reading any of it; prefix reads skip this test.
  if (refuse_longer && size > max_bytes)
    return Fail(error, "larger than " + std::to_string(max_bytes) + " bytes");
  return ReadDescriptor(fd.get(), max_bytes, refuse_longer, bytes, error);
}

bool StatIs(const std::string& path, mode_t kind) {
  struct stat st;
  // File kinds are values within the S_IFMT field, not separate flags, so they are compared whole.
  // stat follows links, and a failed stat counts as no match.
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

std::vector<std::string> EntriesOf(const std::string& folder, mode_t kind) {
  std::vector<std::string> names;
  // The unique_ptr closes the folder on return and does not call closedir when opendir gave null.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (StatIs(folder + "/" + name, kind)) names.push_back(name);
  }
  // readdir gives no fixed order; sorting by bytes makes listings, and the first match in
  // FindRegularFileNoCase, repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string LowerAscii(std::string s) {
  // Only A to Z change, whatever the locale, so accented letters must match byte for byte.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // write may take only part of the data, so the loop moves on by what was accepted.
    const ssize_t put = ::write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

// Writes every byte to fd (then fsync when asked) and closes it; false
// with the reason of the first failure.
bool WriteAndClose(int fd, const std::string& bytes, bool sync, std::string* why) {
  // The sync runs only when every byte was written. The reason is taken before close, which could
  // overwrite errno.
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && (!sync || ::fsync(fd) == 0);
  *why = ok ? "" : std::strerror(errno);
  // A late write error may show up only at close, so it counts as a failure, but it does not
  // replace an earlier reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    *why = std::strerror(errno);
  }
  return ok;
}

// A fresh file beside path under a unique name: mkstemp creates it with
// O_EXCL, so nothing that already has a name there is ever opened.
int CreateTemporaryBeside(const std::string& path, std::string* temporary, std::string* error) {
  // Staying in the same folder keeps both names on one file system, which rename needs. mkostemp
  // replaces the six X's in this string, so afterwards it holds the real name.
  std::string pattern = path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(&pattern[0], O_CLOEXEC);
  if (fd < 0) return FailErrno(error), -1;
  // mkstemp makes the file private; a game file is as readable as any.
  ::fchmod(fd, 0644);
  *temporary = pattern;
  return fd;
}

// Moves the temporary file over path; a folder at path stays and fails.
bool RenameInto(const std::string& temporary, const std::string& path, std::string* error) {
  // StatIs follows links, so a link to a folder is refused too, where rename alone would replace
  // the link.
  if (StatIs(path, S_IFDIR)) return Fail(error, std::strerror(EISDIR));
  if (::rename(temporary.c_str(), path.c_str()) != 0) return FailErrno(error);
  return true;
}

}  // namespace

bool IsRegularFile(const std::string& path) { return StatIs(path, S_IFREG); }

std::FILE* OpenRegularFile(const std::string& path, std::string* error) {
  Descriptor fd(OpenRegularDescriptor(path, nullptr, error));
  if (fd.get() < 0) return nullptr;
  std::FILE* file = ::fdopen(fd.get(), "rb");
  if (!file) return FailErrno(error), nullptr;
  // The stream owns the descriptor now; without the release it would be closed twice.
  fd.release();
  return file;
}

bool ReadRegularFile(const std::string& path, uint64_t max_bytes, std::string* bytes,
                     std::string* error) {
  return ReadFile(path, max_bytes, true, bytes, error);
}

bool ReadRegularFile(const std::string& path, uint64_t max_bytes, std::vector<uint8_t>* bytes,
                     std::string* error) {
  return ReadFile(path, max_bytes, true, bytes, error);
}

bool ReadRegularFilePrefix(const std::string& path, uint64_t max_bytes, std::vector<uint8_t>* bytes,
                           std::string* error, uint64_t* file_size) {
  return ReadFile(path, max_bytes, false, bytes, error, file_size);
}

std::vector<std::string> RegularFilesIn(const std::string& folder) {
  return EntriesOf(folder, S_IFREG);
}

std::vector<std::string> FoldersIn(const std::string& folder) { return EntriesOf(folder, S_IFDIR); }

std::string FindRegularFileNoCase(const std::string& folder, const std::string& name) {
  std::string path = folder;
  // Avoids a doubled slash in the result, but leaves the root "/" as it is.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t start = 0;
  for (;;) {
    const size_t end = name.find_first_of("/\\", start);
    const bool last = end == std::string::npos;
    const std::string part = name.substr(start, last ? std::string::npos : end - start);
    // Empty and "." parts are skipped, so "maps//./a.kdm" is looked up as "maps/a.kdm".
    if (!part.empty() && part != ".") {
      const mode_t kind = last ? S_IFREG : S_IFDIR;
      std::string found;
      // The exact name wins and saves listing the folder. Only the last part has to be a file;
      // those before it must be folders.
      if (StatIs(path + "/" + part, kind)) {
        found = part;
      } else {
        const std::string wanted = LowerAscii(part);
        for (const std::string& entry : EntriesOf(path, kind)) {
          if (LowerAscii(entry) == wanted) {
            found = entry;
            break;
          }
        }
      }
      if (found.empty()) return "";
      path += "/" + found;
    } else if (last) {
      // The name is empty or ends in a separator or ".", so it names no file.
      return "";
    }
    if (last) return path;
    start = end + 1;
  }
}

bool IsNameInsideFolder(const std::string& name, bool subfolders) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  if (name.find(':') != std::string::npos) return false;  // "C:", "C:\\"
  if (name[0] == '/' || name[0] == '\\') return false;
  if (!subfolders && (name == "." || name.find_first_of("/\\") != std::string::npos)) return false;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find_first_of("/\\", start);
    // Whole components are compared: "a/../b" fails at its second part, while "a..b" passes.
    if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
      return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// The old file stays in place until the rename, which comes only after the new bytes are synced
// and closed. Any failure removes the temporary file.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  std::string temporary, why;
  const int fd = CreateTemporaryBeside(path, &temporary, error);
  if (fd < 0) return false;
  const bool ok =
      WriteAndClose(fd, bytes, /*sync=*/true, &why) && RenameInto(temporary, path, &why);
  if (!ok) {
    ::unlink(temporary.c_str());
    Fail(error, why);
  }
  return ok;
}

bool WriteNewFile(const std::string& path, const std::string& bytes, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return FailErrno(error);
  std::string why;
  const bool ok = WriteAndClose(fd, bytes, /*sync=*/false, &why);
  // Getting here means this call created the file, so removing it cannot delete someone else's.
  if (!ok) {
    ::unlink(path.c_str());
    Fail(error, why);
  }
  return ok;
}

std::FILE* CreateFileReplacing(const std::string& path, std::string* error) {
  std::string temporary;
  Descriptor fd(CreateTemporaryBeside(path, &temporary, error));
  if (fd.get() < 0) return nullptr;
  // The rename comes before any data is written. The descriptor stays tied to the file, so later
  // writes land under the final name.
  if (!RenameInto(temporary, path, error)) {
    ::unlink(temporary.c_str());
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd.get(), "wb");
  if (!file) return FailErrno(error), nullptr;
  fd.release();
  return file;
}

FileInProgress::~FileInProgress() {
  // temporary_ is non-empty only between a successful Begin and a successful Commit, so a
  // committed file is not removed.
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool FileInProgress::Begin(std::string* error) {
  // Refuses a folder now, before the caller spends time writing a file that Commit could not put
  // in place.
  if (StatIs(path_, S_IFDIR)) return Fail(error, std::strerror(EISDIR));
  std::string temporary;
  // The descriptor closes on return, leaving an empty file for the outside writer to open by name.
  Descriptor fd(CreateTemporaryBeside(path_, &temporary, error));
  if (fd.get() < 0) return false;
  temporary_ = temporary;
  return true;
}

bool FileInProgress::Commit(std::string* error) {
  if (temporary_.empty()) return Fail(error, "nothing was written");
  const bool renamed = RenameInto(temporary_, path_, error);
  // The name is forgotten only on success, so a failed Commit can be tried again and the
  // destructor still cleans up.
  if (renamed) temporary_.clear();
  return renamed;
}

}  // namespace platform
