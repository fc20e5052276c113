// Contract page of platform/backend.h, part 8: the file services and the special folders.
// File and folder services. Paths are UTF-16 and written the Windows way, with
// backslashes; the Win32 backend calls the W functions, the POSIX file code
// (platform/posix/files_posix.cpp, used by the headless backend) maps the path onto a POSIX
// file system (backslashes become slashes). Every call reports failure by its result; none
// throws.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool FileExists(const std::u16string& path);       // an existing file, not a folder
bool DirectoryExists(const std::u16string& path);  // an existing folder
// Creates the folder and every missing parent. True when the folder exists afterwards.
bool CreateDirectories(const std::u16string& path);

// Reads a whole file. False when it cannot be opened or read, or there is no memory for it;
// `out` is then empty. `maxBytes` guards against reading a huge file into memory: larger
// files fail.
bool ReadFileBytes(const std::u16string& path, std::string& out, size_t maxBytes = 256u << 20);
// A whole file mapped read-only into memory: a large file (a full-screen picture) is read
// where the system keeps it, without copying it into fresh memory first. Bytes() is empty
// when the file could not be opened or mapped, is empty, or is larger than `maxBytes`.
class MappedFile {
 public:
  MappedFile(const std::u16string& path, size_t maxBytes);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  std::string_view Bytes() const { return std::string_view(data_, size_); }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
};

// A file read piece by piece at any offset, neither mapped nor copied whole: a large file
// read once from start to end (an uncompressed full-screen picture) then holds only the
// piece at hand in the program's memory, instead of all of its six megabytes.
class FileReader {
 public:
  explicit FileReader(const std::u16string& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  bool IsOpen() const { return handle_ != kClosed; }
  uint64_t Size() const { return size_; }
  // Reads exactly `bytes` bytes at `offset`; false when the file has fewer or a read fails.
  bool ReadAt(uint64_t offset, void* into, size_t bytes);
  // A reader on a worker thread can be told to stop: once `*cancelled` is set, Cancelled()
  // answers true and the decoders reading the file give up at their next piece.
  void WatchCancel(const std::atomic<bool>* cancelled) { cancelled_ = cancelled; }
  bool Cancelled() const { return cancelled_ && cancelled_->load(std::memory_order_relaxed); }

 private:
  static constexpr intptr_t kClosed = -1;
  intptr_t handle_ = kClosed;
  uint64_t size_ = 0;
  const std::atomic<bool>* cancelled_ = nullptr;
};

// Reading a file that must be the one in a given folder, for a program that trusts what it
// reads there only as it is at that moment (the installer's elevated copy).
enum class FolderFileRead {
  Read,     // the file's bytes are in `out`
  Missing,  // there is no such file
  Refused,  // it is a link (symbolic link, junction, any reparse point) or not a plain file, its
            // real path (every link on the way resolved) lies outside the folder, it is larger
            // than allowed, or it could not be opened so (another program has it open for writing)
};
// Reads the whole file at `path`, which must lie in `folder` or below it. It is opened so that
// no other program can write, replace or delete it while it is read.
FolderFileRead ReadFileInFolder(const std::u16string& path, const std::u16string& folder, std::string& out,
                                size_t maxBytes);

// Creates or replaces a file with exactly these bytes. The bytes go to a new file in the same
// folder first, which then takes the old one's place in one move: when anything fails (a full
// disk, a read-only file or folder) the old file keeps every byte, no temporary file stays
// behind, and false is returned. A read-only file is never replaced.
bool WriteFileBytes(const std::u16string& path, const std::string& bytes);
// Adds these bytes at the end of a file, creating it if need be. All or nothing: when the
// write fails part way (a full disk), the file is cut back to its earlier length, so what
// it held before is never lost or followed by a broken piece.
bool AppendFileBytes(const std::u16string& path, const std::string& bytes);
// Copies a file, through a temporary copy in the target's folder like WriteFileBytes; with
// failIfExists an existing target is left alone and false returned.
bool CopyFileTo(const std::u16string& from, const std::u16string& to, bool failIfExists);
bool DeleteFileAt(const std::u16string& path);

struct DirectoryEntry {
  std::u16string name;  // file or folder name, without the folder
  bool isDirectory = false;
};
// The entries of a folder, without "." and "..", in the order the system gives them.
std::vector<DirectoryEntry> ListDirectory(const std::u16string& folder);

// The special folders are each backend's own (the POSIX file code does not define them).
// The full path of the running program file.
std::u16string ExecutablePath();
// The user's documents folder (no trailing backslash). Empty when the system has none.
std::u16string DocumentsFolder();
// The Windows folder (no trailing backslash).
std::u16string WindowsFolder();

}  // namespace platform
