/*
 * Turns the process's single command line into UTF-8 arguments with file patterns expanded.
 * WindowsArguments has the line split, then ExpandedArguments walks the parts once, carrying along
 * whether an option awaits its value and whether "--" has been seen. The search for names comes in
 * as a function pointer, which keeps that walk free of the Windows API.
 */
#include "cli/WindowsArguments.h"

#include <algorithm>
#include <cwctype>
#include <string_view>

#include "cli/Table.h"
#include "os/Path.h"
#include "text/Wide.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>
#endif

namespace quorvex::cli {
namespace {

bool LessIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](wchar_t x, wchar_t y) { return std::towlower(x) < std::towlower(y); });
}

}  // namespace

std::vector<std::string> ExpandedArguments(
    const std::vector<std::wstring>& arguments,
    std::vector<std::wstring> (*matches)(const std::wstring& pattern)) {
  std::vector<std::string> expanded;
  bool value = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::wstring& text = arguments[i];
    // An option's value follows it: a pattern there is no FILE.
    const bool takesValueNext = !optionsEnded && OptionTakesValue(Utf8FromWide(text));
    // The program's name and an option's value are no FILE. A leading dash rules an argument out
    // only until "--", so "-" before it passes through unchanged.
    const bool file = i > 0 && !value && (optionsEnded || text.empty() || text[0] != L'-');
    // A name in the system's own long form is taken as it stands, * and ? included.
    const bool literal = text.rfind(L"\\\\?\\", 0) == 0;
    if (i > 0 && !value && text == L"/?" && !optionsEnded) {
      expanded.push_back("--help");
    } else if (i > 0 && !value && text == L"--" && !optionsEnded) {
      optionsEnded = true;
      expanded.push_back("--");
    } else if (file && !literal) {
      // A pattern in the last part only, after the last separator or the drive's colon.
      const std::string path = Utf8FromWide(text);
      const std::size_t nameStart = os::NameStartIn(path, true);
      if (path.find_first_of("*?", nameStart) == std::string::npos) {
        expanded.push_back(path);
      } else {
        std::vector<std::wstring> names = matches(text);
        std::sort(names.begin(), names.end(), LessIgnoringCase);
        if (names.empty()) expanded.push_back(path);
        for (const std::wstring& name : names) {
          // Matches are bare names, so the folder goes back in front: for pilots\*.plt nameStart
          // is 7, and a.plt becomes pilots\a.plt.
          expanded.push_back(path.substr(0, nameStart) + Utf8FromWide(name));
        }
      }
    } else {
      expanded.push_back(Utf8FromWide(text));
    }
    value = takesValueNext;
  }
  return expanded;
}

#ifdef _WIN32
namespace {

// A failed search gives an empty list, as does a pattern that fits only folders; ExpandedArguments
// then keeps the pattern.
std::vector<std::wstring> FileSystemMatches(const std::wstring& pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& line) {
  std::vector<std::wstring> arguments;
  int count = 0;
  LPWSTR* split = ::CommandLineToArgvW(line.c_str(), &count);
  if (split == nullptr) return arguments;
  // Copies the strings before LocalFree releases the one block that holds them.
  arguments.assign(split, split + count);
  ::LocalFree(split);
  return arguments;
}

std::vector<std::string> WindowsArguments() {
  return ExpandedArguments(SplitCommandLine(::GetCommandLineW()), FileSystemMatches);
}

void ReadInputAsBytes() {
  // Has to come before the first read. Text mode would also take a Ctrl-Z byte as the end of the
  // input.
  _setmode(_fileno(stdin), _O_BINARY);
}
#endif

}  // namespace quorvex::cli
