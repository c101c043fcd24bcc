#include "backup/Backup.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "os/Environment.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "os/Shell.h"
#include "os/WriteBeside.h"
#include "pilot/IoError.h"
#include "pilot/PilotHold.h"
#include "text/Ascii.h"

namespace quorvex {
namespace {

// "yyyy-mm-dd hhmmss"
constexpr std::size_t kTimeTextSize = 17;
// Before " #" and a copy's number; a copy of an earlier version had " (n)" or nothing there.
constexpr std::string_view kSequenceMark = " #";
// Numbers taken in turn before giving up: each is taken only by a writer of another spelling of
// the pilot's name, which the writers' lock keeps from writing at the same time.
constexpr unsigned kNumbersTried = 1000;
// The largest number a copy's name is read with: nine digits.
constexpr std::uint32_t kHighestNumber = 999'999'999;

// A pilot's file name split before its extension's dot ("test0", ".plt"); no dot, no extension.
std::pair<std::string_view, std::string_view> StemAndExtension(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {fileName, {}};
  return {fileName.substr(0, dot), fileName.substr(dot)};
}

std::string_view FileNameOf(std::string_view path) {
  return path.substr(os::NameStart(path));
}

std::optional<UtcTime> ParseTime(std::string_view text) {
  if (text.size() != kTimeTextSize || text[4] != '-' || text[7] != '-' || text[10] != ' ') {
    return std::nullopt;
  }
  const std::string_view parts[] = {text.substr(0, 4),  text.substr(5, 2),  text.substr(8, 2),
                                    text.substr(11, 2), text.substr(13, 2), text.substr(15, 2)};
  int fields[std::size(parts)] = {};
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    const std::optional<std::uint32_t> value = AsciiNumber(parts[i]);
    if (!value) return std::nullopt;
    fields[i] = static_cast<int>(*value);
  }
  return UtcTime{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

// The whole of a file: as many bytes as it holds, or an error.
os::OsError ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::uint64_t length = 0;
  if (const os::OsError error = os::FileLength(path, length); error.Failed()) return error;
  // One byte more than it holds, to see it end there.
  bytes.resize(static_cast<std::size_t>(length) + 1);
  std::size_t got = 0;
  if (const os::OsError error = os::ReadStart(path, bytes.data(), bytes.size(), got);
      error.Failed()) {
    return error;
  }
  if (got != length) return {0, kIoReadBeyondEnd};
  bytes.resize(got);
  return {};
}

std::string Failure(const os::OsError& error, const std::string& where) {
  return (error.Number == 0 ? IoMessage(error.Kind) : os::ErrorText(error)) + ": " + where;
}

char Folded(char c) {
  return os::kWindowsConventions ? AsciiLower(c) : c;
}

// True when two names are one name where Windows' conventions hold (ASCII letter case aside)
// and elsewhere alike byte for byte.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Folded(x) == Folded(y); });
}

// The pilot's file name as the backups' names hold it: whole, or cut within
// kLongestPilotNameInBackups bytes between two UTF-8 characters, its extension kept.
std::string NameInBackups(std::string_view fileName) {
  if (fileName.size() <= kLongestPilotNameInBackups) return std::string(fileName);
  auto [stem, extension] = StemAndExtension(fileName);
  if (extension.size() > kLongestPilotNameInBackups / 4) extension = {};
  std::size_t keep = std::min(stem.size(), kLongestPilotNameInBackups - extension.size());
  while (keep > 0 && keep < stem.size() &&
         (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) {
    --keep;
  }
  return std::string(stem.substr(0, keep)) + std::string(extension);
}

BackupOutcome Failed(std::string error) {
  return {BackupOutcome::Result::Failed, {}, std::move(error)};
}

}  // namespace

std::string BackupRoot(const os::Places& places) {
  if (os::kWindowsConventions) {
    if (places.LocalAppData.empty()) return {};
    return os::JoinPath(os::JoinPath(places.LocalAppData, "Quorvex"), "Backups");
  }
  const std::string data = os::UserDataHome(places);
  if (data.empty()) return {};
  return os::JoinPath(os::JoinPath(data, "quorvex"), "backups");
}

std::string PilotBackupFolderName(std::string_view pilotPath) {
  // FNV-1a, over the path as Windows compares names there: without regard to letter case.
  std::uint32_t hash = 2166136261u;
  for (const char c : pilotPath) hash = (hash ^ static_cast<std::uint8_t>(Folded(c))) * 16777619u;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
  return NameInBackups(FileNameOf(pilotPath)) + " " + digits;
}

std::string ShowBackupFolder(const std::string& root) {
  if (root.empty()) return "No folder for backups: neither HOME nor XDG_DATA_HOME is set";
  if (const os::OsError error = os::MakeDirectories(root); error.Failed()) {
    return Failure(error, root);
  }
  if (const std::string failed = os::OpenInFileManager(root); !failed.empty()) {
    return "No file manager could show " + root + " (" + failed + ")";
  }
  return {};
}

std::string BackupFolderOf(const std::string& root, const std::string& pilotPath) {
  return os::JoinPath(root, PilotBackupFolderName(os::FullPathOf(pilotPath)));
}

std::string PilotFileNameOfFolder(std::string_view folderName) {
  const std::size_t space = folderName.rfind(' ');
  return std::string(space == std::string_view::npos ? folderName : folderName.substr(0, space));
}

std::string BackupFileName(std::string_view pilotFileName, const UtcTime& time, unsigned sequence) {
  const auto [stem, extension] = StemAndExtension(pilotFileName);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d%02d%02d", time.Year, time.Month, time.Day,
                time.Hour, time.Minute, time.Second);
  return std::string(stem) + " " + stamp + std::string(kSequenceMark) + std::to_string(sequence) +
         std::string(extension);
}

std::vector<BackupName> BackupsOf(const std::vector<std::string>& names,
                                  std::string_view pilotFileName) {
  const auto [stem, extension] = StemAndExtension(pilotFileName);
  std::vector<BackupName> backups;
  for (const std::string& name : names) {
    std::string_view rest = name;
    if (rest.size() < stem.size() + 1 + kTimeTextSize + extension.size() ||
        !SameName(rest.substr(0, stem.size()), stem) || rest[stem.size()] != ' ' ||
        !SameName(rest.substr(rest.size() - extension.size()), extension)) {
      continue;
    }
    rest = rest.substr(stem.size() + 1, rest.size() - stem.size() - 1 - extension.size());
    const std::optional<UtcTime> time = ParseTime(rest.substr(0, kTimeTextSize));
    if (!time) continue;
    rest = rest.substr(kTimeTextSize);
    BackupName backup{name, *time};
    if (rest.substr(0, kSequenceMark.size()) == kSequenceMark) {
      const std::string_view digits = rest.substr(kSequenceMark.size());
      const std::optional<std::uint32_t> sequence = AsciiNumber(digits, kHighestNumber);
      if (!sequence || *sequence < 1) continue;
      backup.Sequence = *sequence;
    } else if (!rest.empty()) {
      if (rest.size() < 4 || rest.substr(0, 2) != " (" || rest.back() != ')') continue;
      const std::optional<std::uint32_t> nth =
          AsciiNumber(rest.substr(2, rest.size() - 3), kHighestNumber);
      if (!nth || *nth < 2) continue;
      backup.Nth = static_cast<int>(*nth);
    }
    backups.push_back(std::move(backup));
  }
  std::sort(backups.begin(), backups.end(), [](const BackupName& a, const BackupName& b) {
    if (a.Sequence != b.Sequence) return a.Sequence < b.Sequence;
    return a.Time != b.Time ? a.Time < b.Time : a.Nth < b.Nth;
  });
  return backups;
}

std::vector<std::string> BackupsToPrune(const std::vector<BackupName>& oldestFirst,
                                        std::size_t keep) {
  std::vector<std::string> pruned;
  // The first one ever made stays for good.
  for (std::size_t i = 1; i + keep < oldestFirst.size(); ++i) pruned.push_back(oldestFirst[i].Name);
  return pruned;
}

namespace {

// `bytes` written beside the copies in `folder` and moved into the name of the first number from
// `sequence` on that nothing holds, so that no copy ever takes the place of another; `target`
// names it. The failure in words, or empty. `names` gains each name found taken.
std::string WriteNumberedCopy(const std::string& folder, const std::string& fileName,
                              const std::vector<std::uint8_t>& bytes, const UtcTime& now,
                              unsigned sequence, std::vector<std::string>& names,
                              std::string& target) {
  FileBeside beside;
  if (const os::OsError error = beside.Open(folder); error.Failed()) {
    return Failure(error, folder);
  }
  if (const os::OsError error = beside.File().Write(bytes.data(), bytes.size()).Error;
      error.Failed()) {
    return Failure(error, beside.Temporary());
  }
  if (const os::OsError error = beside.Finish(); error.Failed()) {
    return Failure(error, beside.Temporary());
  }
  Placed moved;
  for (unsigned tried = 0; tried < kNumbersTried; ++tried, ++sequence) {
    target = os::JoinPath(folder, BackupFileName(fileName, now, sequence));
    moved = beside.MoveInto(target, false);
    if (!os::IsTaken(moved.Error)) break;
    names.push_back(std::string(FileNameOf(target)));
  }
  if (moved.Error.Failed()) {
    // Named, but perhaps not yet on the disk: not a backup to count on.
    if (moved.Where == folder) (void)os::RemoveFile(target);
    return Failure(moved.Error, moved.Where);
  }
  return {};
}

// The copies of `fileName` among `names` in `folder` thinned to the first and the newest; the
// first that could not be removed, in words, or empty.
std::string PruneCopies(const std::string& folder, const std::string& fileName,
                        const std::vector<std::string>& names) {
  std::string failed;
  for (const std::string& old : BackupsToPrune(BackupsOf(names, fileName))) {
    const std::string path = os::JoinPath(folder, old);
    if (const os::OsError error = os::RemoveFile(path); error.Failed() && failed.empty()) {
      failed = "An old backup could not be removed: " + Failure(error, path);
    }
  }
  return failed;
}

}  // namespace

BackupOutcome BackUpPilot(const std::string& root, const std::string& givenPath,
                          const UtcTime& now) {
  const std::string pilotPath = os::FullPathOf(givenPath);
  std::vector<std::uint8_t> bytes;
  if (const os::OsError error = ReadWhole(pilotPath, bytes); error.Failed()) {
    return Failed(Failure(error, pilotPath));
  }
  if (root.empty()) return Failed("No folder for backups: neither HOME nor XDG_DATA_HOME is set");
  const std::string folderName = PilotBackupFolderName(pilotPath);
  const std::string folder = os::JoinPath(root, folderName);
  if (const os::OsError error = os::MakeDirectories(folder); error.Failed()) {
    return Failed(Failure(error, folder));
  }
  // The copies are matched by the name the folder holds, which may be shortened.
  const std::string fileName = PilotFileNameOfFolder(folderName);
  std::vector<std::string> names;
  if (const os::OsError error = os::ListFolder(folder, names); error.Failed()) {
    return Failed(Failure(error, folder));
  }
  // The folder says whose backups it holds, for a player who looks in and for --gone; a note
  // cut short by a crash would name another file, so it comes into its name whole.
  if (std::find(names.begin(), names.end(), kBackupOriginFile) == names.end()) {
    const std::string line = pilotPath + "\n";
    (void)WriteBeside(os::JoinPath(folder, kBackupOriginFile), {line.begin(), line.end()});
  }
  const std::vector<BackupName> backups = BackupsOf(names, fileName);
  if (!backups.empty()) {
    const std::string newest = os::JoinPath(folder, backups.back().Name);
    std::vector<std::uint8_t> kept;
    if (!ReadWhole(newest, kept).Failed() && kept == bytes) {
      return {BackupOutcome::Result::SameAsNewest, newest, {}};
    }
  }

  std::string target;
  const std::string failed =
      WriteNumberedCopy(folder, fileName, bytes, now,
                        backups.empty() ? 1 : backups.back().Sequence + 1, names, target);
  if (!failed.empty()) return Failed(failed);
  // Only now that the new one is whole may old ones go.
  names.push_back(std::string(FileNameOf(target)));
  return {BackupOutcome::Result::Made, target, PruneCopies(folder, fileName, names)};
}

std::string PilotOfBackupFolder(const std::string& folder) {
  std::vector<std::uint8_t> note;
  if (ReadWhole(os::JoinPath(folder, kBackupOriginFile), note).Failed()) {
    return {};
  }
  std::string pilot(note.begin(), note.end());
  while (!pilot.empty() && (pilot.back() == '\n' || pilot.back() == '\r')) pilot.pop_back();
  return pilot;
}

std::string PilotNamedByFolder(const std::string& folder) {
  const std::string pilot = PilotOfBackupFolder(folder);
  return pilot.empty() ? PilotFileNameOfFolder(folder.substr(os::NameStart(folder))) : pilot;
}

std::vector<std::string> PilotBackupFolders(const std::string& root,
                                            const std::vector<std::string>& pilots,
                                            std::string& unreadable) {
  std::vector<std::string> folders;
  if (!pilots.empty()) {
    for (const std::string& pilot : pilots) {
      const std::string folder = BackupFolderOf(root, pilot);
      folders.push_back(folder.substr(os::NameStart(folder)));
    }
    return folders;
  }
  std::vector<std::string> names;
  if (const os::OsError error = os::ListFolder(root, names); error.Failed()) {
    // No backup made yet: no folder, and nothing in it.
    if (os::Exists(root)) unreadable = os::ErrorText(error) + ": " + root;
    return folders;
  }
  for (std::string& name : names) {
    // Each pilot's folder, whatever its name begins with; nothing else of anyone's.
    if (os::KindOf(os::JoinPath(root, name)) == os::PathKind::Directory) {
      folders.push_back(std::move(name));
    }
  }
  return folders;
}

bool ListPilotBackupFolder(const std::string& folder, std::vector<std::string>& names,
                           std::string& unreadable) {
  const os::OsError error = os::ListFolder(folder, names);
  if (!error.Failed()) return true;
  if (unreadable.empty() && os::Exists(folder)) unreadable = os::ErrorText(error) + ": " + folder;
  return false;
}

FoundBackups FindBackups(const std::string& root, const std::vector<std::string>& pilots) {
  FoundBackups found;
  for (const std::string& folderName : PilotBackupFolders(root, pilots, found.Unreadable)) {
    const std::string folder = os::JoinPath(root, folderName);
    std::vector<std::string> names;
    if (!ListPilotBackupFolder(folder, names, found.Unreadable)) continue;
    const std::string pilot = PilotNamedByFolder(folder);
    for (BackupName& backup : BackupsOf(names, PilotFileNameOfFolder(folderName))) {
      std::string path = os::JoinPath(folder, backup.Name);
      found.Backups.push_back({std::move(backup), std::move(path), pilot});
    }
  }
  std::sort(found.Backups.begin(), found.Backups.end(),
            [](const FoundBackup& a, const FoundBackup& b) {
              if (a.Name.Time != b.Name.Time) return a.Name.Time > b.Name.Time;
              if (a.Name.Sequence != b.Name.Sequence) return a.Name.Sequence > b.Name.Sequence;
              if (a.Name.Nth != b.Name.Nth) return a.Name.Nth > b.Name.Nth;
              return a.Path < b.Path;
            });
  return found;
}

RestoreOutcome RestorePilot(const std::string& root, const std::string& backupPath,
                            const std::string& pilotPath, const UtcTime& now, bool withoutBackup) {
  RestoreOutcome outcome;
  std::vector<std::uint8_t> bytes;
  if (const os::OsError error = ReadWhole(backupPath, bytes); error.Failed()) {
    outcome.Error = Failure(error, backupPath);
    return outcome;
  }
  PilotHold hold;
  if (const std::string failed = hold.Take(pilotPath); !failed.empty()) {
    const bool busy = failed == AnotherWriterText(pilotPath);
    outcome.What = busy ? RestoreOutcome::Result::Busy : RestoreOutcome::Result::Failed;
    outcome.Error = busy ? failed : failed + ": " + pilotPath;
    return outcome;
  }
  if (const os::OsError error = os::MayWrite(pilotPath); error.Failed()) {
    outcome.Error = Failure(error, pilotPath);
    return outcome;
  }
  if (!withoutBackup) {
    const BackupOutcome saved = BackUpPilot(root, pilotPath, now);
    if (saved.What == BackupOutcome::Result::Failed) {
      return {RestoreOutcome::Result::NoBackup, {}, saved.Error};
    }
    outcome.SavedAs = saved.Path;
  }
  os::File file;
  const auto failed = [&](const os::OsError& error) {
    outcome.Error = Failure(error, pilotPath);
    return outcome;
  };
  if (const os::OsError error = file.OpenExisting(pilotPath); error.Failed()) return failed(error);
  // What was backed up is what is overwritten, or nothing is.
  if (!hold.StillTheFile(file)) {
    outcome.Error = std::string(kChangedSinceRead) + ": " + pilotPath;
    return outcome;
  }
  if (const os::OsError error = file.Write(bytes.data(), bytes.size()).Error; error.Failed()) {
    return failed(error);
  }
  if (const os::OsError error = file.SetLength(bytes.size()); error.Failed()) return failed(error);
  if (const os::OsError error = file.Flush(); error.Failed()) return failed(error);
  if (const os::OsError error = file.Close(); error.Failed()) return failed(error);
  outcome.What = RestoreOutcome::Result::Restored;
  return outcome;
}

}  // namespace quorvex
