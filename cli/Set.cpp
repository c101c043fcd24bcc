// quorvex-cli set: a new name or rating written into a pilot file in place, every other byte
// as it was.
#include <algorithm>
#include <array>
#include <optional>

#include "backup/Backup.h"
#include "cli/Commands.h"
#include "cli/Formats.h"
#include "os/Clock.h"
#include "os/Error.h"
#include "os/File.h"
#include "pilot/PilotHold.h"
#include "text/Windows1252.h"

namespace quorvex::cli {
namespace {

// The number of characters of valid UTF-8 text.
std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The values to write, checked before any file is touched.
struct SetValues {
  std::optional<std::array<std::uint8_t, kNameSize>> name;
  std::optional<std::uint8_t> rating;
};

// A usage error's text, or none with `values` filled.
std::optional<std::string> CheckSet(const Arguments& args, SetValues& values) {
  if (args.Files.front() == kStandardStream)
    return "set writes into a file: standard input is none";
  if (!args.Given("--name") && !args.Given("--rating")) return "set needs --name or --rating";
  if (args.Given("--name")) {
    const std::string name = args.Value("--name");
    const std::optional<std::string> bytes = Utf8ToWindows1252(name);
    if (!bytes) return "name \"" + ValidUtf8(name) + "\" has a character outside Windows-1252";
    if (CharacterCount(name) > kNameSize) {
      return "name \"" + name + "\" is longer than " + std::to_string(kNameSize) + " characters";
    }
    values.name = NameBytes(*bytes);
  }
  if (args.Given("--rating")) {
    const std::string rating = args.Value("--rating");
    values.rating = ParseRating(rating);
    if (!values.rating) {
      return "unknown rating \"" + ValidUtf8(rating) + "\"; the ratings are " + RatingsInWords();
    }
  }
  return std::nullopt;
}

}  // namespace

bool RefusedWhileTheGameRuns(Run& run, const Arguments& args, std::string_view path) {
  // The game writes its pilots again when it ends, which would undo the change.
  const auto& running = run.Surroundings().gameRunning;
  if (args.Given("--force") || !running || !running()) return false;
  run.Refuse(kExitGameRunning, path,
             "XvT is running, and writes its pilot files again when it ends, which may undo "
             "this change; nothing written (--force writes anyway)");
  return true;
}

std::optional<std::string> NotAFileToWrite(const std::string& path) {
  const os::PathKind kind = os::KindOf(path);
  // A FIFO or a device: nothing to read back, and a FIFO would wait for its writer.
  if (kind == os::PathKind::Directory || kind == os::PathKind::Other) {
    return std::string(os::KindText(kind));
  }
  return std::nullopt;
}

namespace {

bool HoldForWriting(Run& run, const std::string& path, PilotHold& hold) {
  const std::string failed = hold.Take(path);
  if (failed.empty()) return true;
  if (failed == AnotherWriterText(path)) {
    run.Fail(failed);
  } else {
    run.Fail(path, failed);
  }
  return false;
}

}  // namespace

int RunSet(Run& run, const Arguments& args) {
  SetValues values;
  if (const auto wrong = CheckSet(args, values)) return run.Usage(*wrong);
  const std::string path(args.Files.front());
  if (const auto refused = NotAFileToWrite(path)) {
    run.Fail(path, *refused);
    return run.Status();
  }
  // One writer at a time, from the read to the write: what is not given is written back as
  // this run read it, and nobody else's change comes between.
  PilotHold hold;
  if (!HoldForWriting(run, path, hold)) return run.Status();
  // Read as show and report read it, with their words for a file that is no pilot.
  PilotRecord pilot;
  if (!run.ReadPilot(path, hold.File(), pilot)) return run.Status();
  if (RefusedWhileTheGameRuns(run, args, path)) return run.Status();
  // A write that cannot happen needs no copy; asked without opening the pilot for writing,
  // which waits until the copy is on the disk.
  if (const os::OsError error = os::MayWrite(path); error.Failed()) {
    run.Fail(path, os::ErrorText(error));
    return run.Status();
  }
  // A whole copy is on the disk before the first byte of the pilot changes.
  const BackupOutcome backup = BackUpPilot(run.Surroundings().backupRoot, path, os::UtcNow());
  if (backup.What == BackupOutcome::Result::Failed) {
    if (!args.Given("--no-backup")) {
      run.Refuse(kExitNoBackup, path,
                 "no backup could be made (" + backup.Error +
                     "); nothing written (--no-backup writes without one)");
      return run.Status();
    }
    run.Tell(PathField(path) + ": written without a backup (" + backup.Error + ")");
  } else if (!backup.Error.empty()) {
    run.Tell(backup.Error);
  }
  os::File writer;
  if (const os::OsError error = writer.OpenExisting(path); error.Failed()) {
    run.Fail(path, os::ErrorText(error));
    return run.Status();
  }
  // Into the file read, as it was read: a file replaced or changed meanwhile is no one's to
  // overwrite with these fields.
  if (!hold.StillTheFile(writer)) {
    run.Fail(path, kChangedSinceRead);
    return run.Status();
  }
  // What is not given is written back as it was read, every byte of the name included.
  const unsigned failed = WritePilotFields(writer, values.name.value_or(pilot.Name),
                                           values.rating.value_or(pilot.Rating));
  if (failed > 0) run.Fail(path, std::to_string(failed) + " errors while saving file");
  return run.Status();
}

}  // namespace quorvex::cli
