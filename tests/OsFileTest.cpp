#include "pilot/OsFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pilot/Paths.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

// The kinds a failed open is read as, as a Windows user would see them.
TEST(OsFile, OpenFailuresAsWindowsKinds) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  test::WriteBytes(dir.File("file"), {1, 2, 3});
  struct Case {
    std::string path;
    int kind;
  };
  const Case cases[] = {
      {dir.File("missing"), 2},    {dir.File("missing/file"), 3},
      {dir.File("file/below"), 3}, {dir.File(std::string(300, 'n')), 3},
      {dir.File("folder"), 5},
  };
  for (const Case& c : cases) {
    os::File file;
    const os::OsError error = file.OpenExisting(c.path);
    EXPECT_TRUE(error.Failed()) << c.path;
    EXPECT_NE(error.Number, 0) << c.path;
    EXPECT_EQ(error.Kind, c.kind) << c.path;
    EXPECT_FALSE(file.IsOpen()) << c.path;
  }
}

TEST(OsFile, ReadWriteSeekAndLength) {
  test::TempDir dir;
  const std::string path = dir.File("data");
  os::File file;
  ASSERT_FALSE(file.Create(path).Failed());
  const std::uint8_t bytes[] = {10, 20, 30};
  EXPECT_EQ(file.Write(bytes, 3).Count, 3u);
  ASSERT_FALSE(file.Seek(10).Failed());
  EXPECT_EQ(file.Write(bytes, 1).Count, 1u);
  std::uint64_t length = 0;
  ASSERT_FALSE(file.Length(length).Failed());
  EXPECT_EQ(length, 11u);
  EXPECT_EQ(file.Position(), 11u);

  ASSERT_FALSE(file.OpenExisting(path).Failed());
  std::uint8_t read[20] = {};
  const os::Transfer got = file.Read(read, sizeof read);
  EXPECT_EQ(got.Count, 11u) << "a short read at the end is no error";
  EXPECT_FALSE(got.Error.Failed());
  EXPECT_EQ(read[2], 30);
  EXPECT_EQ(read[5], 0);
  EXPECT_EQ(read[10], 10);
  EXPECT_FALSE(file.Close().Failed());
  EXPECT_FALSE(file.Close().Failed()) << "closing a closed file is a success";
  EXPECT_EQ(test::ReadBytes(path).size(), 11u);
}

#ifndef _WIN32
TEST(Paths, FolderCuts) {
  const std::pair<std::string, std::string> folders[] = {
      {"/games/pilots/ace.plt", "/games/pilots/"},
      {"/ace.plt", "/"},
      {"ace.plt", ""},
      {"/games/pilots/", "/games/pilots/"},
  };
  for (const auto& [file, folder] : folders) EXPECT_EQ(FolderOfFile(file), folder) << file;

  const std::pair<std::string, std::string> dialog[] = {
      {"/games/pilots/", "/games/pilots"},
      {"/games/pilots//", "/games/pilots/"},
      {"/games/pilots", "/games/pilots"},
      {"/", "/"},
      {"", ""},
  };
  for (const auto& [folder, held] : dialog) EXPECT_EQ(DialogFolder(folder), held) << folder;
  EXPECT_EQ(DesignedDialogFolder(), "/");
}
#endif

}  // namespace
}  // namespace quorvex
