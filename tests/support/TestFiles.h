// Files, folders and privileges for tests: each test works in a folder of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "os/Path.h"

namespace quorvex::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with all it holds.
class TempDir {
 public:
  // Under `base`, or under the system's temporary folder when `base` is empty.
  explicit TempDir(const std::string& base = "");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  // The path of `name` inside the folder.
  std::string File(const std::string& name) const { return path_ + os::kPathSeparator + name; }

 private:
  std::string path_;
};

// Restores the current folder when it goes.
class CurrentDirGuard {
 public:
  CurrentDirGuard();
  ~CurrentDirGuard();
  CurrentDirGuard(const CurrentDirGuard&) = delete;
  CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

 private:
  std::string saved_;
};

// While it lives, this thread obeys file permission bits even as root: it drops the
// capabilities that let root write a read-only file or enter a closed folder.
class FilePermissionsObeyed {
 public:
  FilePermissionsObeyed();
  ~FilePermissionsObeyed();
  FilePermissionsObeyed(const FilePermissionsObeyed&) = delete;
  FilePermissionsObeyed& operator=(const FilePermissionsObeyed&) = delete;

 private:
  std::uint32_t saved_[2] = {0, 0};
  bool changed_ = false;
};

// One settings record, laid out by hand so that it checks the library's layout: the folder's
// length at 0 and its bytes from 1, the flags at 256 and 257, 310 bytes, zeros elsewhere.
Bytes SettingsRecordBytes(const std::string& directory, std::uint8_t customOnly,
                          std::uint8_t skipEmpty);

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);
bool Exists(const std::string& path);
std::string CurrentDir();
// Removes the write bits of `path`; tests check with CanOpenForWriting that it took effect.
void MakeReadOnly(const std::string& path);
// Marks `path` immutable (chattr +i), which refuses even root with EPERM; TempDir takes the
// mark away again before it removes its files. POSIX only.
void MakeImmutable(const std::string& path);
// Takes the immutable mark away, where the system has one.
void ClearImmutable(const std::string& path);
bool CanOpenForWriting(const std::string& path);
// How many file descriptors the process holds.
int OpenDescriptorCount();

}  // namespace quorvex::test
