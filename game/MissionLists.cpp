/*
 * Turns one of the game's list files into mission titles indexed by id. ReadMissionList picks the
 * folder and file for a category, matches both in any letter case and hands the bytes to
 * ParseMissionList, which takes them line by line. A list that cannot be found or read comes back
 * empty.
 */
#include "game/MissionLists.h"

#include <charconv>
#include <vector>

#include "game/GameFinder.h"
#include "os/File.h"
#include "text/Windows1252.h"

namespace quorvex {
namespace {

// The game's lists are a few kilobytes; a larger file is none of them.
constexpr std::size_t kLongestList = 1 << 20;

std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

}  // namespace

std::string_view MissionList::Title(int number) const {
  // "Mission 1" is Titles[0]; 0 or a number past the end gives an empty view. The view points into
  // Titles, so it lasts only as long as they do.
  if (number < 1 || static_cast<std::size_t>(number) > Titles.size()) return {};
  return Titles[static_cast<std::size_t>(number - 1)];
}

MissionList ParseMissionList(std::string_view text) {
  MissionList list;
  while (!text.empty()) {
    const std::string_view line = Trimmed(NextLine(text));
    if (line.empty() || line.substr(0, 2) == "//" || line.front() == '[') continue;
    int id = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), id);
    // The whole line must be the number: "12a" ends the reading, and so does an id of
    // kMostMissions.
    if (error != std::errc() || end != line.data() + line.size() || id < 0 || id >= kMostMissions) {
      break;
    }
    (void)NextLine(text);  // the mission's file
    const std::string_view title = Trimmed(NextLine(text));
    // Grows only: ids 0 and 3 give four titles, with 1 and 2 empty. A repeated id overwrites the
    // earlier title.
    if (list.Titles.size() <= static_cast<std::size_t>(id)) list.Titles.resize(id + 1);
    list.Titles[static_cast<std::size_t>(id)] = Windows1252ToUtf8(title);
  }
  return list;
}

MissionList ReadMissionList(const std::string& game, MissionCategory category) {
  const bool rebel = static_cast<int>(category) <= static_cast<int>(MissionCategory::RebelCombat);
  // Categories count from 1: 1, 2 and 3 give Train, Melee and Combat, and 4 starts again at Train.
  const int kind = (static_cast<int>(category) - 1) % 3;
  static constexpr std::string_view kFolders[] = {"Train", "Melee", "Combat"};
  const std::string_view file = kind == 1 ? "MISSION.LST" : rebel ? "REBEL.LST" : "IMPERIAL.LST";
  const std::string path = ChildNamed(ChildNamed(game, kFolders[kind]), file);
  if (path.empty()) return {};
  std::vector<std::uint8_t> bytes(kLongestList);
  std::size_t got = 0;
  if (os::ReadStart(path, bytes.data(), bytes.size(), got).Failed()) return {};
  return ParseMissionList(std::string_view(reinterpret_cast<const char*>(bytes.data()), got));
}

}  // namespace quorvex
