// The entry of quorvex-cli: the arguments where the system put them (Windows' made UTF-8 once),
// the program's output out as it is made, every write checked, and its exit status.
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "backup/Backup.h"
#include "cli/Cli.h"
#include "cli/StandardSink.h"
#include "game/Game.h"
#include "os/Environment.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/Process.h"
#include "os/Stream.h"
#include "text/Windows1252.h"

#ifdef _WIN32
#include "cli/WindowsArguments.h"
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  quorvex::cli::ReadInputAsBytes();
  const std::vector<std::string> args = quorvex::cli::WindowsArguments();
  std::vector<const char*> pointers;
  pointers.reserve(args.size());
  for (const std::string& arg : args) pointers.push_back(arg.c_str());
  const std::span<const char* const> given(pointers);
#else
  // A file size limit ends a write with EFBIG, which is told, rather than with this signal.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::span<const char* const> given(argv, static_cast<std::size_t>(argc));
#endif
  // The environment, read once.
  const quorvex::os::Places places = quorvex::os::ReadPlaces("");
  quorvex::cli::StandardSink out(quorvex::os::StandardStream::Output);
  quorvex::cli::StandardSink err(quorvex::os::StandardStream::Error);
  quorvex::cli::Console console{
      out,
      err,
      [](std::uint8_t* dest, std::size_t size, std::size_t& got, std::string& reason) {
        const quorvex::os::OsError error = quorvex::os::ReadStandardInputStart(dest, size, got);
        if (error.Failed()) reason = quorvex::os::ErrorText(error);
        return !error.Failed();
      },
      quorvex::BackupRoot(places),
      [] { return quorvex::os::ProcessRunning(quorvex::kGameImage); },
      places};
  int status = quorvex::cli::RunCli(given, console);
  // A failure the program met while writing it has told already.
  const bool told = out.HasFailed();
  if (!out.Finish()) {
    if (!told) {
      err.Put(out.ReaderGone() ? std::string("quorvex-cli: write error: Broken pipe\n")
                               : "quorvex-cli: standard output: " + out.Failure() + "\n");
    }
    status = quorvex::cli::kExitFileFailed;
  }
  if (!err.Finish() && status == quorvex::cli::kExitSuccess) status = quorvex::cli::kExitFileFailed;
  return status;
}
