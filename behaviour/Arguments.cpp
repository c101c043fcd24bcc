#include "behaviour/Arguments.h"

namespace quorvex {

ProgramRequest ReadProgramArguments(const std::vector<std::string>& arguments, Platform platform) {
  bool help = false;
  bool version = false;
  bool optionsEnded = false;
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (!option && !(platform == Platform::Windows && !optionsEnded && argument == "/?")) {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "/?") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else {
      return {ProgramRequest::Action::UsageError, {}, "unknown option " + argument};
    }
  }
  if (files.size() > 1) return {ProgramRequest::Action::UsageError, {}, "only one FILE"};
  if (help) return {ProgramRequest::Action::Help, {}, {}};
  if (version) return {ProgramRequest::Action::Version, {}, {}};
  return {ProgramRequest::Action::Run, files.empty() ? std::string() : files.front(), {}};
}

}  // namespace quorvex
