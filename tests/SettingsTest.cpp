/*
 * Checks how the settings record is loaded, saved and replaced, which folder it names, and where
 * the file itself is kept. LoadSettings reads a whole record, or makes one from the current folder
 * and the given flags when the file is missing or short; SaveSettings writes one, and EnterFolder
 * is a separate step that changes the current folder. The failures of these steps come back as
 * words, with an empty text for success. The current folder belongs to the whole process, so tests
 * that move it must put it back. The last tests cover the choice of the file's name and the
 * wording of I/O errors.
 */
#include "pilot/Settings.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <filesystem>
#include <functional>

#include "os/Folder.h"
#include "pilot/IoError.h"
#include "tests/support/Raised.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

using test::Bytes;
using test::CurrentDir;
using test::TempDir;

// The exact bytes a settings file should hold, for comparing it whole. The flags are bytes and not
// bools, so a test can also store values such as 2 and 255.
Bytes Record(const std::string& directory, std::uint8_t customOnly, std::uint8_t skipEmpty) {
  return test::SettingsRecordBytes(directory, customOnly, skipEmpty);
}

// Every test starts in a folder of its own and leaves the current folder as it found it.
class SettingsTest : public testing::Test {
 protected:
  // Declared first, so it is built before a test can move the current folder and is destroyed
  // last, after the temporary folder's object.
  test::CurrentDirGuard guard_;
  TempDir dir_;
  std::string cfg_ = dir_.File("quorvex.cfg");
};

TEST_F(SettingsTest, FirstStartCreatesARecordOfTheCurrentFolder) {
  // The folder is entered before loading because a new record takes its directory from the current
  // folder.
  std::filesystem::current_path(dir_.Path());
  const LoadedSettings loaded = LoadSettings(cfg_, false, true);
  EXPECT_EQ(loaded.WriteFailure, "");
  EXPECT_EQ(loaded.Values.Directory, dir_.Path());
  EXPECT_FALSE(loaded.Values.CustomOnly);
  EXPECT_TRUE(loaded.Values.SkipEmpty);
  // Loading alone has written the file; nothing was saved here.
  EXPECT_EQ(test::ReadBytes(cfg_), Record(dir_.Path(), 0, 1));
  EXPECT_EQ(CurrentDir(), dir_.Path());
}

TEST_F(SettingsTest, ShortFileIsReplacedWithTheGivenFlags) {
  std::filesystem::current_path(dir_.Path());
  // An empty file, a single byte, and one byte less than a whole record, the longest that still
  // counts as short. The flags are the reverse of those in the test above, which shows that they
  // come from the arguments.
  for (const std::size_t length : {std::size_t{0}, std::size_t{1}, kSettingsRecordSize - 1}) {
    test::WriteBytes(cfg_, Bytes(length, 'x'));
    const Settings settings = LoadSettings(cfg_, true, false).Values;
    EXPECT_EQ(settings.Directory, dir_.Path()) << length;
    EXPECT_TRUE(settings.CustomOnly) << length;
    EXPECT_FALSE(settings.SkipEmpty) << length;
    EXPECT_EQ(test::ReadBytes(cfg_), Record(dir_.Path(), 1, 0)) << length;
  }
}

TEST_F(SettingsTest, StoredRecordIsReadAndItsFolderEntered) {
  const std::string pilots = dir_.File("pilots");
  std::filesystem::create_directory(pilots);
  // Flag bytes other than 0 and 1 are read as true, and saving below writes them back as 1.
  Bytes longer = Record(pilots + "/", 2, 255);
  longer.resize(400, 'z');
  test::WriteBytes(cfg_, longer);

  const std::string before = CurrentDir();
  // Both flags are passed as false and come back true: for a whole record the stored values win,
  // and the arguments serve just a new one.
  const Settings settings = LoadSettings(cfg_, false, false).Values;
  EXPECT_EQ(settings.Directory, pilots + "/");
  EXPECT_TRUE(settings.CustomOnly);
  EXPECT_TRUE(settings.SkipEmpty);
  EXPECT_EQ(CurrentDir(), before) << "reading enters no folder";
  EXPECT_EQ(EnterFolder(settings.Directory), "");
  // The stored directory keeps its trailing slash, but the current folder is reported without it.
  EXPECT_EQ(CurrentDir(), pilots);
  EXPECT_EQ(test::ReadBytes(cfg_), longer) << "a longer file keeps its length until saved";

  // Saving writes exactly one record, so the tail of 'z' bytes is gone afterwards.
  EXPECT_EQ(SaveSettings(cfg_, settings.Directory, settings.CustomOnly, settings.SkipEmpty), "");
  EXPECT_EQ(test::ReadBytes(cfg_), Record(pilots + "/", 1, 1));
}

// A folder that cannot be entered is told in words, and the current folder stays; an empty
// one asks for no change.
TEST_F(SettingsTest, FoldersThatCannotBeEntered) {
  const std::string closed = dir_.File("closed");
  std::filesystem::create_directory(closed);
#ifndef _WIN32
  ::chmod(closed.c_str(), 0);
#endif
  struct Case {
    std::string folder;
    const char* said;
  };
  // The length 3 is given because a string made from the bare literal would end at its leading
  // zero, and the case would then ask for an existing folder and prove nothing.
  const Case cases[] = {
      {"", ""},
      {dir_.File("deleted"), "No such folder"},
      // The bytes before the zero name a folder that exists; it must not be entered.
      {dir_.Path() + std::string("\0/x", 3), "No such folder"},
#ifndef _WIN32
      {closed, "File access denied"},
#endif
  };
  test::FilePermissionsObeyed obeyed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // Taken again for each case, so a wrong move in one is not reported by the next.
    const std::string before = CurrentDir();
    EXPECT_EQ(EnterFolder(c.folder), c.said);
    EXPECT_EQ(CurrentDir(), before);
    // The record that names it is read as it is, and left so.
    const Bytes stored = Record(c.folder, 1, 0);
    test::WriteBytes(cfg_, stored);
    // Loading does not test the folder: it returns even the name with a zero byte in it unchanged.
    // A bad folder shows up when it is entered.
    EXPECT_EQ(LoadSettings(cfg_, false, true).Values.Directory, c.folder);
    EXPECT_EQ(test::ReadBytes(cfg_), stored);
  }
}

// A settings file that may not be written is read all the same, and never changed: a short
// one gives the record the window would have written, with the reason it was not.
TEST_F(SettingsTest, ReadOnlyFileIsReadAndNeverChanged) {
  std::filesystem::current_path(dir_.Path());
  test::WriteBytes(cfg_, Bytes(10, 'x'));
  test::MakeReadOnly(cfg_);
  test::FilePermissionsObeyed obeyed;
  // A superuser can write despite the permission bits, and the expectations below would then fail
  // for the wrong reason.
  ASSERT_FALSE(test::CanOpenForWriting(cfg_)) << "the read-only case would not test anything";
  // The result carries both the values and the reason they were not stored, so the program can go
  // on with them.
  const LoadedSettings loaded = LoadSettings(cfg_, true, false);
  EXPECT_EQ(loaded.WriteFailure, "File access denied");
  EXPECT_EQ(loaded.Values.Directory, dir_.Path());
  EXPECT_TRUE(loaded.Values.CustomOnly);
  // The folder would take a new file, and a move into place needs just the folder's permission on
  // POSIX systems. The refusal must therefore come from the existing file's own permission.
  EXPECT_EQ(SaveSettings(cfg_, dir_.Path(), false, true), "File access denied");
  EXPECT_EQ(test::ReadBytes(cfg_), Bytes(10, 'x'));

  // A whole record needs no rewriting, so a read-only file gives no write failure here, unlike the
  // short one above.
  const std::string whole = dir_.File("whole.cfg");
  test::WriteBytes(whole, Record("/games", 1, 1));
  test::MakeReadOnly(whole);
  const LoadedSettings read = LoadSettings(whole, false, false);
  EXPECT_EQ(read.WriteFailure, "");
  EXPECT_EQ(read.Values.Directory, "/games");
  EXPECT_TRUE(read.Values.SkipEmpty);
}

// Written beside and moved into its name: the earlier file stays whole when the write fails,
// no temporary stays, and a link to the settings stays a link.
TEST_F(SettingsTest, SaveFailuresKeepTheEarlierFile) {
  const std::string folder = dir_.File("folder.cfg");
  std::filesystem::create_directory(folder);
  const std::string closed = dir_.File("closed");
  std::filesystem::create_directory(closed);
#ifndef _WIN32
  // Written before the folder is closed, as a new file could not be made in it afterwards. Mode
  // 0555 still allows entering and listing, so the file stays readable for the comparison below.
  test::WriteBytes(closed + "/quorvex.cfg", Record("/kept", 0, 1));
  ::chmod(closed.c_str(), 0555);
#endif
  test::FilePermissionsObeyed obeyed;

  struct Case {
    std::string path;
    const char* said;
  };
  // The paths fail at different points: a parent folder that is missing, a folder standing where
  // the file should be, and a name of 300 characters, longer than common file systems take.
  const Case cases[] = {
      {dir_.File("missing/quorvex.cfg"), "No such folder"},
      {dir_.File("folder.cfg/missing/quorvex.cfg"), "No such folder"},
      {folder, "Is a directory"},
#ifdef _WIN32
      {dir_.File(std::string(300, 'n')), "Invalid file name"},
#else
      {dir_.File(std::string(300, 'n')), "File name too long"},
#endif
#ifndef _WIN32
      // The file may be written, but its folder takes no new one.
      {closed + "/quorvex.cfg", "File access denied"},
      // A device is nobody's settings file, and is never replaced.
      {"/dev/full", "not a regular file"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SaveSettings(c.path, "/", false, true), c.said);
  }
#ifndef _WIN32
  EXPECT_EQ(test::ReadBytes(closed + "/quorvex.cfg"), Record("/kept", 0, 1));
  // `struct` is needed because `stat` is also a function's name. A device replaced by an ordinary
  // file would no longer be a character device.
  struct stat device {};
  EXPECT_EQ(::stat("/dev/full", &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode)) << "/dev/full was replaced";
  // Through a link to the file it names.
  const std::string real = dir_.File("real.cfg");
  test::WriteBytes(real, Record("/old", 0, 0));
  // A file moved onto the link's own name would replace the link, so saving has to write to the
  // file that the link names.
  std::filesystem::create_symlink(real, cfg_);
  EXPECT_EQ(SaveSettings(cfg_, "/new", true, true), "");
  EXPECT_TRUE(std::filesystem::is_symlink(cfg_));
  EXPECT_EQ(test::ReadBytes(real), Record("/new", 1, 1));
#endif
  // A temporary file is recognized by its leading dot, which none of the names made by this test
  // has. It must be gone after the failed saves as well as after the one that succeeded.
  std::vector<std::string> names;
  ASSERT_FALSE(os::ListFolder(dir_.Path(), names).Failed());
  for (const std::string& name : names) EXPECT_NE(name[0], '.') << name << " was left behind";
}

TEST_F(SettingsTest, FolderTooLongForTheRecordIsStoredEmpty) {
  // 255 characters is the longest directory the record holds. At 256 an empty one is stored rather
  // than a cut path, which could name a different folder; the save still counts as a success and
  // the flags are kept.
  EXPECT_EQ(SaveSettings(cfg_, std::string(255, 'a'), false, true), "");
  EXPECT_EQ(test::ReadBytes(cfg_), Record(std::string(255, 'a'), 0, 1));
  EXPECT_EQ(SaveSettings(cfg_, std::string(256, 'a'), true, false), "");
  EXPECT_EQ(test::ReadBytes(cfg_), Record("", 1, 0));
}

#ifndef _WIN32
// Windows itself refuses a current folder this long.
TEST_F(SettingsTest, FirstStartInAFolderTooLongForTheRecordStoresNone) {
  std::string deep = dir_.Path();
  while (deep.size() <= kDirectoryMaxLength) deep += "/" + std::string(40, 'd');
  // The path grows by 41 characters at a time until it exceeds the record's limit, with names of
  // 40 so that no single one is too long for the file system.
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  // The returned directory is empty too, so it agrees with the record just written and does not
  // name a folder the next start would not find there.
  EXPECT_EQ(LoadSettings(cfg_, false, true).Values.Directory, "");
  EXPECT_EQ(test::ReadBytes(cfg_), Record("", 0, 1));
  EXPECT_EQ(CurrentDir(), deep);
}

#endif

TEST_F(SettingsTest, LeavesNoDescriptorOpen) {
  std::filesystem::current_path(dir_.Path());
  // Counted before the first round. One descriptor leaked per round would add 500, and the rounds
  // go through creating, saving and reading, and then through a folder and a save that both fail.
  const int before = test::OpenDescriptorCount();
  for (int i = 0; i < 500; ++i) {
    std::filesystem::remove(cfg_);
    LoadSettings(cfg_, false, true);
    SaveSettings(cfg_, dir_.Path(), true, false);
    LoadSettings(cfg_, false, true);
    test::WriteBytes(cfg_, Record(dir_.File("gone"), 0, 0));
    EXPECT_NE(EnterFolder(LoadSettings(cfg_, false, true).Values.Directory), "");
    EXPECT_NE(SaveSettings(dir_.File("gone/x.cfg"), "", false, false), "");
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
  // One byte is enough: the choice turns on whether a file is there and can be written, not on its
  // content.
  test::WriteBytes(withReadOnly + "/quorvex.cfg", {1});
  test::MakeReadOnly(withReadOnly + "/quorvex.cfg");
  test::WriteBytes(withWritable + "/quorvex.cfg", {1});
  // A file with a similar name must not count as the settings file. It is made before the folder
  // is closed, since it could not be made afterwards.
  test::WriteBytes(closed + "/quorvex.cfg.keep", {1});
  ::chmod(closed.c_str(), 0555);
  const std::string closedWritable = dir.File("closed-writable");
  std::filesystem::create_directory(closedWritable);
  test::WriteBytes(closedWritable + "/quorvex.cfg", {1});
  ::chmod(closedWritable.c_str(), 0555);
  const std::string home = dir.File("home");
  const std::string xdg = dir.File("xdg");

  struct Case {
    const char* label;
    std::string executable;
    std::string configHome;
    std::string expected;
  };
  // The program counts as installed when it lies in `bin`, given below as the folder of installed
  // programs. `bin` is itself writable, so those cases show that an installed program does not
  // store its settings beside itself even where it could. An empty or relative configuration
  // folder gives way to `.config` under the home folder.
  const Case cases[] = {
      {"portable, folder writable", open + "/quorvex", xdg, open + "/quorvex.cfg"},
      {"portable, file writable", withWritable + "/quorvex", xdg, withWritable + "/quorvex.cfg"},
      {"portable, file read-only", withReadOnly + "/quorvex", xdg, xdg + "/quorvex/quorvex.cfg"},
      {"portable, folder closed", closed + "/quorvex", xdg, xdg + "/quorvex/quorvex.cfg"},
      // Written beside itself, the file needs a folder that takes a new one.
      {"portable, file writable, folder closed", closedWritable + "/quorvex", xdg,
       xdg + "/quorvex/quorvex.cfg"},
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
    // Both folders are removed for each case and just the home is made again, so the choice has to
    // create the missing folders on its own way to the file, parents included.
    std::filesystem::remove_all(xdg);
    std::filesystem::remove_all(home);
    std::filesystem::create_directory(home);
    os::Places places;
    places.Home = home;
    places.ConfigHome = c.configHome;
    places.Program = c.executable;
    places.InstalledPrograms = bin;
    EXPECT_EQ(ChooseCfgFileName(places), c.expected);
    const std::string folder = std::filesystem::path(c.expected).parent_path().string();
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder is made on first use";
    // Just the per-user folders must be closed to others; a portable copy's folder keeps the
    // permissions it had. The mask leaves out special bits, such as a group bit inherited from the
    // parent folder.
    if (c.expected.rfind(dir.File("xdg"), 0) == 0 || c.expected.rfind(home, 0) == 0) {
      EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_all)
          << "private to the user";
    }
  }
}
#endif

TEST(CfgFileName, ReplacesOrAddsTheExtension) {
  // The last dot of the file's own name begins the extension: a dot in a folder such as `v1.0`
  // does not count, nor does the leading dot of `.quorvex`, while `.quorvex.bin` loses its `.bin`.
  // Of `.tar.gz` just the last part is replaced.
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
  // 103 and 6 have no words of their own here, so their message is the number itself.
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
  EXPECT_EQ(eio.Code(), EIO);
  EXPECT_EQ(std::string(eio.what()), "I/O error " + std::to_string(EIO));
  // With a fitting code given, its words are used and the platform's number does not appear.
  EXPECT_EQ(std::string(IoError::FromOs({ENOSPC, 101}).what()), "Disk full");
}

}  // namespace
}  // namespace quorvex
