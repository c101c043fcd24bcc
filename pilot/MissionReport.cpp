/*
 * Lists a pilot's missions with score and best time, formats them as report lines and saves the
 * text. ListedMissions chooses the missions, BuildMissionReport puts the name and total before
 * them, and JoinReportLines and SaveText carry the lines to disk. The Write functions share one
 * convention: each writes at the pointer it gets and returns the position after its last
 * character, so calls nest. They add no terminating zero, and the caller provides a large enough
 * buffer.
 */
#include "pilot/MissionReport.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "os/Error.h"
#include "os/File.h"
#include "pilot/IoError.h"

namespace quorvex {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// The first mission number "Get Custom only" keeps: the game's own missions come before it.
int FirstCustomMission(MissionCategory category) {
  // The numbers count from 1, so a training list starting at 8 leaves out missions 1 to 7.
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
  // Any other category value keeps the whole list.
  return 1;
}

char* Write(char* at, std::string_view text) {
  return std::copy(text.begin(), text.end(), at);
}

std::string MissionLine(const ListedMission& mission) {
  char line[kLongestMissionLine];
  // The line's length is the distance from the buffer's start to the returned end.
  return {line, static_cast<std::size_t>(WriteMissionLine(line, mission) - line)};
}

}  // namespace

char* WriteMissionLine(char* at, const ListedMission& mission) {
  at = WriteDecimal(Write(at, "Mission "), mission.Number);
  at = WriteDecimal(Write(at, " - Score: "), mission.Score);
  return WriteTime(Write(at, " - Best Time: "), mission.BestTime);
}

char* WriteTime(char* at, std::uint32_t bestTime) {
  int seconds = PrintedSeconds(bestTime);
  int minutes = 0;
  // 125 seconds give 2 minutes and 5 seconds, printed as "2:05"; 59 stays below the split and
  // prints as "0:59".
  if (seconds > 59) {
    minutes = seconds / 60;
    seconds %= 60;
  }
  at = WriteDecimal(at, minutes);
  *at++ = ':';
  if (seconds < 10) *at++ = '0';
  return WriteDecimal(at, seconds);
}

char* WriteDecimal(char* at, long long value) {
  constexpr std::size_t kLongestDecimal = 20;  // "-9223372036854775808"
  // to_chars is told it has 20 bytes, enough for every long long, so it cannot fail and its error
  // code is not looked at. The buffer needs that much room at `at` even for a short number.
  return std::to_chars(at, at + kLongestDecimal, value).ptr;
}

void AppendTime(std::string& text, std::uint32_t bestTime) {
  char time[kLongestNumber];
  text.append(time, static_cast<std::size_t>(WriteTime(time, bestTime) - time));
}

void AppendDecimal(std::string& text, long long value) {
  char digits[kLongestNumber];
  text.append(digits, static_cast<std::size_t>(WriteDecimal(digits, value) - digits));
}

std::vector<ListedMission> ListedMissions(const PilotRecord& pilot, MissionCategory category,
                                          bool customOnly, bool skipEmpty) {
  const MissionTable& table = pilot.Table(category);
  const int firstKept = customOnly ? FirstCustomMission(category) : 1;
  std::vector<ListedMission> missions;
  const int count = MissionCount(category);
  missions.reserve(static_cast<std::size_t>(count));
  for (int number = firstKept; number <= count; ++number) {
    const MissionRecord& record = table.Mission(number);
    const ListedMission mission{number, record.Score(), record.BestTime()};
    // Both must be zero: a mission with no score but a best time stays in the list.
    if (skipEmpty && mission.Score == 0 && mission.BestTime == 0) continue;
    missions.push_back(mission);
  }
  return missions;
}

// Adds up only the missions passed in, so the filters change the total too. 2147483647 and 1 give
// -2147483648.
std::int32_t ReportTotal(const std::vector<ListedMission>& missions) {
  // Summed unsigned so that an overflow wraps as a 32-bit register does.
  std::uint32_t total = 0;
  for (const ListedMission& mission : missions) total += static_cast<std::uint32_t>(mission.Score);
  return static_cast<std::int32_t>(total);
}

std::int16_t PrintedSeconds(std::uint32_t bestTime) {
  // Keeps the low 16 bits and reads them as signed: 32767 stays, 32768 becomes -32768 and 65536
  // becomes 0.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bestTime & 0xFFFF));
}

std::string TimeText(std::uint32_t bestTime) {
  std::string text;
  AppendTime(text, bestTime);
  return text;
}

std::vector<std::string> BuildMissionReport(const PilotRecord& pilot, MissionCategory category,
                                            bool customOnly, bool skipEmpty) {
  const std::vector<ListedMission> missions =
      ListedMissions(pilot, category, customOnly, skipEmpty);
  std::vector<std::string> lines;
  lines.reserve(2 + missions.size());
  lines.push_back(NameText(pilot.Name));
  lines.emplace_back("Total Score: ");
  // Index 1 is the total's line, so the name must already have been added.
  AppendDecimal(lines[1], ReportTotal(missions));
  for (const ListedMission& mission : missions) lines.push_back(MissionLine(mission));
  return lines;
}

std::string JoinReportLines(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  // Counts one line break more than is written, which only reserves two spare bytes.
  for (const std::string& line : lines) size += line.size() + kLineBreak.size();
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Breaks go between lines, so the text does not end with one.
    if (i > 0) text += kLineBreak;
    text += lines[i];
  }
  return text;
}

// Undoes JoinReportLines for lines that contain no line break themselves. Empty text gives one
// empty line, and text ending in a break gives an empty last line. A lone "\n" does not split.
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
  SaveText(JoinReportLines(lines), path);
}

void SaveText(std::string_view text, const std::string& path) {
  os::File file;
  if (file.Create(path).Failed()) throw FileCreateError(path);
  const os::Transfer written =
      file.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  // Closed before any error is thrown, and the result kept, because a close can fail too.
  const os::OsError closed = file.Close();
  // The write's own error comes first, then a short write without an error, reported as a full
  // disk, and the close error last.
  if (written.Error.Failed()) throw IoError::FromOs(written.Error);
  if (written.Count < text.size()) throw IoError(kIoDiskFull);
  if (closed.Failed()) throw IoError::FromOs(closed);
}

}  // namespace quorvex
