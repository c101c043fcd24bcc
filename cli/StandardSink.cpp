#include "cli/StandardSink.h"

namespace quorvex::cli {
namespace {

constexpr std::size_t kBuffer = 64 * 1024;

}  // namespace

bool StandardSink::Put(std::string_view text, bool windows1252) {
  if (failed_ || finished_) return false;
  // A console converts what it shows by the text's set: keep runs of one set apart.
  if (windows1252 != windows1252_ && !Flush()) return false;
  windows1252_ = windows1252;
  buffer_ += text;
  return buffer_.size() < kBuffer || Flush();
}

bool StandardSink::Finish() {
  if (failed_) return false;
  if (finished_) return true;
  finished_ = true;
  if (!Flush()) return false;
  if (const os::OsError closed = os::CloseStandardStream(stream_); closed.Failed()) {
    return Failed(closed);
  }
  return true;
}

bool StandardSink::Flush() {
  if (buffer_.empty()) return true;
  const os::OsError error =
      os::WriteStandardStream(stream_, buffer_.data(), buffer_.size(), windows1252_);
  buffer_.clear();
  return !error.Failed() || Failed(error);
}

bool StandardSink::Failed(const os::OsError& error) {
  failed_ = true;
  readerGone_ = os::IsBrokenPipe(error);
  failure_ = os::ErrorText(error);
  return false;
}

}  // namespace quorvex::cli
