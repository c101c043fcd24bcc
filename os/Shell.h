// The desktop's shell.
#pragma once

#include <string>

namespace quorvex::os {

// Shows `folder` in the desktop's file manager (xdg-open on POSIX, the shell on Windows),
// waiting at most two seconds for the opener to end and leaving the file manager running.
// What failed in that time, in words ("no file manager found", "xdg-open ended with status
// 4"), or empty.
std::string OpenInFileManager(const std::string& folder);

}  // namespace quorvex::os
