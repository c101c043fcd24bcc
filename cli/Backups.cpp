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

struct Copy {
  BackupName Name;
  std::string Path;
  std::string Pilot;
};

// The pilot a folder of backups names in its note; the folder's own name when it has none.
std::string PilotOfFolder(const std::string& folder, const std::string& folderName) {
  std::string pilot = PilotOfBackupFolder(folder);
  return pilot.empty() ? PilotFileNameOfFolder(folderName) : pilot;
}

void AddCopiesIn(const std::string& root, const std::string& folderName,
                 std::vector<Copy>& copies) {
  const std::string folder = os::JoinPath(root, folderName);
  std::vector<std::string> names;
  if (os::ListFolder(folder, names).Failed()) return;
  const std::string pilot = PilotOfFolder(folder, folderName);
  for (BackupName& backup : BackupsOf(names, PilotFileNameOfFolder(folderName))) {
    std::string path = os::JoinPath(folder, backup.Name);
    copies.push_back({std::move(backup), std::move(path), pilot});
  }
}

std::string UtcText(const UtcTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", time.Year, time.Month,
                time.Day, time.Hour, time.Minute, time.Second);
  return text;
}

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

// The names of the pilots' folders under `root`: all of them, or those of `files`.
std::vector<std::string> FoldersOf(const std::string& root, const FileList& files) {
  std::vector<std::string> folders;
  if (files.empty()) {
    // No backup made yet: no folder, and nothing in it.
    std::vector<std::string> names;
    if (!os::ListFolder(root, names).Failed()) {
      for (std::string& name : names) {
        // Each pilot's folder, whatever its name begins with; nothing else of anyone's.
        if (os::KindOf(os::JoinPath(root, name)) == os::PathKind::Directory) {
          folders.push_back(std::move(name));
        }
      }
    }
  } else {
    for (const std::string_view file : files) {
      const std::string folder = BackupFolderOf(root, std::string(file));
      folders.push_back(folder.substr(os::NameStart(folder)));
    }
  }
  return folders;
}

// Thins each folder to its first copy and its newest `keep`; with `gone`, empties and removes
// the folders of pilots no longer there. Files not copies of the pilot stay, and so their folder.
int Prune(Run& run, const Arguments& args, const std::string& root) {
  std::size_t keep = kNewestBackupsKept;
  if (args.Given("--keep")) {
    const std::string given = args.Value("--keep");
    const std::optional<std::uint32_t> number = AsciiNumber(given, kMostKept);
    if (!number) {
      return run.Usage("--keep takes a number of copies, not \"" + ValidUtf8(given) + "\"");
    }
    keep = *number;
  }
  for (const std::string& folderName : FoldersOf(root, args.Files)) {
    const std::string folder = os::JoinPath(root, folderName);
    // What killed runs left half written goes first.
    RemoveAbandonedTemporaries(folder);
    std::vector<std::string> names;
    if (os::ListFolder(folder, names).Failed()) continue;
    const std::string pilot = PilotOfFolder(folder, folderName);
    const std::vector<BackupName> backups = BackupsOf(names, PilotFileNameOfFolder(folderName));
    const bool gone = args.Given("--gone") && os::IsAbsolutePath(pilot) && !os::Exists(pilot);
    std::vector<std::string> removed;
    if (gone) {
      for (const BackupName& backup : backups) removed.push_back(backup.Name);
    } else {
      removed = BackupsToPrune(backups, keep);
    }
    for (const std::string& name : removed) {
      const std::string path = os::JoinPath(folder, name);
      if (const os::OsError error = os::RemoveFile(path); error.Failed()) {
        run.Fail(path, os::ErrorText(error));
      }
    }
    if (gone && names.size() == backups.size() + 1) {
      (void)os::RemoveFile(os::JoinPath(folder, kBackupOriginFile));
      (void)os::RemoveFolder(folder);
    }
  }
  return run.Status();
}

}  // namespace

int RunBackups(Run& run, const Arguments& args) {
  const std::string& root = run.Surroundings().backupRoot;
  if (!args.Given("--prune") && (args.Given("--keep") || args.Given("--gone"))) {
    return run.Usage("--keep and --gone go with --prune");
  }
  if (args.Given("--prune")) return Prune(run, args, root);
  const Format format = FormatOf(args.Value("--format")).value_or(Format::Text);
  std::unique_ptr<OutputFile> output;
  if (const auto status = SendOutput(run, args, output)) return *status;
  std::vector<Copy> copies;
  for (const std::string& folder : FoldersOf(root, args.Files)) AddCopiesIn(root, folder, copies);
  // By the time in their names; one pilot's of one second by their order.
  std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
    if (a.Name.Time != b.Name.Time) return a.Name.Time > b.Name.Time;
    if (a.Name.Sequence != b.Name.Sequence) return a.Name.Sequence > b.Name.Sequence;
    if (a.Name.Nth != b.Name.Nth) return a.Name.Nth > b.Name.Nth;
    return a.Path < b.Path;
  });
  Listing listing(run, format);
  for (const Copy& copy : copies) {
    PilotRecord pilot;
    if (!run.ReadPilot(copy.Path, pilot)) continue;
    if (listing.Json()) {
      AppendJsonObject(listing.Next(), copy, pilot);
    } else {
      AppendTextLine(listing.Next(), copy, pilot);
    }
    if (!listing.Commit()) return run.Status();
  }
  return listing.End();
}

}  // namespace quorvex::cli
