#include "os/Digest.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/Path.h"
#include "os/Process.h"

#include <gtest/gtest.h>

#include <array>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "pilot/MissionReport.h"
#include "pilot/Paths.h"
#include "pilot/PilotFile.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

using test::PilotImage;

// The kinds a failed open is read as, as a Windows user would see them.
TEST(OsFile, OpenFailuresAsWindowsKinds) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  test::WriteBytes(dir.File("file"), {1, 2, 3});
  struct Case {
    std::string path;
    int kind;
  };
  // Kind 2 means that only the last name is missing. Kind 3 covers a folder part that is missing
  // or is a plain file, and also a name too long to exist. Kind 5 is a folder where a file was
  // wanted.
  const Case cases[] = {
      {dir.File("missing"), 2},
      {dir.File("missing/file"), 3},
      {dir.File("file/below"), 3},
      {dir.File(std::string(300, 'n')), 3},
      {dir.File("folder"), 5},
      // In the root folder, which is there.
      {"/quorvex-missing-pilot.plt", 2},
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
  // Seeking past the end leaves a gap: bytes 0 to 2 and byte 10 are written, so the length is 11,
  // and byte 5 in between reads as zero below.
  ASSERT_FALSE(file.Seek(10).Failed());
  EXPECT_EQ(file.Write(bytes, 1).Count, 1u);
  std::uint64_t length = 0;
  ASSERT_FALSE(file.Length(length).Failed());
  EXPECT_EQ(length, 11u);
  EXPECT_EQ(file.Position(), 11u);

  // The object still holds the file it created; opening again without a Close works and starts at
  // position 0.
  ASSERT_FALSE(file.OpenExisting(path).Failed());
  std::uint8_t read[20] = {};
  const os::Transfer got = file.Read(read, sizeof read);
  EXPECT_EQ(got.Count, 11u) << "a short read at the end is no error";
  EXPECT_FALSE(got.Error.Failed());
  EXPECT_EQ(read[2], 30);
  EXPECT_EQ(read[5], 0);
  EXPECT_EQ(read[10], 10);
  // Each read goes on where the one before ended.
  const std::string six = dir.File("six");
  test::WriteBytes(six, {1, 2, 3, 4, 5, 6});
  ASSERT_FALSE(file.OpenExisting(six).Failed());
  std::array<std::uint8_t, 3> first{};
  std::array<std::uint8_t, 3> second{};
  EXPECT_EQ(file.Read(first.data(), 3).Count, 3u);
  EXPECT_EQ(file.Read(second.data(), 3).Count, 3u);
  EXPECT_EQ(first, (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(second, (std::array<std::uint8_t, 3>{4, 5, 6}));
  EXPECT_EQ(file.Position(), 6u);
  EXPECT_FALSE(file.Close().Failed());
  EXPECT_FALSE(file.Close().Failed()) << "closing a closed file is a success";
  EXPECT_TRUE(file.Seek(0).Failed()) << "a closed file has no position to set";
  // Opening the file for reading did not cut it.
  EXPECT_EQ(test::ReadBytes(path).size(), 11u);
}

#ifndef _WIN32
std::string Drain(int fd) {
  std::string text;
  char buffer[256];
  // Ends on 0, the end of the data, and on -1, which a non-blocking descriptor gives when nothing
  // is waiting. A blocking one would hang here while a write end is still open, as the pipe's is
  // in the test below.
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  return text;
}

// A report can go to a pipe or a FIFO, which take bytes in order and have no positions.
TEST(OsFile, ReportGoesToWhatCannotSeek) {
  test::TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader comes first and does not block: a blocking open of a FIFO waits for the other end,
  // and here the writer follows on the same thread.
  const int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fifoReader, 0);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // The pipe has no name of its own; its write end is reached as a path through the process's
  // descriptor folder.
  const std::pair<std::string, int> outputs[] = {
      {fifo, fifoReader},
      {"/proc/self/fd/" + std::to_string(pipeEnds[1]), pipeEnds[0]},
  };
  for (const auto& [path, reader] : outputs) {
    SCOPED_TRACE(path);
    // These 21 bytes fit in the buffer of a pipe, so the write finishes before anyone reads.
    SaveReportText({"Wedge", "Total Score: 7"}, path);
    ::fcntl(reader, F_SETFL, O_NONBLOCK);
    EXPECT_EQ(Drain(reader), "Wedge\r\nTotal Score: 7");
  }
  for (const int fd : {fifoReader, pipeEnds[0], pipeEnds[1]}) ::close(fd);
}

// Reading still needs positions: a FIFO as a pilot file fails its reads at once instead of
// waiting for a writer.
TEST(OsFile, PilotReadOfAFifoFailsAtOnce) {
  test::TempDir dir;
  const std::string fifo = dir.File("pilot.plt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PilotRecord pilot;
  // As many failures as an empty pilot file gives: the three reads. A file that cannot be opened
  // at all gives 6.
  EXPECT_EQ(ReadPilotFile(fifo, pilot), 3u);
}

// A FIFO's writer may connect at any moment: from the hook that runs before the reader waits,
// before the reader's open or during it. Every byte is read and nothing waits for ever, with
// every core busy beside it.
TEST(OsFile, AFifoIsReadWhateverMomentItsWriterComes) {
  test::TempDir dir;
  const std::string fifo = dir.File("pilot.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const test::Bytes sent = PilotImage(kPilotBytesNeeded + 1000, 3).Bytes();
  struct Writer {
    const std::string* fifo;
    const test::Bytes* bytes;
    int pause;  // microseconds between connecting and writing
    std::thread thread;
  };
  // Opens (waiting for the reader), then writes and closes.
  const auto connect = [](void* context) {
    auto* writer = static_cast<Writer*>(context);
    writer->thread = std::thread([writer] {
      const int fd = ::open(writer->fifo->c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      if (writer->pause > 0) ::usleep(static_cast<useconds_t>(writer->pause));
      for (std::size_t done = 0; done < writer->bytes->size();) {
        const ssize_t put = ::write(fd, writer->bytes->data() + done, writer->bytes->size() - done);
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
      }
      ::close(fd);
    });
  };
  std::atomic<bool> busy{true};
  std::vector<std::thread> spinners;
  for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i) {
    spinners.emplace_back([&busy] {
      while (busy) {
      }
    });
  }
  int wrong = 0;
  for (int attempt = 0; attempt < 200; ++attempt) {
    Writer writer{&fifo, &sent, attempt % 3 == 0 ? 0 : attempt % 500, {}};
    test::Bytes got(kPilotBytesNeeded);
    std::size_t count = 0;
    const os::OsError error = os::ReadStart(fifo, got.data(), got.size(), count, connect, &writer);
    if (writer.thread.joinable()) writer.thread.join();
    if (error.Failed() || count != got.size() ||
        !std::equal(got.begin(), got.end(), sent.begin())) {
      ++wrong;
    }
  }
  busy = false;
  for (std::thread& spinner : spinners) spinner.join();
  EXPECT_EQ(wrong, 0) << "runs in 200 that missed bytes";
}

// The writers' lock: a second holder waits, then is told; one who only reads is never stopped;
// a close lets it go.
TEST(OsFile, TheWritersLock) {
  test::TempDir dir;
  const std::string path = dir.File("pilot.plt");
  test::WriteBytes(path, {1, 2, 3});
  os::File first;
  ASSERT_FALSE(first.OpenForReading(path).Failed());
  ASSERT_FALSE(first.LockForWriting(0).Failed());
  os::File second;
  ASSERT_FALSE(second.OpenForReading(path).Failed());
  const os::OsError held = second.LockForWriting(50);
  EXPECT_TRUE(os::IsHeldByAnother(held));
  EXPECT_EQ(os::ErrorText(held).empty(), false);
  EXPECT_EQ(test::ReadBytes(path), (test::Bytes{1, 2, 3})) << "a reader is not stopped";
  os::File writer;
  EXPECT_FALSE(writer.OpenExisting(path).Failed());
  EXPECT_EQ(writer.Write(test::Bytes{9}.data(), 1).Count, 1u) << "nor a writer that takes none";
  first.Close();
  EXPECT_FALSE(second.LockForWriting(0).Failed());
}

// A temporary of ours is taken for abandoned only once nobody holds it and it is old enough;
// a move into a free name never takes another file's place.
TEST(OsFile, AbandonedTemporariesAndFreeNames) {
  test::TempDir dir;
  const std::string old = dir.File(".quorvex-00000001.tmp");
  const std::string young = dir.File(".quorvex-00000002.tmp");
  const std::string held = dir.File(".quorvex-00000003.tmp");
  test::WriteBytes(old, {1});
  test::WriteBytes(young, {2});
  os::File holder;
  ASSERT_FALSE(holder.CreateTemporary(held).Failed());
  const auto age = [](const std::string& path) {
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  };
  age(old);
  age(held);
  EXPECT_TRUE(os::RemoveIfAbandoned(old, 60));
  EXPECT_FALSE(os::RemoveIfAbandoned(young, 60));
  EXPECT_FALSE(os::RemoveIfAbandoned(held, 60)) << "its writer holds it";
  EXPECT_FALSE(test::Exists(old));
  EXPECT_TRUE(test::Exists(young));
  EXPECT_TRUE(test::Exists(held));
  holder.Close();
  EXPECT_TRUE(os::RemoveIfAbandoned(held, 60));

  const std::string taken = dir.File("taken");
  test::WriteBytes(taken, {7});
  const os::OsError refused = os::MoveIntoFreeName(young, taken);
  EXPECT_TRUE(os::IsTaken(refused));
  EXPECT_EQ(test::ReadBytes(taken), (test::Bytes{7}));
  EXPECT_TRUE(test::Exists(young));
  EXPECT_FALSE(os::MoveIntoFreeName(young, dir.File("free")).Failed());
  EXPECT_EQ(test::ReadBytes(dir.File("free")), (test::Bytes{2}));
}

// One name for a file however its path is typed: absolute, links followed.
TEST(OsFile, TheFullPathOfAFile) {
  test::TempDir dir;
  test::CurrentDirGuard guard;
  const std::string game = dir.File("game");
  std::filesystem::create_directory(game);
  const std::string pilot = game + "/ace.plt";
  test::WriteBytes(pilot, {1});
  std::filesystem::create_symlink(pilot, dir.File("link.plt"));
  std::filesystem::create_directory_symlink(game, dir.File("linked"));
  std::filesystem::current_path(game);
  const std::string real = std::filesystem::canonical(pilot).string();
  for (const std::string& spelling :
       {pilot, std::string("ace.plt"), std::string("./ace.plt"), dir.File("game/../game/ace.plt"),
        dir.File("link.plt"), dir.File("linked/ace.plt")}) {
    EXPECT_EQ(os::FullPathOf(spelling), real) << spelling;
  }
  // A name not there yet is made absolute.
  EXPECT_EQ(os::FullPathOf("new.plt"), std::filesystem::canonical(game).string() + "/new.plt");
}

TEST(OsFile, CreatedFilesHaveModeSixSixSixLessTheUmask) {
  test::TempDir dir;
  const mode_t saved = ::umask(027);
  const std::string path = dir.File("created");
  os::File file;
  // The result is only kept here. The umask belongs to the whole process and must be put back
  // before an assertion can leave the test.
  const bool created = !file.Create(path).Failed();
  ::umask(saved);
  ASSERT_TRUE(created);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // 0666 without the bits of 027 is 0640; the mask drops the file type from st_mode.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(Paths, FolderCuts) {
  const std::pair<std::string, std::string> folders[] = {
      {"/games/pilots/ace.plt", "/games/pilots/"},
      {"/ace.plt", "/"},
      {"ace.plt", ""},
      {"/games/pilots/", "/games/pilots/"},
  };
  for (const auto& [file, folder] : folders) EXPECT_EQ(FolderOfFile(file), folder) << file;

  // Just one final separator is cut, so two leave one, and the root keeps its only one.
  const std::pair<std::string, std::string> dialog[] = {
      {"/games/pilots/", "/games/pilots"},
      {"/games/pilots//", "/games/pilots/"},
      {"/games/pilots", "/games/pilots"},
      {"/", "/"},
      {"", ""},
  };
  for (const auto& [folder, held] : dialog) EXPECT_EQ(DialogFolder(folder), held) << folder;
  EXPECT_EQ(DesignedDialogFolder(), "/");

  // The folder to open files in: no final separator but for the root.
  const std::pair<std::string, std::string> parents[] = {
      {"/games/pilots/ace.plt", "/games/pilots"},
      {"/ace.plt", "/"},
      {"ace.plt", "."},
      {"/games/pi\\lots", "/games"},
      {"/games/pilots/", "/games/pilots"},
      {"C:ace.plt", "."},
  };
  for (const auto& [path, parent] : parents) EXPECT_EQ(os::ParentFolder(path), parent) << path;
  EXPECT_EQ(os::JoinPath("/games", "ace.plt"), "/games/ace.plt");
  EXPECT_EQ(os::JoinPath("/games/", "ace.plt"), "/games/ace.plt");
  // An empty folder still gets its separator, which makes the result start at the root.
  EXPECT_EQ(os::JoinPath("", ".config"), "/.config");
  EXPECT_TRUE(os::IsAbsolutePath("/games"));
  EXPECT_FALSE(os::IsAbsolutePath("games/ace.plt"));
  EXPECT_FALSE(os::IsAbsolutePath("C:\\games"));
  // Windows paths by Windows' rules, whatever this system's are.
  EXPECT_EQ(os::NameStartIn("C:\\squad\\a.plt", true), 9u);
  EXPECT_EQ(os::NameStartIn("C:a.plt", true), 2u);
  EXPECT_EQ(os::NameStartIn("squad\\a.plt", false), 0u);
  EXPECT_EQ(os::NameStartIn("/squad/a.plt", false), 7u);
}
#endif

// The game's process as the systems show it: by its name, or by its first argument as a path,
// Wine's with backslashes, in any letter case.
TEST(OsProcesses, WhatNamesTheGame) {
  struct Case {
    const char* shown;
    bool names;
  };
  // The whole last part of the path has to match: a longer name, a name without its ending or a
  // folder of that name does not count.
  const Case cases[] = {
      {"z_xvt__.exe", true},
      {"Z_XVT__.EXE", true},
      {"C:\\Games\\XvT\\z_xvt__.exe", true},
      {"/home/p/.wine/drive_c/XvT/Z_xvt__.Exe", true},
      {"z_xvt__.exe.bak", false},
      {"xz_xvt__.exe", false},
      {"z_xvt__", false},
      {"C:\\z_xvt__.exe\\other.exe", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(os::NamesImage(c.shown, "z_xvt__.exe"), c.names) << c.shown;
}

// The system's SHA-256, against the standard's own test vectors.
TEST(OsDigest, Sha256OfTheStandardsVectors) {
  const std::string million(1000000, 'a');
  const std::pair<std::string, std::string> cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& [text, hex] : cases) {
    os::Sha256Digest digest{};
    ASSERT_TRUE(
        os::Sha256(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), digest));
    EXPECT_EQ(os::HexOf(digest), hex) << text.size() << " bytes";
    // In pieces, one of them empty, as a digest that skips fields is made.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t third = text.size() / 3;
    const std::span<const std::uint8_t> pieces[] = {{bytes, third},
                                                    {bytes + third, 0},
                                                    {bytes + third, third},
                                                    {bytes + 2 * third, text.size() - 2 * third}};
    os::Sha256Digest pieced{};
    ASSERT_TRUE(os::Sha256(pieces, pieced));
    EXPECT_EQ(os::HexOf(pieced), hex) << text.size() << " bytes in pieces";
  }
}

}  // namespace
}  // namespace quorvex
