// What a failed call of the OS layer left, and the program's words for it. The error kinds are
// the numbers the program's messages know, as a Windows user reads a failure.
#pragma once

#include <string>

namespace quorvex::os {

// Codes that carry a message of their own; any other code reads "I/O error <code>".
inline constexpr int kIoFileNotFound = 2;
inline constexpr int kIoPathNotFound = 3;
inline constexpr int kIoTooManyOpenFiles = 4;
inline constexpr int kIoAccessDenied = 5;
inline constexpr int kIoInvalidDrive = 15;
inline constexpr int kIoReadBeyondEnd = 100;
inline constexpr int kIoDiskFull = 101;
inline constexpr int kIoFileNotOpen = 103;

// What a failed call left: the platform's own error number and, where one of the kinds above
// fits it as a Windows user would read it, that kind. Kind 0 means no kind fits and the number
// is shown as it is. A default value is success.
struct OsError {
  int Number = 0;
  int Kind = 0;
  bool Failed() const noexcept { return Number != 0 || Kind != 0; }
};

// ErrorText's words for a file that is not there and a folder where a file was wanted.
inline constexpr std::string_view kFileNotFoundText = "File not found";
inline constexpr std::string_view kIsAFolderText = "Is a directory";

// Words for what a failed call left, as a command line tells it ("File not found", "No such
// folder", "Disk full", "Broken pipe"), the system's own words where no kind fits: never a
// bare number.
std::string ErrorText(const OsError& error);

// True for the error of a write whose reader has gone (a closed pipe).
bool IsBrokenPipe(const OsError& error);
// True for the error of a lock another holder kept past the wait (File::LockForWriting).
bool IsHeldByAnother(const OsError& error);
// True for the error of a name something holds already (MoveIntoFreeName).
bool IsTaken(const OsError& error);

}  // namespace quorvex::os
