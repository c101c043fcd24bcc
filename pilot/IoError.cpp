#include "pilot/IoError.h"
#include "os/Error.h"

namespace quorvex {

std::string IoMessage(int code) {
  switch (code) {
    case kIoFileNotFound:
      return std::string(os::kFileNotFoundText);
    case kIoPathNotFound:
      return "Invalid filename";
    case kIoTooManyOpenFiles:
      return "Too many open files";
    case kIoAccessDenied:
      return "File access denied";
    case kIoInvalidDrive:
      return "Invalid drive";
    case kIoReadBeyondEnd:
      return "Read beyond end of file";
    case kIoDiskFull:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(code);
  }
}

IoError::IoError(int code) : IoError(code, IoMessage(code)) {}

IoError::IoError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

IoError IoError::FromOs(const os::OsError& error) {
  if (error.Kind != 0) return IoError(error.Kind);
  // The platform's number may equal one of our codes by chance (EIO is 5 on Linux); it must
  // not borrow that code's message.
  return IoError(error.Number, "I/O error " + std::to_string(error.Number));
}

FileCreateError::FileCreateError(const std::string& path)
    : std::runtime_error("Cannot create file " + path) {}

}  // namespace quorvex
