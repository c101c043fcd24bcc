// Each file and report operation against its floor, measured in the same run: the same work
// done with the fewest system calls (or the plainest code) the operation's meaning allows.
// Prints one table: figure, floor, ratio, goal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pilot/MissionReport.h"
#include "pilot/PilotFile.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"

namespace {

using quorvex::MissionCategory;

constexpr MissionCategory kReported = MissionCategory::RebelCombat;

// A game-size pilot whose reported category lists all 150 missions.
quorvex::test::PilotImage BenchPilot() {
  quorvex::test::PilotImage image;
  image.Name("Bench Pilot").Rating(12);
  for (int number = 1; number <= quorvex::kMissionsPerTable; ++number) {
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

// The floors' buffers, aligned as the library's are.
alignas(quorvex::kReadBufferAlignment) std::uint8_t floorBytes[quorvex::kLastUsedByteEnd + 1];

// The honest floor: the least any program needs for the same fields. One open, one read of the
// 98,507 bytes they lie in (the last one tells that the file goes on), one close.
void ReadHonest(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  benchmark::DoNotOptimize(::read(fd, floorBytes, sizeof floorBytes));
  ::close(fd);
}

// The first two opens of the defined steps: the name after the first, the rating after the
// second. Returns the third open's descriptor.
int ReadNameAndRatingThenReopen(const char* path) {
  int fd = ::open(path, O_RDWR | O_CLOEXEC);
  benchmark::DoNotOptimize(::pread(fd, floorBytes, quorvex::kNameSize, 0));
  ::close(fd);
  fd = ::open(path, O_RDWR | O_CLOEXEC);
  benchmark::DoNotOptimize(
      ::pread(fd, floorBytes + quorvex::kRatingOffset, 1, quorvex::kRatingOffset));
  ::close(fd);
  return ::open(path, O_RDWR | O_CLOEXEC);
}

// The defined steps at their cheapest: three opens for the name, the rating and the tables,
// the tables in one read of their span with one byte more for the end test.
void ReadSequenceSpan(const char* path) {
  const int fd = ReadNameAndRatingThenReopen(path);
  benchmark::DoNotOptimize(::pread(fd, floorBytes + quorvex::kTableSpanOffset,
                                   quorvex::kTableSpanSize, quorvex::kTableSpanOffset));
  ::close(fd);
}

// The same with the six tables read one by one and the end test asked of the file's length.
void ReadSequenceSix(const char* path) {
  const int fd = ReadNameAndRatingThenReopen(path);
  for (const MissionCategory category : quorvex::kAllCategories) {
    const std::uint32_t offset = quorvex::TableOffset(category);
    benchmark::DoNotOptimize(::pread(fd, floorBytes + offset, quorvex::kMissionTableSize, offset));
  }
  struct stat info {};
  ::fstat(fd, &info);
  benchmark::DoNotOptimize(info.st_size);
  ::close(fd);
}

// The span form, and then each table copied into a copy of its own, as the in-memory record
// must hold them (the tables overlap in the file): what the defined steps and the record's
// layout force together.
alignas(quorvex::kReadBufferAlignment) std::uint8_t
    floorTables[quorvex::kCategoryCount][quorvex::kMissionTableSize];

void ReadSequenceSpanIntoTables(const char* path) {
  ReadSequenceSpan(path);
  for (int i = 0; i < quorvex::kCategoryCount; ++i) {
    std::memcpy(floorTables[i], floorBytes + quorvex::TableOffset(quorvex::kAllCategories[i]),
                quorvex::kMissionTableSize);
  }
  benchmark::DoNotOptimize(floorTables);
}

void ReadLibrary(const char* path) {
  static quorvex::PilotRecord pilot;
  benchmark::DoNotOptimize(quorvex::ReadPilotFile(path, pilot));
}

void BM_ReadPilotFile(benchmark::State& state) {
  for (auto _ : state) ReadLibrary(Files().pilot.c_str());
}
BENCHMARK(BM_ReadPilotFile);

void BM_ReadHonestFloor(benchmark::State& state) {
  for (auto _ : state) ReadHonest(Files().pilot.c_str());
}
BENCHMARK(BM_ReadHonestFloor);

void BM_ReadSequenceSpan(benchmark::State& state) {
  for (auto _ : state) ReadSequenceSpan(Files().pilot.c_str());
}
BENCHMARK(BM_ReadSequenceSpan);

void BM_ReadSequenceSpanIntoTables(benchmark::State& state) {
  for (auto _ : state) ReadSequenceSpanIntoTables(Files().pilot.c_str());
}
BENCHMARK(BM_ReadSequenceSpanIntoTables);

void BM_ReadSequenceSix(benchmark::State& state) {
  for (auto _ : state) ReadSequenceSix(Files().pilot.c_str());
}
BENCHMARK(BM_ReadSequenceSix);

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
    for (int i = 1; i <= quorvex::kMissionsPerTable; ++i) {
      total += static_cast<std::uint32_t>(table.Mission(i).Score());
    }
    number(static_cast<std::int32_t>(total));
    for (int i = 1; i <= quorvex::kMissionsPerTable; ++i) {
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
    // The read's sequence floor is the cheaper of its two forms. A goal of 0 prints the
    // ratio for information.
    const double span =
        medians_.count("BM_ReadSequenceSpan") ? medians_.at("BM_ReadSequenceSpan") : 0;
    const double six = medians_.count("BM_ReadSequenceSix") ? medians_.at("BM_ReadSequenceSix") : 0;
    const char* sequence = span <= six ? "BM_ReadSequenceSpan" : "BM_ReadSequenceSix";
    const Row rows[] = {
        {"ReadPilotFile", "BM_ReadPilotFile", sequence, 1.15},
        {"  (honest floor)", "BM_ReadPilotFile", "BM_ReadHonestFloor", 0},
        {"  (+ table copies)", "BM_ReadPilotFile", "BM_ReadSequenceSpanIntoTables", 0},
        {"  (span, six forms)", "BM_ReadSequenceSix", "BM_ReadSequenceSpan", 0},
        {"WritePilotFields", "BM_WritePilotFields", "BM_WriteFloorWithReopen", 1.10},
        {"  (one open)", "BM_WritePilotFields", "BM_WriteFloor", 0},
        {"BuildMissionReport", "BM_BuildMissionReport", "BM_ReportFloor", 3.0},
        {"SaveReportText", "BM_SaveReportText", "BM_SaveFloor", 1.5},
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
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char* argv[]) {
  // One read of each form, for counting its system calls from outside:
  // --read-once library|honest|span|six FILE.
  if (argc == 4 && std::strcmp(argv[1], "--read-once") == 0) {
    const std::map<std::string, void (*)(const char*)> forms = {{"library", ReadLibrary},
                                                                {"honest", ReadHonest},
                                                                {"span", ReadSequenceSpan},
                                                                {"six", ReadSequenceSix}};
    const auto form = forms.find(argv[2]);
    if (form == forms.end()) return 2;
    form->second(argv[3]);
    return 0;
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
