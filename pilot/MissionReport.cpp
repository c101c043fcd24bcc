#include "pilot/MissionReport.h"

#include <charconv>
#include <cstdint>

#include "pilot/IoError.h"
#include "pilot/OsFile.h"

namespace quorvex {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
// "Mission 150 - Score: -2147483648 - Best Time: 546:07" and the like.
constexpr std::size_t kLongestMissionLine = 55;

// The first mission number "Get Custom only" keeps: the game's own missions come before it.
int FirstCustomMission(MissionCategory category) {
  switch (category) {
    case MissionCategory::RebelTraining:
    case MissionCategory::ImperialTraining:
      return 8;
    case MissionCategory::RebelMelee:
    case MissionCategory::ImperialMelee:
      return 12;
    case MissionCategory::RebelCombat:
    case MissionCategory::ImperialCombat:
      return 17;
  }
  return 1;
}

void AppendNumber(std::string& text, long long value) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

// The best time as "<m>:<ss>": only the low 16 bits count, as a signed number of seconds; a
// negative value is printed as it is, with a "0" before it.
void AppendTime(std::string& text, std::uint32_t bestTime) {
  int seconds = static_cast<std::int16_t>(static_cast<std::uint16_t>(bestTime & 0xFFFF));
  int minutes = 0;
  if (seconds > 59) {
    minutes = seconds / 60;
    seconds %= 60;
  }
  AppendNumber(text, minutes);
  text += ':';
  if (seconds < 10) text += '0';
  AppendNumber(text, seconds);
}

std::string MissionLine(int number, std::int32_t score, std::uint32_t bestTime) {
  std::string line;
  line.reserve(kLongestMissionLine);
  line += "Mission ";
  AppendNumber(line, number);
  line += " - Score: ";
  AppendNumber(line, score);
  line += " - Best Time: ";
  AppendTime(line, bestTime);
  return line;
}

}  // namespace

std::vector<std::string> BuildMissionReport(const PilotRecord& pilot, MissionCategory category,
                                            bool customOnly, bool skipEmpty) {
  const MissionTable& table = pilot.Table(category);
  const int firstKept = customOnly ? FirstCustomMission(category) : 1;
  std::vector<std::string> lines;
  lines.reserve(2 + kMissionsPerTable);
  lines.push_back(NameText(pilot.Name));
  lines.emplace_back();  // the total, once it is known
  // Summed unsigned so that an overflow wraps as a 32-bit register does.
  std::uint32_t total = 0;
  for (int number = firstKept; number <= kMissionsPerTable; ++number) {
    const MissionRecord& mission = table.Mission(number);
    const std::int32_t score = mission.Score();
    const std::uint32_t bestTime = mission.BestTime();
    if (skipEmpty && score == 0 && bestTime == 0) continue;
    total += static_cast<std::uint32_t>(score);
    lines.push_back(MissionLine(number, score, bestTime));
  }
  lines[1] = "Total Score: ";
  AppendNumber(lines[1], static_cast<std::int32_t>(total));
  return lines;
}

std::string JoinReportLines(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + kLineBreak.size();
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += kLineBreak;
    text += lines[i];
  }
  return text;
}

std::vector<std::string> SplitReportText(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    const auto cut = text.find(kLineBreak);
    lines.emplace_back(text.substr(0, cut));
    if (cut == std::string_view::npos) return lines;
    text.remove_prefix(cut + kLineBreak.size());
  }
}

void SaveReportText(const std::vector<std::string>& lines, const std::string& path) {
  os::File file;
  if (file.Create(path).Failed()) throw FileCreateError(path);
  const std::string text = JoinReportLines(lines);
  const os::Transfer written =
      file.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const os::OsError closed = file.Close();
  if (written.Error.Failed()) throw IoError::FromOs(written.Error);
  if (written.Count < text.size()) throw IoError(kIoDiskFull);
  if (closed.Failed()) throw IoError::FromOs(closed);
}

}  // namespace quorvex
