// quorvex-cli set: a new name or rating written into a pilot file in place, every other byte
// as it was.
#include <algorithm>
#include <array>
#include <optional>

#include "cli/Commands.h"
#include "pilot/Backup.h"
#include "pilot/OsFile.h"
#include "pilot/Windows1252.h"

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

int RunSet(Run& run, const Arguments& args) {
  SetValues values;
  if (const auto wrong = CheckSet(args, values)) return run.Usage(*wrong);
  const std::string path(args.Files.front());
  if (os::KindOf(path) == os::PathKind::Directory) {
    run.Fail(path, "Is a directory");
    return run.Status();
  }
  // Read as show and report read it, with their words for a file that is no pilot.
  PilotRecord pilot;
  if (!run.ReadPilot(path, pilot)) return run.Status();
  if (RefusedWhileTheGameRuns(run, args, path)) return run.Status();
  // Opened for writing only once the copy is on the disk, and then only to look: a pilot it
  // refuses is named with the reason, whether or not a copy could be made.
  const auto cannotWrite = [&] {
    os::File probe;
    const os::OsError error = probe.OpenExisting(path);
    if (error.Failed()) run.Fail(path, os::ErrorText(error));
    return error.Failed();
  };
  // A whole copy is on the disk before the first byte of the pilot changes.
  const BackupOutcome backup = BackUpPilot(run.Surroundings().backupRoot, path, UtcNow());
  if (backup.What == BackupOutcome::Result::Failed) {
    if (cannotWrite()) return run.Status();
    if (!args.Given("--no-backup")) {
      run.Refuse(kExitNoBackup, path,
                 "no backup could be made (" + backup.Error +
                     "); nothing written (--no-backup writes without one)");
      return run.Status();
    }
    run.Say(std::string(kProgram) + ": " + path + ": written without a backup (" + backup.Error +
            ")\n");
  } else {
    if (!backup.Error.empty()) run.Say(std::string(kProgram) + ": " + backup.Error + "\n");
    if (cannotWrite()) return run.Status();
  }
  // What is not given is written back as it was read, every byte of the name included.
  const unsigned failed = WritePilotFields(path, values.name.value_or(pilot.Name),
                                           values.rating.value_or(pilot.Rating));
  if (failed > 0) run.Fail(path, std::to_string(failed) + " errors while saving file");
  return run.Status();
}

}  // namespace quorvex::cli
