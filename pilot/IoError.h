// Errors that the settings file and the report export raise; the window shows what() with a
// final ".".
#pragma once

#include <stdexcept>
#include <string>

#include "pilot/OsFile.h"

namespace quorvex {

// Codes that carry a message of their own; any other code reads "I/O error <code>".
inline constexpr int kIoFileNotFound = 2;
inline constexpr int kIoPathNotFound = 3;
inline constexpr int kIoTooManyOpenFiles = 4;
inline constexpr int kIoAccessDenied = 5;
inline constexpr int kIoInvalidDrive = 15;
inline constexpr int kIoReadBeyondEnd = 100;
inline constexpr int kIoDiskFull = 101;
inline constexpr int kIoFileNotOpen = 103;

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
