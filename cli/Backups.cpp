// quorvex-cli backups: the copies made before pilot files were written, newest first, each with
// the name and rating inside it and the pilot it came from.
#include <algorithm>
#include <cstdio>

#include "backup/Backup.h"
#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Output.h"
#include "os/Clock.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "os/WriteBeside.h"
#include "pilot/MissionReport.h"
#include "text/Ascii.h"
#include "text/Windows1252.h"

namespace quorvex::cli {
namespace {

// The most copies --keep takes: six digits.
constexpr std::uint32_t kMostKept = 999'999;

using Copy = FoundBackup;

// Copies each word into a string of its own, since FileList yields only views while the folder and
// backup searches take a vector of strings.
std::vector<std::string> Paths(const FileList& files) {
  std::vector<std::string> paths;
  for (const std::string_view file : files) paths.emplace_back(file);
  return paths;
}

// Writes ISO 8601 with every field zero padded, as in 2024-03-05T07:08:09Z. That is 20 characters,
// well inside the buffer, and snprintf would cut a longer text rather than overrun it.
std::string UtcText(const UtcTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", time.Year, time.Month,
                time.Day, time.Hour, time.Minute, time.Second);
  return text;
}

// The time comes from the copy's name and not from the file's own timestamp, which copying or
// restoring a folder could change.
void AppendTextLine(std::string& line, const Copy& copy, const PilotRecord& pilot) {
  line += os::LocalTimeText(os::SecondsSinceEpoch(copy.Name.Time));
  line += '\t';
  AppendTextNameAndRating(line, pilot);
  line += '\t';
  line += PathField(copy.Pilot);
  line += '\t';
  line += PathField(copy.Path);
  line += '\n';
}

void AppendJsonObject(std::string& object, const Copy& copy, const PilotRecord& pilot) {
  JsonObject(object, 4)
      .String("time", os::LocalTimeText(os::SecondsSinceEpoch(copy.Name.Time)))
      .String("utc", UtcText(copy.Name.Time))
      .Pilot(pilot)
      .String("pilot", ShownPath(copy.Pilot))
      .String("backup", ShownPath(copy.Path))
      .Close();
}

// Thins each folder to its first copy and its newest `keep`; with `gone`, empties and removes
// the folders of pilots no longer there. Files not copies of the pilot stay, and so their folder.
int Prune(Run& run, const Arguments& args, const std::string& root) {
  // Holds unless --keep is given. A bad number returns before the loop below, so a mistyped
  // command deletes nothing.
  std::size_t keep = kNewestBackupsKept;
  if (args.Given("--keep")) {
    const std::string given = args.Value("--keep");
    const std::optional<std::uint32_t> number = AsciiNumber(given, kMostKept);
    if (!number) {
      return run.Usage("--keep takes a number of copies, not \"" + ValidUtf8(given) + "\"");
    }
    keep = *number;
  }
  // Shared by the folder search and the listings in the loop, and reported only after it, so one
  // unreadable folder does not keep the others from being thinned.
  std::string unreadable;
  for (const std::string& folderName : PilotBackupFolders(root, Paths(args.Files), unreadable)) {
    const std::string folder = os::JoinPath(root, folderName);
    // What killed runs left half written goes first.
    RemoveAbandonedTemporaries(folder);
    std::vector<std::string> names;
    if (!ListPilotBackupFolder(folder, names, unreadable)) continue;
    const std::string pilot = PilotNamedByFolder(folder);
    const std::vector<BackupName> backups = BackupsOf(names, PilotFileNameOfFolder(folderName));
    // Only an absolute path can count as gone. A relative one would be looked up from the current
    // directory, and a pilot could seem missing merely because of where the command was run.
    const bool gone = args.Given("--gone") && os::IsAbsolutePath(pilot) && !os::Exists(pilot);
    std::vector<std::string> removed;
    if (gone) {
      // A gone pilot loses each of its copies, whatever --keep says.
      for (const BackupName& backup : backups) removed.push_back(backup.Name);
    } else {
      removed = BackupsToPrune(backups, keep);
    }
    for (const std::string& name : removed) {
      const std::string path = os::JoinPath(folder, name);
      // A copy that cannot be removed is reported and the loop goes on to the next.
      if (const os::OsError error = os::RemoveFile(path); error.Failed()) {
        run.Fail(path, os::ErrorText(error));
      }
    }
    // The names were listed before the removals, and the one name beyond the copies is taken to be
    // the origin file. Three copies and that file make 4 names, so the folder goes; a fifth name
    // keeps both.
    if (gone && names.size() == backups.size() + 1) {
      (void)os::RemoveFile(os::JoinPath(folder, kBackupOriginFile));
      (void)os::RemoveFolder(folder);
    }
  }
  if (!unreadable.empty()) run.Fail(unreadable);
  return run.Status();
}

}  // namespace

int RunBackups(Run& run, const Arguments& args) {
  const std::string& root = run.Surroundings().backupRoot;
  // Refused rather than ignored, so that nobody takes a plain listing for a pruning.
  if (!args.Given("--prune") && (args.Given("--keep") || args.Given("--gone"))) {
    return run.Usage("--keep and --gone go with --prune");
  }
  if (args.Given("--prune")) return Prune(run, args, root);
  const Format format = FormatOf(args.Value("--format")).value_or(Format::Text);
  // Declared before the listing and so destroyed after it, which keeps the output file alive as
  // long as the listing.
  std::unique_ptr<OutputFile> output;
  if (const auto status = SendOutput(run, args, output)) return *status;
  const FoundBackups found = FindBackups(root, Paths(args.Files));
  // A failure here does not end the command: the copies that were found are still listed.
  if (!found.Unreadable.empty()) run.Fail(found.Unreadable);
  Listing listing(run, format);
  for (const Copy& copy : found.Backups) {
    PilotRecord pilot;
    // An unreadable copy is left out before Next is called, so no half-made entry reaches the
    // listing.
    if (!run.ReadPilot(copy.Path, pilot)) continue;
    if (listing.Json()) {
      AppendJsonObject(listing.Next(), copy, pilot);
    } else {
      AppendTextLine(listing.Next(), copy, pilot);
    }
    // Once an entry cannot be committed the remaining copies are not read.
    if (!listing.Commit()) return run.Status();
  }
  return listing.End();
}

}  // namespace quorvex::cli
