// Windows side of the test file helpers: the read-only attribute and handle counts.
#include <windows.h>

#include "tests/support/TestFiles.h"

namespace quorvex::test {

// Under Wine as root the test runner drops the capabilities itself (scripts/wine-run); on
// Windows the attribute is obeyed anyway.
FilePermissionsObeyed::FilePermissionsObeyed() = default;
FilePermissionsObeyed::~FilePermissionsObeyed() = default;

void MakeReadOnly(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  ::SetFileAttributesA(path.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
}

void MakeImmutable(const std::string&) {}
void ClearImmutable(const std::string&) {}

bool CanOpenForWriting(const std::string& path) {
  const HANDLE handle =
      ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

int OpenDescriptorCount() {
  DWORD count = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &count);
  return static_cast<int>(count);
}

}  // namespace quorvex::test
