#include "cli/Cli.h"

namespace quorvex::cli {

bool TextSink::Put(std::string_view text, bool windows1252) {
  if (failed_) return false;
  // A console converts what it shows by the text's set: runs of one set go out apart.
  if (windows1252 != pendingWindows1252_ && !Flush()) return false;
  pendingWindows1252_ = windows1252;
  pending_ += text;
  return Commit();
}

bool TextSink::Flush() {
  if (failed_) return false;
  if (pending_.empty()) return true;
  const bool written = Write(pending_, pendingWindows1252_);
  pending_.clear();
  return written || Failed();
}

}  // namespace quorvex::cli
