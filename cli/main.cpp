// The entry of quorvex-cli: arguments in UTF-8 in, the program's output out as it is made,
// every write checked, and its exit status.
#include <csignal>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "pilot/IoError.h"
#include "pilot/OsFile.h"

#ifdef _WIN32
#include "cli/WindowsArguments.h"
#endif

namespace {

constexpr std::size_t kBuffer = 64 * 1024;

// Standard output or error, written whenever 64 KiB have gathered and when finished.
class StandardSink : public quorvex::cli::TextSink {
 public:
  explicit StandardSink(quorvex::os::StandardStream stream) : stream_(stream) {}

  bool Put(std::string_view text, bool windows1252 = false) override {
    if (failed_ || finished_) return false;
    // A console converts what it shows by the text's set: keep runs of one set apart.
    if (windows1252 != windows1252_ && !Flush()) return false;
    windows1252_ = windows1252;
    buffer_ += text;
    return buffer_.size() < kBuffer || Flush();
  }

  bool Finish() override {
    if (failed_) return false;
    if (finished_) return true;
    finished_ = true;
    if (!Flush()) return false;
    if (const quorvex::os::OsError closed = quorvex::os::CloseStandardStream(stream_);
        closed.Failed()) {
      return Failed(closed);
    }
    return true;
  }

  std::string Failure() const override { return failure_; }
  bool HasFailed() const { return failed_; }

 private:
  bool Flush() {
    if (buffer_.empty()) return true;
    const quorvex::os::OsError error =
        quorvex::os::WriteStandardStream(stream_, buffer_.data(), buffer_.size(), windows1252_);
    buffer_.clear();
    return !error.Failed() || Failed(error);
  }
  bool Failed(const quorvex::os::OsError& error) {
    failed_ = true;
    // A reader that went away ends the program quietly.
    if (!quorvex::os::IsBrokenPipe(error)) failure_ = quorvex::IoError::FromOs(error).what();
    return false;
  }

  quorvex::os::StandardStream stream_;
  std::string buffer_;
  bool windows1252_ = false;
  bool failed_ = false;
  bool finished_ = false;
  std::string failure_;
};

#ifndef _WIN32
std::vector<std::string> Arguments(int argc, char** argv) {
  return {argv, argv + argc};
}
#endif

}  // namespace

int main(int argc, char* argv[]) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  quorvex::cli::ReadInputAsBytes();
  const std::vector<std::string> args = quorvex::cli::WindowsArguments();
#else
  // A file size limit ends a write with EFBIG, which is told, rather than with this signal.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args = Arguments(argc, argv);
#endif
  StandardSink out(quorvex::os::StandardStream::Output);
  StandardSink err(quorvex::os::StandardStream::Error);
  quorvex::cli::Console console{out, err, [](std::string& bytes, std::string& reason) {
                                  const quorvex::os::OsError error =
                                      quorvex::os::ReadStandardInput(bytes);
                                  if (error.Failed())
                                    reason = quorvex::IoError::FromOs(error).what();
                                  return !error.Failed();
                                }};
  int status = quorvex::cli::RunCli(args, console);
  // A failure the program met while writing it has told already.
  const bool told = out.HasFailed();
  if (!out.Finish()) {
    if (!told && !out.Failure().empty()) {
      err.Put("quorvex-cli: standard output: " + out.Failure() + "\n");
    }
    status = quorvex::cli::kExitFileFailed;
  }
  if (!err.Finish() && status == quorvex::cli::kExitSuccess) status = quorvex::cli::kExitFileFailed;
  return status;
}
