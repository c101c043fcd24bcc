// quorvex-cli: pilot files from the command line. The whole program but for its entry, so that
// the tests can run it in their own process, on Linux and under Wine alike.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "os/Environment.h"

namespace quorvex::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileFailed = 1;
inline constexpr int kExitUsage = 2;
// set refused: the game runs (and --force was not given), or no backup could be made (and
// --no-backup was not given).
inline constexpr int kExitGameRunning = 3;
inline constexpr int kExitNoBackup = 4;
// review: every file read, and a club rule failed.
inline constexpr int kExitRuleFailed = 5;

// Where the program's text goes as it is made: standard output or error, a file, or a string.
// Text gathers in place (Pending) and goes out a 64 KiB chunk at a time, and when flushed.
class TextSink {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;

  TextSink() { pending_.reserve(4 * kChunk); }
  virtual ~TextSink() = default;
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  // The text gathered for the next write, in UTF-8, to append to in place.
  std::string& Pending() {
    if (pendingWindows1252_) Put({}, false);
    return pending_;
  }
  // Hands the pending text on once a chunk has gathered; false once a write failed, when the
  // sink takes nothing more.
  bool Commit() { return !failed_ && (pending_.size() < kChunk || Flush()); }
  // Takes `text`, which is Windows-1252 bytes where `windows1252` (the txt format), else UTF-8.
  bool Put(std::string_view text, bool windows1252 = false);
  // Writes what is pending; false when that failed.
  bool Flush();
  // Writes what is pending and closes; false when that failed.
  virtual bool Finish() = 0;
  // Why it failed, in words ("Disk full", "Broken pipe").
  virtual std::string Failure() const = 0;
  // True when it failed because its reader went away (a closed pipe).
  virtual bool ReaderGone() const { return false; }
  bool HasFailed() const { return failed_; }

 protected:
  // Writes `text` out, in the set `windows1252` says; false when that failed.
  virtual bool Write(std::string_view text, bool windows1252) = 0;
  // Marks the sink failed: it takes nothing more.
  bool Failed() {
    failed_ = true;
    pending_.clear();
    return false;
  }

 private:
  std::string pending_;
  bool pendingWindows1252_ = false;
  bool failed_ = false;
};

// A sink that keeps everything in a string, for the tests.
class StringSink : public TextSink {
 public:
  explicit StringSink(std::string& text) : text_(text) {}
  bool Finish() override { return Flush(); }
  std::string Failure() const override { return {}; }

 protected:
  bool Write(std::string_view text, bool) override {
    text_ += text;
    return true;
  }

 private:
  std::string& text_;
};

struct Console {
  TextSink& out;
  TextSink& err;
  // Standard input, for a FILE of "-": its first `size` bytes into `dest`, `got` of them, the
  // rest read and dropped; false with the reason in words when it cannot be read.
  std::function<bool(std::uint8_t* dest, std::size_t size, std::size_t& got, std::string& reason)>
      readInput;
  // The folder set keeps its backups in; empty when the environment names none.
  std::string backupRoot;
  // True while the game runs, which would write its pilots again when it ends.
  std::function<bool()> gameRunning;
  // The user's places, where locate looks for the game.
  os::Places places;
};

// Runs the program on `args` (the program's name first, as in argv, in UTF-8), which it reads
// where they are, copying none. What it prints goes to the console's sinks as it is made; the
// only file it writes besides the pilot files of "set" is the one --output names, which takes
// the place of an earlier one only once all of it is written and every file succeeded.
// Returns the exit status: 0 when every file succeeded, 1 when any failed or the output could
// not be written, 2 for a usage error, 3 and 4 when set refused (kExitGameRunning, kExitNoBackup).
int RunCli(std::span<const char* const> args, Console& console);
// The same with standard output and error kept in strings and `input` as standard input, set's
// backups in `backupRoot`, the game running where `gameRunning` says, and locate looking in
// `places`.
int RunCli(const std::vector<std::string>& args, std::string& out, std::string& err,
           const std::string& input = {}, const std::string& backupRoot = {},
           bool gameRunning = false, const os::Places& places = {});

}  // namespace quorvex::cli
