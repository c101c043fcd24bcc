// The mission score report of one category, and its text form on screen and on disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pilot/PilotFile.h"

namespace quorvex {

// One mission a report lists, with its fields as read.
struct ListedMission {
  int Number = 0;
  std::int32_t Score = 0;
  std::uint32_t BestTime = 0;
};

// The missions of one category that a report lists, in order: `customOnly` leaves out the
// game's own missions, `skipEmpty` those with 0 score and 0 time (all 32 bits of each).
std::vector<ListedMission> ListedMissions(const PilotRecord& pilot, MissionCategory category,
                                          bool customOnly, bool skipEmpty);
// The sum of their scores, wrapping at 32 bits.
std::int32_t ReportTotal(const std::vector<ListedMission>& missions);
// The seconds the printed time stands for: the low 16 bits of the best time, signed.
std::int16_t PrintedSeconds(std::uint32_t bestTime);
// The printed time, "<m>:<ss>": "2:05" for 125, "0:0-1" for 65535; only the low 16 bits count,
// as a signed number of seconds, and a negative one is printed as it is with a "0" before it.
std::string TimeText(std::uint32_t bestTime);
// The same, appended to `text`.
void AppendTime(std::string& text, std::uint32_t bestTime);
// Appends `value` as the program prints numbers: plain decimal, a "-" before a negative value,
// no leading zeros, no separators.
void AppendDecimal(std::string& text, long long value);
// Room enough for what WriteDecimal or WriteTime writes (a long long is 20 characters at most).
inline constexpr std::size_t kLongestNumber = 32;
// AppendDecimal and AppendTime written at `at`, which has room for kLongestNumber; return the
// end of what they wrote.
char* WriteDecimal(char* at, long long value);
char* WriteTime(char* at, std::uint32_t bestTime);
// "Mission 250 - Score: -2147483648 - Best Time: 546:07" and the like: the room a mission's
// report line needs, and the line written at `at`, which has that room; returns its end.
inline constexpr std::size_t kLongestMissionLine = 55;
char* WriteMissionLine(char* at, const ListedMission& mission);

// The report lines: the name, "Total Score: <n>", then "Mission <i> - Score: <s> - Best Time:
// <m>:<ss>" for each listed mission. `customOnly` leaves out the game's own missions, `skipEmpty`
// those with 0 score and 0 time. Cannot fail.
std::vector<std::string> BuildMissionReport(const PilotRecord& pilot, MissionCategory category,
                                            bool customOnly, bool skipEmpty);

// The lines joined by CR LF, with nothing after the last.
std::string JoinReportLines(const std::vector<std::string>& lines);
// The text split at every CR LF; the inverse of JoinReportLines (an empty text is one line).
std::vector<std::string> SplitReportText(std::string_view text);

// Creates or empties `path` and writes the lines joined by CR LF, byte for byte. Throws
// FileCreateError when the file cannot be created, IoError when the write fails (101 "Disk
// full" for a full disk). The file is closed in every case.
void SaveReportText(const std::vector<std::string>& lines, const std::string& path);
// Creates or empties `path` and writes `text` as it is, with the errors of SaveReportText.
void SaveText(std::string_view text, const std::string& path);

}  // namespace quorvex
