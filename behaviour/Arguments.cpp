/*
 * Turns the command line into one request, and that request into either a finished answer or none.
 * ReadProgramArguments only sorts the arguments: it prints nothing and never exits, and a mistake
 * comes back as a UsageError request carrying its message. AnswerWithoutWindow gives every request
 * but Run a text, a stream and a status for main to use; for Run it returns nullopt, and main goes
 * on to the window with the file and the toolkit options. The platform is a parameter, so both
 * platforms' rules are in every build.
 */
#include "behaviour/Arguments.h"

#include <string_view>

#include "backup/Backup.h"
#include "version/Version.h"

namespace quorvex {
namespace {

// Qt's documented options, as QGuiApplication, QApplication and the X11 plugin read them:
// those that take the next argument as their value, those that stand alone, and those whose
// value follows an "=".
constexpr std::string_view kToolkitValued[] = {
    "-platform",        "-platformpluginpath", "-platformtheme", "-plugin",
    "-qwindowgeometry", "-qwindowicon",        "-qwindowtitle",  "-session",
    "-display",         "-geometry",           "-style",         "-stylesheet"};
constexpr std::string_view kToolkitAlone[] = {"-reverse", "-widgetcount"};
constexpr std::string_view kToolkitJoined[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

// Matches whole options only: "-style=fusion" is not found here and is left to
// JoinedToolkitOption.
template <std::size_t N>
bool Lists(const std::string_view (&list)[N], std::string_view option) {
  for (std::string_view entry : list) {
    if (entry == option) return true;
  }
  return false;
}

// The one-dash form Qt reads "--style" as.
std::string_view OneDash(std::string_view argument) {
  return argument.substr(0, 2) == "--" ? argument.substr(1) : argument;
}

// The "=" is part of each prefix, so "-stylesheet=a" cannot pass for "-style=".
bool JoinedToolkitOption(std::string_view argument) {
  for (std::string_view prefix : kToolkitJoined) {
    if (argument.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

}  // namespace

ProgramRequest ReadProgramArguments(const std::vector<std::string>& arguments, Platform platform) {
  bool help = false;
  bool version = false;
  bool showBackups = false;
  bool optionsEnded = false;
  std::vector<std::string> files;
  std::vector<std::string> toolkit;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument count as files, as does everything after "--".
    const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    const std::string_view qtForm = OneDash(argument);
    const bool posixOption = option && platform == Platform::Posix;
    // "/?" has no leading dash, so it needs this exception to be an option; on POSIX, or after
    // "--", it is a path.
    if (!option && !(platform == Platform::Windows && !optionsEnded && argument == "/?")) {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "/?") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--show-backups") {
      showBackups = true;
    } else if (posixOption && Lists(kToolkitValued, qtForm)) {
      // The value is taken whatever it looks like: in "-style --help" the "--help" is the style's
      // value and shows no help. Only an option at the very end lacks one.
      if (i + 1 == arguments.size()) {
        return {
            ProgramRequest::Action::UsageError, {}, "option " + argument + " needs a value", {}};
      }
      // Handed on as typed, "--style" included; the one-dash form serves only for the lookup.
      toolkit.push_back(argument);
      toolkit.push_back(arguments[++i]);
    } else if (posixOption && (Lists(kToolkitAlone, qtForm) || JoinedToolkitOption(qtForm))) {
      toolkit.push_back(argument);
    } else {
      return {ProgramRequest::Action::UsageError, {}, "unknown option " + argument, {}};
    }
  }
  // Mistakes come before requests: two files with "--help" are still an error. After that help
  // wins over version, and version over the backups, whatever their order on the command line.
  if (files.size() > 1) return {ProgramRequest::Action::UsageError, {}, "only one FILE", {}};
  if (help) return {ProgramRequest::Action::Help, {}, {}, {}};
  if (version) return {ProgramRequest::Action::Version, {}, {}, {}};
  if (showBackups) return {ProgramRequest::Action::ShowBackups, {}, {}, {}};
  return {ProgramRequest::Action::Run, files.empty() ? std::string() : files.front(), {}, toolkit};
}

std::string ProgramUsage(Platform platform) {
  constexpr char kSummary[] =
      "Edits the name and rating of an XvT pilot file (.plt) and lists its mission scores.\n";
  if (platform == Platform::Windows) {
    // Shown in a box, in a proportional font: a line each, no columns of spaces.
    return std::string("Usage: quorvex.exe [FILE]\n") + kSummary +
           "\n"
           "FILE - a pilot file to load at start-up, in place of the first dialog\n"
           "/? or --help - show this help and exit\n"
           "--version - show the version and exit\n"
           "--show-backups - open the folder of the pilots' backups and exit\n";
  }
  return std::string("Usage: quorvex [FILE]\n") + kSummary +
         "\n"
         "  FILE            a pilot file to load at start-up, in place of the first dialog\n"
         "  --help          show this help and exit\n"
         "  --version       show the version and exit\n"
         "  --show-backups  open the folder of the pilots' backups and exit\n"
         "\n"
         "Qt's own options (-style NAME, -platform NAME, -reverse and the rest of its list)\n"
         "are handed to Qt.\n";
}

std::optional<ProgramAnswer> AnswerWithoutWindow(const ProgramRequest& request, Platform platform,
                                                 const std::string& backupRoot) {
  switch (request.What) {
    case ProgramRequest::Action::UsageError:
      return ProgramAnswer{
          std::string(platform == Platform::Windows ? "quorvex.exe: " : "quorvex: ") +
              request.Error + "\n" + ProgramUsage(platform),
          true, kUsageErrorStatus};
    case ProgramRequest::Action::Help:
      return ProgramAnswer{ProgramUsage(platform)};
    case ProgramRequest::Action::Version:
      return ProgramAnswer{std::string("quorvex ") + kVersion};
    case ProgramRequest::Action::ShowBackups: {
      // The one request carried out here and not just worded; on success the answer's text is
      // empty, so main prints nothing.
      const std::string failed = ShowBackupFolder(backupRoot);
      if (failed.empty()) return ProgramAnswer{};
      return ProgramAnswer{"quorvex: " + failed, true, 1};
    }
    case ProgramRequest::Action::Run:
      break;
  }
  return std::nullopt;
}

}  // namespace quorvex
