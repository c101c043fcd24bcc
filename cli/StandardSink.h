// Standard output or error as a sink, every write checked, and closed at the end so that a
// failure to write what the system still held shows too.
#pragma once

#include <string>

#include "cli/Cli.h"
#include "os/Error.h"
#include "os/Stream.h"

namespace quorvex::cli {

class StandardSink : public TextSink {
 public:
  explicit StandardSink(os::StandardStream stream) : stream_(stream) {}

  bool Finish() override;
  std::string Failure() const override { return failure_; }
  bool ReaderGone() const override { return readerGone_; }

 protected:
  bool Write(std::string_view text, bool windows1252) override;

 private:
  bool Failed(const os::OsError& error);

  os::StandardStream stream_;
  bool finished_ = false;
  bool readerGone_ = false;
  std::string failure_;
};

}  // namespace quorvex::cli
