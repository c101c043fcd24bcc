#include "cli/Run.h"

#include <vector>

#include "cli/Formats.h"
#include "cli/Table.h"
#include "pilot/IoError.h"
#include "pilot/OsFile.h"

namespace quorvex::cli {
namespace {

constexpr char kUsageHint[] = "Run 'quorvex-cli --help' for more.";

}  // namespace

void Run::OutputTo(TextSink& sink, std::string name) {
  out_ = &sink;
  outputName_ = std::move(name);
}

bool Run::Out(std::string_view text, bool windows1252) {
  if (outputFailed_) return false;
  if (out_->Put(text, windows1252)) return true;
  OutputFailed();
  return false;
}

bool Run::FinishOutput() {
  if (outputFailed_) return false;
  if (out_->Finish()) return true;
  OutputFailed();
  return false;
}

void Run::Fail(const std::string& file, const std::string& reason) {
  Say(std::string(kProgram) + ": " + PathField(file) + ": " + reason + "\n");
  status_ = kExitFileFailed;
}

int Run::Usage(const std::string& message) {
  Say(std::string(kProgram) + ": " + message + "\n" + kUsageHint + "\n");
  return kExitUsage;
}

void Run::Say(const std::string& text) {
  console_.err.Put(text);
}

void Run::OutputFailed() {
  outputFailed_ = true;
  status_ = kExitFileFailed;
  // A reader that went away is no error to tell of.
  const std::string reason = out_->Failure();
  if (!reason.empty()) Fail(outputName_, reason);
}

std::string IncompleteMessage(std::size_t got) {
  return "not a complete pilot file (" + std::to_string(got) + " bytes, " +
         std::to_string(kPilotBytesNeeded) + " needed)";
}

bool Run::ReadPilot(const std::string& path, PilotRecord& pilot) {
  if (path == kStandardStream) {
    std::string bytes;
    std::string reason;
    if (!console_.readInput(bytes, reason)) {
      Fail(path, reason);
      return false;
    }
    if (DecodePilotStart(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), pilot) >
        0) {
      Fail(path, IncompleteMessage(bytes.size()));
      return false;
    }
    return true;
  }
  // Windows hands patterns to the program; one that matched nothing names no file.
  if (os::kHasDriveLetters && path.find_first_of("*?") != std::string::npos) {
    Fail(path, IoError(kIoFileNotFound).what());
    return false;
  }
  thread_local std::vector<std::uint8_t> bytes(kPilotBytesNeeded);
  std::size_t got = 0;
  if (const os::OsError error = os::ReadStart(path, bytes.data(), bytes.size(), got);
      error.Failed()) {
    // Asked only now, so that a pilot costs no more than its open, read and close.
    const bool folder = os::KindOf(path) == os::PathKind::Directory;
    Fail(path, folder ? "Is a directory" : IoError::FromOs(error).what());
    return false;
  }
  if (DecodePilotStart(bytes.data(), got, pilot) > 0) {
    Fail(path, IncompleteMessage(got));
    return false;
  }
  return true;
}

}  // namespace quorvex::cli
