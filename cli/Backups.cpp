// quorvex-cli backups: the copies made before pilot files were written, newest first, each with
// the name and rating inside it and the pilot it came from.
#include <algorithm>
#include <cstdio>

#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Output.h"
#include "pilot/Backup.h"
#include "pilot/MissionReport.h"
#include "pilot/OsFile.h"

namespace quorvex::cli {
namespace {

struct Copy {
  BackupName Name;
  std::string Path;
  std::string Pilot;
};

// The pilot a folder of backups names in its note; the folder's own name when it has none.
std::string PilotOfFolder(const std::string& folder, const std::string& folderName) {
  std::uint8_t text[4096];
  std::size_t got = 0;
  if (os::ReadStart(os::JoinPath(folder, kBackupOriginFile), text, sizeof text, got).Failed()) {
    return PilotFileNameOfFolder(folderName);
  }
  std::string pilot(text, text + got);
  while (!pilot.empty() && (pilot.back() == '\n' || pilot.back() == '\r')) pilot.pop_back();
  return pilot;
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
  const auto ratingName = RatingName(pilot.Rating);
  line += os::LocalTimeText(SecondsSinceEpoch(copy.Name.Time));
  line += '\t';
  line += Escaped(NameUtf8(pilot));
  line += '\t';
  AppendDecimal(line, pilot.Rating);
  line += '\t';
  line += ratingName ? *ratingName : "none";
  line += '\t';
  line += PathField(copy.Pilot);
  line += '\t';
  line += PathField(copy.Path);
  line += '\n';
}

void AppendJsonObject(std::string& object, const Copy& copy, const PilotRecord& pilot) {
  object += "  {\n";
  AppendJsonKey(object, 4, "time");
  AppendJsonString(object, os::LocalTimeText(SecondsSinceEpoch(copy.Name.Time)));
  object += ",\n";
  AppendJsonKey(object, 4, "utc");
  AppendJsonString(object, UtcText(copy.Name.Time));
  object += ",\n";
  AppendJsonKey(object, 4, "name");
  AppendJsonString(object, NameUtf8(pilot));
  object += ",\n";
  AppendJsonKey(object, 4, "rating");
  AppendDecimal(object, pilot.Rating);
  object += ",\n";
  AppendJsonKey(object, 4, "ratingName");
  AppendJsonRatingName(object, pilot.Rating);
  object += ",\n";
  AppendJsonKey(object, 4, "pilot");
  AppendJsonString(object, ShownPath(copy.Pilot));
  object += ",\n";
  AppendJsonKey(object, 4, "backup");
  AppendJsonString(object, ShownPath(copy.Path));
  object += "\n  }";
}

}  // namespace

int RunBackups(Run& run, const Arguments& args) {
  const Format format = FormatOf(args.Value("--format")).value_or(Format::Text);
  std::unique_ptr<OutputFile> output;
  if (const auto status = SendOutput(run, args, output)) return *status;
  const std::string& root = run.Surroundings().backupRoot;
  std::vector<Copy> copies;
  if (args.Files.empty()) {
    // No backup made yet: no folder, and nothing to list.
    std::vector<std::string> folders;
    if (!os::ListFolder(root, folders).Failed()) {
      for (const std::string& folder : folders) {
        if (!folder.empty() && folder[0] != '.') AddCopiesIn(root, folder, copies);
      }
    }
  } else {
    for (const std::string_view file : args.Files) {
      const std::string folder = BackupFolderOf(root, std::string(file));
      AddCopiesIn(root, std::string(folder.substr(os::NameStart(folder))), copies);
    }
  }
  std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
    if (a.Name.Time != b.Name.Time) return a.Name.Time > b.Name.Time;
    if (a.Name.Nth != b.Name.Nth) return a.Name.Nth > b.Name.Nth;
    return a.Path < b.Path;
  });
  JsonArray all(run);
  for (const Copy& copy : copies) {
    PilotRecord pilot;
    if (!run.ReadPilot(copy.Path, pilot)) continue;
    if (format == Format::Json) {
      AppendJsonObject(all.Next(), copy, pilot);
    } else {
      AppendTextLine(run.Pending(), copy, pilot);
    }
    if (!run.Commit()) return run.Status();
  }
  if (format == Format::Json && !all.Close()) return run.Status();
  run.EndOutput();
  return run.Status();
}

}  // namespace quorvex::cli
