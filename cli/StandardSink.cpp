/*
 * Sends a sink's text to a standard stream, keeping the reason when a write or the final close
 * fails.
 */
#include "cli/StandardSink.h"
#include "os/Error.h"
#include "os/Stream.h"

namespace quorvex::cli {

bool StandardSink::Finish() {
  if (HasFailed()) return false;
  if (finished_) return true;
  if (!Flush()) return false;
  // Set ahead of the close, so a later Finish does not close the stream a second time.
  finished_ = true;
  if (const os::OsError closed = os::CloseStandardStream(stream_); closed.Failed()) {
    return Failed(closed);
  }
  return true;
}

bool StandardSink::Write(std::string_view text, bool windows1252) {
  const os::OsError error = os::WriteStandardStream(stream_, text.data(), text.size(), windows1252);
  return !error.Failed() || Failed(error);
}

bool StandardSink::Failed(const os::OsError& error) {
  readerGone_ = os::IsBrokenPipe(error);
  failure_ = os::ErrorText(error);
  return TextSink::Failed();
}

}  // namespace quorvex::cli
