// The program's command line, the same for every window: what the arguments ask for.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

enum class Platform { Posix, Windows };

// The platform this build runs on.
inline constexpr Platform kThisPlatform =
#ifdef _WIN32
    Platform::Windows;
#else
    Platform::Posix;
#endif

struct ProgramRequest {
  enum class Action { Run, Help, Version, UsageError, ShowBackups };
  Action What = Action::Run;
  // For Run: the FILE to load at start-up as given, or empty.
  std::string File;
  // For UsageError: what is wrong, such as "unknown option --bogus".
  std::string Error;
  // For Run on POSIX: the window toolkit's own options as given (-style Fusion, -reverse …),
  // each with its value, for the toolkit to read.
  std::vector<std::string> ToolkitOptions{};

  friend bool operator==(const ProgramRequest&, const ProgramRequest&) = default;
};

// Reads the arguments after the program's name: --help, --version, --show-backups (which opens
// the backup folder in the file manager and starts no window) and at most one FILE; "--"
// ends the options, and "-" alone is a FILE. On Windows "/?" asks for the help too; on POSIX
// Qt's documented options, with one dash or two, are set apart for the toolkit. An unknown
// option, a toolkit option without its value or a second FILE is a usage error, whatever else
// is given; otherwise --help comes before --version, and that before --show-backups.
ProgramRequest ReadProgramArguments(const std::vector<std::string>& arguments, Platform platform);

// The program's usage, for --help: the options this platform's window takes.
std::string ProgramUsage(Platform platform);

// What the program says before it ends when asked for no window: the text (a usage error's
// with the usage, the help, the version, or why the backup folder could not be shown),
// whether it tells of an error, and the exit status.
struct ProgramAnswer {
  std::string Text;
  bool Error = false;
  int Status = 0;
};
inline constexpr int kUsageErrorStatus = 2;
// The answer to `request`, the backup folder under `backupRoot` shown first for --show-backups;
// none when it asks for the window.
std::optional<ProgramAnswer> AnswerWithoutWindow(const ProgramRequest& request, Platform platform,
                                                 const std::string& backupRoot);

}  // namespace quorvex
