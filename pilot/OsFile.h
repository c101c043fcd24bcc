// The thin layer between the pilot library and the operating system. Everything above it is
// platform-free; only OsFilePosix.cpp and OsFileWin32.cpp know which system they run on.
// Paths are the file system's own bytes on POSIX and UTF-8 on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::os {

// What a failed call left: the platform's own error number and, where one of the program's
// error kinds fits it as a Windows user would read it, that kind's code (IoError.h's kIo…).
// Kind 0 means no kind fits and the number is shown as it is. A default value is success.
struct OsError {
  int Number = 0;
  int Kind = 0;
  bool Failed() const noexcept { return Number != 0 || Kind != 0; }
};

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
  // writer uses it (it holds the file's lock; on Windows nobody may delete it).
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

// True where paths begin with a drive letter and a colon.
inline constexpr bool kHasDriveLetters =
#ifdef _WIN32
    true;
#else
    false;
#endif

// True where Windows' conventions hold: file names compared without regard to letter case,
// its folders for a user's data, its limits on paths.
inline constexpr bool kWindowsConventions =
#ifdef _WIN32
    true;
#else
    false;
#endif

// The separator that ends a folder in a path of this system.
inline constexpr char kPathSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif

// True when `c` ends a folder in a path of this system.
bool IsPathSeparator(char c) noexcept;
// Where the last part of `path` begins: after its last separator, or where paths have drive
// letters after a drive's colon ("C:ace.plt"); 0 for a bare name. The one rule for what
// folder a path lies in.
std::size_t NameStart(std::string_view path) noexcept;
// The same for a Windows path (`windows`) or a POSIX one, whatever this system is.
std::size_t NameStartIn(std::string_view path, bool windows) noexcept;
// True for a root folder: "/", or a drive's root ("C:\") where paths have drive letters.
bool IsRootFolder(std::string_view folder) noexcept;
// The folder `path` lies in, as a folder to look into or create files in: without its final
// separator except for a root ("/", C:\) or a bare drive ("C:"), and "." for a bare name.
std::string ParentFolder(std::string_view path);
// True for a path from a root: "/…", or "C:\…" where paths have drive letters.
bool IsAbsolutePath(std::string_view path) noexcept;
// `name` in `folder`, with one separator between them (an empty folder is the root).
std::string JoinPath(std::string_view folder, std::string_view name);

// The current folder as an absolute path, without a trailing separator but at a root.
OsError CurrentDirectory(std::string& path);
// Makes `path` the current folder.
OsError ChangeDirectory(const std::string& path);
// Makes drive `letter` current; only meaningful where kHasDriveLetters holds.
OsError ChangeDrive(char letter);

// True when `path` is an existing file that can be opened for writing; it is not changed.
bool CanOpenForWriting(const std::string& path);
// True when something exists at `path`.
bool Exists(const std::string& path);
// True when a new file can be made in `folder`.
bool CanCreateIn(const std::string& folder);
// Makes `folder` and the folders above it that are missing, each private to the user where
// the system has such modes (0700). Succeeds when the folder exists afterwards.
OsError MakeDirectories(const std::string& folder);

// The length in bytes of the file `path` names, links followed.
OsError FileLength(const std::string& path, std::uint64_t& length);
// The stamp of the file `path` names, links followed.
OsError StampOf(const std::string& path, FileStamp& stamp);
// True for the error of a lock another holder kept past the wait.
bool IsHeldByAnother(const OsError& error);
// True when this process may write the existing file `path`, asked without opening it (the
// effective rights, a read-only file system and the immutable mark included); the error says
// why not.
OsError MayWrite(const std::string& path);
// What a path names once links are followed.
enum class PathKind { Absent, Regular, Directory, Other };
PathKind KindOf(const std::string& path);
// The path of what `path` names once links are followed; `path` itself when nothing is there
// or the system cannot tell.
std::string FollowLinks(const std::string& path);
// True when `path` itself is a symbolic link (on Windows, any reparse point: a link or a
// junction), whatever it points to.
bool IsLink(const std::string& path);
// The one name of the file or folder `path` names, whatever way it is typed: absolute, links
// followed (POSIX), or Windows' full path (GetFullPathNameW: "." and ".." and "/" resolved)
// in the letter case its file system holds for the parts that exist. Of a path that cannot be
// resolved, the path made absolute.
std::string FullPathOf(const std::string& path);
// A text that is the same for every path naming one file or folder and differs between
// files: the device and inode on POSIX; the full path, case-folded, on Windows. Empty when
// nothing is there.
std::string IdentityOf(const std::string& path);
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
// True for the error of a name something holds already.
bool IsTaken(const OsError& error);
// Has the system put the folder's entries (names made, moved, removed) on the disk: fsync of
// the folder on POSIX; Windows has no such call and its durable moves need none. A file
// system that cannot flush a folder (it refuses the call as unsupported) has nothing more to
// do: that is a success; any other failure is one.
OsError FlushFolder(const std::string& folder);
// Removes the file `path` when it is a temporary nobody writes any more (no open holds it as
// CreateTemporary's do) and it last changed over `olderThanSeconds` ago; true when removed.
bool RemoveIfAbandoned(const std::string& path, std::int64_t olderThanSeconds);
// The names in `folder`, its files and folders alike, "." and ".." left out, in no order.
OsError ListFolder(const std::string& folder, std::vector<std::string>& names);
OsError RemoveFile(const std::string& path);
// Removes the empty folder `path`.
OsError RemoveFolder(const std::string& path);

// Standard output and standard error.
enum class StandardStream { Output = 1, Error = 2 };
// Writes all of `size` bytes to the stream. Where the stream is a console that takes UTF-16
// (Windows'), the text is converted, from Windows-1252 when `windows1252`, else from UTF-8;
// elsewhere the bytes go out as they are.
OsError WriteStandardStream(StandardStream stream, const char* data, std::size_t size,
                            bool windows1252 = false);
// Closes the stream, so that a failure to write what the system still held shows.
OsError CloseStandardStream(StandardStream stream);
// True for the error of a write whose reader has gone (a closed pipe).
bool IsBrokenPipe(const OsError& error);

// Words for what a failed call left, as a command line tells it ("File not found", "No such
// folder", "Disk full", "Broken pipe"), the system's own words where no kind fits: never a
// bare number.
std::string ErrorText(const OsError& error);

// While set, a signal that ends the program (interrupt, terminate, hang-up, and a closed pipe
// unless the program was started with that signal ignored) first removes the file `path`,
// then ends the program by it as before; an empty path stops that. Holds one path at a time.
void RemoveOnSignal(const std::string& path);

// True when both paths name one existing file (the same device and inode, or volume and file
// index), however they are spelled.
bool SameFile(const std::string& first, const std::string& second);

// True when `commandPart` (a process's name, or its first argument as a path with either
// separator) names the program `image`, letters compared without regard to case (ASCII).
bool NamesImage(std::string_view commandPart, std::string_view image) noexcept;
// True when a process of this user runs the program `image` ("z_xvt__.exe"): on POSIX one
// whose name or first argument NamesImage it (Wine shows a Windows program so) and whose real
// user is this process's, on Windows one of that image name whose token's user is this
// process's. A process whose user cannot be read (the game run as administrator) counts as
// this user's. False also when the system cannot tell.
bool ProcessRunning(std::string_view image);

// Windows' registry: the two hives the program reads and the view of it (the 64-bit one or
// the 32-bit one that 32-bit programs see). Where there is no registry, every call fails.
enum class RegistryHive { CurrentUser, LocalMachine };
enum class RegistryView { Bits64, Bits32 };
// The text value `name` of `key` ("SOFTWARE\\Valve\\Steam"), in UTF-8.
OsError RegistryText(RegistryHive hive, const std::string& key, const std::string& name,
                     RegistryView view, std::string& text);
// The names of the subkeys of `key`.
OsError RegistrySubkeys(RegistryHive hive, const std::string& key, RegistryView view,
                        std::vector<std::string>& names);
// The roots of the fixed drives ("C:\\"), in letter order; none where there are no drives.
std::vector<std::string> FixedDrives();

// Shows `folder` in the desktop's file manager (xdg-open on POSIX, the shell on Windows),
// waiting at most two seconds for the opener to end and leaving the file manager running.
// What failed in that time, in words ("no file manager found", "xdg-open ended with status
// 4"), or empty.
std::string OpenInFileManager(const std::string& folder);

// A moment given in seconds since 1970 in UTC, as "yyyy-mm-dd hh:mm:ss" in the local time
// zone.
std::string LocalTimeText(std::int64_t secondsSinceEpoch);

// The running executable's full path, or an empty string when the system cannot tell.
std::string ExecutablePath();

}  // namespace quorvex::os
