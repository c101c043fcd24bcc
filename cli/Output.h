// The file --output names, as a sink. A regular file (or one a link points to) is written
// beside itself (FileBeside) and put in its place once whole, with the earlier file's rights
// and owner; what the program holds open already (standard output or error, /dev/fd/N) is
// written as it stands, from where it is, never emptied; a device or FIFO is written straight.
#pragma once

#include <string>

#include "cli/Cli.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/WriteBeside.h"

namespace quorvex::cli {

class OutputFile : public TextSink {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  // Unless finished, the earlier file stays as it was and the temporary one goes.
  ~OutputFile() override { Abandon(); }

  // Makes the file to write; false with Failure() set when it cannot be made.
  bool Open();
  bool Finish() override;
  std::string Failure() const override { return failure_; }

  // True when the output takes an earlier file's place, which it can keep instead.
  bool Replaces() const { return !beside_.Temporary().empty(); }
  // Keeps the earlier file as it was: the temporary one goes.
  void Abandon();

 protected:
  bool Write(std::string_view text, bool windows1252) override;

 private:
  bool Made(const os::OsError& error);
  bool Fail(std::string reason);
  // What the text is written to: the temporary beside the target, or the file itself.
  os::File& Out() { return Replaces() ? beside_.File() : file_; }

  std::string path_;
  std::string target_;
  bool replacing_ = false;
  os::File file_;
  FileBeside beside_;
  std::string failure_;
};

}  // namespace quorvex::cli
