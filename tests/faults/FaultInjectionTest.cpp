// Every system call of every file operation fails once, in turn, in each way it can: with an
// error, moving a third of the bytes asked, or moving none. Each row says what the operation must
// then report and what must become of its files; none may leave a descriptor open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "backup/Backup.h"
#include "behaviour/WindowBehaviour.h"
#include "cli/Cli.h"
#include "cli/StandardSink.h"
#include "os/File.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "os/Stream.h"
#include "pilot/IoError.h"
#include "pilot/MissionReport.h"
#include "pilot/PilotFile.h"
#include "pilot/Settings.h"
#include "tests/behaviour/FakeWindow.h"
#include "tests/faults/FaultyCalls.h"
#include "tests/support/PilotImage.h"
#include "tests/support/Raised.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

using test::Bytes;
using test::Call;
using test::FakeWindow;
using test::Fault;
using test::FaultPlan;
using test::Form;
using test::PilotImage;
using test::Raised;

using Census = std::map<Call, int>;

// What one run under a fault gave.
struct Seen {
  std::string outcome;
  std::string after;
  Census counts;
  bool struck = false;
  std::set<int> leftOpen;
  bool closeOnExec = true;
};

constexpr Call kCalls[] = {Call::Open,  Call::Read,   Call::Write,  Call::Close, Call::Stat,
                           Call::Chmod, Call::Rename, Call::Unlink, Call::Flush, Call::Lock};

// Runs `operation` under `fault`; its answer is the outcome.
Seen Under(const Fault& fault, const std::function<std::string()>& operation) {
  Seen seen;
  FaultPlan plan(fault);
  seen.outcome = operation();
  for (const Call call : kCalls) {
    if (plan.Count(call) > 0) seen.counts[call] = plan.Count(call);
  }
  seen.struck = plan.Struck();
  seen.leftOpen = plan.OpenDescriptors();
  seen.closeOnExec = plan.EveryOpenClosesOnExec();
  return seen;
}

// One call failed one way, and what must follow.
struct Row {
  Call call;
  int nth;
  Form form;
  std::string outcome;
  std::string after;
  int error = EIO;
};

std::string Label(const Row& row) {
  return test::CallName(row.call) + " " + std::to_string(row.nth) + " " + test::FormName(row.form) +
         " (errno " + std::to_string(row.error) + ")";
}

// The ways a call can fail: only reads and writes move bytes, and a write can take a part and
// then refuse the rest, as a disk that fills does.
std::vector<Form> FormsOf(Call call) {
  if (call == Call::Read) return {Form::Error, Form::Short, Form::Zero};
  if (call == Call::Write) return {Form::Error, Form::Short, Form::Zero, Form::ShortThenError};
  return {Form::Error};
}

// Checks the calls a clean run makes against `census`, that the table has a row for each of
// them failed each way, and then each row. An open, read, write or close interrupted by a
// signal (EINTR) gives the clean run's outcome, every one of them.
void CheckEveryCall(const Census& census, const std::vector<Row>& rows,
                    const std::function<Seen(const Fault&)>& attempt) {
  const Seen clean = attempt({});
  EXPECT_EQ(clean.counts, census) << "the calls of a run with no fault";
  for (const auto& [call, count] : census) {
    if (call != Call::Open && call != Call::Read && call != Call::Write && call != Call::Close) {
      continue;
    }
    for (int nth = 1; nth <= count; ++nth) {
      const Seen interrupted = attempt({call, nth, Form::Error, EINTR});
      const std::string label = test::CallName(call) + " " + std::to_string(nth) + " interrupted";
      EXPECT_TRUE(interrupted.struck) << label;
      EXPECT_EQ(interrupted.outcome, clean.outcome) << label;
      EXPECT_EQ(interrupted.after, clean.after) << label;
      EXPECT_TRUE(interrupted.leftOpen.empty()) << label << ": a descriptor left open";
    }
  }
  for (const auto& [call, count] : census) {
    for (int nth = 1; nth <= count; ++nth) {
      for (const Form form : FormsOf(call)) {
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const Row& row) {
          return row.call == call && row.nth == nth && row.form == form && row.error == EIO;
        });
        EXPECT_TRUE(listed) << "no row for " << test::CallName(call) << " " << nth << " "
                            << test::FormName(form);
      }
    }
  }
  for (const Row& row : rows) {
    const Seen seen = attempt({row.call, row.nth, row.form, row.error});
    EXPECT_TRUE(seen.struck) << Label(row) << ": no such call";
    EXPECT_EQ(seen.outcome, row.outcome) << Label(row);
    EXPECT_EQ(seen.after, row.after) << Label(row);
    EXPECT_TRUE(seen.leftOpen.empty()) << Label(row) << ": a descriptor left open";
    EXPECT_TRUE(seen.closeOnExec) << Label(row) << ": a descriptor a child would inherit";
  }
}

// The name `bytes` go by among `named`; "absent" for no file.
std::string Which(const std::string& path, const std::map<std::string, Bytes>& named) {
  if (!test::Exists(path)) return "absent";
  const Bytes bytes = test::ReadBytes(path);
  for (const auto& [name, expected] : named) {
    if (bytes == expected) return name;
  }
  return "other bytes (" + std::to_string(bytes.size()) + ")";
}

Bytes Text(std::string_view text) {
  return {text.begin(), text.end()};
}

// --- The pilot file ---

constexpr std::uint8_t kEarlier = 0xEE;

bool SameTables(const PilotRecord& a, const PilotRecord& b) {
  for (std::size_t t = 0; t < a.Tables.size(); ++t) {
    for (std::size_t r = 0; r < a.Tables[t].Records.size(); ++r) {
      if (a.Tables[t].Records[r].Bytes != b.Tables[t].Records[r].Bytes) return false;
    }
  }
  return true;
}

// The fields of `pilot` that hold the file's bytes; the others must hold their earlier ones.
std::string FieldsRead(const Bytes& file, const PilotRecord& pilot) {
  const PilotRecord earlier = test::FilledPilot(kEarlier);
  // Records past a table's missions are no file bytes: they keep the earlier ones.
  PilotRecord read = earlier;
  if (DecodePilotStart(file.data(), file.size(), read) != 0) return "a short fixture";
  std::string fields;
  auto field = [&](const char* name, bool fromFile, bool kept) {
    if (fromFile) fields += std::string(fields.empty() ? "" : " ") + name;
    if (!fromFile && !kept) fields += std::string(fields.empty() ? "" : " ") + "mixed " + name;
  };
  field("name", pilot.Name == read.Name, pilot.Name == earlier.Name);
  field("rating", pilot.Rating == read.Rating, pilot.Rating == earlier.Rating);
  field("tables", SameTables(pilot, read), SameTables(pilot, earlier));
  return fields.empty() ? "none" : fields;
}

TEST(EveryCallFails, ReadPilotFile) {
  PilotImage image;
  image.Name("Wedge").Rating(9).Mission(MissionCategory::ImperialCombat, 250, 77, 88);
  const test::TempPilot pilot(image);
  const std::string& path = pilot.Path();
  const auto attempt = [&](const Fault& fault) {
    PilotRecord pilot = test::FilledPilot(kEarlier);
    Seen seen = Under(fault, [&] { return "count " + std::to_string(ReadPilotFile(path, pilot)); });
    seen.after = FieldsRead(image.Bytes(), pilot);
    EXPECT_EQ(test::ReadBytes(path), image.Bytes()) << "a read changed the file";
    return seen;
  };
  // The reads: the name, the rating, and the tables in two, one each side of the wide gap
  // between Rebel Combat and Imperial Training.
  CheckEveryCall({{Call::Open, 3}, {Call::Read, 4}, {Call::Close, 3}},
                 {
                     {Call::Open, 1, Form::Error, "count 2", "rating tables"},
                     {Call::Open, 2, Form::Error, "count 3", "name tables"},
                     {Call::Open, 3, Form::Error, "count 1", "name rating"},
                     {Call::Read, 1, Form::Error, "count 1", "rating tables"},
                     {Call::Read, 1, Form::Short, "count 0", "name rating tables"},
                     {Call::Read, 1, Form::Zero, "count 1", "rating tables"},
                     // A third of one byte is none.
                     {Call::Read, 2, Form::Error, "count 1", "name tables"},
                     {Call::Read, 2, Form::Short, "count 1", "name tables"},
                     {Call::Read, 2, Form::Zero, "count 1", "name tables"},
                     {Call::Read, 3, Form::Error, "count 1", "name rating"},
                     {Call::Read, 3, Form::Short, "count 0", "name rating tables"},
                     {Call::Read, 3, Form::Zero, "count 1", "name rating"},
                     // The Rebel tables read, the Imperial ones not.
                     {Call::Read, 4, Form::Error, "count 1", "name rating mixed tables"},
                     {Call::Read, 4, Form::Short, "count 0", "name rating tables"},
                     {Call::Read, 4, Form::Zero, "count 1", "name rating mixed tables"},
                     // The two reopens count their closes, and the second one failed skips
                     // the tables; the final close is never counted.
                     {Call::Close, 1, Form::Error, "count 1", "name rating tables"},
                     {Call::Close, 2, Form::Error, "count 1", "name rating"},
                     {Call::Close, 3, Form::Error, "count 0", "name rating tables"},
                 },
                 attempt);
}

TEST(EveryCallFails, WritePilotFields) {
  test::TempDir dir;
  const std::string path = dir.File("pilot.plt");
  // A name of 13 characters, as the game writes one: its 13th goes with it.
  PilotImage image;
  image.Name("Wedge").Rating(9);
  Bytes base = image.Bytes();
  base[12] = 'M';
  const auto with = [&](const char* name, std::uint8_t rating, std::uint8_t thirteenth) {
    Bytes bytes = base;
    const auto stored = NameBytes(name);
    std::copy(stored.begin(), stored.end(), bytes.begin());
    bytes[12] = thirteenth;
    bytes[kRatingOffset] = rating;
    return bytes;
  };
  const std::map<std::string, Bytes> files = {
      {"unchanged", base},
      {"name", with("Biggs", 9, 0)},
      {"rating", with("Wedge", 17, 'M')},
      {"name rating", with("Biggs", 17, 0)},
      {"name rating, its 13th kept", with("Biggs", 17, 'M')},
      // The first third of the new name over the old one: "Bigg" over "Wedge".
      {"part of the name, rating", with("Bigge", 17, 'M')}};
  const auto attempt = [&](const Fault& fault) {
    test::WriteBytes(path, base);
    Seen seen = Under(fault, [&] {
      return "count " + std::to_string(WritePilotFields(path, NameBytes("Biggs"), 17));
    });
    seen.after = Which(path, files);
    return seen;
  };
  // The name's 13 bytes read, then written; the reopen; the rating written.
  CheckEveryCall({{Call::Open, 2}, {Call::Read, 1}, {Call::Write, 2}, {Call::Close, 2}},
                 {
                     {Call::Open, 1, Form::Error, "count 2", "rating"},
                     {Call::Open, 2, Form::Error, "count 3", "name"},
                     // Unread, the 13th byte is not known to follow a name: it stays.
                     {Call::Read, 1, Form::Error, "count 0", "name rating, its 13th kept"},
                     // The rest follows in a second read.
                     {Call::Read, 1, Form::Short, "count 0", "name rating"},
                     {Call::Read, 1, Form::Zero, "count 0", "name rating, its 13th kept"},
                     {Call::Write, 1, Form::Error, "count 1", "rating"},
                     // The rest of the name follows in a second write.
                     {Call::Write, 1, Form::Short, "count 0", "name rating"},
                     {Call::Write, 1, Form::Zero, "count 1", "rating"},
                     // A disk that took a third of the name and refused the rest.
                     {Call::Write, 1, Form::ShortThenError, "count 1", "part of the name, rating"},
                     {Call::Write, 2, Form::Error, "count 1", "name"},
                     {Call::Write, 2, Form::Short, "count 1", "name"},
                     {Call::Write, 2, Form::Zero, "count 1", "name"},
                     {Call::Write, 2, Form::ShortThenError, "count 1", "name"},
                     {Call::Close, 1, Form::Error, "count 1", "name rating"},
                     {Call::Close, 2, Form::Error, "count 0", "name rating"},
                 },
                 attempt);
}

// --- The backup before a pilot is written ---

// `text` with the backups' folder and the pilot by what they are, FOLDER and PILOT, and the
// temporary's free name as TEMPORARY.
std::string Placed(std::string text, const std::string& folder, const std::string& pilot) {
  for (const auto& [path, name] : {std::pair{folder, "FOLDER"}, {pilot, "PILOT"}}) {
    for (std::size_t at; (at = text.find(path)) != std::string::npos;) {
      text.replace(at, path.size(), name);
    }
  }
  return std::regex_replace(text, std::regex(R"(\.quorvex-[0-9a-f]{8}\.tmp)"), "TEMPORARY");
}

// What a pilot's backup folder holds after a backup: the new copy (by its number) and whether
// it holds the pilot's bytes, whether the oldest after the first went, and what else stayed.
std::string BackupsLeft(const std::string& folder, const std::string& oldest, const Bytes& now) {
  std::vector<std::string> names;
  EXPECT_FALSE(os::ListFolder(folder, names).Failed());
  std::string made = "backup absent";
  bool partial = false;
  for (const std::string& name : names) {
    if (name[0] == '.') partial = true;
    if (name.rfind("test0 2026-12-26 101500 #", 0) == 0) {
      made = "backup " + name.substr(24, name.size() - 24 - 4) + " " +
             Which(os::JoinPath(folder, name), {{"whole", now}});
    }
  }
  return made + (test::Exists(os::JoinPath(folder, oldest)) ? ", oldest kept" : ", oldest pruned") +
         (partial ? ", a part left" : "");
}

// A pilot with ten backups and the first one ever made, named as an earlier version named them:
// a new one removes the oldest of the ten. Whatever fails, the pilot keeps its bytes, no part
// of a backup stays under a backup's name or any other, and the failure is told with the place
// it happened.
TEST(EveryCallFails, BackUpPilot) {
  test::TempDir dir;
  const std::string pilot = dir.File("test0.plt");
  const std::string root = dir.File("backups");
  const std::string folder = os::JoinPath(root, PilotBackupFolderName(pilot));
  const Bytes now(253754, 0x5A);
  const UtcTime noon{2026, 12, 26, 10, 15, 0};
  const std::string oldest = "test0 2026-01-01 000001.plt";
  const auto attempt = [&](const Fault& fault) {
    std::filesystem::remove_all(root);
    EXPECT_FALSE(os::MakeDirectories(folder).Failed());
    test::WriteBytes(os::JoinPath(folder, "pilot.txt"), Text(pilot + "\n"));
    for (int i = 0; i < 11; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "test0 2026-01-01 0000%02d.plt", i);
      test::WriteBytes(os::JoinPath(folder, name), Bytes(100, static_cast<std::uint8_t>(i)));
    }
    test::WriteBytes(pilot, now);
    BackupOutcome outcome;
    Seen seen = Under(fault, [&] {
      outcome = BackUpPilot(root, pilot, noon);
      switch (outcome.What) {
        case BackupOutcome::Result::Made:
          return outcome.Error.empty() ? std::string("made") : "made, told " + outcome.Error;
        case BackupOutcome::Result::SameAsNewest:
          return std::string("same");
        case BackupOutcome::Result::Failed:
          break;
      }
      return "failed: " + outcome.Error;
    });
    seen.outcome = Placed(seen.outcome, folder, pilot);
    seen.after = BackupsLeft(folder, oldest, now) +
                 (test::ReadBytes(pilot) == now ? "" : ", the pilot changed");
    return seen;
  };
  const std::string io = "Input/output error: ";
  const std::string partial = "FOLDER/TEMPORARY";
  const std::string none = "backup absent, oldest kept";
  const std::string whole = "backup #1 whole, oldest pruned";
  // Reading the pilot: its length, its kind, then it and the end; the folder made; then the
  // newest backup read the same way, to compare; a temporary of ours made, locked, written,
  // flushed, closed and moved into the first free number; the folder flushed; the oldest of
  // the ten removed.
  CheckEveryCall(
      {{Call::Open, 4},
       {Call::Read, 4},
       {Call::Write, 1},
       {Call::Close, 4},
       {Call::Stat, 5},
       {Call::Rename, 1},
       {Call::Unlink, 1},
       {Call::Flush, 2},
       {Call::Lock, 1}},
      {
          {Call::Stat, 1, Form::Error, "failed: " + io + "PILOT", none},
          // Not known to be a FIFO: read at positions, as it can be.
          {Call::Stat, 2, Form::Error, "made", whole},
          {Call::Open, 1, Form::Error, "failed: " + io + "PILOT", none},
          {Call::Read, 1, Form::Error, "failed: " + io + "PILOT", none},
          {Call::Read, 1, Form::Short, "made", whole},
          // Fewer bytes than the file holds are no copy of it.
          {Call::Read, 1, Form::Zero, "failed: Read beyond end of file: PILOT", none},
          {Call::Read, 2, Form::Error, "failed: " + io + "PILOT", none},
          {Call::Read, 2, Form::Short, "made", whole},
          {Call::Read, 2, Form::Zero, "made", whole},
          {Call::Close, 1, Form::Error, "failed: " + io + "PILOT", none},
          // The folder there already, whatever a look at it says.
          {Call::Stat, 3, Form::Error, "made", whole},
          // The newest backup unread: a new one is made, never one skipped.
          {Call::Stat, 4, Form::Error, "made", whole},
          {Call::Stat, 5, Form::Error, "made", whole},
          {Call::Open, 2, Form::Error, "made", whole},
          {Call::Read, 3, Form::Error, "made", whole},
          {Call::Read, 3, Form::Short, "made", whole},
          {Call::Read, 3, Form::Zero, "made", whole},
          {Call::Read, 4, Form::Error, "made", whole},
          {Call::Read, 4, Form::Short, "made", whole},
          {Call::Read, 4, Form::Zero, "made", whole},
          {Call::Close, 2, Form::Error, "made", whole},
          {Call::Open, 3, Form::Error, "failed: " + io + "FOLDER", none},
          // A temporary nobody can tell in use is still written whole.
          {Call::Lock, 1, Form::Error, "made", whole},
          {Call::Write, 1, Form::Error, "failed: " + io + partial, none},
          {Call::Write, 1, Form::Short, "made", whole},
          {Call::Write, 1, Form::Zero, "failed: Disk full: " + partial, none},
          {Call::Write, 1, Form::ShortThenError, "failed: " + io + partial, none},
          {Call::Flush, 1, Form::Error, "failed: " + io + partial, none},
          {Call::Close, 3, Form::Error, "failed: " + io + partial, none},
          {Call::Rename, 1, Form::Error, "failed: " + io + "FOLDER/test0 2026-12-26 101500 #1.plt",
           none},
          // Another writer's copy in that name: the next number.
          {Call::Rename, 1, Form::Error, "made", "backup #2 whole, oldest pruned", EEXIST},
          // A backup not known to be on the disk is none.
          {Call::Open, 4, Form::Error, "failed: " + io + "FOLDER", none},
          {Call::Flush, 2, Form::Error, "failed: " + io + "FOLDER", none},
          // A file system that cannot flush a folder at all keeps the copy.
          {Call::Flush, 2, Form::Error, "made", whole, EINVAL},
          {Call::Flush, 2, Form::Error, "made", whole, EOPNOTSUPP},
          {Call::Close, 4, Form::Error, "made", whole},
          {Call::Unlink, 1, Form::Error,
           "made, told An old backup could not be removed: " + io + "FOLDER/" + oldest,
           "backup #1 whole, oldest kept"},
      },
      attempt);
}

// A backup put back into its pilot, after a copy of what the pilot held: whatever fails, the
// pilot holds its own bytes or the backup's (never a part), and the message names the copy of
// what it held once that copy exists.
TEST(EveryCallFails, RestorePilot) {
  test::TempDir dir;
  const std::string pilot = dir.File("test0.plt");
  const std::string root = dir.File("backups");
  const std::string folder = os::JoinPath(root, PilotBackupFolderName(pilot));
  const Bytes held(253754, 0x5A);
  const Bytes kept(253754, 0x11);
  const std::string backup = os::JoinPath(folder, "test0 2026-01-01 000000.plt");
  const std::string copy = os::JoinPath(folder, "test0 2026-12-26 101500 #1.plt");
  const auto attempt = [&](const Fault& fault) {
    std::filesystem::remove_all(root);
    EXPECT_FALSE(os::MakeDirectories(folder).Failed());
    test::WriteBytes(os::JoinPath(folder, "pilot.txt"), Text(pilot + "\n"));
    test::WriteBytes(backup, kept);
    test::WriteBytes(pilot, held);
    Seen seen = Under(fault, [&] {
      const RestoreOutcome outcome =
          RestorePilot(root, backup, pilot, {2026, 12, 26, 10, 15, 0}, false);
      std::string said;
      switch (outcome.What) {
        case RestoreOutcome::Result::Restored:
          said = "restored";
          break;
        case RestoreOutcome::Result::NoBackup:
          said = "no backup: " + outcome.Error;
          break;
        case RestoreOutcome::Result::Busy:
          said = "busy: " + outcome.Error;
          break;
        case RestoreOutcome::Result::Failed:
          said = "failed: " + outcome.Error +
                 (outcome.SavedAs.empty() ? "" : ", saved as " + outcome.SavedAs);
          break;
      }
      return said;
    });
    seen.outcome = Placed(seen.outcome, folder, pilot);
    seen.after = "pilot " + Which(pilot, {{"held", held}, {"restored", kept}}) + ", copy " +
                 Which(copy, {{"whole", held}});
    return seen;
  };
  const std::string io = "Input/output error: ";
  const std::string fromBackup = "failed: " + io + "FOLDER/test0 2026-01-01 000000.plt";
  const std::string partial = "FOLDER/TEMPORARY";
  const std::string savedAs = ", saved as FOLDER/test0 2026-12-26 101500 #1.plt";
  const std::string untouched = "pilot held, copy absent";
  const std::string done = "pilot restored, copy whole";
  const std::string changed =
      "failed: changed by another program since it was read; nothing written: PILOT" + savedAs;
  // The backup read (its length and kind, it, its end); the pilot held (opened, locked, its
  // stamp taken); the pilot backed up as Save's backup is (its length and kind, it and its end,
  // the folder, the newest copy, which differs, a temporary of ours locked, written, flushed,
  // moved, the folder flushed); then the pilot opened, both stamps compared, written, cut,
  // flushed and closed, and let go.
  CheckEveryCall(
      {{Call::Open, 7},
       {Call::Read, 6},
       {Call::Write, 2},
       {Call::Close, 7},
       {Call::Stat, 10},
       {Call::Rename, 1},
       {Call::Flush, 3},
       {Call::Lock, 2}},
      {
          {Call::Stat, 1, Form::Error, fromBackup, untouched},
          {Call::Stat, 2, Form::Error, "restored", done},
          {Call::Open, 1, Form::Error, fromBackup, untouched},
          {Call::Read, 1, Form::Error, fromBackup, untouched},
          {Call::Read, 1, Form::Short, "restored", done},
          {Call::Read, 1, Form::Zero,
           "failed: Read beyond end of file: FOLDER/test0 2026-01-01 000000.plt", untouched},
          {Call::Read, 2, Form::Error, fromBackup, untouched},
          {Call::Read, 2, Form::Short, "restored", done},
          {Call::Read, 2, Form::Zero, "restored", done},
          {Call::Close, 1, Form::Error, fromBackup, untouched},
          // The pilot not held: nothing backed up, nothing written.
          {Call::Open, 2, Form::Error, "failed: " + io + "PILOT", untouched},
          {Call::Lock, 1, Form::Error, "failed: " + io + "PILOT", untouched},
          // A file system with no locks has no other writer to wait for.
          {Call::Lock, 1, Form::Error, "restored", done, ENOLCK},
          {Call::Stat, 3, Form::Error, "failed: " + io + "PILOT", untouched},
          // No copy of what the pilot holds: nothing written.
          {Call::Stat, 4, Form::Error, "no backup: " + io + "PILOT", untouched},
          {Call::Stat, 5, Form::Error, "restored", done},
          {Call::Open, 3, Form::Error, "no backup: " + io + "PILOT", untouched},
          {Call::Read, 3, Form::Error, "no backup: " + io + "PILOT", untouched},
          {Call::Read, 3, Form::Short, "restored", done},
          {Call::Read, 3, Form::Zero, "no backup: Read beyond end of file: PILOT", untouched},
          {Call::Read, 4, Form::Error, "no backup: " + io + "PILOT", untouched},
          {Call::Read, 4, Form::Short, "restored", done},
          {Call::Read, 4, Form::Zero, "restored", done},
          {Call::Close, 2, Form::Error, "no backup: " + io + "PILOT", untouched},
          {Call::Stat, 6, Form::Error, "restored", done},
          {Call::Stat, 7, Form::Error, "restored", done},
          {Call::Stat, 8, Form::Error, "restored", done},
          {Call::Open, 4, Form::Error, "restored", done},
          {Call::Read, 5, Form::Error, "restored", done},
          {Call::Read, 5, Form::Short, "restored", done},
          {Call::Read, 5, Form::Zero, "restored", done},
          {Call::Read, 6, Form::Error, "restored", done},
          {Call::Read, 6, Form::Short, "restored", done},
          {Call::Read, 6, Form::Zero, "restored", done},
          {Call::Close, 3, Form::Error, "restored", done},
          {Call::Open, 5, Form::Error, "no backup: " + io + "FOLDER", untouched},
          {Call::Lock, 2, Form::Error, "restored", done},
          {Call::Write, 1, Form::Error, "no backup: " + io + partial, untouched},
          {Call::Write, 1, Form::Short, "restored", done},
          {Call::Write, 1, Form::Zero, "no backup: Disk full: " + partial, untouched},
          {Call::Write, 1, Form::ShortThenError, "no backup: " + io + partial, untouched},
          {Call::Flush, 1, Form::Error, "no backup: " + io + partial, untouched},
          {Call::Close, 4, Form::Error, "no backup: " + io + partial, untouched},
          {Call::Rename, 1, Form::Error,
           "no backup: " + io + "FOLDER/test0 2026-12-26 101500 #1.plt", untouched},
          {Call::Open, 6, Form::Error, "no backup: " + io + "FOLDER", untouched},
          {Call::Flush, 2, Form::Error, "no backup: " + io + "FOLDER", untouched},
          {Call::Close, 5, Form::Error, "restored", done},
          // Writing the pilot: the copy of what it held is named.
          {Call::Open, 7, Form::Error, "failed: " + io + "PILOT" + savedAs,
           "pilot held, copy whole"},
          // Not known to be the file held, unchanged: not written.
          {Call::Stat, 9, Form::Error, changed, "pilot held, copy whole"},
          {Call::Stat, 10, Form::Error, changed, "pilot held, copy whole"},
          {Call::Write, 2, Form::Error, "failed: " + io + "PILOT" + savedAs,
           "pilot held, copy whole"},
          {Call::Write, 2, Form::Short, "restored", done},
          {Call::Write, 2, Form::Zero, "failed: Disk full: PILOT" + savedAs,
           "pilot held, copy whole"},
          // A part of the backup over what it held, which the copy keeps.
          {Call::Write, 2, Form::ShortThenError, "failed: " + io + "PILOT" + savedAs,
           "pilot other bytes (253754), copy whole"},
          {Call::Flush, 3, Form::Error, "failed: " + io + "PILOT" + savedAs, done},
          {Call::Close, 6, Form::Error, "failed: " + io + "PILOT" + savedAs, done},
          // Letting the pilot go after the write.
          {Call::Close, 7, Form::Error, "restored", done},
      },
      attempt);
}

// Each writer of a pilot holds it first; then it opens it for writing only once the copy of what
// it held is flushed, moved into its name, and its folder flushed: a crash at any point leaves
// a whole backup.
TEST(WriteOrder, ThePilotIsOpenedForWritingOnlyOnceItsBackupIsOnTheDisk) {
  test::TempDir dir;
  const std::string pilot = dir.File("test0.plt");
  const std::string root = dir.File("backups");
  const std::string folder = os::JoinPath(root, PilotBackupFolderName(pilot));
  const std::string older = os::JoinPath(folder, "test0 2026-01-01 000000.plt");
  // The steps with the places by what they are and a backup's time as TIME.
  const auto steps = [&](const std::function<void()>& write) {
    test::WriteBytes(pilot, PilotImage(98507, 5).Name("Wedge").Bytes());
    std::filesystem::remove_all(root);
    EXPECT_FALSE(os::MakeDirectories(folder).Failed());
    test::WriteBytes(older, PilotImage(98507, 5).Name("Biggs").Bytes());
    std::vector<std::string> seen;
    {
      const FaultPlan plan;
      write();
      seen = plan.Steps();
    }
    const std::regex time("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{6}");
    for (std::string& step : seen) {
      step = std::regex_replace(Placed(step, folder, pilot), time, "TIME");
    }
    return seen;
  };
  const std::vector<std::string> backup = {"lock PILOT",
                                           "open for writing FOLDER/TEMPORARY",
                                           "lock FOLDER/TEMPORARY",
                                           "fsync FOLDER/TEMPORARY",
                                           "rename to FOLDER/pilot.txt",
                                           "fsync FOLDER",
                                           "open for writing FOLDER/TEMPORARY",
                                           "lock FOLDER/TEMPORARY",
                                           "fsync FOLDER/TEMPORARY",
                                           "rename to FOLDER/test0 TIME #1.plt",
                                           "fsync FOLDER"};
  const auto then = [&](std::vector<std::string> after) {
    std::vector<std::string> all = backup;
    all.insert(all.end(), after.begin(), after.end());
    return all;
  };
  std::string out;
  std::string err;
  EXPECT_EQ(steps([&] {
              cli::RunCli({"quorvex-cli", "set", "--name", "Hobbie", pilot}, out, err, {}, root);
            }),
            // The name and the rating through one handle, checked to be the file held.
            then({"open for writing PILOT"}))
      << err;

  FakeWindow window;
  WindowBehaviour behaviour(window, dir.File("quorvex.cfg"), pilot,
                            Surroundings{root, [] { return false; }, {}, {}});
  behaviour.FormCreate();
  behaviour.Timer1Timer();
  ASSERT_TRUE(behaviour.PilotLoaded);
  window.pilotName = "Hobbie";
  EXPECT_EQ(steps([&] { behaviour.SavePilot1Click(); }),
            then({"open for writing PILOT", "open for writing PILOT"}));

  EXPECT_EQ(steps([&] {
              RestorePilot(root, older, pilot, {2026, 12, 26, 10, 15, 0}, false);
            }),
            then({"open for writing PILOT", "fsync PILOT"}));
}

// --- The settings file ---

// What a reading or saving of the settings came to: "ok", or what kept it from being written.
std::string Told(const std::string& failure) {
  return failure.empty() ? "ok" : "not written: " + failure;
}

// ", a part left" when a temporary stayed in `folder`.
std::string PartsLeftIn(const std::string& folder) {
  std::vector<std::string> names;
  EXPECT_FALSE(os::ListFolder(folder, names).Failed());
  return std::any_of(names.begin(), names.end(), [](const std::string& n) { return n[0] == '.'; })
             ? ", a part left"
             : "";
}

TEST(EveryCallFails, LoadSettingsOfARecord) {
  test::TempDir dir;
  test::CurrentDirGuard guard;
  const std::string cfg = dir.File("quorvex.cfg");
  const Bytes record = test::SettingsRecordBytes(dir.File("stored"), 1, 0);
  // A new record names the folder current when the run starts, and the two flags given.
  const Bytes fresh = test::SettingsRecordBytes(dir.Path(), 0, 1);
  const auto attempt = [&](const Fault& fault) {
    test::WriteBytes(cfg, record);
    os::ChangeDirectory(dir.Path());
    Seen seen = Under(fault, [&] { return Told(LoadSettings(cfg, false, true).WriteFailure); });
    seen.after = Which(cfg, {{"kept", record}, {"new record", fresh}}) + PartsLeftIn(dir.Path());
    return seen;
  };
  // Opened for reading only, read, closed.
  CheckEveryCall({{Call::Open, 1}, {Call::Read, 1}, {Call::Close, 1}},
                 {
                     // A record that cannot be read is made anew, silently.
                     {Call::Open, 1, Form::Error, "ok", "new record"},
                     {Call::Read, 1, Form::Error, "ok", "new record"},
                     {Call::Read, 1, Form::Short, "ok", "kept"},
                     {Call::Read, 1, Form::Zero, "ok", "new record"},
                     // What was read was read.
                     {Call::Close, 1, Form::Error, "ok", "kept"},
                 },
                 attempt);
}

TEST(EveryCallFails, LoadSettingsMakingTheFile) {
  test::TempDir dir;
  test::CurrentDirGuard guard;
  const std::string cfg = dir.File("quorvex.cfg");
  const Bytes fresh = test::SettingsRecordBytes(dir.Path(), 0, 1);
  const auto attempt = [&](const Fault& fault) {
    std::filesystem::remove(cfg);
    os::ChangeDirectory(dir.Path());
    Seen seen = Under(fault, [&] { return Told(LoadSettings(cfg, false, true).WriteFailure); });
    seen.after = Which(cfg, {{"new record", fresh}}) + PartsLeftIn(dir.Path());
    return seen;
  };
  const std::string io = "not written: Input/output error";
  // The first open finds no file, and asks whether its folder is there; the file's kind, then
  // the record written beside it: a temporary of ours made, locked, written, flushed, closed,
  // moved into the name, the folder flushed.
  CheckEveryCall(
      {{Call::Open, 3},
       {Call::Write, 1},
       {Call::Close, 2},
       {Call::Stat, 2},
       {Call::Rename, 1},
       {Call::Flush, 2},
       {Call::Lock, 1}},
      {
          {Call::Open, 1, Form::Error, "ok", "new record"},
          {Call::Stat, 1, Form::Error, "ok", "new record"},
          {Call::Stat, 2, Form::Error, "ok", "new record"},
          {Call::Open, 2, Form::Error, io, "absent"},
          {Call::Lock, 1, Form::Error, "ok", "new record"},
          {Call::Write, 1, Form::Error, io, "absent"},
          {Call::Write, 1, Form::Error, "not written: Disk quota exceeded", "absent", EDQUOT},
          {Call::Write, 1, Form::Short, "ok", "new record"},
          {Call::Write, 1, Form::Zero, "not written: Disk full", "absent"},
          {Call::Write, 1, Form::ShortThenError, io, "absent"},
          {Call::Flush, 1, Form::Error, io, "absent"},
          {Call::Close, 1, Form::Error, io, "absent"},
          {Call::Rename, 1, Form::Error, io, "absent"},
          // In its name, but not known to be on the disk.
          {Call::Open, 3, Form::Error, io, "new record"},
          {Call::Flush, 2, Form::Error, io, "new record"},
          {Call::Close, 2, Form::Error, "ok", "new record"},
      },
      attempt);
}

// Written beside and moved into its name: whatever fails, the earlier settings stay whole.
TEST(EveryCallFails, SaveSettings) {
  test::TempDir dir;
  const std::string cfg = dir.File("quorvex.cfg");
  const Bytes earlier = test::SettingsRecordBytes("/earlier", 1, 0);
  const Bytes saved = test::SettingsRecordBytes("/saved", 0, 1);
  const auto attempt = [&](const Fault& fault) {
    test::WriteBytes(cfg, earlier);
    Seen seen = Under(fault, [&] { return Told(SaveSettings(cfg, "/saved", false, true)); });
    seen.after = Which(cfg, {{"kept", earlier}, {"saved", saved}}) + PartsLeftIn(dir.Path());
    return seen;
  };
  const std::string io = "not written: Input/output error";
  // The file's kind; a temporary of ours made, locked, written, flushed, closed, moved into
  // the name; the folder flushed.
  CheckEveryCall(
      {{Call::Open, 2},
       {Call::Write, 1},
       {Call::Close, 2},
       {Call::Stat, 1},
       {Call::Rename, 1},
       {Call::Flush, 2},
       {Call::Lock, 1}},
      {
          {Call::Stat, 1, Form::Error, "ok", "saved"},
          {Call::Open, 1, Form::Error, io, "kept"},
          {Call::Open, 1, Form::Error, "not written: Read-only file system", "kept", EROFS},
          {Call::Open, 1, Form::Error, "not written: Disk quota exceeded", "kept", EDQUOT},
          {Call::Lock, 1, Form::Error, "ok", "saved"},
          {Call::Write, 1, Form::Error, io, "kept"},
          // A full disk keeps the settings there were.
          {Call::Write, 1, Form::Error, "not written: Disk full", "kept", ENOSPC},
          {Call::Write, 1, Form::Error, "not written: Disk quota exceeded", "kept", EDQUOT},
          {Call::Write, 1, Form::Short, "ok", "saved"},
          {Call::Write, 1, Form::Zero, "not written: Disk full", "kept"},
          {Call::Write, 1, Form::ShortThenError, io, "kept"},
          {Call::Flush, 1, Form::Error, io, "kept"},
          {Call::Close, 1, Form::Error, io, "kept"},
          {Call::Rename, 1, Form::Error, io, "kept"},
          {Call::Open, 2, Form::Error, io, "saved"},
          {Call::Flush, 2, Form::Error, io, "saved"},
          {Call::Flush, 2, Form::Error, "ok", "saved", EINVAL},
          {Call::Close, 2, Form::Error, "ok", "saved"},
      },
      attempt);
}

// --- The report ---

TEST(EveryCallFails, SaveReportText) {
  test::TempDir dir;
  const std::string path = dir.File("report.txt");
  const Bytes earlier = Text("an earlier report");
  const std::map<std::string, Bytes> files = {{"kept", earlier},
                                              {"empty", {}},
                                              {"report", Text("Wedge\r\nTotal Score: 0")},
                                              {"a third", Text("Wedge\r\n")}};
  const auto attempt = [&](const Fault& fault) {
    test::WriteBytes(path, earlier);
    Seen seen = Under(fault, [&] {
      return Raised([&] { SaveReportText({"Wedge", "Total Score: 0"}, path); });
    });
    seen.after = Which(path, files);
    return seen;
  };
  CheckEveryCall({{Call::Open, 1}, {Call::Write, 1}, {Call::Close, 1}},
                 {
                     {Call::Open, 1, Form::Error, "Cannot create file " + path, "kept"},
                     {Call::Write, 1, Form::Error, "5 I/O error 5", "empty"},
                     {Call::Write, 1, Form::Error, "101 Disk full", "empty", EDQUOT},
                     {Call::Write, 1, Form::Short, "ok", "report"},
                     {Call::Write, 1, Form::Zero, "101 Disk full", "empty"},
                     {Call::Write, 1, Form::ShortThenError, "5 I/O error 5", "a third"},
                     {Call::Close, 1, Form::Error, "5 I/O error 5", "report"},
                 },
                 attempt);
}

// --- The file layer's own promises ---

TEST(FileLayer, ProbesLeaveNothingOpen) {
  test::TempDir dir;
  const std::string path = dir.File("pilot.plt");
  PilotImage(100).WriteTo(path);
  FaultPlan plan;
  EXPECT_TRUE(os::CanOpenForWriting(path));
  EXPECT_TRUE(CanOpenPilotFile(path));
  EXPECT_EQ(plan.Count(Call::Open), 2);
  EXPECT_TRUE(plan.OpenDescriptors().empty());
  EXPECT_TRUE(plan.EveryOpenClosesOnExec());
}

// What cannot seek takes the bytes in order: after a part, the rest, not the start again.
TEST(FileLayer, AWriteToAPipeGoesOnAfterAPart) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string text = "Mission 1 - Score: 100 - Best Time: 1:40";
  {
    os::File pipe;
    ASSERT_FALSE(pipe.Create("/proc/self/fd/" + std::to_string(ends[1])).Failed());
    // The first write is the positioned one the pipe refuses; the second goes in order.
    FaultPlan plan({Call::Write, 2, Form::Short});
    const os::Transfer written =
        pipe.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_TRUE(plan.Struck());
    EXPECT_EQ(written.Count, text.size());
    EXPECT_FALSE(written.Error.Failed());
  }
  ::close(ends[1]);
  std::string got(200, '\0');
  const ssize_t size = ::read(ends[0], got.data(), got.size());
  ::close(ends[0]);
  ASSERT_GE(size, 0);
  got.resize(static_cast<std::size_t>(size));
  EXPECT_EQ(got, text);
}

// --- quorvex-cli ---

std::string CliOutcome(std::vector<std::string> args) {
  args.insert(args.begin(), "quorvex-cli");
  std::string out;
  std::string err;
  const int status = cli::RunCli(args, out, err);
  return "status " + std::to_string(status) + ": " + out + err;
}

TEST(EveryCallFails, CliRead) {
  const test::TempPilot pilot(PilotImage(kGamePilotFileSize, 5).Name("Wedge").Rating(9));
  const std::string& path = pilot.Path();
  const auto attempt = [&](const Fault& fault) {
    return Under(fault, [&] { return CliOutcome({"show", path}); });
  };
  const std::string shown = "status 0: " + path + "\tWedge\t9\tVeteran 3rd Grade\t0\n";
  const std::string failed = "status 1: quorvex-cli: " + path + ": ";
  // The file's kind, then one open, one read and one close.
  CheckEveryCall({{Call::Stat, 1}, {Call::Open, 1}, {Call::Read, 1}, {Call::Close, 1}},
                 {
                     // Not known to be a FIFO: read at positions, as it can be.
                     {Call::Stat, 1, Form::Error, shown, ""},
                     {Call::Open, 1, Form::Error, failed + "Input/output error\n", ""},
                     {Call::Read, 1, Form::Error, failed + "Input/output error\n", ""},
                     {Call::Read, 1, Form::Short, shown, ""},
                     {Call::Read, 1, Form::Zero,
                      failed + "not a complete pilot file (0 bytes, 98507 needed)\n", ""},
                     {Call::Close, 1, Form::Error, failed + "Input/output error\n", ""},
                 },
                 attempt);
}

// The files in `folder` besides `known`: a temporary file left behind shows here.
std::string Others(const std::string& folder, const std::set<std::string>& known) {
  std::string others;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (known.count(name) == 0) others += " and " + name.substr(0, name.find('-')) + "…";
  }
  return others;
}

TEST(EveryCallFails, CliOutput) {
  test::TempDir dir;
  const std::string path = dir.File("ace.plt");
  const std::string output = dir.File("scores.txt");
  PilotImage(kGamePilotFileSize, 5).ClearMissions().Name("Wedge").WriteTo(path);
  const Bytes earlier = Text("earlier scores\n");
  const auto attempt = [&](const Fault& fault) {
    test::WriteBytes(output, earlier);
    Seen seen = Under(fault, [&] {
      return CliOutcome(
          {"report", path, "--category", "rebel-training", "--skip-empty", "--output", output});
    });
    seen.after =
        Which(output,
              {{"kept", earlier}, {"empty", {}}, {"report", Text("Wedge\nTotal Score: 0\n")}}) +
        Others(dir.Path(), {"ace.plt", "scores.txt"});
    return seen;
  };
  const std::string failed = "status 1: quorvex-cli: " + output + ": ";
  const std::string pilotFailed = "status 1: quorvex-cli: " + path + ": ";
  // A run in which the pilot failed keeps the earlier output, and says so.
  const std::string notWritten = "quorvex-cli: " + output + ": not written, since a file failed\n";
  CheckEveryCall(
      {{Call::Stat, 8},
       {Call::Open, 3},
       {Call::Read, 1},
       {Call::Close, 3},
       {Call::Write, 1},
       {Call::Chmod, 1},
       {Call::Rename, 1},
       {Call::Flush, 2},
       {Call::Lock, 1}},
      {
          // Whether the output is one of the inputs, whether it is what the program holds open
          // already (standard output or error), then what it is: a failure to tell leaves a
          // new file in its place.
          {Call::Stat, 1, Form::Error, "status 0: ", "report"},
          {Call::Stat, 2, Form::Error, "status 0: ", "report"},
          {Call::Stat, 3, Form::Error, "status 0: ", "report"},
          {Call::Stat, 4, Form::Error, "status 0: ", "report"},
          {Call::Stat, 5, Form::Error, "status 0: ", "report"},
          {Call::Stat, 6, Form::Error, "status 0: ", "report"},
          // The temporary beside it, made and locked.
          {Call::Open, 1, Form::Error, failed + "Input/output error\n", "kept"},
          {Call::Lock, 1, Form::Error, "status 0: ", "report"},
          // The pilot: its kind, then it.
          {Call::Stat, 7, Form::Error, "status 0: ", "report"},
          {Call::Open, 2, Form::Error, pilotFailed + "Input/output error\n" + notWritten, "kept"},
          {Call::Read, 1, Form::Error, pilotFailed + "Input/output error\n" + notWritten, "kept"},
          {Call::Read, 1, Form::Short, "status 0: ", "report"},
          {Call::Read, 1, Form::Zero,
           pilotFailed + "not a complete pilot file (0 bytes, 98507 needed)\n" + notWritten,
           "kept"},
          {Call::Close, 1, Form::Error, pilotFailed + "Input/output error\n" + notWritten, "kept"},
          {Call::Write, 1, Form::Error, failed + "Input/output error\n", "kept"},
          {Call::Write, 1, Form::Error, failed + "Disk quota exceeded\n", "kept", EDQUOT},
          {Call::Write, 1, Form::Short, "status 0: ", "report"},
          {Call::Write, 1, Form::Zero, failed + "Disk full\n", "kept"},
          {Call::Write, 1, Form::ShortThenError, failed + "Input/output error\n", "kept"},
          // The earlier file's rights for the new one.
          {Call::Stat, 8, Form::Error, "status 0: ", "report"},
          {Call::Chmod, 1, Form::Error, "status 0: ", "report"},
          // Flushed, closed and moved into its name; a failure keeps the earlier file.
          {Call::Flush, 1, Form::Error, failed + "Input/output error\n", "kept"},
          {Call::Close, 2, Form::Error, failed + "Input/output error\n", "kept"},
          {Call::Rename, 1, Form::Error, failed + "Input/output error\n", "kept"},
          // In its name, but not known to be on the disk: told.
          {Call::Open, 3, Form::Error, failed + "Input/output error\n", "report"},
          {Call::Flush, 2, Form::Error, failed + "Input/output error\n", "report"},
          {Call::Flush, 2, Form::Error, "status 0: ", "report", EINVAL},
          {Call::Close, 3, Form::Error, "status 0: ", "report"},
      },
      attempt);
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// A close of standard output that fails (NFS tells a lost write only then) fails the run: the
// sink says so in words, after writing everything it held.
TEST(EveryCallFails, StandardOutputsClose) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const int saved = ::dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(::dup2(pipeEnds[1], STDOUT_FILENO), STDOUT_FILENO);
  ::close(pipeEnds[1]);
  bool finished = true;
  std::string failure;
  {
    cli::StandardSink out(os::StandardStream::Output);
    out.Put("Wedge\n");
    FaultPlan plan({Call::Close, 1, Form::Error, EIO});
    finished = out.Finish();
    failure = out.Failure();
  }
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  char got[16] = {};
  const ssize_t read = ::read(pipeEnds[0], got, sizeof got);
  ::close(pipeEnds[0]);
  EXPECT_FALSE(finished);
  EXPECT_EQ(failure, "Input/output error");
  EXPECT_EQ(std::string(got, read > 0 ? static_cast<std::size_t>(read) : 0), "Wedge\n");
}

}  // namespace
}  // namespace quorvex
