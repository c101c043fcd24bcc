// What only a system with drive letters and backslashes can show: the drive rule of the stored
// folder, drive-letter forms, the backslash cut, and the read-only attribute.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "pilot/IoError.h"
#include "pilot/OsFile.h"
#include "pilot/Paths.h"
#include "pilot/PilotFile.h"
#include "pilot/Settings.h"
#include "tests/ExpectIoError.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"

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

using test::ExpectIoError;

class WindowsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(os::ChangeDirectory(dir_.Path()).Failed()); }
  test::CurrentDirGuard guard_;
  test::TempDir dir_;
  std::string cfg_ = dir_.File("QUORVEX.cfg");
};

TEST_F(WindowsTest, StoredFolderOnAMissingDriveIsInvalidDrive) {
  const char drive = MissingDrive();
  ASSERT_NE(drive, 0);
  const std::string stored = std::string(1, drive) + ":\\GAMES\\PILOTS\\";
  test::WriteBytes(cfg_, test::SettingsRecordBytes(stored, 0, 1));
  ExpectIoError([&] { LoadSettings(cfg_, false, true); }, 15, "Invalid drive");
  test::WriteBytes(cfg_, test::SettingsRecordBytes(std::string(1, drive) + ":", 0, 1));
  ExpectIoError([&] { LoadSettings(cfg_, false, true); }, 15, "Invalid drive");
  EXPECT_EQ(Current(), dir_.Path());
}

TEST_F(WindowsTest, DriveWithNothingAfterTheColonChangesTheDriveOnly) {
  const std::string drive = dir_.Path().substr(0, 2);  // the drive the test folder is on
  test::WriteBytes(cfg_, test::SettingsRecordBytes(drive, 1, 0));
  const Settings settings = LoadSettings(cfg_, false, true);
  EXPECT_EQ(settings.Directory, drive);
  EXPECT_EQ(Current(), dir_.Path()) << "that drive's current folder is the test folder";
}

TEST_F(WindowsTest, CurrentFolderKeepsItsDriveLetter) {
  // A new settings file holds the current folder: no trailing backslash but at a root.
  const Settings here = LoadSettings(cfg_, false, true);
  EXPECT_EQ(here.Directory, dir_.Path());
  EXPECT_EQ(here.Directory[1], ':');
  EXPECT_NE(here.Directory.back(), '\\');

  const std::string root = dir_.Path().substr(0, 3);
  ASSERT_FALSE(os::ChangeDirectory(root).Failed());
  std::filesystem::remove(cfg_);
  EXPECT_EQ(LoadSettings(cfg_, false, true).Directory, root);
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(root, 0, 1));
}

TEST(WindowsPaths, BackslashCutsAndCfgName) {
  EXPECT_EQ(FolderOfFile("C:\\GAMES\\PILOTS\\ACE.PLT"), "C:\\GAMES\\PILOTS\\");
  EXPECT_EQ(FolderOfFile("C:\\ACE.PLT"), "C:\\");
  EXPECT_EQ(DialogFolder("C:\\GAMES\\PILOTS\\"), "C:\\GAMES\\PILOTS");
  EXPECT_EQ(DialogFolder("C:\\"), "C:\\");
  EXPECT_EQ(DialogFolder("C:\\GAMES"), "C:\\GAMES");
  EXPECT_EQ(DesignedDialogFolder(), "c:\\");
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
  ExpectIoError([&] { LoadSettings(cfg_, false, true); }, 103, "I/O error 103");
  ExpectIoError([&] { SaveSettings(cfg_, "C:\\", false, true); }, 5, "File access denied");
  EXPECT_EQ(test::ReadBytes(cfg_), Bytes(7, 'x'));
}

TEST_F(WindowsTest, MissingFolderIsInvalidFilename) {
  const std::string missing = dir_.File("GONE");
  test::WriteBytes(cfg_, test::SettingsRecordBytes(missing + "\\", 0, 1));
  ExpectIoError([&] { LoadSettings(cfg_, false, true); }, 3, "Invalid filename");
  test::WriteBytes(cfg_, test::SettingsRecordBytes(missing + "\\DEEPER", 0, 1));
  ExpectIoError([&] { LoadSettings(cfg_, false, true); }, 3, "Invalid filename");
  ExpectIoError([&] { SaveSettings(missing + "\\QUORVEX.cfg", "C:\\", false, true); }, 3,
                "Invalid filename");
  PilotRecord record;
  EXPECT_EQ(ReadPilotFile(missing + "\\ACE.PLT", record), 6u);
}

}  // namespace
}  // namespace quorvex
