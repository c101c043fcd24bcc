// The OS layer's rules that are the same code for every system: the parts of a path (only the
// separators differ), the words for a path's kind, the game's process by its name, the
// freedesktop folders, the clock in UTC, a digest in hexadecimal.
#include <chrono>

#include "os/Clock.h"
#include "os/Digest.h"
#include "os/Environment.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/Path.h"
#include "os/Process.h"
#include "text/Ascii.h"

namespace quorvex::os {
namespace {

// The caller must make sure that `path` holds more than `at` characters, since path[1] is read
// without a look at the size. Just the colon at index 1 after an ASCII letter counts: in "ab:c" it
// is an ordinary character.
bool IsDriveColonIn(std::string_view path, std::size_t at, bool windows) {
  return windows && at == 1 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}
bool IsDriveColon(std::string_view path, std::size_t at) {
  return IsDriveColonIn(path, at, kHasDriveLetters);
}
bool IsSeparatorIn(char c, bool windows) {
  return c == '/' || (windows && c == '\\');
}

}  // namespace

std::string_view KindText(PathKind kind) {
  switch (kind) {
    case PathKind::Absent:
      return kFileNotFoundText;
    case PathKind::Directory:
      return kIsAFolderText;
    case PathKind::Other:
      return "not a regular file";
    case PathKind::Regular:
      // A regular file leaves the switch and gets the empty text, so the caller can test for
      // empty.
      break;
  }
  return {};
}

bool IsPathSeparator(char c) noexcept {
  return IsSeparatorIn(c, kHasDriveLetters);
}

// Walks back from the end until the character before `start` is a separator or a drive's colon.
// With `windows`, "C:\\a\\b.txt" gives 5 and "C:b.txt" gives 2. A path that ends in a separator
// gives its own size, an empty name.
std::size_t NameStartIn(std::string_view path, bool windows) noexcept {
  std::size_t start = path.size();
  while (start > 0 && !IsSeparatorIn(path[start - 1], windows) &&
         !IsDriveColonIn(path, start - 1, windows)) {
    --start;
  }
  return start;
}

std::size_t NameStart(std::string_view path) noexcept {
  return NameStartIn(path, kHasDriveLetters);
}

bool IsRootFolder(std::string_view folder) noexcept {
  if (folder.size() == 1) return IsPathSeparator(folder[0]);
  return folder.size() == 3 && IsDriveColon(folder, 1) && IsPathSeparator(folder[2]);
}

std::string ParentFolder(std::string_view path) {
  const std::size_t end = NameStart(path);
  if (end == 0) return ".";
  const std::string_view folder = path.substr(0, end);
  // Cutting the last character would turn "C:\\" into "C:", the drive's current folder, and "/"
  // into nothing, so a root keeps it, as "C:a.txt" keeps its colon. Otherwise the separator goes:
  // "/a/b" gives "/a".
  if (IsRootFolder(folder) || IsDriveColon(path, end - 1)) return std::string(folder);
  return std::string(folder.substr(0, end - 1));
}

bool IsAbsolutePath(std::string_view path) noexcept {
  if constexpr (kHasDriveLetters) {
    // "C:a" depends on the drive's current folder and "\\a" on the current drive, so neither
    // counts as absolute.
    return path.size() >= 3 && IsDriveColon(path, 1) && IsPathSeparator(path[2]);
  }
  return !path.empty() && path.front() == '/';
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  // An empty folder gets a separator too: joined with "a" it names "a" in the root, not in the
  // current folder.
  if (joined.empty() || !IsPathSeparator(joined.back())) joined += kPathSeparator;
  return joined += name;
}

bool NamesImage(std::string_view commandPart, std::string_view image) noexcept {
  const std::size_t cut = commandPart.find_last_of("/\\");
  // Without a separator the whole text is the name; a text that ends in one has an empty name.
  const std::string_view name =
      cut == std::string_view::npos ? commandPart : commandPart.substr(cut + 1);
  return SameAsciiLetters(name, image);
}

namespace {

// `variable` where it is an absolute path, else `fallback` under the home folder.
std::string FreedesktopFolder(const Places& places, const std::string& variable,
                              std::string_view fallback) {
  if (IsAbsolutePath(variable)) return variable;
  // Joining to an empty home would give a path from the root, so an unknown home gives an empty
  // text.
  if (places.Home.empty()) return {};
  return JoinPath(places.Home, fallback);
}

}  // namespace

std::string UserDataHome(const Places& places) {
  return FreedesktopFolder(places, places.DataHome, ".local/share");
}

std::string UserConfigHome(const Places& places) {
  return FreedesktopFolder(places, places.ConfigHome, ".config");
}

std::int64_t SecondsSinceEpoch(const UtcTime& time) {
  using namespace std::chrono;
  // The month must be 1 to 12, or the conversion to days is unspecified. 1970-01-02 is day 1, so
  // with the time 01:01:01 the result is 86400 + 3661 = 90061.
  const sys_days day = year_month_day(year(time.Year), month(static_cast<unsigned>(time.Month)),
                                      std::chrono::day(static_cast<unsigned>(time.Day)));
  return day.time_since_epoch().count() * 86400 + time.Hour * 3600 + time.Minute * 60 + time.Second;
}

UtcTime UtcNow() {
  using namespace std::chrono;
  // One reading of the clock serves both the date and the time, so midnight cannot fall between
  // them.
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date(day);
  const hh_mm_ss time(now - day);
  return {static_cast<int>(date.year()),
          static_cast<int>(unsigned(date.month())),
          static_cast<int>(unsigned(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count())};
}

std::string HexOf(const Sha256Digest& digest) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * digest.size());
  for (const std::uint8_t byte : digest) {
    // The high half goes first and zeros are kept: 0x0F becomes "0f".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

}  // namespace quorvex::os
