// Backups of pilot files: their folder, their names, which stay, and that each is the pilot's
// bytes, made before anything writes the pilot.
#include "backup/Backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "os/Error.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "os/WriteBeside.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

using test::Bytes;

// The time is 10:15:00, which backup names show as 101500; the tests count their seconds from it.
constexpr UtcTime kNoon{2026, 12, 26, 10, 15, 0};

// Turns whole minutes into minutes and adds the rest to the seconds, so 75 seconds after 10:15:00
// is 10:16:15. There is no carry beyond that: time.Second plus the rest must stay below 60.
UtcTime SecondsAfter(const UtcTime& time, int seconds) {
  UtcTime later = time;
  later.Second += seconds % 60;
  later.Minute += seconds / 60;
  return later;
}

// Images with different fills differ in every byte, so changing the fill is what makes BackUpPilot
// see a changed pilot.
Bytes PilotBytes(std::uint8_t fill) {
  return Bytes(253754, fill);
}

// The names in a folder, sorted.
std::vector<std::string> Listed(const std::string& folder) {
  // EXPECT is used because gtest's ASSERT macros need a function returning void; after a failure
  // the names gathered so far are still returned.
  std::vector<std::string> names;
  EXPECT_FALSE(os::ListFolder(folder, names).Failed()) << folder;
  std::sort(names.begin(), names.end());
  return names;
}

TEST(BackupNames, FolderNameAndFileNames) {
  EXPECT_EQ(PilotBackupFolderName("/games/a/test0.plt"), "test0.plt a464c744");
  EXPECT_EQ(PilotBackupFolderName("/games/b/test0.plt"), "test0.plt ef0863b5");
  struct Case {
    const char* pilot;
    UtcTime time;
    unsigned sequence;
    const char* expected;
  };
  const Case cases[] = {
      {"test0.plt", kNoon, 1, "test0 2026-12-26 101500 #1.plt"},
      {"test0.plt", kNoon, 12, "test0 2026-12-26 101500 #12.plt"},
      {"Ace.PLT", {2027, 1, 2, 3, 4, 5}, 1, "Ace 2027-01-02 030405 #1.PLT"},
      {"my pilot.v2.plt", kNoon, 1, "my pilot.v2 2026-12-26 101500 #1.plt"},
      {"noextension", kNoon, 3, "noextension 2026-12-26 101500 #3"},
      {".hidden.plt", kNoon, 1, ".hidden 2026-12-26 101500 #1.plt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BackupFileName(c.pilot, c.time, c.sequence), c.expected) << c.pilot;
  }
  // Read back in order: the names made before copies had numbers first, by their time, then
  // the numbered ones by number whatever their time; other files left out.
  const std::vector<BackupName> read =
      BackupsOf({"test0 2026-12-26 101500 (2).plt", "pilot.txt", "test0 2026-12-26 101500.plt",
                 "test0 2025-01-01 000000.plt", "test0 2026-12-26 101500.plt.bak", "test0 old.plt",
                 "test0 2026-12-26 101500 (1).plt", "test1 2026-12-26 101500.plt",
                 ".partial test0 2026-12-26 101501.plt", "test0 2026-12-26 10150x.plt",
                 "test0 2020-01-01 000000 #3.plt", "test0 2026-12-26 101500 #2.plt",
                 "test0 2026-12-26 101500 #0.plt", "test0 2026-12-26 101500 #x.plt",
                 "test0 2026-12-26 101500 #.plt", "test0_2026-12-26 101500.plt",
                 "test0 2026-12-26 101500.bak", ".quorvex-0123abcd.tmp"},
                "test0.plt");
  std::vector<std::string> names;
  for (const BackupName& backup : read) names.push_back(backup.Name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "test0 2025-01-01 000000.plt", "test0 2026-12-26 101500.plt",
                       "test0 2026-12-26 101500 (2).plt", "test0 2026-12-26 101500 #2.plt",
                       "test0 2020-01-01 000000 #3.plt"}));
  // Only the first ever made and the newest ones stay.
  EXPECT_EQ(BackupsToPrune(read, 2), (std::vector<std::string>{"test0 2026-12-26 101500.plt",
                                                               "test0 2026-12-26 101500 (2).plt"}));
}

// Windows compares names without regard to letter case, and so do its backups' names; names
// elsewhere are a file system's bytes.
TEST(BackupNames, LetterCaseAsTheSystemComparesNames) {
  const std::vector<BackupName> read =
      BackupsOf({"TEST0 2026-12-26 101500 #1.PLT", "test0 2026-12-26 101500 #2.plt"}, "test0.plt");
  EXPECT_EQ(read.size(), os::kWindowsConventions ? 2u : 1u);
  EXPECT_EQ(PilotBackupFolderName("/g/A/x.plt") == PilotBackupFolderName("/g/a/x.plt"),
            os::kWindowsConventions);
}

TEST(BackupNames, TheFolderFollowsTheEnvironment) {
  struct Case {
    const char* home;
    const char* dataHome;
    const char* localAppData;
    const char* expected;
  };
  const Case cases[] = {
#ifdef _WIN32
      {"", "", "C:\\Users\\u\\AppData\\Local", "C:\\Users\\u\\AppData\\Local\\Quorvex\\Backups"},
      {"C:\\Users\\u", "C:\\data", "", ""},
#else
      {"/home/u", "/data", "", "/data/quorvex/backups"},
      {"/home/u", "relative/data", "", "/home/u/.local/share/quorvex/backups"},
      {"/home/u", "", "C:\\Local", "/home/u/.local/share/quorvex/backups"},
      {"", "", "", ""},
#endif
  };
  for (const Case& c : cases) {
    os::Places places;
    places.Home = c.home;
    places.DataHome = c.dataHome;
    places.LocalAppData = c.localAppData;
    EXPECT_EQ(BackupRoot(places), c.expected) << c.home << " " << c.dataHome;
  }
}

// Gives each test a temporary folder of its own, with the game folders and the backup root side by
// side in it, so no test sees another's copies.
class BackupTest : public testing::Test {
 protected:
  // The pilot `name` in game folder `game`, holding `bytes`.
  std::string Pilot(const std::string& game, const std::string& name, const Bytes& bytes) {
    const std::string folder = dir_.File(game);
    EXPECT_FALSE(os::MakeDirectories(folder).Failed());
    const std::string path = os::JoinPath(folder, name);
    test::WriteBytes(path, bytes);
    return path;
  }
  // Works out the folder from the pilot's path alone, so it can be asked for before a backup
  // exists.
  std::string Folder(const std::string& pilot) const {
    return os::JoinPath(root_, PilotBackupFolderName(pilot));
  }

  // Must stay declared before root_, whose initializer uses it.
  test::TempDir dir_;
  std::string root_ = dir_.File("backups");
};

TEST_F(BackupTest, ACopyOfEveryByteAndTheNameOfItsPilot) {
  const std::string pilot = Pilot("game", "test0.plt", PilotBytes(7));
  const BackupOutcome made = BackUpPilot(root_, pilot, kNoon);
  ASSERT_EQ(made.What, BackupOutcome::Result::Made) << made.Error;
  EXPECT_EQ(made.Path, os::JoinPath(Folder(pilot), "test0 2026-12-26 101500 #1.plt"));
  EXPECT_EQ(test::ReadBytes(made.Path), PilotBytes(7));
  EXPECT_EQ(test::ReadBytes(pilot), PilotBytes(7)) << "the pilot changed";
  const std::string origin = os::JoinPath(Folder(pilot), "pilot.txt");
  const Bytes line = test::ReadBytes(origin);
  EXPECT_EQ(std::string(line.begin(), line.end()), pilot + "\n");
  EXPECT_EQ(PilotOfBackupFolder(Folder(pilot)), pilot);
  EXPECT_EQ(Listed(Folder(pilot)),
            (std::vector<std::string>{"pilot.txt", "test0 2026-12-26 101500 #1.plt"}));
  // The same bytes again make no second copy; new bytes do.
  const BackupOutcome again = BackUpPilot(root_, pilot, SecondsAfter(kNoon, 5));
  EXPECT_EQ(again.What, BackupOutcome::Result::SameAsNewest);
  EXPECT_EQ(again.Path, made.Path);
  test::WriteBytes(pilot, PilotBytes(8));
  EXPECT_EQ(BackUpPilot(root_, pilot, SecondsAfter(kNoon, 5)).What, BackupOutcome::Result::Made);
  EXPECT_EQ(Listed(Folder(pilot)).size(), 3u);
  // Back to the first bytes: alike the oldest copy, not the newest, so a copy of its own.
  test::WriteBytes(pilot, PilotBytes(7));
  const BackupOutcome back = BackUpPilot(root_, pilot, SecondsAfter(kNoon, 6));
  EXPECT_EQ(back.What, BackupOutcome::Result::Made);
  EXPECT_EQ(test::ReadBytes(back.Path), PilotBytes(7));
  // A note written by hand, as an editor on Windows ends its line, names its pilot too.
  test::WriteBytes(origin, {'a', '.', 'p', 'l', 't', '\r', '\n'});
  EXPECT_EQ(PilotOfBackupFolder(Folder(pilot)), "a.plt");
}

#ifndef _WIN32
// The pilot is backed up where its name leads: a link in another folder is backed up as the
// file it names, whose folder its note names.
TEST_F(BackupTest, ThePilotALinkNames) {
  const std::string pilot = Pilot("game", "test0.plt", PilotBytes(2));
  const std::string link = dir_.File("elsewhere.plt");
  std::filesystem::create_symlink(pilot, link);
  const BackupOutcome made = BackUpPilot(root_, link, kNoon);
  ASSERT_EQ(made.What, BackupOutcome::Result::Made) << made.Error;
  EXPECT_EQ(os::ParentFolder(made.Path), Folder(pilot));
  EXPECT_EQ(BackupFolderOf(root_, link), Folder(pilot));
  EXPECT_EQ(PilotOfBackupFolder(Folder(pilot)), pilot);
}
#endif

// The first copy ever made and the newest ten stay, by the copies' numbers: whether they came
// a second apart, all in one second, or with the clock set back between them.
TEST_F(BackupTest, WhichStay) {
  struct Case {
    const char* label;
    int secondsApart;
  };
  const Case cases[] = {{"a second apart", 1}, {"in one second", 0}, {"the clock set back", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string pilot = Pilot(c.label, "test0.plt", PilotBytes(0));
    std::vector<std::string> made;
    for (int i = 0; i < 14; ++i) {
      test::WriteBytes(pilot, PilotBytes(static_cast<std::uint8_t>(i)));
      const int seconds = c.secondsApart >= 0 ? c.secondsApart * i : 13 - i;
      const UtcTime time = SecondsAfter({2026, 12, 26, 10, 30, 0}, seconds);
      const BackupOutcome outcome = BackUpPilot(root_, pilot, time);
      ASSERT_EQ(outcome.What, BackupOutcome::Result::Made) << outcome.Error;
      made.push_back(outcome.Path.substr(os::NameStart(outcome.Path)));
    }
    std::vector<std::string> expected = {made[0]};
    expected.insert(expected.end(), made.begin() + 4, made.end());
    expected.push_back("pilot.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listed(Folder(pilot)), expected);
    // Each holds its own state: the first, and the newest the last.
    EXPECT_EQ(test::ReadBytes(os::JoinPath(Folder(pilot), made[0])), PilotBytes(0));
    EXPECT_EQ(test::ReadBytes(os::JoinPath(Folder(pilot), made[13])), PilotBytes(13));
    EXPECT_EQ(test::ReadBytes(os::JoinPath(Folder(pilot), made[12])), PilotBytes(12));
  }

  // Copies named before they had numbers are older than every numbered one, the first of
  // them the first ever made.
  const std::string pilot = Pilot("earlier", "test0.plt", PilotBytes(0));
  ASSERT_FALSE(os::MakeDirectories(Folder(pilot)).Failed());
  const std::vector<std::string> earlier = {"test0 2026-12-25 101500.plt",
                                            "test0 2026-12-25 101500 (2).plt",
                                            "test0 2026-12-25 101501.plt"};
  for (const std::string& name : earlier) {
    test::WriteBytes(os::JoinPath(Folder(pilot), name), {1});
  }
  for (int i = 1; i <= 10; ++i) {
    test::WriteBytes(pilot, PilotBytes(static_cast<std::uint8_t>(i)));
    ASSERT_EQ(BackUpPilot(root_, pilot, kNoon).What, BackupOutcome::Result::Made);
  }
  std::vector<std::string> expected = {earlier[0], "pilot.txt"};
  for (unsigned n = 1; n <= 10; ++n) expected.push_back(BackupFileName("test0.plt", kNoon, n));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listed(Folder(pilot)), expected);

  // Two pilots of one name in two game folders keep their own.
  const std::string other = Pilot("other game", "test0.plt", PilotBytes(99));
  ASSERT_EQ(BackUpPilot(root_, other, kNoon).What, BackupOutcome::Result::Made);
  EXPECT_NE(Folder(other), Folder(pilot));
  EXPECT_EQ(Listed(Folder(other)),
            (std::vector<std::string>{"pilot.txt", "test0 2026-12-26 101500 #1.plt"}));

  // Files that are not its backups are never touched, however many backups come.
  const std::string third = Pilot("third", "ace.plt", PilotBytes(1));
  ASSERT_FALSE(os::MakeDirectories(Folder(third)).Failed());
  const std::vector<std::string> foreign = {"ace 2026-12-26 101500.plt.bak", "notes.txt",
                                            "ace old.plt", "test0 2000-01-01 000000.plt"};
  for (const std::string& name : foreign) test::WriteBytes(os::JoinPath(Folder(third), name), {1});
  for (int i = 1; i < 15; ++i) {
    test::WriteBytes(third, PilotBytes(static_cast<std::uint8_t>(10 + i)));
    ASSERT_EQ(BackUpPilot(root_, third, SecondsAfter(kNoon, i)).What, BackupOutcome::Result::Made);
  }
  const std::vector<std::string> left = Listed(Folder(third));
  for (const std::string& name : foreign) {
    EXPECT_NE(std::find(left.begin(), left.end(), name), left.end()) << name << " was removed";
  }
  EXPECT_EQ(left.size(), foreign.size() + 1 + 11);
}

// A name too long for the backups' names, and one that begins with a dot.
TEST_F(BackupTest, LongAndHiddenNames) {
  const std::string longName = std::string(240, 'p') + ".plt";
  const std::string hidden = ".hidden.plt";
  for (const std::string& name : {longName, hidden}) {
    SCOPED_TRACE(name.substr(0, 20));
    const std::string pilot = Pilot("names", name, PilotBytes(4));
    const BackupOutcome made = BackUpPilot(root_, pilot, kNoon);
    ASSERT_EQ(made.What, BackupOutcome::Result::Made) << made.Error;
    EXPECT_EQ(test::ReadBytes(made.Path), PilotBytes(4));
    const std::string folder = os::ParentFolder(made.Path);
    EXPECT_EQ(folder, BackupFolderOf(root_, pilot));
    EXPECT_LE(folder.size() - os::NameStart(folder), 255u);
    EXPECT_LE(made.Path.size() - os::NameStart(made.Path), 255u);
    const Bytes note = test::ReadBytes(os::JoinPath(folder, "pilot.txt"));
    EXPECT_EQ(std::string(note.begin(), note.end()), pilot + "\n") << "the note names it whole";
    test::WriteBytes(pilot, PilotBytes(5));
    EXPECT_EQ(BackUpPilot(root_, pilot, kNoon).What, BackupOutcome::Result::Made);
    EXPECT_EQ(Listed(folder).size(), 3u);
  }
  EXPECT_EQ(PilotBackupFolderName("/g/" + longName).substr(0, kLongestPilotNameInBackups - 4),
            std::string(kLongestPilotNameInBackups - 4, 'p'));
  EXPECT_EQ(PilotFileNameOfFolder(PilotBackupFolderName("/g/" + longName)).size(),
            kLongestPilotNameInBackups);
}

// A file written beside its name: into a name another writer took meanwhile it does not go, and
// stays for the next; a failed write leaves no temporary, and the name as it was.
TEST(FileBeside, IntoAFreeNameOnly) {
  test::TempDir dir;
  const std::string taken = dir.File("taken.plt");
  test::WriteBytes(taken, {7});
  {
    FileBeside beside;
    ASSERT_FALSE(beside.Open(dir.Path()).Failed());
    const Bytes mine = {1, 2, 3};
    ASSERT_FALSE(beside.File().Write(mine.data(), mine.size()).Error.Failed());
    ASSERT_FALSE(beside.Finish().Failed());
    const Placed refused = beside.MoveInto(taken, false);
    EXPECT_TRUE(os::IsTaken(refused.Error));
    EXPECT_EQ(test::ReadBytes(taken), (Bytes{7})) << "another's file was replaced";
    ASSERT_TRUE(test::Exists(beside.Temporary())) << "the copy was lost with the name";
    EXPECT_FALSE(beside.MoveInto(dir.File("free.plt"), false).Error.Failed());
  }
  EXPECT_EQ(test::ReadBytes(dir.File("free.plt")), (Bytes{1, 2, 3}));
  // Abandoned: nothing of it stays.
  {
    FileBeside beside;
    ASSERT_FALSE(beside.Open(dir.Path()).Failed());
  }
  EXPECT_EQ(Listed(dir.Path()), (std::vector<std::string>{"free.plt", "taken.plt"}));
}

#ifndef _WIN32
// A folder its copies cannot be listed in holds no copy it could be compared with or counted
// among: none is written blind.
TEST_F(BackupTest, AFolderThatCannotBeListedTakesNoCopy) {
  const std::string pilot = Pilot("game", "test0.plt", PilotBytes(3));
  ASSERT_FALSE(os::MakeDirectories(Folder(pilot)).Failed());
  ::chmod(Folder(pilot).c_str(), 0333);
  BackupOutcome outcome;
  {
    const test::FilePermissionsObeyed obeyed;
    outcome = BackUpPilot(root_, pilot, kNoon);
  }
  ::chmod(Folder(pilot).c_str(), 0755);
  EXPECT_EQ(outcome.What, BackupOutcome::Result::Failed);
  EXPECT_NE(outcome.Error.find(Folder(pilot)), std::string::npos) << outcome.Error;
  EXPECT_EQ(Listed(Folder(pilot)), std::vector<std::string>{}) << "a copy was written blind";
}
#endif

// Every pilot's backups, or one pilot's, newest first whichever pilot they came from; a
// folder that cannot be read is named, and the others are still found.
TEST_F(BackupTest, FindBackupsNewestFirstAcrossPilots) {
  const std::string a = Pilot("game", "a.plt", PilotBytes(1));
  const std::string b = Pilot("other", "b.plt", PilotBytes(2));
  ASSERT_EQ(BackUpPilot(root_, a, kNoon).What, BackupOutcome::Result::Made);
  ASSERT_EQ(BackUpPilot(root_, b, SecondsAfter(kNoon, 1)).What, BackupOutcome::Result::Made);
  test::WriteBytes(a, PilotBytes(3));
  ASSERT_EQ(BackUpPilot(root_, a, SecondsAfter(kNoon, 2)).What, BackupOutcome::Result::Made);
  test::WriteBytes(a, PilotBytes(4));
  // The same second: the copies' own order.
  ASSERT_EQ(BackUpPilot(root_, a, SecondsAfter(kNoon, 2)).What, BackupOutcome::Result::Made);
  auto shown = [](const FoundBackups& found) {
    std::vector<std::string> rows;
    for (const FoundBackup& backup : found.Backups) {
      rows.push_back(backup.Path.substr(os::NameStart(backup.Path)) + " of " + backup.Pilot);
    }
    return rows;
  };
  const FoundBackups every = FindBackups(root_, {});
  EXPECT_EQ(every.Unreadable, "");
  EXPECT_EQ(shown(every),
            (std::vector<std::string>{
                "a 2026-12-26 101502 #3.plt of " + a, "a 2026-12-26 101502 #2.plt of " + a,
                "b 2026-12-26 101501 #1.plt of " + b, "a 2026-12-26 101500 #1.plt of " + a}));
  EXPECT_EQ(test::ReadBytes(every.Backups[0].Path), PilotBytes(4));
  EXPECT_EQ(shown(FindBackups(root_, {b})),
            (std::vector<std::string>{"b 2026-12-26 101501 #1.plt of " + b}));
  // No backup of it yet, or none at all: nothing, and no error.
  EXPECT_EQ(FindBackups(root_, {dir_.File("new.plt")}).Backups.size(), 0u);
  EXPECT_EQ(FindBackups(dir_.File("none"), {}).Unreadable, "");
#ifndef _WIN32
  ::chmod(Folder(a).c_str(), 0333);
  FoundBackups found;
  {
    const test::FilePermissionsObeyed obeyed;
    found = FindBackups(root_, {});
  }
  ::chmod(Folder(a).c_str(), 0755);
  EXPECT_NE(found.Unreadable.find(Folder(a)), std::string::npos) << found.Unreadable;
  EXPECT_EQ(shown(found), (std::vector<std::string>{"b 2026-12-26 101501 #1.plt of " + b}));
#endif
}

TEST_F(BackupTest, AFolderThatCannotBeMadeIsNamed) {
  const std::string pilot = Pilot("game", "test0.plt", PilotBytes(3));
  // A file where the backups' folder should be.
  test::WriteBytes(root_, {1});
  const BackupOutcome failed = BackUpPilot(root_, pilot, kNoon);
  EXPECT_EQ(failed.What, BackupOutcome::Result::Failed);
  // The message has to name the root, so that the user can tell which path is in the way.
  EXPECT_NE(failed.Error.find(root_), std::string::npos) << failed.Error;
  EXPECT_EQ(test::ReadBytes(pilot), PilotBytes(3));
  // And no folder at all to put them in.
  EXPECT_EQ(BackUpPilot("", pilot, kNoon).What, BackupOutcome::Result::Failed);
}

}  // namespace
}  // namespace quorvex
