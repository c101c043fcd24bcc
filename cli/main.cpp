// The entry of quorvex-cli: arguments in UTF-8 in, the program's output out, its exit status.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Cli.h"

#ifdef _WIN32
// In a block of its own, so that no sorting puts shellapi.h, which needs it, before it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace {

// Windows hands programs their arguments as UTF-16; the program speaks UTF-8 from here on.
std::vector<std::string> Arguments(int, char**) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) {
      ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
    }
    args.push_back(std::move(arg));
  }
  ::LocalFree(wide);
  // Bytes out exactly as made: no CR added before each LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return args;
}

}  // namespace
#else
namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
  return {argv, argv + argc};
}

}  // namespace
#endif

int main(int argc, char* argv[]) {
  std::string out;
  std::string err;
  const int status = quorvex::cli::RunCli(Arguments(argc, argv), out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return status;
}
