// quorvex-cli restore: a backup's bytes put back into the pilot file it came from, in place,
// after a backup of what that file held, so that a restore can itself be undone.
#include "backup/Backup.h"
#include "cli/Commands.h"
#include "os/Clock.h"
#include "os/File.h"
#include "os/Path.h"

namespace quorvex::cli {

int RunRestore(Run& run, const Arguments& args) {
  if (args.Files.size() > 2) return run.Usage("restore takes a BACKUP and at most one FILE");
  const std::string backup(args.Files.front());
  // The backup is named as what is missing, before the pilot it would go into.
  if (const os::PathKind kind = os::KindOf(backup); kind != os::PathKind::Regular) {
    run.Fail(backup, std::string(os::KindText(kind)));
    return run.Status();
  }
  std::string pilot;
  for (const std::string_view file : args.Files) pilot = std::string(file);
  if (args.Files.size() == 1) {
    pilot = PilotOfBackupFolder(os::ParentFolder(backup));
    if (pilot.empty()) {
      run.Fail(backup, "no note of the pilot it came from beside it; name the FILE to restore to");
      return run.Status();
    }
  }
  if (const os::PathKind kind = os::KindOf(pilot); kind != os::PathKind::Regular) {
    run.Fail(pilot, std::string(os::KindText(kind)));
    return run.Status();
  }
  if (RefusedWhileTheGameRuns(run, args, pilot)) return run.Status();
  const RestoreOutcome restored = RestorePilot(run.Surroundings().backupRoot, backup, pilot,
                                               os::UtcNow(), args.Given("--no-backup"));
  switch (restored.What) {
    case RestoreOutcome::Result::Restored:
      break;
    case RestoreOutcome::Result::Busy:
      run.Fail(restored.Error);
      break;
    case RestoreOutcome::Result::NoBackup:
      run.Refuse(kExitNoBackup, pilot,
                 "no backup of what it holds could be made (" + restored.Error +
                     "); nothing written (--no-backup writes without one)");
      break;
    case RestoreOutcome::Result::Failed:
      run.Fail(pilot, restored.Error + (restored.SavedAs.empty()
                                            ? std::string()
                                            : "; what it held before is in " + restored.SavedAs));
      break;
  }
  return run.Status();
}

}  // namespace quorvex::cli
