// One run of quorvex-cli: where its output goes, what it says on standard error, the status it
// ends with, and the pilot files it reads.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/Cli.h"
#include "os/File.h"
#include "pilot/Career.h"
#include "pilot/PilotFile.h"

namespace quorvex::cli {

class OutputFile;

class Run {
 public:
  explicit Run(Console& console) : console_(console), out_(&console.out) {}

  // Sends further output to `file`, the one --output names as `name`.
  void OutputTo(OutputFile& file, std::string name);

  // Output as it is made; false once the output has failed, when nothing more need be made.
  bool Out(std::string_view text, bool windows1252 = false);
  // The output's UTF-8 text gathered for its next write, to append to in place; Commit then
  // hands it on, false as Out is.
  std::string& Pending() { return out_->Pending(); }
  bool Commit();
  // Writes the output made so far, before the run waits on a reader's input.
  void FlushOutput();
  // Ends the output: writes what it still holds when every file succeeded. A file --output
  // would replace is kept as it was when one failed, which it says.
  void EndOutput();

  // Tells that `file` failed for `reason`; the run ends with 1.
  void Fail(std::string_view file, const std::string& reason);
  // Tells `message`, which names its file itself; the run ends with 1.
  void Fail(const std::string& message);
  // Tells that set refused to write `file` for `reason`; the run ends with `status`.
  void Refuse(int status, std::string_view file, const std::string& reason);
  // Tells of a usage error; returns its status, 2.
  int Usage(const std::string& message);
  // "quorvex-cli: MESSAGE" on standard error, on one line: a control character a name holds
  // is written as \n, \r, \t or \xNN.
  void Tell(std::string_view message);
  // `text` on standard error as it is.
  void Say(const std::string& text);

  // Reads `path` ("-": standard input) for reading only into `pilot`; on failure says why and
  // returns false.
  bool ReadPilot(std::string_view path, PilotRecord& pilot);
  // The same through `file`, the open file `path` names, from its start.
  bool ReadPilot(std::string_view path, os::File& file, PilotRecord& pilot);
  // Reads the whole career `path` ("-": standard input) holds, in one read; a file not of the
  // game's length is none, and said so.
  // `bytes`, when given, holds the file's bytes until the next read.
  bool ReadCareer(std::string_view path, CareerRead& career,
                  std::span<const std::uint8_t>* bytes = nullptr);

  int Status() const { return status_; }
  const Console& Surroundings() const { return console_; }

 private:
  void OutputFailed();
  // Up to `size` bytes from the start of `path` into `dest`; on failure says why.
  bool ReadStartOf(std::string_view path, std::uint8_t* dest, std::size_t size, std::size_t& got);

  Console& console_;
  TextSink* out_;
  OutputFile* file_ = nullptr;
  std::string outputName_ = "standard output";
  bool outputFailed_ = false;
  int status_ = kExitSuccess;
};

// The message of a file too short to be a pilot: "not a complete pilot file (N bytes, …)".
std::string IncompleteMessage(std::size_t got);

}  // namespace quorvex::cli
