// Copies of pilot files made before they are written: where they go, what they are called, how
// many stay. A backup is a plain pilot file that any tool, and the game, can open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/Clock.h"
#include "os/Environment.h"
#include "os/Path.h"

namespace quorvex {

// The folder every copy of the program keeps its backups in: quorvex/backups in the user's data
// folder (os::UserDataHome) on POSIX, %LOCALAPPDATA%\Quorvex\Backups on Windows; empty when
// the environment names no such place.
std::string BackupRoot(const os::Places& places);

// Makes the backup folder when it is missing and shows it in the file manager; what failed
// and where, in words, or empty.
std::string ShowBackupFolder(const std::string& root);

// The longest pilot file name the backups' names hold whole; a longer one is shortened there
// (its extension kept), so that every backup's name and path stays within the system's limits.
// Windows' paths stop at 260 characters, the backup folder's own taking some 50 of them.
inline constexpr std::size_t kLongestPilotNameInBackups = os::kWindowsConventions ? 80 : 225;

// The subfolder of one pilot: its file name (shortened as above), a space and 8 hex digits of
// a hash of its full path ("test0.plt 1b3c5d7e"), so that two pilots of one name in two
// folders keep apart. The hash takes the path without regard to ASCII letter case where
// Windows' conventions hold, as Windows compares names.
std::string PilotBackupFolderName(std::string_view pilotPath);
// The subfolder of `root` that holds the backups of the pilot `pilotPath`, however that pilot
// is named (os::FullPathOf).
std::string BackupFolderOf(const std::string& root, const std::string& pilotPath);
// The pilot's file name a subfolder's name begins with ("test0.plt" of "test0.plt 1b3c5d7e").
std::string PilotFileNameOfFolder(std::string_view folderName);
// The file in that subfolder that names the pilot's full path.
inline constexpr char kBackupOriginFile[] = "pilot.txt";

using os::UtcTime;

// A backup's name: the pilot's file name without its extension, a space, the time as
// "yyyy-mm-dd hhmmss", " #" and the copy's number among the pilot's copies, then the pilot's
// own extension: "test0 2026-12-26 101500 #12.plt". The number, not the clock, orders them.
std::string BackupFileName(std::string_view pilotFileName, const UtcTime& time, unsigned sequence);

// One backup of a pilot, known by its name.
struct BackupName {
  std::string Name;
  UtcTime Time;
  // Its number among the pilot's copies; 0 for a name made before copies had numbers
  // ("test0 2026-12-26 101500.plt", "… (2).plt" for the second of one second, Nth 2), which
  // is older than every numbered one.
  unsigned Sequence = 0;
  int Nth = 1;
};
// The names among `names` that are backups of the pilot `pilotFileName` (its name as the
// folder holds it), oldest first: the unnumbered by their time, then the numbered by number.
// Names are matched without regard to ASCII letter case where Windows' conventions hold.
std::vector<BackupName> BackupsOf(const std::vector<std::string>& names,
                                  std::string_view pilotFileName);
// How many backups stay beside the first one ever made.
inline constexpr std::size_t kNewestBackupsKept = 10;
// Of `oldestFirst`, those to remove so that the first and the newest `keep` stay.
std::vector<std::string> BackupsToPrune(const std::vector<BackupName>& oldestFirst,
                                        std::size_t keep = kNewestBackupsKept);

// What backing up a pilot came to.
struct BackupOutcome {
  enum class Result { Made, SameAsNewest, Failed };
  Result What = Result::Failed;
  // The backup made, or the newest one, equal to the pilot, that made a new one needless.
  std::string Path;
  // For Failed: what failed and where, as a player reads it ("Disk full: /home/…").
  std::string Error;
};

// Copies the whole pilot file `pilotPath` into its subfolder of `root` (BackupFolderOf),
// unless its bytes equal the newest backup there. The copy is durable before this returns:
// written beside (FileBeside.h), moved into a name no backup holds, the folder flushed. Then
// the subfolder is thinned to the first backup and the newest kNewestBackupsKept; files that
// are not backups of this pilot are never touched. Nothing is written to the pilot.
BackupOutcome BackUpPilot(const std::string& root, const std::string& pilotPath,
                          const UtcTime& now);

// What putting a backup back came to.
struct RestoreOutcome {
  // Busy: another program kept the pilot for writing (AnotherWriterText).
  enum class Result { Restored, NoBackup, Busy, Failed };
  Result What = Result::Failed;
  // The backup made of what the pilot held before, when one was made (or was there).
  std::string SavedAs;
  // For NoBackup and Failed: what failed and where.
  std::string Error;
};

// Puts the bytes of the backup `backupPath` into the existing file `pilotPath`, in place (the
// file opened, written whole from its start, cut to that length, flushed, closed), so that its
// links, owner and rights stay. The pilot is held for writing first (PilotHold), then, unless
// `withoutBackup`, what it holds is backed up, so that a restore can be undone, and it is
// written only while it is still the file held, unchanged. NoBackup: that backup could not be
// made, and nothing was written.
RestoreOutcome RestorePilot(const std::string& root, const std::string& backupPath,
                            const std::string& pilotPath, const UtcTime& now, bool withoutBackup);
// The pilot the folder of a pilot's backups names in its note, or empty.
std::string PilotOfBackupFolder(const std::string& folder);

// A backup among the backups: its name, where it is and the pilot it came from (the note's,
// or the folder's file name when it has none).
struct FoundBackup {
  BackupName Name;
  std::string Path;
  std::string Pilot;
};
struct FoundBackups {
  // Newest first: by the time in their names, one pilot's of one second by their order.
  std::vector<FoundBackup> Backups;
  // A folder that is there and cannot be read, and why, in words; empty when none.
  std::string Unreadable;
};
// The backups under `root` of the pilots `pilots`, or of every pilot when none are given. A
// pilot with no backup yet has no folder: that is no error.
FoundBackups FindBackups(const std::string& root, const std::vector<std::string>& pilots);
// The names of the pilots' folders under `root`: those of `pilots`, or every one; `unreadable`
// as FindBackups tells it.
std::vector<std::string> PilotBackupFolders(const std::string& root,
                                            const std::vector<std::string>& pilots,
                                            std::string& unreadable);
// Lists a pilot's folder of backups into `names`; false when it cannot, and then, unless
// `unreadable` already tells of one, a folder that is there is told there (no folder: no
// backup yet, no error).
bool ListPilotBackupFolder(const std::string& folder, std::vector<std::string>& names,
                           std::string& unreadable);
// The pilot a folder of its backups came from: its note's, or the folder's file name.
std::string PilotNamedByFolder(const std::string& folder);

}  // namespace quorvex
