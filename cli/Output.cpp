#include "cli/Output.h"

#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Table.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/Path.h"

namespace quorvex::cli {

bool OutputFile::Open() {
  // What the shell gave the program already: written as it stands, where a shell's ">>"
  // appends and a "{ …; } >" goes on after what came before.
  if (const auto stream = os::DescriptorNamed(path_)) return Made(file_.Adopt(*stream));
  if (os::IsDanglingLink(path_)) return Fail("a symbolic link to a file that is not there");
  const std::string target = os::FollowLinks(path_);
  const os::PathKind kind = os::KindOf(target);
  if (kind == os::PathKind::Directory) return Fail(std::string(os::kIsAFolderText));
  // A device, a FIFO or a terminal takes the bytes as they come.
  if (kind == os::PathKind::Other) return Made(file_.Create(path_));
  target_ = target;
  replacing_ = kind == os::PathKind::Regular;
  // In the target's folder, so that the move stays on one file system.
  return Made(beside_.Open(os::ParentFolder(target_)));
}

bool OutputFile::Finish() {
  if (!Flush()) return false;
  if (!Replaces()) return Made(file_.Close());
  if (replacing_) os::CopyAccessRights(target_, beside_.Temporary());
  if (const os::OsError finished = beside_.Finish(); finished.Failed()) return Made(finished);
  return Made(beside_.MoveInto(target_, true).Error);
}

void OutputFile::Abandon() {
  file_.Close();
  beside_.Abandon();
}

bool OutputFile::Write(std::string_view text, bool) {
  const os::Transfer written =
      Out().Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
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
