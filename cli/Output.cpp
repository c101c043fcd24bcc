#include "cli/Output.h"

#include <algorithm>
#include <functional>

#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Table.h"
#include "pilot/Paths.h"

namespace quorvex::cli {
namespace {

unsigned NextSerial() {
  static unsigned serial = static_cast<unsigned>(std::hash<const void*>{}(&serial));
  return ++serial;
}

}  // namespace

bool OutputFile::Open() {
  // What the shell gave the program already: written as it stands, where a shell's ">>"
  // appends and a "{ …; } >" goes on after what came before.
  if (const auto stream = os::DescriptorNamed(path_)) return Made(file_.Adopt(*stream));
  if (os::IsDanglingLink(path_)) return Fail("a symbolic link to a file that is not there");
  const std::string target = os::FollowLinks(path_);
  const os::PathKind kind = os::KindOf(target);
  if (kind == os::PathKind::Directory) return Fail("Is a directory");
  // A device, a FIFO or a terminal takes the bytes as they come.
  if (kind == os::PathKind::Other) return Made(file_.Create(path_));
  target_ = target;
  replacing_ = kind == os::PathKind::Regular;
  // A name of our own in the target's folder, so that the rename stays on one file system.
  const std::string folder = FolderOfFile(target_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = folder + "." + std::string(kProgram) + "-" + std::to_string(NextSerial()) + ".tmp";
    const os::OsError made = file_.CreateNew(temporary_);
    if (!made.Failed()) {
      os::RemoveOnSignal(temporary_);
      return true;
    }
    if (os::KindOf(temporary_) == os::PathKind::Absent) {
      temporary_.clear();
      return Made(made);
    }
  }
  temporary_.clear();
  return Fail("no name is free beside it for the new file");
}

bool OutputFile::Finish() {
  if (!Flush()) return false;
  if (const os::OsError closed = file_.Close(); closed.Failed()) return Made(closed);
  if (temporary_.empty()) return true;
  if (replacing_) os::CopyAccessRights(target_, temporary_);
  if (const os::OsError moved = os::MoveIntoPlace(temporary_, target_); moved.Failed()) {
    return Made(moved);
  }
  temporary_.clear();
  os::RemoveOnSignal({});
  return true;
}

void OutputFile::Abandon() {
  file_.Close();
  if (temporary_.empty()) return;
  os::RemoveFile(temporary_);
  temporary_.clear();
  os::RemoveOnSignal({});
}

bool OutputFile::Write(std::string_view text, bool) {
  const os::Transfer written =
      file_.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return !written.Error.Failed() || Made(written.Error);
}

bool OutputFile::Made(const os::OsError& error) {
  if (!error.Failed()) return true;
  return Fail(os::ErrorText(error));
}

bool OutputFile::Fail(std::string reason) {
  failure_ = std::move(reason);
  Abandon();
  return Failed();
}

namespace {

// Whether the output names one of the inputs: that would destroy it while it is read.
bool OutputIsAnInput(const std::string& output, const FileList& files) {
  for (const std::string_view file : files) {
    if (file != kStandardStream && os::SameFile(output, std::string(file))) return true;
  }
  return false;
}

}  // namespace

std::optional<int> SendOutput(Run& run, const Arguments& args, std::unique_ptr<OutputFile>& file) {
  const std::string output = args.Value("--output");
  if (args.Given("--output") && output.empty()) {
    return run.Usage("--output needs a file name (- for standard output)");
  }
  if (output.empty() || output == kStandardStream) return std::nullopt;
  if (OutputIsAnInput(output, args.Files)) {
    return run.Usage("--output " + ShownPath(output) + " is one of the input files");
  }
  file = std::make_unique<OutputFile>(output);
  run.OutputTo(*file, output);
  if (!file->Open()) {
    run.Fail(output, file->Failure());
    return run.Status();
  }
  return std::nullopt;
}

}  // namespace quorvex::cli
