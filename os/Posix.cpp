// POSIX side of the OS layer, in divisions, each marked where it begins:
//   Errors, Files, Paths, Folders, Drives, Processes,
//   Registry, Shell, Standard streams, Clock, Environment, Digests.
#include "os/Clock.h"
#include "os/Digest.h"
#include "os/Drive.h"
#include "os/Environment.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "os/Process.h"
#include "os/Registry.h"
#include "os/Shell.h"
#include "os/Stream.h"
#include "text/Ascii.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>
#include <vector>

namespace quorvex::os {

namespace {

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Reads errno as a Windows user would: the kinds a file or folder call can end in.
OsError FromErrno(int number) {
  switch (number) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return {number, kIoPathNotFound};
    case EMFILE:
    case ENFILE:
      return {number, kIoTooManyOpenFiles};
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a folder where a file should be
      return {number, kIoAccessDenied};
    case ENOSPC:
    case EDQUOT:
      return {number, kIoDiskFull};
    default:
      return {number, 0};
  }
}

// A missing file is "file not found" only when its folder exists; a missing folder on the way
// is "path not found", as Windows tells the two apart.
OsError FromOpenErrno(int number, const std::string& path) {
  if (number == ENOENT && IsDirectory(ParentFolder(path))) return {number, kIoFileNotFound};
  return FromErrno(number);
}

int OpenRetrying(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void SleepMilliseconds(long milliseconds) {
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

FileStamp StampFrom(const struct stat& info) {
  return {std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino),
          static_cast<std::uint64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// flock, its interruptions retried.
int FlockRetrying(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

// ==== Errors ============================================================================

bool IsHeldByAnother(const OsError& error) {
  return error.Number == EWOULDBLOCK;
}

bool IsTaken(const OsError& error) {
  return error.Number == EEXIST;
}

bool IsBrokenPipe(const OsError& error) {
  return error.Number == EPIPE;
}

std::string ErrorText(const OsError& error) {
  switch (error.Number) {
    case ENOENT:
      return std::string(error.Kind == kIoFileNotFound ? kFileNotFoundText : "No such folder");
    case ENOTDIR:
      return "Not a directory";
    case ENAMETOOLONG:
      return "File name too long";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
      return "File access denied";
    case EROFS:
      return "Read-only file system";
    case EISDIR:
      return std::string(kIsAFolderText);
    case ENOSPC:
      return "Disk full";
    case EDQUOT:
      return "Disk quota exceeded";
    case EIO:
      return "Input/output error";
    case EBADF:
      return "Bad file descriptor";
    case EFBIG:
      return "File too large";
    case EPIPE:
      return "Broken pipe";
    case ESPIPE:
      return "Illegal seek";
    case EINVAL:
      return "Invalid argument";
    case ELOOP:
      return "Too many levels of symbolic links";
    case ENXIO:
      return "No such device or address";
    case ENODEV:
      return "No such device";
    case ETXTBSY:
      return "Text file busy";
    case EEXIST:
      return "File exists";
    default:
      return error.Number != 0 ? std::strerror(error.Number) : "Unknown error";
  }
}

// ==== Files =============================================================================

File::~File() {
  Close();
}

bool File::IsOpen() const noexcept {
  return fd_ >= 0;
}

OsError File::OpenExisting(const std::string& path) {
  Close();
  fd_ = OpenRetrying(path, O_RDWR);
  position_ = 0;
  return fd_ < 0 ? FromOpenErrno(errno, path) : OsError{};
}

OsError File::OpenForReading(const std::string& path) {
  Close();
  fd_ = OpenRetrying(path, O_RDONLY);
  position_ = 0;
  return fd_ < 0 ? FromOpenErrno(errno, path) : OsError{};
}

OsError File::Create(const std::string& path) {
  Close();
  fd_ = OpenRetrying(path, O_RDWR | O_CREAT | O_TRUNC);
  position_ = 0;
  return fd_ < 0 ? FromErrno(errno) : OsError{};
}

OsError File::CreateNew(const std::string& path) {
  Close();
  fd_ = OpenRetrying(path, O_RDWR | O_CREAT | O_EXCL);
  position_ = 0;
  return fd_ < 0 ? FromErrno(errno) : OsError{};
}

OsError File::CreateTemporary(const std::string& path) {
  // No signal between the file's making and its marking for removal: one that came then would
  // end the program and leave the file.
  sigset_t ending;
  sigset_t before;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  const OsError error = CreateNew(path);
  if (!error.Failed()) {
    // A new file nobody else holds: the lock is ours at once. A file system without locks
    // leaves the temporary unmarked, which only keeps others from taking it as abandoned.
    (void)FlockRetrying(fd_, LOCK_EX | LOCK_NB);
    RemoveOnSignal(path);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return error;
}

OsError File::Adopt(int stream) {
  Close();
  // A descriptor of its own for the same open file: closing it leaves the stream open.
  fd_ = ::fcntl(stream, F_DUPFD_CLOEXEC, 3);
  position_ = 0;
  sequential_ = fd_ >= 0;
  return fd_ < 0 ? FromErrno(errno) : OsError{};
}

OsError File::Close() {
  sequential_ = false;
  if (fd_ < 0) return {};
  // The descriptor is gone after close() even when it reports an error; never retry it.
  const int result = ::close(fd_);
  fd_ = -1;
  return result != 0 && errno != EINTR ? FromErrno(errno) : OsError{};
}

OsError File::Flush() {
  if (fd_ < 0) return FromErrno(EBADF);
  return ::fsync(fd_) != 0 ? FromErrno(errno) : OsError{};
}

Transfer File::Read(std::uint8_t* dest, std::size_t size) {
  const Piece whole{dest, size};
  return ReadScattered(&whole, 1);
}

Transfer File::ReadScattered(const Piece* pieces, std::size_t count) {
  // As many pieces as one call takes; more than any caller of ours passes.
  constexpr std::size_t kMaxPieces = 16;
  if (count > kMaxPieces) return {0, FromErrno(EINVAL)};
  iovec vectors[kMaxPieces];
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    vectors[i] = {pieces[i].Dest, pieces[i].Size};
    total += pieces[i].Size;
  }
  Transfer done;
  iovec* next = vectors;
  std::size_t left = count;
  while (done.Count < total) {
    const ssize_t got =
        ::preadv(fd_, next, static_cast<int>(left), static_cast<off_t>(position_ + done.Count));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      done.Error = FromErrno(errno);
      break;
    }
    if (got == 0) break;
    done.Count += static_cast<std::size_t>(got);
    // Past the pieces now full, and into the one a short read stopped in.
    for (auto rest = static_cast<std::size_t>(got); rest > 0;) {
      const std::size_t step = std::min(rest, next->iov_len);
      next->iov_base = static_cast<std::uint8_t*>(next->iov_base) + step;
      next->iov_len -= step;
      rest -= step;
      if (next->iov_len == 0) {
        ++next;
        --left;
      }
    }
  }
  position_ += done.Count;
  return done;
}

Transfer File::Write(const std::uint8_t* src, std::size_t size) {
  Transfer done;
  // A pipe, FIFO or terminal has no positions: it takes the bytes in order instead.
  bool sequential = sequential_;
  while (done.Count < size) {
    const ssize_t put = sequential ? ::write(fd_, src + done.Count, size - done.Count)
                                   : ::pwrite(fd_, src + done.Count, size - done.Count,
                                              static_cast<off_t>(position_ + done.Count));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == ESPIPE && !sequential) {
      sequential = true;
      continue;
    }
    if (put < 0) {
      done.Error = FromErrno(errno);
      break;
    }
    if (put == 0) {
      done.Error = {ENOSPC, kIoDiskFull};
      break;
    }
    done.Count += static_cast<std::size_t>(put);
  }
  position_ += done.Count;
  return done;
}

OsError File::SetLength(std::uint64_t length) {
  if (fd_ < 0) return FromErrno(EBADF);
  int result;
  do {
    result = ::ftruncate(fd_, static_cast<off_t>(length));
  } while (result != 0 && errno == EINTR);
  return result != 0 ? FromErrno(errno) : OsError{};
}

OsError File::Seek(std::uint64_t position) {
  // The position is ours: reads and writes name it, so moving it costs no system call.
  if (fd_ < 0) return FromErrno(EBADF);
  if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return FromErrno(EINVAL);
  }
  position_ = position;
  return {};
}

OsError File::Length(std::uint64_t& length) const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return FromErrno(errno);
  length = static_cast<std::uint64_t>(info.st_size);
  return {};
}

OsError File::Stamp(FileStamp& stamp) const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return FromErrno(errno);
  stamp = StampFrom(info);
  return {};
}

OsError File::LockForWriting(int waitMilliseconds) {
  if (fd_ < 0) return FromErrno(EBADF);
  constexpr int kStepMilliseconds = 25;
  for (int waited = 0;; waited += kStepMilliseconds) {
    if (FlockRetrying(fd_, LOCK_EX | LOCK_NB) == 0) return {};
    // A file system without locks leaves nobody to wait for.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return {};
    if (errno != EWOULDBLOCK) return FromErrno(errno);
    if (waited >= waitMilliseconds) return FromErrno(EWOULDBLOCK);
    SleepMilliseconds(kStepMilliseconds);
  }
}

bool CanOpenForWriting(const std::string& path) {
  const int fd = OpenRetrying(path, O_WRONLY | O_NONBLOCK);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

OsError FileLength(const std::string& path, std::uint64_t& length) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return FromOpenErrno(errno, path);
  length = static_cast<std::uint64_t>(info.st_size);
  return {};
}

OsError StampOf(const std::string& path, FileStamp& stamp) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return FromOpenErrno(errno, path);
  stamp = StampFrom(info);
  return {};
}

OsError MayWrite(const std::string& path) {
  // The effective rights, as an open would meet them (root's dropped capabilities included).
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return FromOpenErrno(errno, path);
  return {};
}

PathKind KindOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return PathKind::Absent;
  if (S_ISREG(info.st_mode)) return PathKind::Regular;
  return S_ISDIR(info.st_mode) ? PathKind::Directory : PathKind::Other;
}

OsError ModifiedTime(const std::string& path, std::int64_t& seconds) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return FromErrno(errno);
  seconds = static_cast<std::int64_t>(info.st_mtime);
  return {};
}

namespace {

// Reads `fd` in order to its end: its first `size` bytes (from `got` on) into `dest`, the rest
// dropped.
OsError ReadInOrder(int fd, std::uint8_t* dest, std::size_t size, std::size_t& got) {
  std::uint8_t dropped[4096];
  for (;;) {
    const bool keeping = got < size;
    const ssize_t read =
        keeping ? ::read(fd, dest + got, size - got) : ::read(fd, dropped, sizeof dropped);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return FromErrno(errno);
    if (read == 0) return {};
    if (keeping) got += static_cast<std::size_t>(read);
  }
}

}  // namespace

OsError ReadStart(const std::string& path, std::uint8_t* dest, std::size_t size, std::size_t& got,
                  void (*beforeWaiting)(void*), void* context) {
  got = 0;
  // The kind before any open: a FIFO is opened once, waiting for its writer, and read in order.
  // Opened without waiting first, a writer that connected before a second open would write
  // into a pipe whose reader then went, and the second open would wait for ever.
  struct stat info {};
  const bool fifo = ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
  if (fifo && beforeWaiting != nullptr) beforeWaiting(context);
  const int fd = OpenRetrying(path, O_RDONLY);
  if (fd < 0) return FromOpenErrno(errno, path);
  OsError error;
  if (fifo) {
    error = ReadInOrder(fd, dest, size, got);
  } else {
    while (got < size) {
      const ssize_t read = ::pread(fd, dest + got, size - got, static_cast<off_t>(got));
      if (read < 0 && errno == EINTR) continue;
      if (read < 0 && errno == ESPIPE && got == 0) {
        // A terminal, or a pipe by another name: read in order from here.
        if (beforeWaiting != nullptr) beforeWaiting(context);
        error = ReadInOrder(fd, dest, size, got);
        break;
      }
      if (read < 0) {
        error = FromErrno(errno);
        break;
      }
      if (read == 0) break;
      got += static_cast<std::size_t>(read);
    }
  }
  if (::close(fd) != 0 && errno != EINTR && !error.Failed()) error = FromErrno(errno);
  return error;
}

OsError ReadStandardInputStart(std::uint8_t* dest, std::size_t size, std::size_t& got) {
  got = 0;
  return ReadInOrder(STDIN_FILENO, dest, size, got);
}

std::optional<int> DescriptorNamed(const std::string& path) {
  int named = -1;
  if (path == "/dev/stdout") named = STDOUT_FILENO;
  if (path == "/dev/stderr") named = STDERR_FILENO;
  for (const std::string_view prefix :
       {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
      const std::optional<std::uint32_t> number =
          AsciiNumber(std::string_view(path).substr(prefix.size()), INT_MAX);
      if (number) named = static_cast<int>(*number);
    }
  }
  if (named >= 0) {
    if (::fcntl(named, F_GETFD) == -1) return std::nullopt;
    return named;
  }
  // A file the shell has given the program already, by another of its names.
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return std::nullopt;
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open {};
    if (::fstat(stream, &open) == 0 && open.st_dev == target.st_dev &&
        open.st_ino == target.st_ino) {
      return stream;
    }
  }
  return std::nullopt;
}

bool IsDanglingLink(const std::string& path) {
  struct stat link {};
  struct stat target {};
  return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
         ::stat(path.c_str(), &target) != 0;
}

OsError CopyAccessRights(const std::string& model, const std::string& path) {
  struct stat info {};
  if (::stat(model.c_str(), &info) != 0) return FromErrno(errno);
  // The owner first: giving a file away clears its set-id bits, which the mode then restores.
  // Only root may give a file away; anyone else keeps their own.
  if (::chown(path.c_str(), info.st_uid, info.st_gid) != 0 && errno != EPERM) {
    return FromErrno(errno);
  }
  return ::chmod(path.c_str(), info.st_mode & 07777) != 0 ? FromErrno(errno) : OsError{};
}

OsError MoveIntoPlace(const std::string& from, const std::string& to, bool durable) {
  (void)durable;
  return ::rename(from.c_str(), to.c_str()) != 0 ? FromErrno(errno) : OsError{};
}

OsError MoveIntoFreeName(const std::string& from, const std::string& to, bool durable) {
  (void)durable;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return FromErrno(errno);
  // A file system that cannot rename without replacing: a second name, then the first gone.
  if (::link(from.c_str(), to.c_str()) != 0) return FromErrno(errno);
  (void)::unlink(from.c_str());
  return {};
}

bool RemoveIfAbandoned(const std::string& path, std::int64_t olderThanSeconds) {
  const int fd = OpenRetrying(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  bool removed = false;
  struct stat info {};
  struct stat named {};
  // Its writer holds the lock while it lives, and a killed writer's lock went with it.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      ::time(nullptr) - info.st_mtime > olderThanSeconds &&
      FlockRetrying(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
      named.st_dev == info.st_dev && named.st_ino == info.st_ino) {
    removed = ::unlink(path.c_str()) == 0;
  }
  ::close(fd);
  return removed;
}

OsError RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) != 0 ? FromErrno(errno) : OsError{};
}

namespace {

// The path a signal removes: written before the handlers may read it, and read only by them.
char g_removeOnSignal[PATH_MAX + 1] = {};
volatile sig_atomic_t g_haveRemoveOnSignal = 0;

void RemoveAndEnd(int signal) {
  if (g_haveRemoveOnSignal) ::unlink(g_removeOnSignal);
  // The signal's own end, so that the caller sees how the program ended.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void RemoveOnSignal(const std::string& path) {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
      // A signal the program was started to ignore stays ignored: a closed pipe is then a
      // write error to tell of.
      struct sigaction before {};
      if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
      ::sigaction(signal, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
  g_haveRemoveOnSignal = 0;
  if (path.empty() || path.size() > PATH_MAX) return;
  path.copy(g_removeOnSignal, path.size());
  g_removeOnSignal[path.size()] = '\0';
  g_haveRemoveOnSignal = 1;
}

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// ==== Paths =============================================================================

std::string FollowLinks(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string followed = real;
  std::free(real);
  return followed;
}

bool IsLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string FullPathOf(const std::string& path) {
  std::string full = FollowLinks(path);
  std::string current;
  if (!IsAbsolutePath(full) && !CurrentDirectory(current).Failed()) full = JoinPath(current, full);
  return full;
}

std::string IdentityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::string ExecutablePath() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t size = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (size < 0) return {};
    if (static_cast<std::size_t>(size) < buffer.size())
      return {buffer.data(), buffer.data() + size};
    buffer.resize(buffer.size() * 2);
  }
}

// ==== Folders ===========================================================================

OsError CurrentDirectory(std::string& path) {
  std::vector<char> buffer(PATH_MAX);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return FromErrno(errno);
    buffer.resize(buffer.size() * 2);
  }
  path = buffer.data();
  return {};
}

OsError ChangeDirectory(const std::string& path) {
  return ::chdir(path.c_str()) != 0 ? FromErrno(errno) : OsError{};
}

bool CanCreateIn(const std::string& folder) {
  // The effective rights, as an open would meet them (root's dropped capabilities included).
  return IsDirectory(folder) && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

OsError MakeDirectories(const std::string& folder) {
  if (folder.empty() || IsDirectory(folder)) return {};
  const std::string parent = ParentFolder(folder);
  if (parent != folder) {
    if (const OsError error = MakeDirectories(parent); error.Failed()) return error;
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return FromErrno(errno);
  return {};
}

OsError FlushFolder(const std::string& folder) {
  const int fd = OpenRetrying(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return FromErrno(errno);
  const bool flushed = ::fsync(fd) == 0;
  const int number = errno;
  ::close(fd);
  // Some file systems cannot flush a folder at all; what they hold is as safe as they make it.
  if (!flushed && (number == EINVAL || number == ENOTSUP || number == EOPNOTSUPP)) return {};
  return flushed ? OsError{} : FromErrno(number);
}

OsError ListFolder(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return FromErrno(errno);
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
    errno = 0;
  }
  const int number = errno;
  ::closedir(listing);
  return number != 0 ? FromErrno(number) : OsError{};
}

OsError RemoveFolder(const std::string& path) {
  return ::rmdir(path.c_str()) != 0 ? FromErrno(errno) : OsError{};
}

// ==== Drives ============================================================================

OsError ChangeDrive(char) {
  return {};
}

std::vector<std::string> FixedDrives() {
  return {};
}

// ==== Processes =========================================================================

namespace {

// The start of a small file of /proc, up to `size` bytes; empty when it cannot be read.
std::string ProcText(const std::string& path, std::size_t size) {
  std::string text(size, '\0');
  const int fd = OpenRetrying(path, O_RDONLY);
  if (fd < 0) return {};
  ssize_t got;
  do {
    got = ::read(fd, text.data(), text.size());
  } while (got < 0 && errno == EINTR);
  ::close(fd);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

// True when the process whose /proc folder is `base` runs as another real user than this
// process. A process whose user cannot be read is taken for this user's.
bool OfAnotherUser(const std::string& base) {
  const std::string status = ProcText(base + "status", 4096);
  const std::size_t line = status.find("\nUid:");
  if (line == std::string::npos) return false;
  const char* start = status.c_str() + line + 5;
  char* end = nullptr;
  const unsigned long real = std::strtoul(start, &end, 10);
  if (end == start) return false;
  return real != static_cast<unsigned long>(::getuid());
}

}  // namespace

bool ProcessRunning(std::string_view image) {
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return false;
  bool running = false;
  while (const dirent* entry = ::readdir(processes)) {
    const std::string_view pid = entry->d_name;
    if (!IsAsciiDigits(pid)) continue;
    const std::string base = "/proc/" + std::string(pid) + "/";
    std::string comm = ProcText(base + "comm", 64);
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    const std::string command = ProcText(base + "cmdline", 4096);
    // The first argument ends at its zero byte. Another user's game writes only that user's
    // pilots.
    if ((NamesImage(comm, image) || NamesImage(command.c_str(), image)) && !OfAnotherUser(base)) {
      running = true;
      break;
    }
  }
  ::closedir(processes);
  return running;
}

// ==== Registry ==========================================================================

OsError RegistryText(RegistryHive, const std::string&, const std::string&, RegistryView,
                     std::string&) {
  return FromErrno(ENOSYS);
}

OsError RegistrySubkeys(RegistryHive, const std::string&, RegistryView, std::vector<std::string>&) {
  return FromErrno(ENOSYS);
}

// ==== Shell =============================================================================

std::string OpenInFileManager(const std::string& folder) {
  char command[] = "xdg-open";
  std::string argument = folder;
  char* const arguments[] = {command, argument.data(), nullptr};
  pid_t child = 0;
  if (const int error = ::posix_spawnp(&child, command, nullptr, nullptr, arguments, environ)) {
    return error == ENOENT ? "no file manager found: xdg-open is not installed"
                           : "xdg-open could not be started: " + ErrorText(FromErrno(error));
  }
  // Some openers end once the file manager shows, others stay as long as it does.
  constexpr int kWaitMilliseconds = 2000;
  constexpr int kStepMilliseconds = 20;
  for (int waited = 0; waited < kWaitMilliseconds; waited += kStepMilliseconds) {
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended < 0 && errno == EINTR) continue;
    if (ended < 0) return {};
    if (ended == child) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
      // xdg-open's own word for a desktop with nothing to open a folder with.
      if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return "no file manager found";
      return WIFEXITED(status) ? "xdg-open ended with status " + std::to_string(WEXITSTATUS(status))
                               : "xdg-open ended by signal " + std::to_string(WTERMSIG(status));
    }
    SleepMilliseconds(kStepMilliseconds);
  }
  return {};
}

// ==== Standard streams ==================================================================

OsError WriteStandardStream(StandardStream stream, const char* data, std::size_t size, bool) {
  const int fd = static_cast<int>(stream);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return FromErrno(errno);
    if (put == 0) return {ENOSPC, kIoDiskFull};
    done += static_cast<std::size_t>(put);
  }
  return {};
}

OsError CloseStandardStream(StandardStream stream) {
  const int result = ::close(static_cast<int>(stream));
  return result != 0 && errno != EINTR ? FromErrno(errno) : OsError{};
}

// ==== Clock =============================================================================

std::string LocalTimeText(std::int64_t secondsSinceEpoch) {
  const std::time_t moment = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  if (::localtime_r(&moment, &local) == nullptr) return {};
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local));
}

// ==== Environment ======================================================================

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

Places ReadPlaces(std::string installedPrograms) {
  return {Variable("HOME"),    Variable("XDG_CONFIG_HOME"), Variable("XDG_DATA_HOME"),
          Variable("APPDATA"), Variable("LOCALAPPDATA"),    Variable("WINEPREFIX"),
          ExecutablePath(),    std::move(installedPrograms)};
}

// ==== Digests ==========================================================================

bool Sha256(std::span<const std::span<const std::uint8_t>> pieces, Sha256Digest& digest) {
  EVP_MD_CTX* context = ::EVP_MD_CTX_new();
  if (context == nullptr) return false;
  bool done = ::EVP_DigestInit_ex(context, ::EVP_sha256(), nullptr) == 1;
  for (const std::span<const std::uint8_t> piece : pieces) {
    done = done && ::EVP_DigestUpdate(context, piece.data(), piece.size()) == 1;
  }
  unsigned int length = 0;
  done =
      done && ::EVP_DigestFinal_ex(context, digest.data(), &length) == 1 && length == digest.size();
  ::EVP_MD_CTX_free(context);
  return done;
}

}  // namespace quorvex::os
