/*
 * Checks how the settings record is created, read, saved and refused, where its file is placed,
 * and which message each error code carries. Most tests put raw bytes in a settings file in a
 * temporary folder, call LoadSettings or SaveSettings, and compare the returned fields, the file's
 * bytes and the current folder. Loading enters the stored folder, and that is state the whole
 * process shares, so the fixture restores it after each test. Refused calls are checked for what
 * they leave behind as well as for their code.
 */
#include "pilot/Settings.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <filesystem>
#include <functional>

#include "pilot/IoError.h"
#include "pilot/OsFile.h"
#include "tests/support/Raised.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

using test::Bytes;
using test::CurrentDir;
using test::TempDir;

Bytes Record(const std::string& directory, std::uint8_t customOnly, std::uint8_t skipEmpty) {
  return test::SettingsRecordBytes(directory, customOnly, skipEmpty);
}

using test::ExpectIoError;

// Every test starts in a folder of its own and leaves the current folder as it found it.
class SettingsTest : public testing::Test {
 protected:
  test::CurrentDirGuard guard_;
  TempDir dir_;
  // Built from dir_, so it has to be declared after it. Only the path is made here, not the file,
  // so a test that writes nothing first loads from a missing file.
  std::string cfg_ = dir_.File("quorvex.cfg");
};

// With no file to read, the two flags passed in become the settings, and they are stored at once
// as the bytes 0 and 1.
TEST_F(SettingsTest, FirstStartCreatesARecordOfTheCurrentFolder) {
  std::filesystem::current_path(dir_.Path());
  const Settings settings = LoadSettings(cfg_, false, true);
  EXPECT_EQ(settings.Directory, dir_.Path());
  EXPECT_FALSE(settings.CustomOnly);
  EXPECT_TRUE(settings.SkipEmpty);
  EXPECT_EQ(test::ReadBytes(cfg_), Record(dir_.Path(), 0, 1));
  EXPECT_EQ(CurrentDir(), dir_.Path());
}

TEST_F(SettingsTest, ShortFileIsReplacedWithTheGivenFlags) {
  std::filesystem::current_path(dir_.Path());
  // The last length is one byte short of a record, the longest file that still counts as too
  // short. The flags are the reverse of the first-start test's, so fixed defaults would not pass.
  for (const std::size_t length : {std::size_t{0}, std::size_t{1}, kSettingsRecordSize - 1}) {
    test::WriteBytes(cfg_, Bytes(length, 'x'));
    const Settings settings = LoadSettings(cfg_, true, false);
    EXPECT_EQ(settings.Directory, dir_.Path()) << length;
    EXPECT_TRUE(settings.CustomOnly) << length;
    EXPECT_FALSE(settings.SkipEmpty) << length;
    EXPECT_EQ(test::ReadBytes(cfg_), Record(dir_.Path(), 1, 0)) << length;
  }
}

TEST_F(SettingsTest, StoredRecordIsReadAndEntered) {
  const std::string pilots = dir_.File("pilots");
  std::filesystem::create_directory(pilots);
  // The bytes 2 and 255 show that a flag is true for values other than 1. The load below is given
  // false for both, so the true results can only come from the file.
  Bytes longer = Record(pilots + "/", 2, 255);
  longer.resize(400, 'z');
  test::WriteBytes(cfg_, longer);

  const Settings settings = LoadSettings(cfg_, false, false);
  EXPECT_EQ(settings.Directory, pilots + "/");
  EXPECT_TRUE(settings.CustomOnly);
  EXPECT_TRUE(settings.SkipEmpty);
  // The stored text keeps its trailing slash, while the system reports the folder it entered
  // without one.
  EXPECT_EQ(CurrentDir(), pilots);
  EXPECT_EQ(test::ReadBytes(cfg_), longer) << "a longer file keeps its length until saved";

  // Saving writes exactly one record: the 400 bytes shrink to the record size, and the flags 2 and
  // 255 become 1 and 1.
  SaveSettings(cfg_, settings.Directory, settings.CustomOnly, settings.SkipEmpty);
  EXPECT_EQ(test::ReadBytes(cfg_), Record(pilots + "/", 1, 1));
}

// An empty stored folder is valid and means that no folder is entered. It is not filled in with
// the current one.
TEST_F(SettingsTest, EmptyDirectoryStaysInTheCurrentFolder) {
  const std::string before = CurrentDir();
  test::WriteBytes(cfg_, Record("", 0, 1));
  EXPECT_EQ(LoadSettings(cfg_, true, true).Directory, "");
  EXPECT_EQ(CurrentDir(), before);
}

// The load fails after reading the record but leaves the file as it was, so a folder that is only
// missing for now is not lost from the settings.
TEST_F(SettingsTest, MissingStoredFolderIsInvalidFilename) {
  const std::string before = CurrentDir();
  const Bytes stored = Record(dir_.File("deleted"), 1, 0);
  test::WriteBytes(cfg_, stored);
  ExpectIoError([&] { LoadSettings(cfg_, false, true); }, 3, "Invalid filename");
  EXPECT_EQ(test::ReadBytes(cfg_), stored);
  // Where there are drive letters, the stored folder's drive has become current by then.
  if (!os::kHasDriveLetters) {
    EXPECT_EQ(CurrentDir(), before);
  }
}

#ifndef _WIN32
// The folder exists but has no search permission, which must give 5 and not the 3 of a missing
// folder.
TEST_F(SettingsTest, StoredFolderThatCannotBeEnteredIsAccessDenied) {
  const std::string before = CurrentDir();
  const std::string closed = dir_.File("closed");
  std::filesystem::create_directory(closed);
  ::chmod(closed.c_str(), 0);
  const Bytes stored = Record(closed, 0, 1);
  test::WriteBytes(cfg_, stored);
  // Root is not held back by mode bits, and a load running with that privilege would enter the
  // folder and raise nothing.
  test::FilePermissionsObeyed obeyed;
  ExpectIoError([&] { LoadSettings(cfg_, false, true); }, 5, "File access denied");
  EXPECT_EQ(CurrentDir(), before);
  EXPECT_EQ(test::ReadBytes(cfg_), stored);
}
#endif

// The suffix is built with an explicit length of 3, because a plain literal would end at its
// leading zero and add nothing to the path.
TEST_F(SettingsTest, ZeroByteInStoredFolderNamesNoFolder) {
  const std::string before = CurrentDir();
  // The bytes before the zero name a folder that exists; it must not be entered.
  test::WriteBytes(cfg_, Record(dir_.Path() + std::string("\0/x", 3), 0, 1));
  ExpectIoError([&] { LoadSettings(cfg_, false, true); }, 3, "Invalid filename");
  EXPECT_EQ(CurrentDir(), before);
}

TEST_F(SettingsTest, ReadOnlyFileIsNeverChanged) {
  const Bytes stored = Record(dir_.Path(), 0, 1);
  // Ten bytes are too few for a record, so the load has to replace the file and cannot. It reports
  // that as 103, while a save to the same file reports 5.
  test::WriteBytes(cfg_, Bytes(10, 'x'));
  test::MakeReadOnly(cfg_);
  test::FilePermissionsObeyed obeyed;
  ASSERT_FALSE(test::CanOpenForWriting(cfg_)) << "the read-only case would not test anything";
  ExpectIoError([&] { LoadSettings(cfg_, false, true); }, 103, "I/O error 103");
  ExpectIoError([&] { SaveSettings(cfg_, dir_.Path(), false, true); }, 5, "File access denied");
  EXPECT_EQ(test::ReadBytes(cfg_), Bytes(10, 'x'));
}

TEST_F(SettingsTest, SaveFailuresAsAWindowsUserReadsThem) {
  const std::string folder = dir_.File("folder.cfg");
  std::filesystem::create_directory(folder);
  const std::string closed = dir_.File("closed");
  std::filesystem::create_directory(closed);
#ifndef _WIN32
  ::chmod(closed.c_str(), 0555);
#endif
  test::FilePermissionsObeyed obeyed;
  ASSERT_FALSE(test::CanOpenForWriting(folder));

  struct Case {
    std::string path;
    int code;
    const char* message;
  };
  // A missing parent folder and a name of 300 characters both count as an invalid name, while a
  // folder standing where the file should be is denied access. /dev/full opens normally and fails
  // only when written to, so it covers an error that comes after the open.
  const Case cases[] = {
      {dir_.File("missing/quorvex.cfg"), 3, "Invalid filename"},
      {dir_.File("folder.cfg/missing/quorvex.cfg"), 3, "Invalid filename"},
      {folder, 5, "File access denied"},
      {dir_.File(std::string(300, 'n')), 3, "Invalid filename"},
#ifndef _WIN32
      {closed + "/quorvex.cfg", 5, "File access denied"},
      {"/dev/full", 101, "Disk full"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ExpectIoError([&] { SaveSettings(c.path, "/", false, true); }, c.code, c.message);
  }
  EXPECT_FALSE(test::Exists(closed + "/quorvex.cfg"));
}

// 255 characters is the longest folder the record holds. One of 256 is stored as empty, not cut,
// since a cut path could name some other folder; the flags are still saved.
TEST_F(SettingsTest, FolderTooLongForTheRecordIsStoredEmpty) {
  SaveSettings(cfg_, std::string(255, 'a'), false, true);
  EXPECT_EQ(test::ReadBytes(cfg_), Record(std::string(255, 'a'), 0, 1));
  SaveSettings(cfg_, std::string(256, 'a'), true, false);
  EXPECT_EQ(test::ReadBytes(cfg_), Record("", 1, 0));
}

#ifndef _WIN32
// Windows itself refuses a current folder this long.
TEST_F(SettingsTest, FirstStartInAFolderTooLongForTheRecordStoresNone) {
  // Each pass adds 41 characters until the path no longer fits the record. The parts are 40 long
  // because file systems limit a single name as well as the whole path.
  std::string deep = dir_.Path();
  while (deep.size() <= kDirectoryMaxLength) deep += "/" + std::string(40, 'd');
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  // The returned setting is empty like the stored one, though the process stays in the deep
  // folder.
  EXPECT_EQ(LoadSettings(cfg_, false, true).Directory, "");
  EXPECT_EQ(test::ReadBytes(cfg_), Record("", 0, 1));
  EXPECT_EQ(CurrentDir(), deep);
}

#endif

TEST_F(SettingsTest, LeavesNoDescriptorOpen) {
  std::filesystem::current_path(dir_.Path());
  const int before = test::OpenDescriptorCount();
  // Each round goes through creating, saving, reading, a load that fails on its folder and a save
  // that fails to open. A descriptor leaked on one of these paths would raise the final count by
  // about 500.
  for (int i = 0; i < 500; ++i) {
    std::filesystem::remove(cfg_);
    LoadSettings(cfg_, false, true);
    SaveSettings(cfg_, dir_.Path(), true, false);
    LoadSettings(cfg_, false, true);
    // The folder "gone" is never created, so both calls below must throw.
    test::WriteBytes(cfg_, Record(dir_.File("gone"), 0, 0));
    EXPECT_THROW(LoadSettings(cfg_, false, true), IoError);
    EXPECT_THROW(SaveSettings(dir_.File("gone/x.cfg"), "", false, false), IoError);
  }
  EXPECT_EQ(test::OpenDescriptorCount(), before);
}

#ifndef _WIN32
// Portable beside itself where it can write, otherwise (and always when installed) per user.
TEST(CfgFileName, PortableCopyBesideItselfElseInTheUsersFolder) {
  test::TempDir dir;
  const std::string open = dir.File("open");
  const std::string closed = dir.File("closed");
  const std::string withReadOnly = dir.File("readonly");
  const std::string withWritable = dir.File("writable");
  const std::string bin = dir.File("bin");
  for (const std::string& folder : {open, closed, withReadOnly, withWritable, bin}) {
    std::filesystem::create_directory(folder);
  }
  // This folder accepts new files but its settings file is read-only. The existing file decides,
  // so the per-user place is expected.
  test::WriteBytes(withReadOnly + "/quorvex.cfg", {1});
  test::MakeReadOnly(withReadOnly + "/quorvex.cfg");
  test::WriteBytes(withWritable + "/quorvex.cfg", {1});
  // Written before the folder is closed, as no file can be added afterwards. Its name differs from
  // quorvex.cfg, so the closed folder holds no settings file.
  test::WriteBytes(closed + "/quorvex.cfg.keep", {1});
  ::chmod(closed.c_str(), 0555);
  const std::string home = dir.File("home");
  const std::string xdg = dir.File("xdg");

  struct Case {
    const char* label;
    std::string executable;
    std::string configHome;
    std::string expected;
  };
  // An executable in bin counts as installed and goes to the user's folder even though bin is
  // writable. A relative XDG_CONFIG_HOME is treated like an empty one: both fall back to .config
  // under home.
  const Case cases[] = {
      {"portable, folder writable", open + "/quorvex", xdg, open + "/quorvex.cfg"},
      {"portable, file writable", withWritable + "/quorvex", xdg, withWritable + "/quorvex.cfg"},
      {"portable, file read-only", withReadOnly + "/quorvex", xdg, xdg + "/quorvex/quorvex.cfg"},
      {"portable, folder closed", closed + "/quorvex", xdg, xdg + "/quorvex/quorvex.cfg"},
      {"installed, folder writable", bin + "/quorvex", xdg, xdg + "/quorvex/quorvex.cfg"},
      {"installed, no XDG_CONFIG_HOME", bin + "/quorvex", "",
       home + "/.config/quorvex/quorvex.cfg"},
      {"installed, a relative XDG_CONFIG_HOME", bin + "/quorvex", "relative",
       home + "/.config/quorvex/quorvex.cfg"},
  };
  test::FilePermissionsObeyed obeyed;
  ASSERT_FALSE(test::CanOpenForWriting(withReadOnly + "/quorvex.cfg"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both trees are cleared for each case, so that a folder made by an earlier case cannot
    // satisfy the check below. Home is put back, but the XDG folder stays missing and has to be
    // created.
    std::filesystem::remove_all(xdg);
    std::filesystem::remove_all(home);
    std::filesystem::create_directory(home);
    const SettingsPlaces places{c.executable, bin, c.configHome, home, ""};
    EXPECT_EQ(ChooseCfgFileName(places), c.expected);
    const std::string folder = std::filesystem::path(c.expected).parent_path().string();
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder is made on first use";
    // rfind with position 0 can match only at the start, so this asks whether the path begins with
    // a per-user folder. Portable folders keep the mode they already had and are not checked.
    if (c.expected.rfind(dir.File("xdg"), 0) == 0 || c.expected.rfind(home, 0) == 0) {
      EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_all)
          << "private to the user";
    }
  }
}
#endif

// Only a dot in the last part of the path, and not at its start, begins an extension: the one in
// v1.0 is ignored, .quorvex gains .cfg, and quorvex.tar.gz loses just .gz.
TEST(CfgFileName, ReplacesOrAddsTheExtension) {
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/quorvex/bin/quorvex", "/opt/quorvex/bin/quorvex.cfg"},
      {"/opt/quorvex/bin/Quorvex.EXE", "/opt/quorvex/bin/Quorvex.cfg"},
      {"/opt/v1.0/quorvex", "/opt/v1.0/quorvex.cfg"},
      {"/opt/q/quorvex.tar.gz", "/opt/q/quorvex.tar.cfg"},
      {"/opt/q/.quorvex", "/opt/q/.quorvex.cfg"},
      {"/opt/q/.quorvex.bin", "/opt/q/.quorvex.cfg"},
  };
  for (const auto& [executable, cfg] : cases) EXPECT_EQ(CfgFileNameFor(executable), cfg);
  const std::string deep = "/" + std::string(300, 'p') + "/quorvex";
  EXPECT_EQ(CfgFileNameFor(deep), deep + ".cfg") << "a long path is kept whole";
}

TEST(IoErrorMessages, CodesAndPlatformNumbers) {
  const std::pair<int, const char*> codes[] = {
      {2, "File not found"},     {3, "Invalid filename"}, {4, "Too many open files"},
      {5, "File access denied"}, {15, "Invalid drive"},   {100, "Read beyond end of file"},
      {101, "Disk full"},        {103, "I/O error 103"},  {6, "I/O error 6"},
  };
  for (const auto& [code, message] : codes) {
    EXPECT_EQ(IoError(code).Code(), code);
    EXPECT_EQ(std::string(IoError(code).what()), message);
  }
  // A platform number that no kind fits keeps its own number, even where it equals a code.
  const IoError eio = IoError::FromOs({EIO, 0});
  // EIO is 5 on Linux, and as a code 5 would read "File access denied". Kind 0 makes it "I/O error
  // 5" instead.
  EXPECT_EQ(eio.Code(), EIO);
  EXPECT_EQ(std::string(eio.what()), "I/O error " + std::to_string(EIO));
  // Here the kind, 101, picks the message, whatever number the platform gives ENOSPC.
  EXPECT_EQ(std::string(IoError::FromOs({ENOSPC, 101}).what()), "Disk full");
}

}  // namespace
}  // namespace quorvex
