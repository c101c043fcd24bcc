// The commands of quorvex-cli, one file each, on what the parser read for them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Run.h"
#include "cli/Table.h"

namespace quorvex::cli {

class OutputFile;

// What the command line gave a command: its files and its options' values, by name.
struct Arguments {
  const CommandSpec* Command = nullptr;
  std::vector<std::string> Files;
  std::map<std::string_view, std::vector<std::string>> Values;

  bool Given(std::string_view option) const;
  // The last value given, or the option's default.
  std::string Value(std::string_view option) const;
  // Every value given, in order; the default alone when none was.
  std::vector<std::string> All(std::string_view option) const;
};

// Each returns the run's status, or a usage error's.
int RunShow(Run& run, const Arguments& args);
int RunReport(Run& run, const Arguments& args);
int RunSet(Run& run, const Arguments& args);

// Sends the run's output to the file --output names, when one other than "-" is given:
// `file` holds it from then on. A status to end with when that cannot be (2 for an --output
// that is one of the files, 1 for one that cannot be made); none when the run goes on.
std::optional<int> SendOutput(Run& run, const Arguments& args, std::unique_ptr<OutputFile>& file);

}  // namespace quorvex::cli
