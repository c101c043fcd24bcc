// The mission score report of one category, and its text form on screen and on disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pilot/PilotFile.h"

namespace quorvex {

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

}  // namespace quorvex
