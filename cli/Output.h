// The file --output names, as a sink: written beside the target under a name of its own and
// put in its place once whole, or written straight where the target is a device, a FIFO or a
// terminal.
#pragma once

#include <string>

#include "cli/Cli.h"
#include "pilot/OsFile.h"

namespace quorvex::cli {

class OutputFile : public TextSink {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  // Unless finished, the earlier file stays as it was and the temporary one goes.
  ~OutputFile() override { Abandon(); }

  // Creates the file to write; false with Failure() set when it cannot be made.
  bool Open();
  bool Put(std::string_view text, bool windows1252 = false) override;
  bool Finish() override;
  std::string Failure() const override { return failure_; }

 private:
  void Abandon();
  bool Flush();
  bool Write(std::string_view text);
  bool Made(const os::OsError& error);
  bool Fail(std::string reason);

  std::string path_;
  std::string target_;
  std::string temporary_;
  bool direct_ = false;
  bool replacing_ = false;
  os::File file_;
  std::string buffer_;
  bool failed_ = false;
  std::string failure_;
};

}  // namespace quorvex::cli
