// Starts the probe as "form", "bare" and "design", interleaved, on the platform the
// environment names (offscreen when none), and prints the medians from the start to the end of
// the first frame and to the end of the process, the first paint's own time, and the peak
// resident memory, each against the bare window.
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
  double toFrameMs;  // the start of the process to its window's first frame complete
  double toEndMs;    // the start of the process to its end
  long peakKilobytes;
  // The phases: start to the window built, built to the first paint event, the first paint
  // itself (to the frame complete), and the close that follows to the end of the process.
  double buildMs;
  double showMs;
  double paintMs;
  double closeToEndMs;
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
  long long frame = 0;
  long long close = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(printed.c_str(), "built %lld\npaint %lld\nframe %lld\nclose %lld", &built, &paint,
                  &frame, &close) != 4) {
    std::fprintf(stderr, "%s failed\n", command[0].c_str());
    std::exit(1);
  }
  return {(frame - start) / 1e6, (end - start) / 1e6,   usage.ru_maxrss,    (built - start) / 1e6,
          (paint - built) / 1e6, (frame - paint) / 1e6, (end - close) / 1e6};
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
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string platform = std::getenv("QT_QPA_PLATFORM");
  quorvex::test::TempDir dir;
  const std::string cfg = dir.File("quorvex.cfg");
  // A settings file present, as on every start after the first.
  RunOnce({probe, "form", cfg});

  std::vector<Sample> form, bare, design;
  for (int i = 0; i < runs; ++i) {
    form.push_back(RunOnce({probe, "form", cfg}));
    bare.push_back(RunOnce({probe, "bare"}));
    design.push_back(RunOnce({probe, "design"}));
  }
  auto median = [](const std::vector<Sample>& samples, auto field) {
    std::vector<double> values;
    for (const Sample& sample : samples) values.push_back(static_cast<double>(sample.*field));
    return Median(values);
  };
  auto row = [&](const char* name, auto field, double goal, const char* unit,
                 const std::vector<Sample>& of) {
    const double mine = median(of, field);
    const double theirs = median(bare, field);
    const double ratio = mine / theirs;
    std::printf("%-30s %10.1f%s %10.1f%s %6.2fx", name, mine, unit, theirs, unit, ratio);
    if (goal > 0) {
      std::printf(" %5.2fx %s\n", goal, ratio <= goal ? "met" : "MISSED");
    } else {
      std::printf("   (for information)\n");
    }
  };
  std::printf("\n%-30s %12s %12s %7s %6s   (%s; medians of %d interleaved runs each)\n", "start-up",
              "quorvex", "bare Qt", "ratio", "goal", platform.c_str(), runs);
  row("start to end of first frame", &Sample::toFrameMs, 1.15, "ms", form);
  row("start to process end", &Sample::toEndMs, 1.20, "ms", form);
  row("  start to window built", &Sample::buildMs, 0, "ms", form);
  row("  built to first paint", &Sample::showMs, 0, "ms", form);
  row("  the first paint", &Sample::paintMs, 0, "ms", form);
  row("  close to process end", &Sample::closeToEndMs, 0, "ms", form);
  row("peak memory", &Sample::peakKilobytes, 1.10, "KB", form);
  // What the design alone costs over a bare window: the window as designed, with none of what
  // the program does.
  std::printf("the design alone:\n");
  row("  start to end of first frame", &Sample::toFrameMs, 0, "ms", design);
  row("  start to process end", &Sample::toEndMs, 0, "ms", design);
  row("  the first paint", &Sample::paintMs, 0, "ms", design);
  row("  close to process end", &Sample::closeToEndMs, 0, "ms", design);
  row("  peak memory", &Sample::peakKilobytes, 0, "KB", design);
  return 0;
}
