// Starts the probe as "form" and as "bare", alternating, and prints the median wall time from
// start to exit and the median peak resident memory of each, with their ratios.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

namespace {

struct Sample {
  double milliseconds;
  long peakKilobytes;
};

Sample RunOnce(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    // The toolkit's chatter would bury the table.
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", command[0].c_str());
    std::exit(1);
  }
  return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

template <class T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROBE [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string probe = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  quorvex::test::TempDir dir;
  const std::string cfg = dir.File("quorvex.cfg");
  // A settings file present, as on every start after the first.
  RunOnce({probe, "form", cfg});

  std::vector<double> formTimes, bareTimes, controlsTimes;
  std::vector<long> formMemory, bareMemory, controlsMemory;
  for (int i = 0; i < runs; ++i) {
    const Sample form = RunOnce({probe, "form", cfg});
    const Sample bare = RunOnce({probe, "bare"});
    const Sample controls = RunOnce({probe, "controls"});
    formTimes.push_back(form.milliseconds);
    formMemory.push_back(form.peakKilobytes);
    bareTimes.push_back(bare.milliseconds);
    bareMemory.push_back(bare.peakKilobytes);
    controlsTimes.push_back(controls.milliseconds);
    controlsMemory.push_back(controls.peakKilobytes);
  }
  const double formTime = Median(formTimes), bareTime = Median(bareTimes);
  const long formPeak = Median(formMemory), barePeak = Median(bareMemory);
  const double controlsTime = Median(controlsTimes);
  const long controlsPeak = Median(controlsMemory);
  std::printf("\n%-20s %12s %12s %7s %6s   (medians of %d runs each)\n", "start-up", "quorvex",
              "bare Qt", "ratio", "goal", runs);
  std::printf("%-20s %10.1fms %10.1fms %6.2fx %5.2fx %s\n", "time to first paint", formTime,
              bareTime, formTime / bareTime, 1.15, formTime / bareTime <= 1.15 ? "met" : "MISSED");
  std::printf("%-20s %10ldKB %10ldKB %6.2fx %5.2fx %s\n", "peak memory", formPeak, barePeak,
              static_cast<double>(formPeak) / barePeak, 1.10,
              static_cast<double>(formPeak) / barePeak <= 1.10 ? "met" : "MISSED");
  // What the design alone costs over a bare window, with none of the program's own work.
  std::printf("%-20s %10.1fms %10ldKB   (the designed controls in a plain window: %.2fx, %.2fx)\n",
              "designed controls", controlsTime, controlsPeak, controlsTime / bareTime,
              static_cast<double>(controlsPeak) / barePeak);
  return 0;
}
