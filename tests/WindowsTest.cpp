// What only a system with drive letters and backslashes can show: the drive rule of the stored
// folder, drive-letter forms, the backslash cut, and the read-only attribute.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <functional>

#include "backup/Backup.h"
#include "game/GameFinder.h"
#include "os/Drive.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "pilot/IoError.h"
#include "pilot/Paths.h"
#include "pilot/PilotFile.h"
#include "pilot/Settings.h"
#include "tests/support/PilotImage.h"
#include "tests/support/Raised.h"
#include "tests/support/TestFiles.h"
#include "text/Windows1252.h"

namespace quorvex {
namespace {

using test::Bytes;

// A drive letter that names no drive on this system.
char MissingDrive() {
  const DWORD drives = ::GetLogicalDrives();
  for (char letter = 'Q'; letter <= 'Y'; ++letter) {
    if ((drives & (1u << (letter - 'A'))) == 0) return letter;
  }
  return 0;
}

std::string Current() {
  std::string path;
  os::CurrentDirectory(path);
  return path;
}

class WindowsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(os::ChangeDirectory(dir_.Path()).Failed()); }
  test::CurrentDirGuard guard_;
  test::TempDir dir_;
  std::string cfg_ = dir_.File("QUORVEX.cfg");
};

TEST_F(WindowsTest, StoredFolderOnAMissingDriveIsNoSuchDrive) {
  const char drive = MissingDrive();
  ASSERT_NE(drive, 0);
  EXPECT_EQ(EnterFolder(std::string(1, drive) + ":\\GAMES\\PILOTS\\"), "No such drive");
  EXPECT_EQ(EnterFolder(std::string(1, drive) + ":"), "No such drive");
  EXPECT_EQ(Current(), dir_.Path());
  // The OS layer itself tells a missing drive from a missing folder.
  const os::OsError error = os::ChangeDrive(drive);
  EXPECT_EQ(error.Kind, 15);
  EXPECT_EQ(error.Number, 15) << "ERROR_INVALID_DRIVE";
}

// Whether a folder takes a new file is found by making one, which is gone again after.
TEST_F(WindowsTest, CanCreateInLeavesNothingBehind) {
  EXPECT_TRUE(os::CanCreateIn(dir_.Path()));
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
  EXPECT_FALSE(os::CanCreateIn(dir_.File("GONE")));
}

TEST_F(WindowsTest, DriveWithNothingAfterTheColonChangesTheDriveOnly) {
  const std::string drive = dir_.Path().substr(0, 2);  // the drive the test folder is on
  test::WriteBytes(cfg_, test::SettingsRecordBytes(drive, 1, 0));
  const Settings settings = LoadSettings(cfg_, false, true).Values;
  EXPECT_EQ(settings.Directory, drive);
  EXPECT_EQ(EnterFolder(settings.Directory), "");
  EXPECT_EQ(Current(), dir_.Path()) << "that drive's current folder is the test folder";
}

TEST_F(WindowsTest, CurrentFolderKeepsItsDriveLetter) {
  // A new settings file holds the current folder: no trailing backslash but at a root.
  const Settings here = LoadSettings(cfg_, false, true).Values;
  EXPECT_EQ(here.Directory, dir_.Path());
  EXPECT_EQ(here.Directory[1], ':');
  EXPECT_NE(here.Directory.back(), '\\');

  const std::string root = dir_.Path().substr(0, 3);
  ASSERT_FALSE(os::ChangeDirectory(root).Failed());
  std::filesystem::remove(cfg_);
  EXPECT_EQ(LoadSettings(cfg_, false, true).Values.Directory, root);
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(root, 0, 1));
}

TEST(WindowsPaths, BackslashCutsAndCfgName) {
  EXPECT_EQ(FolderOfFile("C:\\GAMES\\PILOTS\\ACE.PLT"), "C:\\GAMES\\PILOTS\\");
  EXPECT_EQ(FolderOfFile("C:\\ACE.PLT"), "C:\\");
  EXPECT_EQ(DialogFolder("C:\\GAMES\\PILOTS\\"), "C:\\GAMES\\PILOTS");
  EXPECT_EQ(DialogFolder("C:\\"), "C:\\");
  EXPECT_EQ(DialogFolder("C:\\GAMES"), "C:\\GAMES");
  EXPECT_EQ(DesignedDialogFolder(), "c:\\");
  EXPECT_EQ(os::ParentFolder("C:\\GAMES\\PILOTS\\ACE.PLT"), "C:\\GAMES\\PILOTS");
  EXPECT_EQ(os::ParentFolder("C:\\ACE.PLT"), "C:\\");
  EXPECT_EQ(os::ParentFolder("C:/GAMES/ACE.PLT"), "C:/GAMES");
  // A drive's colon ends the folder too: the drive's current folder.
  EXPECT_EQ(FolderOfFile("C:ACE.PLT"), "C:");
  EXPECT_EQ(os::ParentFolder("C:ACE.PLT"), "C:");
  EXPECT_EQ(os::NameStart("C:ACE.PLT"), 2u);
  EXPECT_EQ(os::NameStart("1:ACE.PLT"), 0u);
  EXPECT_EQ(CfgFileNameFor("C:QUORVEX.EXE"), "C:QUORVEX.cfg");
  EXPECT_EQ(os::JoinPath("C:\\GAMES", "ACE.PLT"), "C:\\GAMES\\ACE.PLT");
  EXPECT_TRUE(os::IsAbsolutePath("C:\\GAMES"));
  EXPECT_TRUE(os::IsAbsolutePath("c:/GAMES"));
  EXPECT_FALSE(os::IsAbsolutePath("C:GAMES"));
  EXPECT_EQ(CfgFileNameFor("C:\\TOOLS\\RURARER.EXE"), "C:\\TOOLS\\RURARER.cfg");
  EXPECT_EQ(CfgFileNameFor("C:\\V1.0\\QUORVEX"), "C:\\V1.0\\QUORVEX.cfg");
  const std::string executable = os::ExecutablePath();
  ASSERT_GT(executable.size(), 4u);
  EXPECT_EQ(executable[1], ':');
  EXPECT_EQ(CfgFileNameFor(executable).substr(CfgFileNameFor(executable).size() - 4), ".cfg");
}

TEST_F(WindowsTest, ReadOnlyAttributeRefusesEveryWrite) {
  const std::string pilot = dir_.File("ACE.PLT");
  test::PilotImage image;
  image.WriteTo(pilot);
  test::MakeReadOnly(pilot);
  test::WriteBytes(cfg_, Bytes(7, 'x'));
  test::MakeReadOnly(cfg_);
  // Under Wine as root only the dropped capabilities make the attribute hold; fail if not.
  ASSERT_FALSE(test::CanOpenForWriting(pilot)) << "the read-only attribute does not hold";

  PilotRecord record;
  EXPECT_EQ(ReadPilotFile(pilot, record), 6u);
  EXPECT_EQ(WritePilotFields(pilot, NameBytes("Nobody"), 1), 5u);
  EXPECT_EQ(test::ReadBytes(pilot), image.Bytes());
  EXPECT_EQ(LoadSettings(cfg_, false, true).WriteFailure, "File access denied");
  EXPECT_EQ(SaveSettings(cfg_, "C:\\", false, true), "File access denied");
  EXPECT_EQ(test::ReadBytes(cfg_), Bytes(7, 'x'));
}

TEST_F(WindowsTest, MissingFolderIsNoSuchFolder) {
  const std::string missing = dir_.File("GONE");
  EXPECT_EQ(EnterFolder(missing + "\\"), "No such folder");
  EXPECT_EQ(EnterFolder(missing + "\\DEEPER"), "No such folder");
  EXPECT_EQ(SaveSettings(missing + "\\QUORVEX.cfg", "C:\\", false, true), "No such folder");
  PilotRecord record;
  EXPECT_EQ(ReadPilotFile(missing + "\\ACE.PLT", record), 6u);
}

// Paths are UTF-8 inside the program, whatever the system's code page: a folder and a file
// that the system itself names with characters outside it (as Explorer would) are reached.
TEST_F(WindowsTest, PathsOutsideTheCodePage) {
  const std::wstring wideFolder =
      std::filesystem::path(dir_.Path()).wstring() + L"\\\u041F\u0438\u043B\u043E\u0442-\u20AC";
  ASSERT_TRUE(::CreateDirectoryW(wideFolder.c_str(), nullptr));
  test::PilotImage image;
  image.Name("Wedge");
  const HANDLE handle = ::CreateFileW((wideFolder + L"\\ACE.PLT").c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(handle, image.Bytes().data(), static_cast<DWORD>(image.Bytes().size()), &written,
              nullptr);
  ::CloseHandle(handle);
  ASSERT_EQ(written, image.Bytes().size());

  const std::string folder =
      dir_.Path() + "\\\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82-\xE2\x82\xAC";
  const std::string pilot = folder + "\\ACE.PLT";
  PilotRecord record;
  EXPECT_EQ(ReadPilotFile(pilot, record), 0u);
  EXPECT_EQ(NameText(record.Name), "Wedge");
  EXPECT_EQ(WritePilotFields(pilot, NameBytes("Janson"), 3), 0u);

  // The folder the system makes current reads back as its UTF-8, which the settings store.
  ASSERT_TRUE(::SetCurrentDirectoryW(wideFolder.c_str()));
  std::string current;
  os::CurrentDirectory(current);
  EXPECT_EQ(current, folder);
  const std::string cfg = folder + "\\QUORVEX.cfg";
  EXPECT_EQ(LoadSettings(cfg, false, true).Values.Directory, folder);
  ASSERT_FALSE(os::ChangeDirectory(dir_.Path()).Failed());
  EXPECT_EQ(LoadSettings(cfg, false, true).Values.Directory, folder);
}

// A Windows name may hold an unpaired surrogate, which no UTF-8 spells: the program's paths
// keep it in a form of its own (ED A0 80 for D800), so that on Windows such a pilot opens. A
// file system that takes no such name (Wine's, on a Linux one) refuses it, and the message
// names the file, a replacement character for each byte of that form.
TEST_F(WindowsTest, ANameWithAnUnpairedSurrogate) {
  const std::wstring wide = std::filesystem::path(dir_.Path()).wstring() + L"\\ace" +
                            std::wstring(1, wchar_t{0xD800}) + L".plt";
  const std::string path = dir_.Path() + "\\ace\xED\xA0\x80.plt";
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  const test::PilotImage image = test::PilotImage().Name("Wedge");
  PilotRecord record;
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD refused = ::GetLastError();
    EXPECT_EQ(ReadPilotFile(path, record), 6u);
    os::File file;
    const os::OsError error = file.OpenExisting(path);
    EXPECT_EQ(error.Number, static_cast<int>(refused)) << "the name reached the system as it is";
  } else {
    DWORD written = 0;
    ::WriteFile(handle, image.Bytes().data(), static_cast<DWORD>(image.Bytes().size()), &written,
                nullptr);
    ::CloseHandle(handle);
    EXPECT_EQ(ReadPilotFile(path, record), 0u);
    EXPECT_EQ(NameText(record.Name), "Wedge");
    EXPECT_EQ(WritePilotFields(path, NameBytes("Janson"), 3), 0u);
  }
  EXPECT_EQ(ValidUtf8(path), dir_.Path() + "\\ace\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.plt");
}

// A scattered read that fails part way (here a pipe whose writer has gone after its first
// bytes): the bytes before the failure came, and its error is told.
TEST_F(WindowsTest, AScatteredReadThatFailsPartWayTellsItsError) {
  const std::wstring name =
      L"\\\\.\\pipe\\quorvex-scattered-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE server = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1,
                                           4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  os::File file;
  ASSERT_FALSE(file.OpenExisting(std::filesystem::path(name).string()).Failed());
  const test::Bytes sent(100, 7);
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(server, sent.data(), 100, &written, nullptr));
  ::CloseHandle(server);
  std::array<std::uint8_t, 100> first{};
  std::array<std::uint8_t, 100> second{};
  const os::Piece pieces[] = {{first.data(), first.size()}, {second.data(), second.size()}};
  const os::Transfer read = file.ReadScattered(pieces, 2);
  EXPECT_EQ(read.Count, 100u);
  EXPECT_TRUE(read.Error.Failed());
  EXPECT_EQ(read.Error.Number, static_cast<int>(ERROR_BROKEN_PIPE));
  EXPECT_EQ(first[99], 7);
}

// A pilot another program holds open, as the game holds its own: a restore writes nothing, and
// makes no copy of a pilot it could not write, and says why.
TEST_F(WindowsTest, ARestoreIntoAHeldPilotIsRefused) {
  const std::string pilot = dir_.File("test0.plt");
  const std::string root = dir_.File("backups");
  const std::string backup = dir_.File("test0 2026-01-01 000000.plt");
  const Bytes held(98507, 0x5A);
  test::WriteBytes(backup, Bytes(98507, 0x11));
  struct Case {
    const char* label;
    DWORD shared;
    RestoreOutcome::Result result;
    bool copied;
  };
  const Case cases[] = {
      {"read shared", FILE_SHARE_READ, RestoreOutcome::Result::Failed, false},
      {"nothing shared", 0, RestoreOutcome::Result::Failed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(root);
    test::WriteBytes(pilot, held);
    const std::wstring wide = std::filesystem::path(pilot).wstring();
    const HANDLE game = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, c.shared, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(game, INVALID_HANDLE_VALUE);
    const RestoreOutcome outcome =
        RestorePilot(root, backup, pilot, {2026, 12, 26, 10, 15, 0}, false);
    ::CloseHandle(game);
    EXPECT_EQ(outcome.What, c.result);
    EXPECT_EQ(outcome.Error, "The file is in use by another program: " + pilot);
    EXPECT_EQ(test::ReadBytes(pilot), held);
    if (c.copied) {
      ASSERT_FALSE(outcome.SavedAs.empty());
      EXPECT_EQ(test::ReadBytes(outcome.SavedAs), held);
    } else {
      EXPECT_EQ(outcome.SavedAs, "");
    }
  }
}

// One pilot, however its path is typed, is one pilot to its backups: a relative path, forward
// slashes, "..", another letter case. The folder and the note take the letter case the file
// system holds, and the copies, whatever case their names were made in, are listed and
// thinned together.
TEST_F(WindowsTest, EverySpellingOfAPilotSharesItsBackups) {
  const std::string game = dir_.File("Game");
  std::filesystem::create_directory(game);
  const std::string pilot = game + "\\test0.plt";
  const std::string root = dir_.File("backups");
  ASSERT_FALSE(os::ChangeDirectory(game).Failed());
  std::string upper = pilot;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string slashes = pilot;
  std::replace(slashes.begin(), slashes.end(), '\\', '/');
  const std::vector<std::string> spellings = {pilot, ".\\test0.plt", slashes,
                                              game + "\\..\\Game\\test0.plt", upper};
  const std::string folder = BackupFolderOf(root, pilot);
  EXPECT_EQ(folder.substr(folder.rfind('\\') + 1, 10), "test0.plt ");
  int n = 0;
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(os::FullPathOf(spelling), pilot);
    EXPECT_EQ(BackupFolderOf(root, spelling), folder);
    test::WriteBytes(pilot, Bytes(98507, static_cast<std::uint8_t>(++n)));
    const BackupOutcome made = BackUpPilot(root, spelling, {2026, 12, 26, 10, 15, n});
    ASSERT_EQ(made.What, BackupOutcome::Result::Made) << made.Error;
    EXPECT_EQ(os::ParentFolder(made.Path), folder);
  }
  const Bytes note = test::ReadBytes(folder + "\\pilot.txt");
  EXPECT_EQ(std::string(note.begin(), note.end()), pilot + "\n");
  // A copy an earlier version made of the upper-case spelling, in its letter case.
  test::WriteBytes(folder + "\\TEST0 2026-12-25 101500.PLT", Bytes(98507, 0));
  std::vector<std::string> names;
  ASSERT_FALSE(os::ListFolder(folder, names).Failed());
  const std::vector<BackupName> copies = BackupsOf(names, "test0.plt");
  ASSERT_EQ(copies.size(), 6u);
  EXPECT_EQ(copies.front().Name, "TEST0 2026-12-25 101500.PLT");
  EXPECT_EQ(BackupsToPrune(copies, 2).size(), 3u);
  EXPECT_EQ(BackupsToPrune(copies, 2).front(),
            BackupFileName("test0.plt", {2026, 12, 26, 10, 15, 1}, 1));
}

// The writers' lock is one byte past any data: two writers take turns, while other opens read
// and write the file's own bytes as before.
TEST_F(WindowsTest, TheWritersLockStopsWritersAlone) {
  const std::string pilot = dir_.File("test0.plt");
  test::WriteBytes(pilot, Bytes(98507, 1));
  os::File first;
  ASSERT_FALSE(first.OpenForReading(pilot).Failed());
  ASSERT_FALSE(first.LockForWriting(0).Failed());
  os::File second;
  ASSERT_FALSE(second.OpenForReading(pilot).Failed());
  const os::OsError held = second.LockForWriting(100);
  EXPECT_TRUE(os::IsHeldByAnother(held)) << held.Number;
  EXPECT_EQ(WritePilotFields(pilot, NameBytes("Wedge"), 3), 0u);
  PilotRecord record;
  EXPECT_EQ(ReadPilotFile(pilot, record), 0u);
  EXPECT_EQ(NameText(record.Name), "Wedge");
  first.Close();
  EXPECT_FALSE(second.LockForWriting(0).Failed());
}

// One folder is one identity however Windows lets it be spelled: in any letter case, with a
// trailing backslash or forward slashes; another folder, or none, is not it.
TEST_F(WindowsTest, AFoldersIdentityInEverySpelling) {
  const std::string folder = dir_.File("Game Folder");
  ASSERT_FALSE(os::MakeDirectories(folder).Failed());
  ASSERT_FALSE(os::MakeDirectories(dir_.File("Other")).Failed());
  const std::string identity = os::IdentityOf(folder);
  ASSERT_FALSE(identity.empty());
  std::string upper = folder;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  });
  std::string slashed = folder;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  for (const std::string& spelling : {upper, folder + "\\", slashed + "/", upper + "\\\\"}) {
    EXPECT_EQ(os::IdentityOf(spelling), identity) << spelling;
  }
  EXPECT_NE(os::IdentityOf(dir_.File("Other")), identity);
  EXPECT_EQ(os::IdentityOf(dir_.File("None")), "");
}

TEST(WindowsPaths, TheVirtualStoreOfAFolder) {
  const std::string local = "C:\\Users\\k\\AppData\\Local";
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\Program Files (x86)\\LucasArts\\XvT",
       local + "\\VirtualStore\\Program Files (x86)\\LucasArts\\XvT"},
      {"D:\\program files\\XvT", local + "\\VirtualStore\\program files\\XvT"},
      {"C:\\Program Files", local + "\\VirtualStore\\Program Files"},
      {"C:\\Program Filesmore\\XvT", ""},
      {"C:\\GOG Games\\Star Wars - XvT", ""},
      {"\\\\server\\Program Files\\XvT", ""},
  };
  for (const auto& [folder, store] : cases)
    EXPECT_EQ(VirtualStoreOf(folder, local), store) << folder;
  EXPECT_EQ(VirtualStoreOf("C:\\Program Files\\XvT", ""), "");
}

}  // namespace
}  // namespace quorvex
