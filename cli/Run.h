// One run of quorvex-cli: where its output goes, what it says on standard error, the status it
// ends with, and the pilot files it reads.
#pragma once

#include <string>
#include <string_view>

#include "cli/Cli.h"
#include "pilot/PilotFile.h"

namespace quorvex::cli {

class Run {
 public:
  explicit Run(Console& console) : console_(console), out_(&console.out) {}

  // Sends further output to `sink`, which `name` names in messages.
  void OutputTo(TextSink& sink, std::string name);

  // Output as it is made; false once the output has failed, when nothing more need be made.
  bool Out(std::string_view text, bool windows1252 = false);
  // Writes what the output still holds; false when it failed.
  bool FinishOutput();

  // Tells that `file` failed for `reason`; the run ends with 1.
  void Fail(const std::string& file, const std::string& reason);
  // Tells of a usage error; returns its status, 2.
  int Usage(const std::string& message);
  void Say(const std::string& text);

  // Reads `path` ("-": standard input) for reading only into `pilot`; on failure says why and
  // returns false.
  bool ReadPilot(const std::string& path, PilotRecord& pilot);

  int Status() const { return status_; }

 private:
  void OutputFailed();

  Console& console_;
  TextSink* out_;
  std::string outputName_ = "standard output";
  bool outputFailed_ = false;
  int status_ = kExitSuccess;
};

// The message of a file too short to be a pilot: "not a complete pilot file (N bytes, …)".
std::string IncompleteMessage(std::size_t got);

}  // namespace quorvex::cli
