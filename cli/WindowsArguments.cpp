#include "cli/WindowsArguments.h"

#include <algorithm>
#include <cwctype>
#include <set>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorvex::cli {
namespace {

// The options whose value follows them: a pattern there is no FILE.
const std::set<std::wstring> kTakesValue = {L"--format", L"--output", L"--category", L"--name",
                                            L"--rating"};

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 (or, where wchar_t is wider, UTF-32) as UTF-8; an unpaired surrogate is U+FFFD.
std::string Utf8(std::wstring_view wide) {
  std::string out;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = static_cast<char32_t>(wide[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(wide[++i]) - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

bool LessIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](wchar_t x, wchar_t y) { return std::towlower(x) < std::towlower(y); });
}

}  // namespace

std::vector<CommandLineArgument> SplitCommandLine(const std::wstring& line) {
  std::vector<CommandLineArgument> arguments;
  std::size_t at = 0;
  // The program's name: quoted up to the next quote, else up to a blank.
  CommandLineArgument program;
  if (at < line.size() && line[at] == L'"') {
    program.Quoted = true;
    for (++at; at < line.size() && line[at] != L'"'; ++at) program.Text += line[at];
    if (at < line.size()) ++at;
  } else {
    for (; at < line.size() && !IsBlank(line[at]); ++at) program.Text += line[at];
  }
  arguments.push_back(program);
  for (;;) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size()) break;
    CommandLineArgument argument;
    bool inQuotes = false;
    while (at < line.size() && (inQuotes || !IsBlank(line[at]))) {
      std::size_t backslashes = 0;
      while (at < line.size() && line[at] == L'\\') {
        ++backslashes;
        ++at;
      }
      if (at < line.size() && line[at] == L'"') {
        argument.Text.append(backslashes / 2, L'\\');
        if (backslashes % 2 == 1) {
          argument.Text += L'"';
        } else if (inQuotes && at + 1 < line.size() && line[at + 1] == L'"') {
          // "" within quotes is one quote, and the quotes go on.
          argument.Text += L'"';
          ++at;
        } else {
          inQuotes = !inQuotes;
          argument.Quoted = true;
        }
        ++at;
      } else {
        argument.Text.append(backslashes, L'\\');
        if (at < line.size() && (inQuotes || !IsBlank(line[at]))) argument.Text += line[at++];
      }
    }
    arguments.push_back(argument);
  }
  return arguments;
}

std::vector<std::string> ExpandedArguments(
    const std::vector<CommandLineArgument>& arguments,
    std::vector<std::wstring> (*matches)(const std::wstring& pattern)) {
  std::vector<std::string> expanded;
  bool value = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const CommandLineArgument& argument = arguments[i];
    const std::wstring& text = argument.Text;
    const bool takesValueNext = !optionsEnded && kTakesValue.count(text) > 0;
    const bool file =
        i > 0 && !value && !argument.Quoted && (optionsEnded || text.empty() || text[0] != L'-');
    if (i > 0 && !argument.Quoted && text == L"/?" && !optionsEnded) {
      expanded.push_back("--help");
    } else if (i > 0 && !value && text == L"--" && !optionsEnded) {
      optionsEnded = true;
      expanded.push_back("--");
    } else if (file) {
      // The last part: after the last separator or the drive's colon.
      const std::size_t cut = text.find_last_of(L"\\/:");
      const std::size_t nameStart = cut == std::wstring::npos ? 0 : cut + 1;
      if (text.find_first_of(L"*?", nameStart) == std::wstring::npos) {
        expanded.push_back(Utf8(text));
      } else {
        std::vector<std::wstring> names = matches(text);
        std::sort(names.begin(), names.end(), LessIgnoringCase);
        if (names.empty()) expanded.push_back(Utf8(text));
        for (const std::wstring& name : names)
          expanded.push_back(Utf8(text.substr(0, nameStart) + name));
      }
    } else {
      expanded.push_back(Utf8(text));
    }
    value = takesValueNext;
  }
  return expanded;
}

#ifdef _WIN32
namespace {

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

std::vector<std::string> WindowsArguments() {
  return ExpandedArguments(SplitCommandLine(::GetCommandLineW()), FileSystemMatches);
}
#endif

}  // namespace quorvex::cli
