// Win32 side of the OS layer, in divisions, each marked where it begins:
//   Errors, Files, Paths, Folders, Drives, Processes,
//   Registry, Shell, Standard streams, Clock, Environment, Digests.
// Paths are UTF-8 throughout the program and become UTF-16 at the Win32 calls here: the ANSI
// code page may be 1250, 932 or 65001 rather than 1252, and the A functions would read the
// same bytes as other names.
#include <windows.h>

#include <bcrypt.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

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
#include "text/Wide.h"

namespace quorvex::os {

namespace {

// Windows' errors as the program's kinds; a full disk (39 or 112 here) is the program's 101.
OsError FromWin32(DWORD error) {
  // The system's number travels beside the kind, so that ErrorText can still tell apart errors
  // that share a kind, such as an invalid name and a missing path.
  const int number = static_cast<int>(error);
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return {number, kIoFileNotFound};
    case ERROR_PATH_NOT_FOUND:
      return {number, kIoPathNotFound};
    case ERROR_TOO_MANY_OPEN_FILES:
      return {number, kIoTooManyOpenFiles};
    case ERROR_ACCESS_DENIED:
      return {number, kIoAccessDenied};
    case ERROR_INVALID_DRIVE:
      return {number, kIoInvalidDrive};
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:  // a name too long is an invalid file name
      return {number, kIoPathNotFound};
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return {number, kIoDiskFull};
    // Kind 0 leaves the number alone to carry the error. A lock violation goes this way, and
    // IsHeldByAnother knows it by its number.
    default:
      return {number, 0};
  }
}

// Reads the calling thread's last error, so it must run straight after the call that failed:
// another system call in between, even a CloseHandle, may replace the number.
OsError LastError() {
  return FromWin32(::GetLastError());
}

HANDLE AsHandle(void* handle) {
  return static_cast<HANDLE>(handle);
}

// Windows reads and writes at most a DWORD's worth at a time.
DWORD Chunk(std::size_t left) {
  // A piece is at most 1 GiB and the callers loop, so 3 GiB take at least three calls. A plain
  // cast would turn 4 GiB into 0, and a read of 0 bytes looks like the end of the file.
  constexpr std::size_t kLargest = 1u << 30;
  return static_cast<DWORD>(left < kLargest ? left : kLargest);
}

// NTFS, FAT and exFAT hold at most 255 UTF-16 units in one name.
constexpr std::size_t kLongestName = 255;

bool HasOverlongName(const std::wstring& path) {
  std::size_t length = 0;
  for (const wchar_t c : path) {
    // Each separator starts the count again, so a long path of short names passes. A part of 255
    // units passes too; one of 256 does not.
    length = (c == L'\\' || c == L'/') ? 0 : length + 1;
    if (length > kLongestName) return true;
  }
  return false;
}

}  // namespace

namespace {

// Opens the path just long enough to read the volume's serial number and the file's index, which
// SameFile and DescriptorNamed compare. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a
// folder. `info` is to be used only when this returns true.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  // No access asked: a folder or a file in use can still tell who it is.
  const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const BOOL known = ::GetFileInformationByHandle(handle, &info);
  ::CloseHandle(handle);
  return known != 0;
}

}  // namespace

// ==== Errors ============================================================================

bool IsBrokenPipe(const OsError& error) {
  // A pipe whose other end has gone can answer with any of these three numbers, and ErrorText
  // gives them the same words.
  return error.Number == static_cast<int>(ERROR_BROKEN_PIPE) ||
         error.Number == static_cast<int>(ERROR_NO_DATA) ||
         error.Number == static_cast<int>(ERROR_PIPE_NOT_CONNECTED);
}

std::string ErrorText(const OsError& error) {
  // The errors named here get the program's own words, so they read the same whatever messages the
  // system has installed.
  switch (static_cast<DWORD>(error.Number)) {
    case ERROR_FILE_NOT_FOUND:
      return std::string(kFileNotFoundText);
    case ERROR_PATH_NOT_FOUND:
      return "No such folder";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return "Invalid file name";
    case ERROR_FILENAME_EXCED_RANGE:
      return "File name too long";
    case ERROR_INVALID_DRIVE:
      return "No such drive";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "Too many open files";
    case ERROR_ACCESS_DENIED:
      return "File access denied";
    case ERROR_SHARING_VIOLATION:
      return "The file is in use by another program";
    case ERROR_LOCK_VIOLATION:
      return "Another program has locked a part of the file";
    case ERROR_WRITE_PROTECT:
      return "The disk is write-protected";
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return "Disk full";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return "Broken pipe";
    case ERROR_INVALID_HANDLE:
      return "Invalid handle";
    case ERROR_DIRECTORY:
      return std::string(kIsAFolderText);
    default:
      break;
  }
  // The system's own words, in English where it has them.
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
  // `text`, hence the cast of a pointer to the pointer; LocalFree gives the memory back.
  // FORMAT_MESSAGE_IGNORE_INSERTS leaves a "%1" in a message as it is, since no arguments are
  // passed for it.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error.Number), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // A length of 0, as when there is no English message for the number, leaves `words` empty and
  // leads to the "System error" text at the end.
  std::string words = length > 0 ? Utf8FromWide({text, length}) : std::string();
  if (text != nullptr) ::LocalFree(text);
  // The system's messages end in a full stop and a line break: "It failed.\r\n" becomes "It
  // failed", in the style of the texts above.
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.' ||
                            words.back() == ' ')) {
    words.pop_back();
  }
  return words.empty() ? "System error " + std::to_string(error.Number) : words;
}

bool IsHeldByAnother(const OsError& error) {
  // This is the number LockForWriting returns when its wait runs out. A sharing violation, which
  // an open meets, does not count here.
  return error.Number == static_cast<int>(ERROR_LOCK_VIOLATION);
}

// Both numbers are needed: creating with CREATE_NEW reports ERROR_FILE_EXISTS, while a move
// without replacement reports ERROR_ALREADY_EXISTS.
bool IsTaken(const OsError& error) {
  return error.Number == static_cast<int>(ERROR_ALREADY_EXISTS) ||
         error.Number == static_cast<int>(ERROR_FILE_EXISTS);
}

// ==== Files =============================================================================

File::~File() {
  // The result of Close is dropped here. A caller that must know whether closing succeeded has to
  // call Close before the object goes.
  Close();
}

bool File::IsOpen() const noexcept {
  // INVALID_HANDLE_VALUE marks a closed file. It is also what a failed CreateFileW returns, so the
  // opening methods can store the result unchecked and ask here.
  return AsHandle(handle_) != INVALID_HANDLE_VALUE;
}

OsError File::OpenExisting(const std::string& path) {
  return Open(path, OPEN_EXISTING);
}

OsError File::OpenForReading(const std::string& path) {
  // A File can be opened again: the handle it held is let go first, and the sequential mark is
  // cleared with it.
  Close();
  position_ = 0;
  // Sharing everything: the game may write, rename or replace the file meanwhile.
  handle_ = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return IsOpen() ? OsError{} : LastError();
}

OsError File::CreateTemporary(const std::string& path) {
  // Open without delete sharing, so that nobody takes it for abandoned while it is written.
  const OsError error = CreateNew(path);
  // Registered only once the file is created: when CreateNew fails, the name may belong to
  // somebody else's file, which must not be removed.
  if (!error.Failed()) RemoveOnSignal(path);
  return error;
}

OsError File::Create(const std::string& path) {
  // An existing file loses its content at the opening, before the first write.
  return Open(path, CREATE_ALWAYS);
}

OsError File::CreateNew(const std::string& path) {
  // CREATE_NEW tests the name and creates the file in one step, so when two programs ask for the
  // same name just one of them gets it.
  return Open(path, CREATE_NEW);
}

OsError File::Open(const std::string& path, unsigned long disposition) {
  Close();
  position_ = 0;
  // No file system of Windows holds a name this long; Windows calls it an invalid name, where
  // Wine looks for it and reports it missing.
  if (HasOverlongName(WideFromUtf8(path)))
    return {static_cast<int>(ERROR_INVALID_NAME), kIoPathNotFound};
  // Sharing for writing means that the opening itself keeps no other writer out; LockForWriting
  // does that among programs that take the same lock.
  handle_ = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  position_ = 0;
  return IsOpen() ? OsError{} : LastError();
}

OsError File::Adopt(int stream) {
  Close();
  position_ = 0;
  // A number other than 1 or 2 asks for a handle that does not exist and ends in the error below.
  const HANDLE standard = ::GetStdHandle(stream == 1   ? STD_OUTPUT_HANDLE
                                         : stream == 2 ? STD_ERROR_HANDLE
                                                       : 0);
  HANDLE own = INVALID_HANDLE_VALUE;
  // The File gets a duplicate of its own, so that Close and the destructor close the duplicate and
  // leave the process's standard stream open.
  if (standard == nullptr || standard == INVALID_HANDLE_VALUE ||
      !::DuplicateHandle(::GetCurrentProcess(), standard, ::GetCurrentProcess(), &own, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
    return LastError();
  }
  handle_ = own;
  // Must come after the Close above, which clears it.
  sequential_ = true;
  return {};
}

OsError File::Close() {
  sequential_ = false;
  if (!IsOpen()) return {};
  const BOOL closed = ::CloseHandle(AsHandle(handle_));
  // Reset even when CloseHandle failed, so that the same handle is not closed twice. A second
  // Close finds the file closed and reports no error.
  handle_ = INVALID_HANDLE_VALUE;
  return closed ? OsError{} : LastError();
}

OsError File::Flush() {
  // Waits until the system has passed its buffered data on to the device; a successful Write may
  // leave them in the cache.
  return ::FlushFileBuffers(AsHandle(handle_)) ? OsError{} : LastError();
}

Transfer File::Read(std::uint8_t* dest, std::size_t size) {
  Transfer done;
  // ReadFile may deliver less than was asked for, hence the loop. A Count below `size` without an
  // error means the end of the file; with an error, Count still tells how many bytes of `dest`
  // were filled.
  while (done.Count < size) {
    DWORD got = 0;
    if (!::ReadFile(AsHandle(handle_), dest + done.Count, Chunk(size - done.Count), &got,
                    nullptr)) {
      done.Error = LastError();
      break;
    }
    if (got == 0) break;
    done.Count += got;
  }
  // Advanced by what was read even after an error, because position_ has to follow the system's
  // file pointer: SetLength goes back to it.
  position_ += done.Count;
  return done;
}

Transfer File::ReadScattered(const Piece* pieces, std::size_t count) {
  // Windows scatters only into whole pages of unbuffered files: one read per piece.
  Transfer done;
  for (std::size_t i = 0; i < count; ++i) {
    const Transfer piece = Read(pieces[i].Dest, pieces[i].Size);
    done.Count += piece.Count;
    done.Error = piece.Error;
    // A short piece means the end of the file or an error, so the later pieces stay untouched.
    // With pieces of 100 and 50 bytes and 80 bytes left in the file, Count is 80 and the second
    // piece is not read.
    if (piece.Count < pieces[i].Size) break;
  }
  return done;
}

Transfer File::Write(const std::uint8_t* src, std::size_t size) {
  Transfer done;
  while (done.Count < size) {
    DWORD put = 0;
    if (!::WriteFile(AsHandle(handle_), src + done.Count, Chunk(size - done.Count), &put,
                     nullptr)) {
      done.Error = LastError();
      break;
    }
    // A success that wrote nothing would repeat this loop forever, so it is reported as a full
    // disk.
    if (put == 0) {
      done.Error = {static_cast<int>(ERROR_DISK_FULL), kIoDiskFull};
      break;
    }
    done.Count += put;
  }
  position_ += done.Count;
  return done;
}

OsError File::Seek(std::uint64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(position);
  // position_ changes only after the system's pointer has moved, so the two stay together when the
  // call fails. A position past the end is accepted and does not lengthen the file by itself.
  if (!::SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN)) return LastError();
  position_ = position;
  return {};
}

OsError File::SetLength(std::uint64_t length) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(length);
  // SetEndOfFile cuts or lengthens the file at the file pointer, so the pointer moves to `length`
  // first and back to position_ afterwards. After a cut that may lie past the end: a file of 100
  // bytes at position 80, cut to 50, stays at 80.
  if (!::SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN) ||
      !::SetEndOfFile(AsHandle(handle_))) {
    return LastError();
  }
  return Seek(position_);
}

OsError File::Length(std::uint64_t& length) const {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(AsHandle(handle_), &size)) return LastError();
  length = static_cast<std::uint64_t>(size.QuadPart);
  return {};
}

namespace {

// Hundreds of nanoseconds since 1601, as seconds since 1970.
constexpr std::int64_t kTicksTo1970 = 116444736000000000;

// The halves are joined by shifting, since a FILETIME need not be aligned as a 64-bit number must
// be.
std::int64_t Ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

FileStamp StampFrom(const BY_HANDLE_FILE_INFORMATION& info) {
  // An index is unique only within its volume, so the identity holds both: volume 7 and index 1234
  // give "7:1234". The time becomes nanoseconds since 1970, one tick being 100 of them: one second
  // after the start of 1970 is 10000000 ticks and gives 1000000000.
  const std::uint64_t index =
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return {std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(index),
          (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
          (Ticks(info.ftLastWriteTime) - kTicksTo1970) * 100};
}

}  // namespace

OsError File::Stamp(FileStamp& stamp) const {
  BY_HANDLE_FILE_INFORMATION info{};
  // Asked of the open handle, so the answer is about this file even if another has since been
  // moved to its path. StampOf asks by the path instead.
  if (!::GetFileInformationByHandle(AsHandle(handle_), &info)) return LastError();
  stamp = StampFrom(info);
  return {};
}

OsError File::LockForWriting(int waitMilliseconds) {
  // The highest byte a lock can name: no file holds data there.
  OVERLAPPED pastTheData{};
  pastTheData.Offset = 0xFFFFFFFE;
  pastTheData.OffsetHigh = 0x7FFFFFFF;
  constexpr int kStepMilliseconds = 25;
  // The first try comes at once, so a wait of 0 means a single try. With 60 the tries come at 0,
  // 25, 50 and 75 milliseconds, and the last one gives up: the wait can run over by less than one
  // step, apart from delays in Sleep.
  for (int waited = 0;; waited += kStepMilliseconds) {
    // LOCKFILE_FAIL_IMMEDIATELY makes the call return instead of waiting without a limit. The lock
    // covers one byte and goes when the handle is closed, so the File must stay open for as long
    // as the lock is needed.
    if (::LockFileEx(AsHandle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                     0, &pastTheData)) {
      return {};
    }
    const DWORD error = ::GetLastError();
    // These two numbers are treated as a lock held elsewhere and lead to another try. Other
    // errors, such as an invalid handle, are returned at once, as waiting would not cure them.
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return FromWin32(error);
    if (waited >= waitMilliseconds) return FromWin32(ERROR_LOCK_VIOLATION);
    ::Sleep(kStepMilliseconds);
  }
}

bool CanOpenForWriting(const std::string& path) {
  // A missing file gives false and is not created. Unlike MayWrite, this open does not share
  // deletion, so it also fails while another handle holds the right to delete the file.
  const HANDLE handle =
      ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

bool Exists(const std::string& path) {
  // True for a folder as well. A path whose attributes cannot be read for whatever reason counts
  // as not there, and KindOf follows the same rule.
  return ::GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

OsError MayWrite(const std::string& path) {
  // Windows tells by asking for the right: an open that writes nothing.
  const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  ::CloseHandle(handle);
  return {};
}

OsError StampOf(const std::string& path, FileStamp& stamp) {
  const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL known = ::GetFileInformationByHandle(handle, &info);
  // Taken before CloseHandle, which could replace the last error. On failure `stamp` is left as it
  // was.
  const OsError error = known ? OsError{} : LastError();
  ::CloseHandle(handle);
  if (known) stamp = StampFrom(info);
  return error;
}

OsError FileLength(const std::string& path, std::uint64_t& length) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // Asks by name and not through a handle for reading, so a file that another program holds
  // without sharing can still be measured.
  if (!::GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data)) {
    return LastError();
  }
  length = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return {};
}

PathKind KindOf(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Absent;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Directory;
  return attributes & FILE_ATTRIBUTE_DEVICE ? PathKind::Other : PathKind::Regular;
}

OsError ModifiedTime(const std::string& path, std::int64_t& seconds) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data)) {
    return LastError();
  }
  // 10000000 ticks make a second, and the fraction is dropped: 15000000 ticks after the start of
  // 1970 give 1.
  seconds = (Ticks(data.ftLastWriteTime) - kTicksTo1970) / 10000000;
  return {};
}

namespace {

// Reads `file` in order to its end: its first `size` bytes (from `got` on) into `dest`, the rest
// dropped. The end of a pipe whose writer has gone is its end.
OsError ReadInOrder(HANDLE file, std::uint8_t* dest, std::size_t size, std::size_t& got) {
  std::uint8_t dropped[4096];
  for (;;) {
    // Reading goes on after `dest` is full, so that the writer of a pipe can finish instead of
    // finding it closed. With a `size` of 10 and 25 bytes sent, `got` ends at 10 and the other 15
    // pass through `dropped`.
    const bool keeping = got < size;
    DWORD read = 0;
    if (!::ReadFile(file, keeping ? dest + got : dropped,
                    keeping ? Chunk(size - got) : static_cast<DWORD>(sizeof dropped), &read,
                    nullptr)) {
      if (::GetLastError() == ERROR_BROKEN_PIPE) return {};
      return LastError();
    }
    if (read == 0) return {};
    if (keeping) got += read;
  }
}

}  // namespace

OsError ReadStart(const std::string& path, std::uint8_t* dest, std::size_t size, std::size_t& got,
                  void (*beforeWaiting)(void*), void* context) {
  got = 0;
  HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  OsError error;
  // A file on disk has no writer waiting at the other end, so reading stops at `size`. Pipes,
  // consoles and devices go through ReadInOrder, to their end.
  if (::GetFileType(file) == FILE_TYPE_DISK) {
    while (got < size) {
      DWORD read = 0;
      if (!::ReadFile(file, dest + got, Chunk(size - got), &read, nullptr)) {
        error = LastError();
        break;
      }
      if (read == 0) break;
      got += read;
    }
  } else {
    // Called before the first read, which may block until somebody writes or types, so the caller
    // can act before the wait. A file on disk does not lead to this call.
    if (beforeWaiting != nullptr) beforeWaiting(context);
    error = ReadInOrder(file, dest, size, got);
  }
  // A failure to close is reported only when the reading went well; otherwise the earlier error is
  // kept, since it is the cause.
  if (!::CloseHandle(file) && !error.Failed()) error = LastError();
  return error;
}

OsError ReadStandardInputStart(std::uint8_t* dest, std::size_t size, std::size_t& got) {
  got = 0;
  // The handle belongs to the process and stays open. Input beyond `size` is read and dropped, so
  // after this call nothing is left for a second one.
  return ReadInOrder(::GetStdHandle(STD_INPUT_HANDLE), dest, size, got);
}

std::optional<int> DescriptorNamed(const std::string& path) {
  BY_HANDLE_FILE_INFORMATION target{};
  if (!FileIdentity(path, target)) return std::nullopt;
  // Output is tried first: when both streams go to the same file, the answer is 1.
  for (const int stream : {1, 2}) {
    BY_HANDLE_FILE_INFORMATION open{};
    const HANDLE handle = ::GetStdHandle(stream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    // Consoles and pipes are passed over, since just a file on disk has an identity to compare.
    // The volume and both halves of the index must agree.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE &&
        ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &open) &&
        open.dwVolumeSerialNumber == target.dwVolumeSerialNumber &&
        open.nFileIndexHigh == target.nFileIndexHigh &&
        open.nFileIndexLow == target.nFileIndexLow) {
      return stream;
    }
  }
  return std::nullopt;
}

bool IsDanglingLink(const std::string&) {
  return false;
}

OsError CopyAccessRights(const std::string& model, const std::string& path) {
  // The attributes stand for the rights here: a read-only target stays read-only.
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(model).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  const DWORD kept = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  // With neither attribute set there is nothing to carry over, and `path` keeps the attributes it
  // has. Otherwise the call below replaces them with the kept ones.
  if (kept == 0) return {};
  return ::SetFileAttributesW(WideFromUtf8(path).c_str(), kept) ? OsError{} : LastError();
}

OsError MoveIntoPlace(const std::string& from, const std::string& to, bool durable) {
  // The same refusal as in Open, with the same number, so a target name that is too long fails
  // alike whether it is opened or moved to.
  if (HasOverlongName(WideFromUtf8(to)))
    return {static_cast<int>(ERROR_INVALID_NAME), kIoPathNotFound};
  // MOVEFILE_COPY_ALLOWED is not given, so a file cannot be moved to another volume: `from` has to
  // lie on the volume of `to`. With MOVEFILE_WRITE_THROUGH the call returns only when the move has
  // reached the disk.
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
  return ::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), flags) ? OsError{}
                                                                                    : LastError();
}

OsError MoveIntoFreeName(const std::string& from, const std::string& to, bool durable) {
  if (HasOverlongName(WideFromUtf8(to)))
    return {static_cast<int>(ERROR_INVALID_NAME), kIoPathNotFound};
  // Without MOVEFILE_REPLACE_EXISTING an existing `to` makes the move fail with a number that
  // IsTaken knows, and the file there stays as it is.
  const DWORD flags = durable ? MOVEFILE_WRITE_THROUGH : 0;
  return ::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), flags) ? OsError{}
                                                                                    : LastError();
}

bool RemoveIfAbandoned(const std::string& path, std::int64_t olderThanSeconds) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // Folders and reparse points, links among them, are refused before their age is looked at.
  if (!::GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return false;
  }
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  // The age in whole seconds must be greater than the limit. With 3600, an age of 3600.9 seconds
  // counts as 3600 and the file stays; at 3601 it may go. A time in the future gives a negative
  // age, so with a limit of 0 or more that file stays too.
  if ((Ticks(now) - Ticks(data.ftLastWriteTime)) / 10000000 <= olderThanSeconds) return false;
  // A writer holds its temporary without delete sharing: the delete fails while it lives.
  return ::DeleteFileW(WideFromUtf8(path).c_str()) != FALSE;
}

OsError RemoveFile(const std::string& path) {
  return ::DeleteFileW(WideFromUtf8(path).c_str()) ? OsError{} : LastError();
}

namespace {

// Windows ends a console program on Ctrl+C, Ctrl+Break and a closed console by calling this.
std::wstring g_removeOnSignal;

BOOL WINAPI RemoveAndEnd(DWORD) {
  if (!g_removeOnSignal.empty()) ::DeleteFileW(g_removeOnSignal.c_str());
  // FALSE passes the event to the next handler, by default the one that ends the process. TRUE
  // would stop it here, and the program would run on after Ctrl+C.
  return FALSE;
}

}  // namespace

void RemoveOnSignal(const std::string& path) {
  // A static local is initialised once, so the handler is registered by the first call and not
  // again by later ones.
  static const bool installed = ::SetConsoleCtrlHandler(RemoveAndEnd, TRUE) != FALSE;
  (void)installed;
  // One path is remembered at a time: each call replaces the one before. It is converted here so
  // that the handler has nothing left to convert.
  g_removeOnSignal = WideFromUtf8(path);
}

bool SameFile(const std::string& first, const std::string& second) {
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  // Two spellings or two hard links of one file compare equal. A path that cannot be opened equals
  // nothing, so two missing paths are not the same file, even when their texts agree.
  return FileIdentity(first, a) && FileIdentity(second, b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// ==== Paths =============================================================================

std::string FollowLinks(const std::string& path) {
  // The path goes back unchanged: CreateFileW, as it is called here, follows a link by itself when
  // it opens one.
  return path;
}

bool IsLink(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
  // The attributes are those of the link itself and not of its target. Junctions carry the reparse
  // mark too and so count as links.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

namespace {

// Windows' full path of `path`: "." and ".." resolved, "/" as "\\", the current folder and
// drive put in front of what needs them.
std::wstring FullPathName(const std::wstring& path) {
  // Without a buffer the call returns the size needed, its closing zero included; the second call
  // returns the length without it. For "C:\\a" that is 5, then 4. A length not below `size` means
  // the current folder changed in between, and the result is empty.
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return {};
  full.resize(length);
  return full;
}

}  // namespace

std::string FullPathOf(const std::string& path) {
  std::wstring full = FullPathName(WideFromUtf8(path));
  // Where Windows gives no full path, the caller gets its own text back and not an empty one.
  if (full.empty()) return path;
  // Each part that exists as its folder spells it, from the drive's root on.
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') {
    full[0] = static_cast<wchar_t>(::towupper(full[0]));
    // Starts behind "C:\\" and looks up one longer prefix at a time: for "C:\\one\\two" first
    // "C:\\one", then "C:\\one\\two". The first part that cannot be found ends the loop and leaves
    // the rest as it was typed. A network path does not come here, as it has no drive letter.
    for (std::size_t start = 3; start < full.size();) {
      std::size_t end = full.find(L'\\', start);
      if (end == std::wstring::npos) end = full.size();
      const std::wstring_view part(full.data() + start, end - start);
      // FindFirstFileW takes "*" and "?" as a pattern and could answer with the name of some other
      // file.
      if (part.empty() || part.find_first_of(L"*?") != std::wstring_view::npos) break;
      WIN32_FIND_DATAW found{};
      const HANDLE search = ::FindFirstFileW(full.substr(0, end).c_str(), &found);
      if (search == INVALID_HANDLE_VALUE) break;
      ::FindClose(search);
      const std::wstring_view name = found.cFileName;
      // The same name in another letter case; a short 8.3 name is left as it was typed.
      if (name.size() == part.size() &&
          ::CompareStringOrdinal(name.data(), static_cast<int>(name.size()), part.data(),
                                 static_cast<int>(part.size()), TRUE) == CSTR_EQUAL) {
        // Both names have the same length, so `end` and the parts still to come keep their places.
        full.replace(start, part.size(), name);
      }
      start = end + 1;
    }
  }
  return Utf8FromWide({full.data(), full.size()});
}

std::string IdentityOf(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  // Missing paths give an empty text, so two empty results do not show that two paths are the
  // same.
  if (::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return {};
  // The loop below takes off separators at the end, so that "C:\\a\\" and "C:\\a" give the same
  // text. It stops at three characters, because "C:\\" without its separator would no longer name
  // the root.
  full.resize(length);
  while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  // The file system's own rule for letters of any script.
  ::CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  return Utf8FromWide({full.data(), full.size()});
}

std::string ExecutablePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD size =
        ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (size == 0) return {};
    // A result as large as the buffer means that the path was cut short. The buffer then doubles,
    // from 260 to 520 and so on, until the path and its zero fit.
    if (size < buffer.size()) return Utf8FromWide({buffer.data(), size});
    buffer.resize(buffer.size() * 2);
  }
}

// ==== Folders ===========================================================================

OsError CurrentDirectory(std::string& path) {
  // This size counts the closing zero and the second call's result does not. A result that reaches
  // `needed` therefore means that the current folder changed to a longer one in between.
  const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return LastError();
  std::vector<wchar_t> buffer(needed);
  const DWORD size = ::GetCurrentDirectoryW(needed, buffer.data());
  if (size == 0 || size >= needed) return LastError();
  path = Utf8FromWide({buffer.data(), size});
  return {};
}

OsError ChangeDirectory(const std::string& path) {
  if (::SetCurrentDirectoryW(WideFromUtf8(path).c_str())) return {};
  const DWORD error = ::GetLastError();
  // A folder that is not there is a path not found, whichever part of it is missing.
  if (error == ERROR_FILE_NOT_FOUND) return FromWin32(ERROR_PATH_NOT_FOUND);
  return FromWin32(error);
}

bool CanCreateIn(const std::string& folder) {
  // Windows tells by trying: a file that is gone when closed.
  const std::string probe = folder + "\\quorvex-probe.tmp";
  // CREATE_NEW refuses a name already in use, so an existing file is neither opened nor deleted by
  // the probe. FILE_FLAG_DELETE_ON_CLOSE also removes the probe if the process ends before
  // CloseHandle.
  const HANDLE handle =
      ::CreateFileW(WideFromUtf8(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

OsError MakeDirectories(const std::string& folder) {
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(folder).c_str());
  // An empty name stands for the current folder and needs no making. A folder that exists ends the
  // recursion.
  if (folder.empty() ||
      (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))) {
    return {};
  }
  const std::string parent = ParentFolder(folder);
  // A root is its own parent, so going on from it would never end, and "." means that no folder
  // stands in front of the name. "C:\\a\\b" climbs to "C:\\", which exists, then makes "C:\\a" and
  // at last itself.
  if (parent != folder && parent != ".") {
    if (const OsError error = MakeDirectories(parent); error.Failed()) return error;
  }
  // Another program may make the folder between the test above and this call, so one that already
  // exists counts as success.
  if (!::CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr) &&
      ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return LastError();
  }
  return {};
}

OsError FlushFolder(const std::string& folder) {
  (void)folder;
  // Success without any work: MoveIntoPlace and MoveIntoFreeName ask for MOVEFILE_WRITE_THROUGH
  // when a move must last.
  return {};
}

OsError ListFolder(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(WideFromUtf8(JoinPath(folder, "*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return LastError();
  do {
    const std::wstring_view name = found.cFileName;
    // These two entries name the folder itself and its parent; a caller that descends into the
    // names would go round in circles.
    if (name != L"." && name != L"..") names.push_back(Utf8FromWide({name.data(), name.size()}));
  } while (::FindNextFileW(search, &found));
  // The loop ends after the last entry and on a failure alike, and the last error tells which. It
  // has to be read before FindClose can replace it. After a failure `names` holds what was found
  // so far.
  const DWORD ended = ::GetLastError();
  ::FindClose(search);
  return ended == ERROR_NO_MORE_FILES ? OsError{} : FromWin32(ended);
}

OsError RemoveFolder(const std::string& path) {
  // Fails on a folder that still holds something; its content is not removed along with it.
  return ::RemoveDirectoryW(WideFromUtf8(path).c_str()) ? OsError{} : LastError();
}

// ==== Drives ============================================================================

OsError ChangeDrive(char letter) {
  // Windows reports a missing drive as a missing path; ask for the drive itself first.
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
  if (::GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR)
    return {static_cast<int>(ERROR_INVALID_DRIVE), kIoInvalidDrive};
  // No separator follows the colon: "D:" leads to the folder that was last current on that drive,
  // while "D:\\" would lead to its root.
  const char drive[] = {letter, ':', '\0'};
  return ChangeDirectory(drive);
}

std::vector<std::string> FixedDrives() {
  std::vector<std::string> drives;
  const DWORD present = ::GetLogicalDrives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // Bit 0 stands for A, bit 1 for B and so on: a mask of binary 1100 means that C and D are
    // present.
    if ((present & (1u << (letter - 'A'))) == 0) continue;
    const std::string root = std::string(1, letter) + ":\\";
    // Removable, network and optical drives are left out. What goes into the list is the root with
    // its separator, such as "C:\\".
    if (::GetDriveTypeW(WideFromUtf8(root).c_str()) == DRIVE_FIXED) drives.push_back(root);
  }
  return drives;
}

// ==== Processes =========================================================================

namespace {

// The user a process's token names, as its security identifier's bytes; empty when it cannot
// be read.
std::vector<BYTE> TokenUserOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  std::vector<BYTE> user;
  // The size is asked for first: the call without a buffer fails and stores the number of bytes
  // needed here. If it stays 0, the user remains empty.
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> information(size);
  if (size > 0 && ::GetTokenInformation(token, TokenUser, information.data(), size, &size)) {
    // The identifier lies inside `information`, which goes when this function returns, so its
    // bytes are copied into `user`.
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(information.data())->User.Sid;
    if (::IsValidSid(sid)) {
      const BYTE* bytes = static_cast<const BYTE*>(sid);
      user.assign(bytes, bytes + ::GetLengthSid(sid));
    }
  }
  ::CloseHandle(token);
  return user;
}

// True when the process `id` runs as another user than this process. A process whose user
// cannot be read (one run as administrator hides its token) is taken for this user's.
bool OfAnotherUser(DWORD id, const std::vector<BYTE>& own) {
  // Without this process's own user there is nothing to compare with, so no process is ruled out.
  if (own.empty()) return false;
  // This limited right is enough to open the token for a query, and it is granted for more
  // processes than the full query right.
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return false;
  const std::vector<BYTE> user = TokenUserOf(process);
  ::CloseHandle(process);
  return !user.empty() && user != own;
}

}  // namespace

bool ProcessRunning(std::string_view image) {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  const std::vector<BYTE> own = TokenUserOf(::GetCurrentProcess());
  PROCESSENTRY32W process{};
  // Process32FirstW fails unless the structure's size is set beforehand.
  process.dwSize = sizeof process;
  bool running = false;
  // Stops at the first match. The name is compared before the user, so processes with other names
  // are not opened at all.
  for (BOOL more = ::Process32FirstW(snapshot, &process); more && !running;
       more = ::Process32NextW(snapshot, &process)) {
    const std::wstring_view name = process.szExeFile;
    // Another user's game writes only that user's pilots.
    running = NamesImage(Utf8FromWide({name.data(), name.size()}), image) &&
              !OfAnotherUser(process.th32ProcessID, own);
  }
  ::CloseHandle(snapshot);
  return running;
}

// ==== Registry ==========================================================================

namespace {

// The opened key, closed when this goes; null when it could not be opened, with the reason.
class RegistryKey {
 public:
  RegistryKey(RegistryHive hive, const std::string& key, RegistryView view) {
    const HKEY root = hive == RegistryHive::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    // One of these flags is set in both cases, so the view does not depend on whether this program
    // itself is a 32-bit or a 64-bit one.
    const REGSAM bits = view == RegistryView::Bits64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    error_ = ::RegOpenKeyExW(root, WideFromUtf8(key).c_str(), 0, KEY_READ | bits, &key_);
    if (error_ != ERROR_SUCCESS) key_ = nullptr;
  }
  ~RegistryKey() {
    if (key_ != nullptr) ::RegCloseKey(key_);
  }
  // A copy would hold the same key, and the two destructors would close it twice.
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  HKEY Handle() const { return key_; }
  // Holds the result of the opening alone; calls made later with the handle return their own
  // status.
  OsError Error() const { return FromWin32(static_cast<DWORD>(error_)); }

 private:
  HKEY key_ = nullptr;
  LSTATUS error_ = ERROR_SUCCESS;
};

}  // namespace

OsError RegistryText(RegistryHive hive, const std::string& key, const std::string& name,
                     RegistryView view, std::string& text) {
  const RegistryKey opened(hive, key, view);
  if (opened.Handle() == nullptr) return opened.Error();
  const std::wstring value = WideFromUtf8(name);
  DWORD type = 0;
  DWORD bytes = 0;
  // The first query has no buffer and fetches just the type and the size in bytes; the second
  // fetches the text.
  LSTATUS status =
      ::RegQueryValueExW(opened.Handle(), value.c_str(), nullptr, &type, nullptr, &bytes);
  if (status != ERROR_SUCCESS) return FromWin32(static_cast<DWORD>(status));
  // Numbers, binary data and lists of texts are refused rather than read as one text.
  if (type != REG_SZ && type != REG_EXPAND_SZ) return FromWin32(ERROR_INVALID_DATA);
  // One character more than is stored: 10 bytes get room for 6 characters. If the value outgrows
  // this before the second query, that query fails and no shortened text is returned.
  std::wstring wide(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
  status = ::RegQueryValueExW(opened.Handle(), value.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(wide.data()), &bytes);
  if (status != ERROR_SUCCESS) return FromWin32(static_cast<DWORD>(status));
  // A stored text need not end with its zero.
  wide.resize(bytes / sizeof(wchar_t));
  while (!wide.empty() && wide.back() == L'\0') wide.pop_back();
  if (type == REG_EXPAND_SZ) {
    // "%ProgramFiles%\\…" names the folder once the variables are put in.
    const DWORD needed = ::ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0);
    if (needed == 0) return LastError();
    std::wstring expanded(needed, L'\0');
    const DWORD written = ::ExpandEnvironmentStringsW(wide.c_str(), expanded.data(), needed);
    if (written == 0 || written > needed) return LastError();
    // `written` counts the closing zero: for "C:\\Games" it is 9, and 8 characters stay. The check
    // above has ruled out 0, which would wrap around here.
    expanded.resize(written - 1);
    wide = std::move(expanded);
  }
  text = Utf8FromWide({wide.data(), wide.size()});
  return {};
}

OsError RegistrySubkeys(RegistryHive hive, const std::string& key, RegistryView view,
                        std::vector<std::string>& names) {
  names.clear();
  const RegistryKey opened(hive, key, view);
  if (opened.Handle() == nullptr) return opened.Error();
  // Subkeys are numbered from 0, and ERROR_NO_MORE_ITEMS behind the last one is the normal way
  // out. After another error `names` keeps those read so far.
  for (DWORD index = 0;; ++index) {
    // A key's name is at most 255 characters.
    wchar_t name[256];
    // Set anew for each subkey: the call takes the buffer's size in, with room for the zero, and
    // puts out the name's length without it. Carried over from a short name, it would leave too
    // little room for a longer one.
    DWORD length = 256;
    const LSTATUS status =
        ::RegEnumKeyExW(opened.Handle(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return {};
    if (status != ERROR_SUCCESS) return FromWin32(static_cast<DWORD>(status));
    names.push_back(Utf8FromWide({name, length}));
  }
}

// ==== Shell =============================================================================

std::string OpenInFileManager(const std::string& folder) {
  // Above 32: started. The shell returns once Explorer has it.
  const auto started = reinterpret_cast<INT_PTR>(::ShellExecuteW(
      nullptr, L"open", WideFromUtf8(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (started > 32) return {};
  // The missing association is told by the returned value itself; for other failures the words
  // come from the last error.
  return started == SE_ERR_NOASSOC ? "no file manager found" : ErrorText(LastError());
}

// ==== Standard streams ==================================================================

namespace {

HANDLE StandardHandle(StandardStream stream) {
  return ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

}  // namespace

OsError WriteStandardStream(StandardStream stream, const char* data, std::size_t size,
                            bool windows1252) {
  HANDLE handle = StandardHandle(stream);
  // A program started without a console may have no handle for the stream, so this is checked
  // before any use.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return {static_cast<int>(ERROR_INVALID_HANDLE), 0};
  }
  DWORD mode = 0;
  // GetConsoleMode succeeds for a console; its failure means a file, a pipe or another device,
  // which gets the bytes unconverted in the loop further down.
  if (::GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16; bytes would show in its code page.
    const std::string_view bytes(data, size);
    // The whole text is converted before the first write, so the bytes of one UTF-8 character
    // cannot be split between two conversions.
    const std::wstring text = windows1252 ? WideFromWindows1252(bytes) : WideFromUtf8(bytes);
    std::size_t done = 0;
    while (done < text.size()) {
      DWORD written = 0;
      if (!::WriteConsoleW(handle, text.data() + done, Chunk(text.size() - done), &written,
                           nullptr)) {
        return LastError();
      }
      // A success that wrote nothing would keep the loop going forever, so it is reported as a
      // write fault.
      if (written == 0) return {static_cast<int>(ERROR_WRITE_FAULT), 0};
      done += written;
    }
    return {};
  }
  std::size_t done = 0;
  while (done < size) {
    DWORD written = 0;
    if (!::WriteFile(handle, data + done, Chunk(size - done), &written, nullptr)) {
      return LastError();
    }
    if (written == 0) return {static_cast<int>(ERROR_DISK_FULL), kIoDiskFull};
    done += written;
  }
  return {};
}

OsError CloseStandardStream(StandardStream stream) {
  HANDLE handle = StandardHandle(stream);
  // Where there is no stream nothing can be held back, so this is no failure.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return {};
  // A file: what the system holds is written before the program ends. A pipe's flush would
  // wait for its reader.
  if (::GetFileType(handle) == FILE_TYPE_DISK && !::FlushFileBuffers(handle)) return LastError();
  return {};
}

// ==== Clock =============================================================================

std::string LocalTimeText(std::int64_t secondsSinceEpoch) {
  const __time64_t moment = secondsSinceEpoch;
  std::tm local{};
  // A moment that cannot be converted, such as one before 1970, gives an empty text.
  if (::_localtime64_s(&local, &moment) != 0) return {};
  char text[32];
  // A year of four digits makes 19 characters, as in "2001-02-03 04:05:06", which fit with their
  // zero. strftime returns the length without the zero, which is the length the string needs.
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local));
}

// ==== Environment ======================================================================

namespace {

std::string Variable(const wchar_t* name) {
  // The size counts the closing zero, and the second call returns the length without it. An unset
  // variable and an empty one both give an empty text.
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(::GetEnvironmentVariableW(name, value.data(), size));
  return Utf8FromWide({value.data(), value.size()});
}

}  // namespace

Places ReadPlaces(std::string installedPrograms) {
  // The values are matched by position, so their order here must stay in step with Places.
  return {Variable(L"USERPROFILE"), Variable(L"XDG_CONFIG_HOME"), Variable(L"XDG_DATA_HOME"),
          Variable(L"APPDATA"),     Variable(L"LOCALAPPDATA"),    Variable(L"WINEPREFIX"),
          ExecutablePath(),         std::move(installedPrograms)};
}

// ==== Digests ==========================================================================

bool Sha256(std::span<const std::span<const std::uint8_t>> pieces, Sha256Digest& digest) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!BCRYPT_SUCCESS(
          ::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
    return false;
  }
  BCRYPT_HASH_HANDLE hash = nullptr;
  // From here on `done` carries the result: after one failure the remaining hashing is skipped,
  // but the clean-up at the end still runs.
  bool done = BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
  // A ULONG at a time: BCrypt takes no larger piece.
  for (const std::span<const std::uint8_t> bytes : pieces) {
    for (std::size_t at = 0; done && at < bytes.size();) {
      const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - at, 1u << 30));
      // The pieces go in one after another as a single run of bytes, so where they are cut does
      // not change the digest. BCryptHashData only reads the bytes, though its parameter is not
      // const, hence the cast.
      done =
          BCRYPT_SUCCESS(::BCryptHashData(hash, const_cast<PUCHAR>(bytes.data() + at), piece, 0));
      at += piece;
    }
  }
  // The digest's size must be that of the algorithm's result, 32 bytes for SHA-256, or the call
  // fails. `digest` is to be used only when this function returns true.
  done = done && BCRYPT_SUCCESS(
                     ::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0));
  // `hash` is still null when its creation failed. It is destroyed before the provider it was made
  // from is closed.
  if (hash != nullptr) ::BCryptDestroyHash(hash);
  ::BCryptCloseAlgorithmProvider(algorithm, 0);
  return done;
}

}  // namespace quorvex::os
