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

// The boxes that tell a count of failed steps: "<count> Errors while loading file!" and
// "<count> Errors while saving file!", "Errors" for every count.
std::string LoadErrorsText(unsigned count);
std::string SaveErrorsText(unsigned count);
// The question that follows a pilot not loaded.
inline constexpr char kLoadQuestion[] = "No pilot file loaded! Load one now?";

// The About box's labels as designed: text, place in the box (the panel's place added) and
// whether it is a mail link.
struct AboutLabel {
  std::string Text;
  int Left;
  int Top;
  bool Link;
};
extern const std::array<AboutLabel, 8> kAboutLabels;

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
