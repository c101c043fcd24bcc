// Files: one open file, and what is asked of a file by its path. Paths are the file system's
// own bytes on POSIX and UTF-8 on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include "os/Error.h"

namespace quorvex::os {

// Result of a read or write: how many bytes moved, and the error that stopped it early (none
// when the end of the file was reached on a read).
struct Transfer {
  std::size_t Count = 0;
  OsError Error;
};

// One destination of a scattered read.
struct Piece {
  std::uint8_t* Dest;
  std::size_t Size;
};

// What tells whether a file is still the one read: its identity (the device and inode, or the
// volume and file index), its length and the moment it last changed, to the nanosecond where
// the system keeps it.
struct FileStamp {
  std::string Identity;
  std::uint64_t Length = 0;
  std::int64_t Modified = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// One open file. It is closed when the object goes, so no path leaves a descriptor behind.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const noexcept;

  // Opens an existing file for reading and writing at position 0. Closes any file held first.
  OsError OpenExisting(const std::string& path);
  // Opens an existing file for reading only, at position 0.
  OsError OpenForReading(const std::string& path);
  // Creates the file, or empties it when it exists, for reading and writing at position 0.
  OsError Create(const std::string& path);
  // Creates the file for writing; fails when something is there already.
  OsError CreateNew(const std::string& path);
  // CreateNew for a temporary of this program's: while it is open, others can tell that a
  // writer uses it (it holds the file's lock; on Windows nobody may delete it), and from the
  // moment it exists a signal that ends the program removes it first (RemoveOnSignal), until
  // RemoveOnSignal({}).
  OsError CreateTemporary(const std::string& path);
  // Writes, from now on, to the descriptor `stream` (DescriptorNamed's) as it stands: from its
  // own position (a shell's ">>" appends), never emptied. Closes any file held first.
  OsError Adopt(int stream);
  // Closes the file when one is open; closing a closed File is a success.
  OsError Close();
  // Has the system put what was written on the disk itself (fsync, FlushFileBuffers).
  OsError Flush();

  // Reads up to `size` bytes at the position into `dest` and advances past them. Fewer bytes
  // than asked with no error means the end of the file.
  Transfer Read(std::uint8_t* dest, std::size_t size);
  // Reads the bytes from the position on into `count` pieces in turn, each filled before the
  // next, and advances past them, as Read does: fewer bytes than the pieces hold with no error
  // means the end of the file. One system call where the system scatters (POSIX).
  Transfer ReadScattered(const Piece* pieces, std::size_t count);
  // Writes `size` bytes at the position, growing the file when it ends there. Where the file
  // cannot seek (a pipe, a FIFO, a terminal) the bytes go out in order.
  Transfer Write(const std::uint8_t* src, std::size_t size);
  // Makes `position` the position; it may lie beyond the end. Fails when no file is open.
  OsError Seek(std::uint64_t position);
  std::uint64_t Position() const noexcept { return position_; }
  // The file's length in bytes, or an error.
  OsError Length(std::uint64_t& length) const;
  // Makes the file `length` bytes long: cut there, or grown with zero bytes.
  OsError SetLength(std::uint64_t length);
  // The open file's stamp.
  OsError Stamp(FileStamp& stamp) const;

  // Takes the lock every writer of pilot files of this program takes, for as long as the file
  // is open: flock on POSIX (never fcntl's locks, which any close in the process drops), on
  // Windows one byte far past any data (Windows' locks are mandatory, so the file's own bytes
  // stay free for other opens and for the game). Readers are never stopped by it. Waits up
  // to `waitMilliseconds` while another holds it, then fails with an error IsHeldByAnother
  // knows. On a file system that has no locks it succeeds, holding none.
  OsError LockForWriting(int waitMilliseconds);

 private:
#ifdef _WIN32
  // Opens for reading and writing with a CreateFileA disposition.
  OsError Open(const std::string& path, unsigned long disposition);
  void* handle_ = reinterpret_cast<void*>(-1);
#else
  int fd_ = -1;
#endif
  std::uint64_t position_ = 0;
  // Adopted: written in order at the descriptor's own position.
  bool sequential_ = false;
};

// True when `path` is an existing file that can be opened for writing; it is not changed.
bool CanOpenForWriting(const std::string& path);
// True when something exists at `path`.
bool Exists(const std::string& path);
// The length in bytes of the file `path` names, links followed.
OsError FileLength(const std::string& path, std::uint64_t& length);
// The stamp of the file `path` names, links followed.
OsError StampOf(const std::string& path, FileStamp& stamp);
// True when this process may write the existing file `path`, asked without opening it (the
// effective rights, a read-only file system and the immutable mark included); the error says
// why not.
OsError MayWrite(const std::string& path);
// What a path names once links are followed.
enum class PathKind { Absent, Regular, Directory, Other };
PathKind KindOf(const std::string& path);
// Why a path of that kind is no file to read or write, in ErrorText's words: "File not found",
// "Is a directory" or "not a regular file" (a FIFO or a device); empty for a regular file.
std::string_view KindText(PathKind kind);
// When the file `path` names, links followed, last changed, in seconds since 1970 (UTC).
OsError ModifiedTime(const std::string& path, std::int64_t& seconds);

// Reads up to `size` bytes from the start of the existing file `path` into `dest`, opening
// it for reading only; `got` tells how many came. A file that cannot be read at positions (a
// pipe, a FIFO, a terminal) is read in order to its end, the bytes past `size` read and
// dropped, so that its writer is never cut off; `beforeWaiting`, when given, runs first, since
// such a file may keep the reader waiting for its writer. The file is closed on return.
OsError ReadStart(const std::string& path, std::uint8_t* dest, std::size_t size, std::size_t& got,
                  void (*beforeWaiting)(void*) = nullptr, void* context = nullptr);
// Standard input the same way: its first `size` bytes into `dest`, the rest read and dropped.
OsError ReadStandardInputStart(std::uint8_t* dest, std::size_t size, std::size_t& got);

// The descriptor `path` names when this process holds it open already: standard output or
// error (/dev/stdout, /dev/stderr, or any path naming the same file), or on POSIX /dev/fd/N and
// /proc/self/fd/N. None for anything else.
std::optional<int> DescriptorNamed(const std::string& path);
// True when `path` is a symbolic link to nothing.
bool IsDanglingLink(const std::string& path);

// Gives `path` the access rights of the existing file `model` (where the system has them), and
// its owner and group where the caller may give them.
OsError CopyAccessRights(const std::string& model, const std::string& path);
// Puts the file `from` in the place of `to`, in one step: `to` is either as it was or gone
// for `from`'s contents. Both lie in one folder. `durable`: on the disk when it returns where
// the system can say so in the call (Windows' write-through); elsewhere FlushFolder does it.
OsError MoveIntoPlace(const std::string& from, const std::string& to, bool durable = false);
// MoveIntoPlace into a name nothing holds: where something is there already it fails, with
// an error IsTaken knows, and both stay as they were.
OsError MoveIntoFreeName(const std::string& from, const std::string& to, bool durable = false);
// Removes the file `path` when it is a temporary nobody writes any more (no open holds it as
// CreateTemporary's do) and it last changed over `olderThanSeconds` ago; true when removed.
bool RemoveIfAbandoned(const std::string& path, std::int64_t olderThanSeconds);
OsError RemoveFile(const std::string& path);

// While set, a signal that ends the program (interrupt, terminate, hang-up, and a closed pipe
// unless the program was started with that signal ignored) first removes the file `path`,
// then ends the program by it as before; an empty path stops that. Holds one path at a time.
void RemoveOnSignal(const std::string& path);

// True when both paths name one existing file (the same device and inode, or volume and file
// index), however they are spelled.
bool SameFile(const std::string& first, const std::string& second);

}  // namespace quorvex::os
