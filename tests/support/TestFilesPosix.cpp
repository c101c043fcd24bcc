// POSIX side of the test file helpers: capabilities, permission bits, descriptors.
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/TestFiles.h"

namespace quorvex::test {
namespace {

// Capabilities 1, 2 and 3, so the mask is 2 | 4 | 8 = 14. As they are below 32, only data[0] holds
// them.
constexpr std::uint32_t kOverrideBits =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Version 3 of the interface splits 64 capability bits over two structs; pid 0 means the calling
// thread.
bool GetCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(SYS_capget, &header, data) == 0;
}

bool SetCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

FilePermissionsObeyed::FilePermissionsObeyed() {
  __user_cap_data_struct data[2]{};
  if (!GetCaps(data)) return;
  saved_[0] = data[0].effective;
  saved_[1] = data[1].effective;
  // The permitted set stays as it was, which is what lets the destructor raise these bits again.
  data[0].effective &= ~kOverrideBits;
  changed_ = SetCaps(data);
}

FilePermissionsObeyed::~FilePermissionsObeyed() {
  if (!changed_) return;
  __user_cap_data_struct data[2]{};
  // Read afresh, so that SetCaps passes the permitted and inheritable sets back unchanged.
  if (!GetCaps(data)) return;
  data[0].effective = saved_[0];
  data[1].effective = saved_[1];
  SetCaps(data);
}

void MakeReadOnly(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path);
  ::chmod(path.c_str(), info.st_mode & ~static_cast<mode_t>(0222));
}

namespace {

void SetImmutable(const std::string& path, bool on) {
  // Read-only is enough for the flag requests, and an immutable file could not be opened for
  // writing when the flag is to be cleared. O_NONBLOCK keeps a FIFO from blocking the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    const int wanted = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    if (wanted != flags) ::ioctl(fd, FS_IOC_SETFLAGS, &wanted);
  }
  ::close(fd);
}

}  // namespace

void MakeImmutable(const std::string& path) {
  SetImmutable(path, true);
}

void ClearImmutable(const std::string& path) {
  SetImmutable(path, false);
}

bool CanOpenForWriting(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int OpenDescriptorCount() {
  int count = 0;
  // The iterator's own descriptor is in the count, so it is the difference of two counts that
  // tells something.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

}  // namespace quorvex::test
