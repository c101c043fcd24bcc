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
  double toPaintMs;  // the start of the process to its window's first paint
  double toEndMs;    // the window's close to the end of the process
  long peakKilobytes;
  // The phases: start to the window built, built to the first paint event, and the first
  // paint itself (to the close that follows it); the close to the end is toEndMs.
  double buildMs;
  double showMs;
  double paintMs;
};

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Sample RunOnce(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) std::exit(1);
  const long long start = Now();
  const pid_t child = ::fork();
  if (child == 0) {
    // The toolkit's chatter would bury the table.
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDERR_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string printed;
  char buffer[256];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, got);
  ::close(out[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  const long long end = Now();
  long long built = 0;
  long long paint = 0;
  long long close = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(printed.c_str(), "built %lld\npaint %lld\nclose %lld", &built, &paint, &close) !=
          3) {
    std::fprintf(stderr, "%s failed\n", command[0].c_str());
    std::exit(1);
  }
  return {(paint - start) / 1e6, (end - close) / 1e6,   usage.ru_maxrss,
          (built - start) / 1e6, (paint - built) / 1e6, (close - paint) / 1e6};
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

  std::vector<Sample> form, bare, controls;
  for (int i = 0; i < runs; ++i) {
    form.push_back(RunOnce({probe, "form", cfg}));
    bare.push_back(RunOnce({probe, "bare"}));
    controls.push_back(RunOnce({probe, "controls"}));
  }
  auto median = [](const std::vector<Sample>& samples, auto field) {
    std::vector<double> values;
    for (const Sample& sample : samples) values.push_back(static_cast<double>(sample.*field));
    return Median(values);
  };
  const double formPaint = median(form, &Sample::toPaintMs);
  const double barePaint = median(bare, &Sample::toPaintMs);
  const double formEnd = median(form, &Sample::toEndMs);
  const double bareEnd = median(bare, &Sample::toEndMs);
  const double formPeak = median(form, &Sample::peakKilobytes);
  const double barePeak = median(bare, &Sample::peakKilobytes);
  std::printf("\n%-24s %12s %12s %7s %6s   (medians of %d runs each)\n", "start-up", "quorvex",
              "bare Qt", "ratio", "goal", runs);
  std::printf("%-24s %10.1fms %10.1fms %6.2fx %5.2fx %s\n", "start to first paint", formPaint,
              barePaint, formPaint / barePaint, 1.25,
              formPaint / barePaint <= 1.25 ? "met" : "MISSED");
  std::printf("%-24s %10.1fms %10.1fms %6.2fx   (for information)\n", "close to process end",
              formEnd, bareEnd, formEnd / bareEnd);
  std::printf("%-24s %10.0fKB %10.0fKB %6.2fx %5.2fx %s\n", "peak memory", formPeak, barePeak,
              formPeak / barePeak, 1.10, formPeak / barePeak <= 1.10 ? "met" : "MISSED");
  std::printf("%-24s %10s %10s   (medians)\n", "phases", "quorvex", "bare Qt");
  const std::pair<const char*, double Sample::*> phases[] = {
      {"  start to window built", &Sample::buildMs},
      {"  built to first paint", &Sample::showMs},
      {"  the first paint", &Sample::paintMs},
      {"  close to process end", &Sample::toEndMs},
  };
  for (const auto& [name, field] : phases) {
    std::printf("%-24s %8.1fms %8.1fms\n", name, median(form, field), median(bare, field));
  }
  // What the design alone costs over a bare window, with none of the program's own work.
  std::printf("%-24s %10.1fms %10.0fKB   (the designed controls in a plain window: %.2fx, %.2fx)\n",
              "designed controls", median(controls, &Sample::toPaintMs),
              median(controls, &Sample::peakKilobytes),
              median(controls, &Sample::toPaintMs) / barePaint,
              median(controls, &Sample::peakKilobytes) / barePeak);
  return 0;
}
