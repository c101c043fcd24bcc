#include "cli/Run.h"

#include <vector>

#include "cli/Formats.h"
#include "cli/Output.h"
#include "cli/Table.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/Path.h"

namespace quorvex::cli {
namespace {

constexpr char kUsageHint[] = "Run 'quorvex-cli --help' for more.";

}  // namespace

void Run::OutputTo(OutputFile& file, std::string name) {
  out_ = &file;
  file_ = &file;
  outputName_ = std::move(name);
}

bool Run::Out(std::string_view text, bool windows1252) {
  if (outputFailed_) return false;
  if (out_->Put(text, windows1252)) return true;
  OutputFailed();
  return false;
}

bool Run::Commit() {
  if (outputFailed_) return false;
  if (out_->Commit()) return true;
  OutputFailed();
  return false;
}

void Run::FlushOutput() {
  if (!outputFailed_ && !out_->Flush()) OutputFailed();
}

void Run::EndOutput() {
  if (outputFailed_) return;
  if (file_ != nullptr && status_ != kExitSuccess && file_->Replaces()) {
    file_->Abandon();
    Tell(PathField(outputName_) + ": not written, since a file failed");
    return;
  }
  if (!out_->Finish()) OutputFailed();
}

void Run::Fail(std::string_view file, const std::string& reason) {
  Tell(PathField(file) + ": " + reason);
  status_ = kExitFileFailed;
}

void Run::Fail(const std::string& message) {
  Tell(message);
  status_ = kExitFileFailed;
}

void Run::Refuse(int status, std::string_view file, const std::string& reason) {
  Tell(PathField(file) + ": " + reason);
  status_ = status;
}

int Run::Usage(const std::string& message) {
  Tell(message);
  Say(std::string(kUsageHint) + "\n");
  return kExitUsage;
}

void Run::Tell(std::string_view message) {
  // One message a line, whatever a name in it holds.
  std::string line = std::string(kProgram) + ": ";
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      line += c;
      continue;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
      case '\n':
        line += "\\n";
        break;
      case '\r':
        line += "\\r";
        break;
      case '\t':
        line += "\\t";
        break;
      default:
        line += "\\x";
        line += kHex[byte >> 4];
        line += kHex[byte & 15];
    }
  }
  Say(line + "\n");
}

void Run::Say(const std::string& text) {
  // Standard error is unbuffered, as everywhere: a message shows when it is made.
  if (console_.err.Put(text)) console_.err.Flush();
}

void Run::OutputFailed() {
  outputFailed_ = true;
  status_ = kExitFileFailed;
  // As the standard tools say it, where the pipe's signal did not end the program.
  if (out_->ReaderGone()) return Tell("write error: Broken pipe");
  Fail(outputName_, out_->Failure());
}

std::string IncompleteMessage(std::size_t got) {
  return "not a complete pilot file (" + std::to_string(got) + " bytes, " +
         std::to_string(kShortestCompletePilot) + " needed)";
}

bool Run::ReadPilot(std::string_view path, PilotRecord& pilot) {
  thread_local std::vector<std::uint8_t> bytes(kPilotBytesNeeded);
  std::size_t got = 0;
  if (!ReadStartOf(path, bytes.data(), bytes.size(), got)) return false;
  if (DecodePilotStart(bytes.data(), got, pilot) > 0) {
    Fail(path, IncompleteMessage(got));
    return false;
  }
  return true;
}

bool Run::ReadCareer(std::string_view path, CareerRead& career,
                     std::span<const std::uint8_t>* read) {
  // One byte more tells a file longer than the game's, which is no pilot of its own.
  thread_local std::vector<std::uint8_t> bytes(kCareerFileSize + 1);
  std::size_t got = 0;
  if (!ReadStartOf(path, bytes.data(), bytes.size(), got)) return false;
  if (got > kCareerFileSize) {
    Fail(path,
         "not an XvT pilot file (longer than its " + std::to_string(kCareerFileSize) + " bytes)");
    return false;
  }
  career = DecodeCareer(bytes.data(), got);
  if (read != nullptr) *read = {bytes.data(), got};
  if (!career.Complete()) {
    Fail(path, "not a whole pilot file (" + std::to_string(got) + " bytes of " +
                   std::to_string(kCareerFileSize) + "; it ends in " +
                   std::string(career.FirstMissing) + ")");
    return false;
  }
  return true;
}

bool Run::ReadStartOf(std::string_view path, std::uint8_t* dest, std::size_t size,
                      std::size_t& got) {
  if (path == kStandardStream) {
    // Its writer may be waiting for what came before.
    FlushOutput();
    std::string reason;
    if (!console_.readInput(dest, size, got, reason)) {
      Fail(path, reason);
      return false;
    }
  } else {
    const std::string name(path);
    // Windows hands patterns to the program; one that matched nothing names no file.
    if (os::kWindowsConventions && name.find_first_of("*?") != std::string::npos) {
      Fail(path, "no file matches " + ShownPath(path));
      return false;
    }
    // A pipe's writer may be waiting for what came before.
    const auto flush = [](void* run) { static_cast<Run*>(run)->FlushOutput(); };
    if (const os::OsError error = os::ReadStart(name, dest, size, got, flush, this);
        error.Failed()) {
      // Asked only now, so that a pilot costs no more than its open, read and close.
      const bool folder = os::KindOf(name) == os::PathKind::Directory;
      Fail(path, folder ? std::string(os::kIsAFolderText) : os::ErrorText(error));
      return false;
    }
  }
  return true;
}

bool Run::ReadPilot(std::string_view path, os::File& file, PilotRecord& pilot) {
  thread_local std::vector<std::uint8_t> bytes(kPilotBytesNeeded);
  std::size_t got = 0;
  if (!file.Seek(0).Failed()) {
    const os::Transfer read = file.Read(bytes.data(), bytes.size());
    if (read.Error.Failed()) {
      Fail(path, os::ErrorText(read.Error));
      return false;
    }
    got = read.Count;
  }
  if (DecodePilotStart(bytes.data(), got, pilot) > 0) {
    Fail(path, IncompleteMessage(got));
    return false;
  }
  return true;
}

}  // namespace quorvex::cli
