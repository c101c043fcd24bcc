// Every file operation against every fault a player's system can put in its way: each row is a
// fault, with what each operation must report and what must become of the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <functional>
#include <map>

#include "pilot/IoError.h"
#include "pilot/MissionReport.h"
#include "pilot/PilotFile.h"
#include "pilot/Settings.h"
#include "tests/support/PilotImage.h"
#include "tests/support/Raised.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

using test::Bytes;

enum class Operation { Read, Write, LoadSettings, SaveSettings, SaveReport };

// What one operation reported, as text: a count, "ok", or the error's code and message.
std::string Outcome(Operation operation, const std::string& path) {
  switch (operation) {
    case Operation::Read: {
      PilotRecord pilot;
      return "count " + std::to_string(ReadPilotFile(path, pilot));
    }
    case Operation::Write:
      return "count " + std::to_string(WritePilotFields(path, NameBytes("Fault"), 7));
    case Operation::LoadSettings: {
      const std::string failed = LoadSettings(path, false, true).WriteFailure;
      return failed.empty() ? "ok" : "not written: " + failed;
    }
    case Operation::SaveSettings: {
      const std::string failed = SaveSettings(path, "/", false, true);
      return failed.empty() ? "ok" : failed;
    }
    case Operation::SaveReport:
      // Longer than the file size limit of that row.
      return test::Raised([&] { SaveReportText({"A", std::string(200, 'B')}, path); });
  }
  return "?";
}

constexpr Operation kOperations[] = {Operation::Read, Operation::Write, Operation::LoadSettings,
                                     Operation::SaveSettings, Operation::SaveReport};

// Limits a case runs under. They hold in a child process, so that they end with it; the
// outcome comes back through a pipe opened before.
enum class Limit {
  None,
  // No descriptor number below the limit is free any more.
  NoFreeDescriptors,
  // No file may grow past kFileSizeLimit bytes; the write that would gets EFBIG.
  FileSize,
};

constexpr rlim_t kFileSizeLimit = 100;

void ApplyLimit(Limit limit, int keep) {
  if (limit == Limit::NoFreeDescriptors) {
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    }
    for (int fd = 0; fd <= highest; ++fd) {
      if (::fcntl(fd, F_GETFD) < 0) ::dup2(keep, fd);
    }
    const rlimit descriptors{static_cast<rlim_t>(highest + 1), static_cast<rlim_t>(highest + 1)};
    ::setrlimit(RLIMIT_NOFILE, &descriptors);
  }
  if (limit == Limit::FileSize) {
    // The signal would end the child; the program meets the error instead.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{kFileSizeLimit, kFileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &size);
  }
}

std::string OutcomeUnder(Limit limit, Operation operation, const std::string& path) {
  if (limit == Limit::None) return Outcome(operation, path);
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    ApplyLimit(limit, pipeEnds[1]);
    const std::string outcome = Outcome(operation, path);
    const ssize_t ignored = ::write(pipeEnds[1], outcome.data(), outcome.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string outcome;
  char buffer[512];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    outcome.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return outcome;
}

// What is at `path`: its bytes, a folder, or nothing.
std::string Snapshot(const std::string& path) {
  std::error_code unreachable;
  if (std::filesystem::is_directory(path, unreachable)) return "folder";
  if (!std::filesystem::exists(path, unreachable)) return "nothing";
  const Bytes bytes = test::ReadBytes(path);
  return "file " + std::string(bytes.begin(), bytes.end());
}

struct Fault {
  const char* name;
  // Makes the fault in `dir` and returns the path every operation is given.
  std::function<std::string(const test::TempDir& dir)> make;
  // Read, Write, LoadSettings, SaveSettings, SaveReport; "<path>" stands for the path.
  std::array<const char*, 5> outcomes;
  Limit limit = Limit::None;
  // A write that failed halfway may leave what it wrote before the failure, as the report may;
  // the pilot file and the settings file, written beside themselves, never.
  bool partialWritesKept = false;
};

const char* const kCannotCreate = "Cannot create file <path>";

TEST(FaultTable, EveryOperationReportsTheFaultAndLeavesTheFileAsItWas) {
  const Fault faults[] = {
      {"missing file",
       [](const test::TempDir& dir) { return dir.File("missing"); },
       {"count 6", "count 5", "ok", "ok", "ok"}},
      {"read-only file",
       [](const test::TempDir& dir) {
         const std::string path = dir.File("readonly");
         test::PilotImage(10000).WriteTo(path);
         test::MakeReadOnly(path);
         return path;
       },
       {"count 6", "count 5", "ok", "File access denied", kCannotCreate}},
      {"folder where the file should be",
       [](const test::TempDir& dir) {
         std::filesystem::create_directory(dir.File("folder"));
         return dir.File("folder");
       },
       {"count 6", "count 5", "not written: Is a directory", "Is a directory", kCannotCreate}},
      {"file in a folder without search permission",
       [](const test::TempDir& dir) {
         const std::string closed = dir.File("closed");
         std::filesystem::create_directory(closed);
         test::PilotImage(10000).WriteTo(closed + "/pilot");
         ::chmod(closed.c_str(), 0600);
         return closed + "/pilot";
       },
       {"count 6", "count 5", "not written: File access denied", "File access denied",
        kCannotCreate}},
      {"path through a missing folder",
       [](const test::TempDir& dir) { return dir.File("missing/pilot"); },
       {"count 6", "count 5", "not written: No such folder", "No such folder", kCannotCreate}},
      {"name longer than the system allows",
       [](const test::TempDir& dir) { return dir.File(std::string(300, 'n')); },
       {"count 6", "count 5", "not written: File name too long", "File name too long",
        kCannotCreate}},
      // A device that reads zeros without end: the end test, taken from the read's count, finds
      // the file going on past the tables.
      {"full disk",
       [](const test::TempDir&) { return std::string("/dev/full"); },
       {"count 0", "count 2", "ok", "not a regular file", "101 Disk full"}},
      {"pilot file shortened between load and save",
       [](const test::TempDir& dir) {
         const std::string path = dir.File("pilot");
         test::PilotImage().WriteTo(path);
         PilotRecord pilot;
         ReadPilotFile(path, pilot);
         std::filesystem::resize_file(path, 100);
         return path;
       },
       {"count 2", "count 0", "ok", "ok", "ok"}},
      {"no more files can be opened",
       [](const test::TempDir& dir) {
         const std::string path = dir.File("pilot");
         test::PilotImage().WriteTo(path);
         return path;
       },
       {"count 6", "count 5", "not written: Too many open files", "Too many open files",
        kCannotCreate},
       Limit::NoFreeDescriptors},
      {"immutable file",
       [](const test::TempDir& dir) {
         const std::string path = dir.File("immutable");
         test::PilotImage(10000).WriteTo(path);
         test::MakeImmutable(path);
         return path;
       },
       {"count 6", "count 5", "ok", "File access denied", kCannotCreate}},
      // EFBIG is 27 on Linux: a write error that is no full disk shows the system's number.
      {"file size limit",
       [](const test::TempDir& dir) { return dir.File("limited"); },
       {"count 6", "count 5", "not written: File too large", "File too large", "27 I/O error 27"},
       Limit::FileSize,
       true},
  };
  const std::map<Operation, const char*> names = {
      {Operation::Read, "ReadPilotFile"},        {Operation::Write, "WritePilotFields"},
      {Operation::LoadSettings, "LoadSettings"}, {Operation::SaveSettings, "SaveSettings"},
      {Operation::SaveReport, "SaveReportText"},
  };

  // Each operation meets the fault afresh.
  for (const Fault& fault : faults) {
    for (std::size_t i = 0; i < std::size(kOperations); ++i) {
      const Operation operation = kOperations[i];
      SCOPED_TRACE(std::string(fault.name) + ", " + names.at(operation));
      test::CurrentDirGuard cwd;
      test::TempDir dir;
      std::filesystem::current_path(dir.Path());
      const std::string path = fault.make(dir);
      const bool device = path.rfind("/dev/", 0) == 0;
      const std::string before = device ? "" : Snapshot(path);

      std::string outcome;
      {
        test::FilePermissionsObeyed obeyed;
        const std::string name = fault.name;
        if (name == "read-only file" || name == "immutable file") {
          ASSERT_FALSE(test::CanOpenForWriting(path)) << "the case would not test anything";
        }
        outcome = OutcomeUnder(fault.limit, operation, path);
      }
      std::string expected = fault.outcomes[i];
      if (const auto at = expected.find("<path>"); at != std::string::npos) {
        expected.replace(at, 6, path);
      }
      EXPECT_EQ(outcome, expected);
      const bool failed = expected != "ok" && expected != "count 0";
      if (failed && !device && (operation != Operation::SaveReport || !fault.partialWritesKept)) {
        EXPECT_EQ(Snapshot(path), before) << "the file changed";
      }
      for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path() << " was left";
      }
    }
  }
}

// Thousands of calls of each operation, failing ones among them, leave the process holding
// exactly the descriptors it held before.
TEST(DescriptorAccounting, NoOperationLeavesADescriptorOpen) {
  test::CurrentDirGuard cwd;
  test::TempDir dir;
  std::filesystem::current_path(dir.Path());
  const std::string pilot = dir.File("pilot.plt");
  test::PilotImage().WriteTo(pilot);
  const std::string shortPilot = dir.File("short.plt");
  test::PilotImage(50).WriteTo(shortPilot);
  const std::string cfg = dir.File("quorvex.cfg");
  const std::string badCfg = dir.File("bad.cfg");
  test::WriteBytes(badCfg, test::SettingsRecordBytes(dir.File("gone"), 0, 1));
  const std::string missing = dir.File("missing/x");

  const int before = test::OpenDescriptorCount();
  for (int i = 0; i < 2000; ++i) {
    for (const std::string& path : {pilot, shortPilot, missing}) {
      Outcome(Operation::Read, path);
      Outcome(Operation::Write, path);
    }
    for (const std::string& path : {cfg, badCfg, missing}) Outcome(Operation::LoadSettings, path);
    for (const std::string& path : {cfg, missing, std::string("/dev/full")}) {
      Outcome(Operation::SaveSettings, path);
      Outcome(Operation::SaveReport, path);
    }
  }
  EXPECT_EQ(test::OpenDescriptorCount(), before);
}

}  // namespace
}  // namespace quorvex
