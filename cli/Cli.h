// quorvex-cli: pilot files from the command line. The whole program but for its entry, so that
// the tests can run it in their own process, on Linux and under Wine alike.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileFailed = 1;
inline constexpr int kExitUsage = 2;

// Where the program's text goes as it is made: standard output or error, a file, or a string.
class TextSink {
 public:
  virtual ~TextSink() = default;
  // Takes `text`, which is Windows-1252 bytes where `windows1252` (the txt format), else UTF-8.
  // False once a write failed; the sink then takes nothing more.
  virtual bool Put(std::string_view text, bool windows1252 = false) = 0;
  // Writes what it holds so far; false when that failed.
  virtual bool Flush() { return true; }
  // Writes what it still holds and closes; false when that failed.
  virtual bool Finish() = 0;
  // Why it failed, in words ("Disk full", "Broken pipe").
  virtual std::string Failure() const = 0;
  // True when it failed because its reader went away (a closed pipe).
  virtual bool ReaderGone() const { return false; }
};

// A sink that keeps everything in a string, for the tests.
class StringSink : public TextSink {
 public:
  explicit StringSink(std::string& text) : text_(text) {}
  bool Put(std::string_view text, bool = false) override {
    text_ += text;
    return true;
  }
  bool Finish() override { return true; }
  std::string Failure() const override { return {}; }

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
};

// Runs the program on `args` (the program's name first, as in argv, in UTF-8), which it reads
// where they are, copying none. What it prints goes to the console's sinks as it is made; the
// only file it writes besides the pilot files of "set" is the one --output names, which takes
// the place of an earlier one only once all of it is written and every file succeeded.
// Returns the exit status: 0 when every file succeeded, 1 when any failed or the output could
// not be written, 2 for a usage error.
int RunCli(std::span<const char* const> args, Console& console);
// The same with standard output and error kept in strings and `input` as standard input.
int RunCli(const std::vector<std::string>& args, std::string& out, std::string& err,
           const std::string& input = {});

}  // namespace quorvex::cli
