// Win32 side of the OS layer. Paths are narrow strings in the system's ANSI code page.
#include <windows.h>

#include <vector>

#include "pilot/OsFile.h"

namespace quorvex::os {
namespace {

constexpr int kPathNotFound = 3;
constexpr int kInvalidDrive = 15;
constexpr int kDiskFull = 101;

// Windows numbers are the program's own codes already; a few more read as one of them.
OsError FromWin32(DWORD error) {
  const int number = static_cast<int>(error);
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_DRIVE:
      return {number, number};
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:  // a name too long is an invalid file name
      return {number, kPathNotFound};
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return {number, kDiskFull};
    default:
      // Error 0 would give {0, 0}, which Failed() reads as success, so convert an error only after
      // a call has failed.
      return {number, 0};
  }
}

// Call it straight after the failed call: another Windows call in between, even a successful one,
// may replace the thread's error number.
OsError LastError() {
  return FromWin32(::GetLastError());
}

HANDLE AsHandle(void* handle) {
  return static_cast<HANDLE>(handle);
}

// Windows reads and writes at most a DWORD's worth at a time.
DWORD Chunk(std::size_t left) {
  // 1 GiB fits a DWORD, so the cast below loses nothing; the loops in Read and Write split a 3 GiB
  // request into three or more calls.
  constexpr std::size_t kLargest = 1u << 30;
  return static_cast<DWORD>(left < kLargest ? left : kLargest);
}

}  // namespace

File::~File() {
  Close();
}

bool File::IsOpen() const noexcept {
  return AsHandle(handle_) != INVALID_HANDLE_VALUE;
}

OsError File::OpenExisting(const std::string& path) {
  return Open(path, OPEN_EXISTING);
}

OsError File::Create(const std::string& path) {
  return Open(path, CREATE_ALWAYS);
}

OsError File::Open(const std::string& path, unsigned long disposition) {
  Close();
  // Sharing leaves out FILE_SHARE_DELETE, so while the handle is open others may read and write
  // the file but not delete or rename it.
  handle_ =
      ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  position_ = 0;
  // The handle decides, not the error number: CREATE_ALWAYS sets ERROR_ALREADY_EXISTS even when it
  // succeeds in replacing a file.
  return IsOpen() ? OsError{} : LastError();
}

OsError File::Close() {
  if (!IsOpen()) return {};
  const BOOL closed = ::CloseHandle(AsHandle(handle_));
  // Forgotten even when CloseHandle failed, so the destructor cannot close the same handle value
  // twice; by then it could belong to another file.
  handle_ = INVALID_HANDLE_VALUE;
  return closed ? OsError{} : LastError();
}

Transfer File::Read(std::uint8_t* dest, std::size_t size) {
  Transfer done;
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
  // Bytes moved before an error count too, which keeps position_ in step with the handle's own
  // file pointer.
  position_ += done.Count;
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
    // A successful write of nothing would otherwise repeat forever; it is reported as a full disk,
    // {112, 101}.
    if (put == 0) {
      done.Error = {static_cast<int>(ERROR_DISK_FULL), kDiskFull};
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
  if (!::SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN)) return LastError();
  position_ = position;
  return {};
}

OsError File::Length(std::uint64_t& length) const {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(AsHandle(handle_), &size)) return LastError();
  length = static_cast<std::uint64_t>(size.QuadPart);
  return {};
}

bool IsPathSeparator(char c) noexcept {
  return c == '\\' || c == '/';
}

OsError CurrentDirectory(std::string& path) {
  const DWORD needed = ::GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) return LastError();
  // The first call counts the terminating null and the second does not: for C:\GAMES needed is 9
  // and size is 8.
  std::vector<char> buffer(needed);
  const DWORD size = ::GetCurrentDirectoryA(needed, buffer.data());
  if (size == 0 || size >= needed) return LastError();
  path.assign(buffer.data(), size);
  return {};
}

OsError ChangeDirectory(const std::string& path) {
  if (::SetCurrentDirectoryA(path.c_str())) return {};
  const DWORD error = ::GetLastError();
  // A folder that is not there is a path not found, whichever part of it is missing.
  if (error == ERROR_FILE_NOT_FOUND) return {static_cast<int>(error), kPathNotFound};
  return FromWin32(error);
}

OsError ChangeDrive(char letter) {
  // Windows reports a missing drive as a missing path; ask for the drive itself first.
  const char root[] = {letter, ':', '\\', '\0'};
  if (::GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR)
    return {static_cast<int>(ERROR_INVALID_DRIVE), kInvalidDrive};
  // Without the backslash the path means the drive's own current folder, not its root.
  const char drive[] = {letter, ':', '\0'};
  return ChangeDirectory(drive);
}

// OPEN_EXISTING neither creates nor empties the file, and a folder gives false because opening one
// takes FILE_FLAG_BACKUP_SEMANTICS.
bool CanOpenForWriting(const std::string& path) {
  const HANDLE handle =
      ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

// Folders count as well, and any failed query, such as a denied one, reads as nothing there.
bool Exists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CanCreateIn(const std::string& folder) {
  // Windows tells by trying: a file that is gone when closed.
  const std::string probe = folder + "\\quorvex-probe.tmp";
  // CREATE_NEW fails when the name is taken, so a file already there is neither overwritten nor
  // deleted on close.
  const HANDLE handle =
      ::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

OsError MakeDirectories(const std::string& folder) {
  const DWORD attributes = ::GetFileAttributesA(folder.c_str());
  if (folder.empty() ||
      (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))) {
    return {};
  }
  const auto cut = folder.find_last_of("\\/");
  if (cut != std::string::npos && cut > 2) {
    if (const OsError error = MakeDirectories(folder.substr(0, cut)); error.Failed()) return error;
  }
  if (!::CreateDirectoryA(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return LastError();
  }
  return {};
}

namespace {

// FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder; use `info` only when this
// returns true.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  // No access asked: a folder or a file in use can still tell who it is.
  const HANDLE handle =
      ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const BOOL known = ::GetFileInformationByHandle(handle, &info);
  ::CloseHandle(handle);
  return known != 0;
}

}  // namespace

bool SameFile(const std::string& first, const std::string& second) {
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  // A file index identifies a file only within its volume, so the serial numbers must match too; a
  // path that cannot be opened gives false, even against itself.
  return FileIdentity(first, a) && FileIdentity(second, b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

std::string ExecutablePath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD size =
        ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (size == 0) return {};
    // A path that does not fit is cut and size then equals the buffer's, so only a smaller size
    // proves it whole. The buffer grows from 260 to 520, then 1040.
    if (size < buffer.size()) return {buffer.data(), size};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace quorvex::os
