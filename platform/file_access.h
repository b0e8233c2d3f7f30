// Files the game reads and writes, opened the safe way.  Every file access
// of the game and its tools goes through here.
//
// Reading: a data file is used only when it is a regular file.  The check
// never blocks (stat, then an open with O_NONBLOCK checked again on the
// open descriptor), so a FIFO, a device or a folder named like a map, demo,
// model, picture or script is refused instead of freezing the game or
// filling its memory; every folder listing skips such entries.  Whole-file
// reads take a byte limit from the caller and refuse anything larger.
//
// Writing: a whole file goes to a fresh temporary name in its own folder,
// created exclusively (an existing name or a link there is never opened),
// and is renamed over the final name once every byte is on the disk.  A
// file written bit by bit (a demo) is created the same way before its first
// byte.  Either way a link planted at the name is replaced, never written
// through, and a failed write leaves the old file whole.
//
// Reasons are short English texts ("not a regular file", strerror(...)).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// stat says "regular file" (a link to one counts).  Never opens the file.
bool IsRegularFile(const std::string& path);

// Opens a regular file for reading ("rb"); nullptr with the reason else.
std::FILE* OpenRegularFile(const std::string& path, std::string* error = nullptr);

// The whole file when it is a regular file of at most max_bytes.
bool ReadRegularFile(const std::string& path, uint64_t max_bytes, std::string* bytes,
                     std::string* error = nullptr);
bool ReadRegularFile(const std::string& path, uint64_t max_bytes, std::vector<uint8_t>* bytes,
                     std::string* error = nullptr);
// At most the first max_bytes of a regular file (a longer file is fine);
// *file_size, when asked for, gets the size of the whole file.
bool ReadRegularFilePrefix(const std::string& path, uint64_t max_bytes, std::vector<uint8_t>* bytes,
                           std::string* error = nullptr, uint64_t* file_size = nullptr);

// Names of the regular files, or of the folders, in a folder, sorted.
// Anything else (FIFOs, devices, broken links) is left out; a folder that
// cannot be read gives an empty list.
std::vector<std::string> RegularFilesIn(const std::string& folder);
std::vector<std::string> FoldersIn(const std::string& folder);
// The path of the regular file `name` in `folder`: the exact name, else
// one that differs only in ASCII letter case (the data was made on a file
// system that ignores case); empty when there is none.  `name` may lead
// through subfolders, separated by '/' or '\\', each found the same way.
std::string FindRegularFileNoCase(const std::string& folder, const std::string& name);

// A name that stays inside the folder it is looked up in: not empty, no
// NUL, not absolute, no drive letter, and no component that is "..".
// Without subfolders it may hold no '/' or '\\' at all and is not ".".
// (A name such as "final..round.kdm" is fine.)
bool IsNameInsideFolder(const std::string& name, bool subfolders);

// Writes bytes to path through a fresh temporary file renamed into place.
bool WriteFileAtomically(const std::string& path, const std::string& bytes,
                         std::string* error = nullptr);
// Writes bytes to a new file at path, made exclusively: a file or a link
// already at the name fails it and is left alone.  A failed write removes
// the new file.
bool WriteNewFile(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// A new empty file at path, open for writing ("wb"): whatever had the name
// (a file, a link) is replaced, a folder there is refused.
std::FILE* CreateFileReplacing(const std::string& path, std::string* error = nullptr);

// A whole file for a writer that opens files by name itself (a video
// muxer): it writes to Temporary(), a fresh name beside path made by
// Begin(); Commit() renames it over path.  Until then whatever had the
// name stays as it was, and a file never committed is removed.
class FileInProgress {
 public:
  explicit FileInProgress(std::string path) : path_(std::move(path)) {}
  FileInProgress(const FileInProgress&) = delete;
  FileInProgress& operator=(const FileInProgress&) = delete;
  ~FileInProgress();

  bool Begin(std::string* error = nullptr);
  const std::string& Temporary() const { return temporary_; }
  bool Commit(std::string* error = nullptr);

 private:
  std::string path_;
  std::string temporary_;
};

}  // namespace platform
