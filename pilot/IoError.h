// Errors that the settings file and the report export raise; the window shows what() with a
// final ".".
#pragma once

#include <stdexcept>
#include <string>

#include "os/Error.h"

namespace quorvex {

// The codes with a message of their own are the OS layer's error kinds (os/Error.h).
using os::kIoAccessDenied;
using os::kIoDiskFull;
using os::kIoFileNotFound;
using os::kIoFileNotOpen;
using os::kIoInvalidDrive;
using os::kIoPathNotFound;
using os::kIoReadBeyondEnd;
using os::kIoTooManyOpenFiles;

// An input/output error with its numeric code. what() is the code's message, without the
// final "." the error box adds.
class IoError : public std::runtime_error {
 public:
  // An error of one of the program's codes, with that code's message.
  explicit IoError(int code);
  // The error an OS call left: its kind's code and message where a kind fits, otherwise the
  // platform's own number as "I/O error <number>".
  static IoError FromOs(const os::OsError& error);

  int Code() const noexcept { return code_; }

 private:
  IoError(int code, const std::string& message);
  int code_;
};

// The message of `code`: "File not found", … or "I/O error <code>".
std::string IoMessage(int code);

// A report file that could not be created or emptied: "Cannot create file <path>".
class FileCreateError : public std::runtime_error {
 public:
  explicit FileCreateError(const std::string& path);
};

}  // namespace quorvex
