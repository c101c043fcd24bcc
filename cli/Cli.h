// quorvex-cli: pilot files from the command line. The whole program but for its entry, so that
// the tests can run it in their own process, on Linux and under Wine alike.
#pragma once

#include <string>
#include <vector>

namespace quorvex::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the program on `args` (the program's name first, as in argv, in UTF-8). What it
// would print goes to `out` (standard output) and `err` (standard error); the only file it
// writes besides the pilot files of "set" is the one --output names. Returns the exit status:
// 0 when every file succeeded, 1 when any failed, 2 for a usage error.
int RunCli(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace quorvex::cli
