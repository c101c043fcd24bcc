// Texts the windows show, written out once for every suite that checks them: the rating
// list, the help text, and the reports of the window tests' sample pilot.
#pragma once

#include <array>
#include <string>

#include "pilot/PilotFile.h"

namespace quorvex::test {

// The rating box's 25 entries, in list order.
extern const std::array<const char*, 25> kRatingNamesShown;

// The help text's 26 lines, spaces and the tab included.
extern const std::array<const char*, 26> kHelpLines;
// Those lines joined by `lineBreak`.
std::string HelpTextJoinedBy(const std::string& lineBreak);

// The report of WindowSample() for one category, with "Skip empty missions" on.
struct SampleReport {
  MissionCategory Category;
  bool CustomOnly;
  const char* Text;
};
extern const std::array<SampleReport, 12> kWindowSampleReports;
// The text of that table's row for `category` and `customOnly`.
std::string WindowSampleReport(MissionCategory category, bool customOnly);

}  // namespace quorvex::test
