// Each file and report operation against its floor, measured in the same run: the same work
// done with the fewest system calls (or the plainest code) the operation's meaning allows.
// Prints one table: figure, floor, ratio, goal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "backup/Backup.h"
#include "game/GameFinder.h"
#include "os/Path.h"
#include "pilot/MissionReport.h"
#include "pilot/PilotFile.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"

namespace {

using quorvex::MissionCategory;

constexpr MissionCategory kReported = MissionCategory::RebelCombat;

// A game-size pilot whose reported category lists all 250 missions.
quorvex::test::PilotImage BenchPilot() {
  quorvex::test::PilotImage image;
  image.Name("Bench Pilot").Rating(12);
  for (int number = 1; number <= quorvex::MissionCount(kReported); ++number) {
    image.Mission(kReported, number, number * 1237 - 40000,
                  static_cast<std::uint32_t>(number * 97));
  }
  return image;
}

struct Fixture {
  quorvex::test::TempDir dir;
  std::string pilot = dir.File("bench.plt");
  std::string report = dir.File("report.txt");
  Fixture() { BenchPilot().WriteTo(pilot); }
};

Fixture& Files() {
  static Fixture fixture;
  return fixture;
}

// Where the callers keep the record: a member of an object on the heap, as the window's
// behaviour holds it. The library and the floors that fill a record fill this one.
struct Holder {
  std::string fileName;
  quorvex::PilotRecord pilot;
};
quorvex::PilotRecord& HeldPilot() {
  static Holder* holder = new Holder;
  return holder->pilot;
}

constexpr std::size_t kPage = 4096;
constexpr std::size_t kNeeded = quorvex::kTablesEnd;

// A buffer that holds file offset `offset` at the same place within a page as the file does:
// a read whose destination is off by some bytes from the file's page costs about twice as much.
struct PageMatched {
  alignas(kPage) std::uint8_t bytes[kNeeded + 2 * kPage];
  std::uint8_t* For(std::size_t offset) { return bytes + offset % kPage - offset; }
};
PageMatched& FloorBuffer() {
  static PageMatched* buffer = new PageMatched;
  return *buffer;
}

std::uint8_t* TableBytes(quorvex::PilotRecord& pilot, MissionCategory category) {
  return reinterpret_cast<std::uint8_t*>(&pilot.Table(category));
}
std::size_t TableSize(MissionCategory category) {
  return quorvex::kMissionRecordSize * static_cast<std::size_t>(quorvex::MissionCount(category));
}

// The honest floor: the least any program needs for the same fields. One open, one read of the
// 102,106 bytes they lie in, one close. It fills no record.
void ReadHonest(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  benchmark::DoNotOptimize(::read(fd, FloorBuffer().For(0), kNeeded));
  ::close(fd);
}

// The first two opens of the defined steps, the name and the rating read straight into the
// record. Returns the third open's descriptor.
int ReadNameAndRatingThenReopen(const char* path, quorvex::PilotRecord& pilot) {
  int fd = ::open(path, O_RDWR | O_CLOEXEC);
  benchmark::DoNotOptimize(::pread(fd, pilot.Name.data(), quorvex::kNameSize, 0));
  ::close(fd);
  fd = ::open(path, O_RDWR | O_CLOEXEC);
  benchmark::DoNotOptimize(::pread(fd, &pilot.Rating, 1, quorvex::kRatingOffset));
  ::close(fd);
  return ::open(path, O_RDWR | O_CLOEXEC);
}

// The defined steps with the tables scattered straight into the record: one preadv each side
// of the 37,828-byte gap between Rebel Combat and Imperial Training, a side's three tables
// lying end to end. Ten system calls.
void ReadScatterFloor(const char* path) {
  using C = MissionCategory;
  quorvex::PilotRecord& pilot = HeldPilot();
  const int fd = ReadNameAndRatingThenReopen(path, pilot);
  const iovec rebel[] = {{TableBytes(pilot, C::RebelTraining), TableSize(C::RebelTraining)},
                         {TableBytes(pilot, C::RebelMelee), TableSize(C::RebelMelee)},
                         {TableBytes(pilot, C::RebelCombat), TableSize(C::RebelCombat)}};
  const iovec imperial[] = {
      {TableBytes(pilot, C::ImperialTraining), TableSize(C::ImperialTraining)},
      {TableBytes(pilot, C::ImperialMelee), TableSize(C::ImperialMelee)},
      {TableBytes(pilot, C::ImperialCombat), TableSize(C::ImperialCombat)}};
  benchmark::DoNotOptimize(::preadv(fd, rebel, 3, quorvex::TableOffset(C::RebelTraining)));
  benchmark::DoNotOptimize(::preadv(fd, imperial, 3, quorvex::TableOffset(C::ImperialTraining)));
  ::close(fd);
  benchmark::DoNotOptimize(&pilot);
}

// The defined steps with the tables read in one span into a page-matched buffer, then copied
// into the record's six tables. Nine system calls.
void ReadSpanCopyFloor(const char* path) {
  quorvex::PilotRecord& pilot = HeldPilot();
  const int fd = ReadNameAndRatingThenReopen(path, pilot);
  std::uint8_t* file = FloorBuffer().For(quorvex::kTableSpanOffset);
  benchmark::DoNotOptimize(::pread(fd, file + quorvex::kTableSpanOffset, quorvex::kTableSpanSize,
                                   quorvex::kTableSpanOffset));
  ::close(fd);
  for (const MissionCategory category : quorvex::kAllCategories) {
    std::memcpy(TableBytes(pilot, category), file + quorvex::TableOffset(category),
                TableSize(category));
  }
  benchmark::DoNotOptimize(&pilot);
}

void ReadLibrary(const char* path) {
  benchmark::DoNotOptimize(quorvex::ReadPilotFile(path, HeldPilot()));
}

void BM_ReadPilotFile(benchmark::State& state) {
  for (auto _ : state) ReadLibrary(Files().pilot.c_str());
}
BENCHMARK(BM_ReadPilotFile);

void BM_ReadHonestFloor(benchmark::State& state) {
  for (auto _ : state) ReadHonest(Files().pilot.c_str());
}
BENCHMARK(BM_ReadHonestFloor);

void BM_ReadScatterFloor(benchmark::State& state) {
  for (auto _ : state) ReadScatterFloor(Files().pilot.c_str());
}
BENCHMARK(BM_ReadScatterFloor);

void BM_ReadSpanCopyFloor(benchmark::State& state) {
  for (auto _ : state) ReadSpanCopyFloor(Files().pilot.c_str());
}
BENCHMARK(BM_ReadSpanCopyFloor);

void BM_WritePilotFields(benchmark::State& state) {
  const auto name = quorvex::NameBytes("Bench Pilot");
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorvex::WritePilotFields(Files().pilot, name, 12));
  }
}
BENCHMARK(BM_WritePilotFields);

// One open, two writes at their offsets, one close.
void BM_WriteFloor(benchmark::State& state) {
  const char* path = Files().pilot.c_str();
  const auto name = quorvex::NameBytes("Bench Pilot");
  const std::uint8_t rating = 12;
  for (auto _ : state) {
    const int fd = ::open(path, O_RDWR | O_CLOEXEC);
    benchmark::DoNotOptimize(::pwrite(fd, name.data(), name.size(), quorvex::kNameOffset));
    benchmark::DoNotOptimize(::pwrite(fd, &rating, 1, quorvex::kRatingOffset));
    ::close(fd);
  }
}
BENCHMARK(BM_WriteFloor);

// The first save after a load: the whole pilot copied into the backup folder, durably, then
// its fields written. On the disk the build lives on, not in memory: the flushes are its cost.
// The name alternates, so that each copy differs from the newest and is made.
struct OnDisk {
  quorvex::test::TempDir dir{quorvex::os::ParentFolder(quorvex::os::ExecutablePath())};
  std::string pilot = dir.File("saved.plt");
  std::string backups = dir.File("backups");
  std::string copy = dir.File("copy.plt");
  OnDisk() { BenchPilot().WriteTo(pilot); }
};
OnDisk& DiskFiles() {
  static OnDisk files;
  return files;
}

quorvex::UtcTime Second(int n) {
  return {2026, 12, 26, n / 3600 % 24, n / 60 % 60, n % 60};
}

void BM_FirstSave(benchmark::State& state) {
  OnDisk& files = DiskFiles();
  int n = 0;
  for (auto _ : state) {
    const auto name = quorvex::NameBytes(n % 2 == 0 ? "Bench Pilot" : "Bench Pilot 2");
    benchmark::DoNotOptimize(quorvex::BackUpPilot(files.backups, files.pilot, Second(++n)));
    benchmark::DoNotOptimize(quorvex::WritePilotFields(files.pilot, name, 12));
  }
}
BENCHMARK(BM_FirstSave);

// The same with the least work: the file read whole, a new file written, flushed, closed and
// moved into its name, the folder flushed, the copy before it removed (as the oldest goes), and
// the two fields written with one open.
void BM_FirstSaveFloor(benchmark::State& state) {
  OnDisk& files = DiskFiles();
  std::vector<std::uint8_t> bytes(1 << 20);
  const std::string partial = files.copy + ".new";
  const std::string folder = files.dir.Path();
  int n = 0;
  for (auto _ : state) {
    const auto name = quorvex::NameBytes(n++ % 2 == 0 ? "Bench Pilot" : "Bench Pilot 2");
    int fd = ::open(files.pilot.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    ::unlink(files.copy.c_str());
    fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), static_cast<std::size_t>(got)));
    ::fsync(fd);
    ::close(fd);
    ::rename(partial.c_str(), files.copy.c_str());
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
    const std::uint8_t rating = 12;
    fd = ::open(files.pilot.c_str(), O_RDWR | O_CLOEXEC);
    benchmark::DoNotOptimize(::pwrite(fd, name.data(), name.size(), quorvex::kNameOffset));
    benchmark::DoNotOptimize(::pwrite(fd, &rating, 1, quorvex::kRatingOffset));
    ::close(fd);
  }
}
BENCHMARK(BM_FirstSaveFloor);

quorvex::PilotRecord LoadedPilot() {
  quorvex::PilotRecord pilot;
  quorvex::ReadPilotFile(Files().pilot, pilot);
  return pilot;
}

// The write's own sequence reopens the file between the name and the rating; this is the floor
// with that one reopen, to show what the step itself costs.
void BM_WriteFloorWithReopen(benchmark::State& state) {
  const char* path = Files().pilot.c_str();
  const auto name = quorvex::NameBytes("Bench Pilot");
  const std::uint8_t rating = 12;
  for (auto _ : state) {
    int fd = ::open(path, O_RDWR | O_CLOEXEC);
    benchmark::DoNotOptimize(::pwrite(fd, name.data(), name.size(), quorvex::kNameOffset));
    ::close(fd);
    fd = ::open(path, O_RDWR | O_CLOEXEC);
    benchmark::DoNotOptimize(::pwrite(fd, &rating, 1, quorvex::kRatingOffset));
    ::close(fd);
  }
}
BENCHMARK(BM_WriteFloorWithReopen);

void BM_BuildMissionReport(benchmark::State& state) {
  const quorvex::PilotRecord pilot = LoadedPilot();
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorvex::BuildMissionReport(pilot, kReported, false, false));
  }
}
BENCHMARK(BM_BuildMissionReport);

// The same 152 lines, written with std::to_chars into one reserved buffer.
void BM_ReportFloor(benchmark::State& state) {
  const quorvex::PilotRecord pilot = LoadedPilot();
  const quorvex::MissionTable& table = pilot.Table(kReported);
  std::string buffer;
  buffer.reserve(16 * 1024);
  auto append = [&](std::string_view text) { buffer.append(text); };
  auto number = [&](long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer.append(digits, end);
  };
  for (auto _ : state) {
    buffer.clear();
    append(quorvex::NameText(pilot.Name));
    append("\nTotal Score: ");
    std::uint32_t total = 0;
    for (int i = 1; i <= quorvex::MissionCount(kReported); ++i) {
      total += static_cast<std::uint32_t>(table.Mission(i).Score());
    }
    number(static_cast<std::int32_t>(total));
    for (int i = 1; i <= quorvex::MissionCount(kReported); ++i) {
      const auto& mission = table.Mission(i);
      const int seconds = static_cast<std::int16_t>(mission.BestTime() & 0xFFFF);
      append("\nMission ");
      number(i);
      append(" - Score: ");
      number(mission.Score());
      append(" - Best Time: ");
      number(seconds > 59 ? seconds / 60 : 0);
      append(":");
      const int rest = seconds > 59 ? seconds % 60 : seconds;
      if (rest < 10) append("0");
      number(rest);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_ReportFloor);

void BM_SaveReportText(benchmark::State& state) {
  const auto lines = quorvex::BuildMissionReport(LoadedPilot(), kReported, false, false);
  for (auto _ : state) quorvex::SaveReportText(lines, Files().report);
}
BENCHMARK(BM_SaveReportText);

// One create, one write of the same bytes, one close.
void BM_SaveFloor(benchmark::State& state) {
  const std::string text =
      quorvex::JoinReportLines(quorvex::BuildMissionReport(LoadedPilot(), kReported, false, false));
  const char* path = Files().report.c_str();
  for (auto _ : state) {
    const int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
    ::close(fd);
  }
}
BENCHMARK(BM_SaveFloor);

// A home as a player's may be: Steam with a second library holding the game and its pilots,
// another game beside it, three Wine prefixes with programs installed, and 10,000 files that
// are not the game's, most where the finder looks.
struct PlayersHome {
  quorvex::test::TempDir dir;
  static constexpr int kOtherFiles = 10000;
  PlayersHome() {
    const std::string home = dir.Path();
    const std::string library = home + "/SteamLibrary";
    const std::string list = "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + home +
                             "/.local/share/Steam\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                             library + "\"\n\t}\n}\n";
    Write(home + "/.local/share/Steam/steamapps/libraryfolders.vdf", list);
    Write(library + "/steamapps/appmanifest_361690.acf",
          "\"AppState\"\n{\n\t\"appid\"\t\t\"361690\"\n\t\"installdir\"\t\t\"XvT\"\n}\n");
    Write(library + "/steamapps/common/XvT/z_xvt__.exe", "MZ");
    for (int i = 0; i < 5; ++i) {
      BenchPilot().WriteTo(library + "/steamapps/common/XvT/pilot" + std::to_string(i) + ".plt");
    }
    const std::string prefixes[] = {home + "/.wine", home + "/Games/Heroic/Prefixes/default/Game",
                                    home + "/.local/share/bottles/bottles/Games"};
    int made = 0;
    for (const std::string& prefix : prefixes) {
      for (int app = 0; app < 10; ++app) {
        const std::string folder =
            prefix + "/drive_c/Program Files/App" + std::to_string(app) + "/bin";
        for (int file = 0; file < 300; ++file, ++made) {
          Write(folder + "/file" + std::to_string(file) + ".dll", "");
        }
      }
    }
    for (; made < kOtherFiles; ++made) {
      Write(library + "/steamapps/common/Other/data" + std::to_string(made) + ".pak", "");
    }
  }
  static void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    quorvex::test::WriteBytes(path, quorvex::test::Bytes(text.begin(), text.end()));
  }
};

void BM_FindGames(benchmark::State& state) {
  static PlayersHome home;
  quorvex::os::Places places;
  places.Home = home.dir.Path();
  for (auto _ : state) benchmark::DoNotOptimize(quorvex::FindGames(places));
}
BENCHMARK(BM_FindGames)->Unit(benchmark::kMillisecond);

// Keeps the median of each benchmark for the table, and prints the usual lines as well.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintTable() const {
    struct Row {
      const char* figure;
      const char* measured;
      const char* floor;
      double goal;
    };
    // The read's floor is the cheaper of the two forms that fill a record. A goal of 0 prints
    // the ratio for information.
    auto median = [&](const char* name) { return medians_.count(name) ? medians_.at(name) : 0.0; };
    const char* floor = median("BM_ReadScatterFloor") <= median("BM_ReadSpanCopyFloor")
                            ? "BM_ReadScatterFloor"
                            : "BM_ReadSpanCopyFloor";
    const Row rows[] = {
        {"ReadPilotFile", "BM_ReadPilotFile", floor, 1.10},
        {"  (honest floor)", "BM_ReadPilotFile", "BM_ReadHonestFloor", 0},
        {"  (scatter floor)", "BM_ReadPilotFile", "BM_ReadScatterFloor", 0},
        {"  (span+copy floor)", "BM_ReadPilotFile", "BM_ReadSpanCopyFloor", 0},
        {"WritePilotFields", "BM_WritePilotFields", "BM_WriteFloorWithReopen", 1.10},
        {"  (one open)", "BM_WritePilotFields", "BM_WriteFloor", 0},
        {"BuildMissionReport", "BM_BuildMissionReport", "BM_ReportFloor", 3.0},
        {"SaveReportText", "BM_SaveReportText", "BM_SaveFloor", 1.5},
        {"first save, backup", "BM_FirstSave", "BM_FirstSaveFloor", 0},
        // A later save of the same load is WritePilotFields above: it makes no copy.
    };
    std::printf("\n%-20s %12s %12s %7s %6s\n", "figure", "time (ns)", "floor (ns)", "ratio",
                "goal");
    for (const Row& row : rows) {
      const auto measured = medians_.find(row.measured);
      const auto floor = medians_.find(row.floor);
      if (measured == medians_.end() || floor == medians_.end()) continue;
      const double ratio = measured->second / floor->second;
      if (row.goal == 0) {
        std::printf("%-20s %12.0f %12.0f %6.2fx   (for information)\n", row.figure,
                    measured->second, floor->second, ratio);
        continue;
      }
      std::printf("%-20s %12.0f %12.0f %6.2fx %5.2fx %s\n", row.figure, measured->second,
                  floor->second, ratio, row.goal, ratio <= row.goal ? "met" : "MISSED");
    }
    // Run once, at a first start: its time alone, for information.
    if (medians_.count("BM_FindGames")) {
      std::printf(
          "\nthe game's folders found in a home of 2 Steam libraries, 3 Wine prefixes and "
          "%d other files: %.2f ms\n",
          PlayersHome::kOtherFiles, medians_.at("BM_FindGames"));
    }
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

// Each floor that fills a record must fill it as the library does, byte for byte.
bool FloorsFillTheLibrarysRecord() {
  auto same = [](const quorvex::PilotRecord& a, const quorvex::PilotRecord& b) {
    if (a.Name != b.Name || a.Rating != b.Rating) return false;
    for (const MissionCategory category : quorvex::kAllCategories) {
      if (std::memcmp(&a.Table(category), &b.Table(category), TableSize(category)) != 0)
        return false;
    }
    return true;
  };
  const char* path = Files().pilot.c_str();
  HeldPilot() = {};
  ReadLibrary(path);
  const quorvex::PilotRecord expected = HeldPilot();
  bool ok = true;
  using Form = void (*)(const char*);
  const std::pair<const char*, Form> forms[] = {{"scatter", ReadScatterFloor},
                                                {"span+copy", ReadSpanCopyFloor}};
  for (const auto& [name, form] : forms) {
    HeldPilot() = {};
    form(path);
    if (!same(HeldPilot(), expected)) {
      std::fprintf(stderr, "the %s floor fills another record than the library\n", name);
      ok = false;
    }
  }
  return ok;
}

int main(int argc, char* argv[]) {
  // One read of each form, for counting its system calls from outside:
  // --read-once library|honest|scatter|spancopy FILE.
  if (argc == 4 && std::strcmp(argv[1], "--read-once") == 0) {
    const std::map<std::string, void (*)(const char*)> forms = {{"library", ReadLibrary},
                                                                {"honest", ReadHonest},
                                                                {"scatter", ReadScatterFloor},
                                                                {"spancopy", ReadSpanCopyFloor}};
    const auto form = forms.find(argv[2]);
    if (form == forms.end()) return 2;
    form->second(argv[3]);
    return 0;
  }
  if (!FloorsFillTheLibrarysRecord()) return 1;
  {
    // The finder's figure is of a search that finds the game, with its five pilots.
    const PlayersHome home;
    quorvex::os::Places places;
    places.Home = home.dir.Path();
    const quorvex::GameSearch search = quorvex::FindGames(places);
    if (search.Games.size() != 1 || search.Games[0].Pilots.size() != 5) {
      std::fprintf(stderr, "the players' home does not show its one game folder\n");
      return 1;
    }
  }
  // Interleaved repetitions and medians hold up on a busy machine.
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=9";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable();
  benchmark::Shutdown();
  return 0;
}
