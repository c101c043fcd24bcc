/*
 * Holds the exact strings that window tests compare with, as tables and as small functions that
 * put a count, a line break or a report row in place. The help and About texts take their version
 * from QUORVEX_VERSION, which must be a string literal to join its neighbours. The sample reports
 * are worked out from the pilot WindowSample() builds, so a change to its missions needs a change
 * here.
 */
#include "tests/support/ExpectedTexts.h"

#include "version/Version.h"

namespace quorvex::test {

// Six groups of four ranks and a last one make 25. A dropped entry would still compile and leave a
// null pointer at the end of the array.
const std::array<const char*, 25> kRatingNamesShown = {
    "Target Drone",      "Ground Crew",       "Trainee",           "Flight Cadet",
    "Officer 4th Class", "Officer 3rd Class", "Officer 2nd Class", "Officer 1st Class",
    "Veteran 4th Grade", "Veteran 3rd Grade", "Veteran 2nd Grade", "Veteran 1st Grade",
    "Ace 4th Level",     "Ace 3rd Level",     "Ace 2nd Level",     "Ace 1st Level",
    "Top Ace 4th Order", "Top Ace 3rd Order", "Top Ace 2nd Order", "Top Ace 1st Order",
    "Jedi 4th Degree",   "Jedi 3rd Degree",   "Jedi 2nd Degree",   "Jedi 1st Degree",
    "Jedi Master",
};

const std::array<const char*, 26> kHelpLines = {
    "Quorvex - ver. " QUORVEX_VERSION,
    "",
    "brannoc@example.org",
    "",
    "This one should be very easy to use...",
    "You can change the name and rating of the pilot ",
    "and save that to the plt file.",
    "",
    "How to view the pilots mission score:",
    "1. Load a plt file.",
    "2. Hit any of the Get Mission Scores buttons.",
    "3. Tada!",
    "",
    "If the GET CUSTOM ONLY box is checked the ",
    "program ignores the missions used by XvT. That ",
    "is missions 1-7 for training, 1-11 for Melee and ",
    "1-16 for Combat.",
    "",
    "If the SKIP EMPTY MISSIONS is checked then ",
    "missions with 0 score AND 0 time are not shown.",
    "",
    "Credits:",
    "              Quellin - Helped me understand XvT ",
    "              pilot files. He also tested the proram.",
    "              His help was very usefull.\t",
    "",
};

std::string LoadErrorsText(unsigned count) {
  return std::to_string(count) + " Errors while loading file!";
}

std::string SaveErrorsText(unsigned count) {
  return std::to_string(count) + " Errors while saving file!";
}

// Tests pick rows by index, so the order matters. Places are the box's: the panel lies at 8, 8, so
// a label at 2, 16 inside it is listed at 10, 24.
const std::array<AboutLabel, 8> kAboutLabels = {{
    {"Quorvex", 10, 24, false},
    {"Version " QUORVEX_VERSION, 10, 48, false},
    {"Programmed by:", 16, 88, false},
    {"Brannoc", 111, 85, true},
    {"Special thanx to", 15, 112, false},
    {"Quellin", 114, 112, true},
    {"who helped me", 161, 112, false},
    {"understand XvT pilot files and for testing this program!", 16, 126, false},
}};

std::string HelpTextJoinedBy(const std::string& lineBreak) {
  std::string text = kHelpLines[0];
  // Starts at 1 because the first line is already in `text`: 26 lines get 25 breaks, with none
  // added after the last.
  for (std::size_t i = 1; i < kHelpLines.size(); ++i) text += lineBreak + kHelpLines[i];
  return text;
}

// Each category has two rows, all its missions and the custom ones alone, and the total covers
// just the missions listed: 1500 + 700 - 100 = 2100, or 600 without mission 3. Totals wrap at 32
// bits: 10 + 2147483647 gives -2147483639. Times show as a signed 16-bit count of seconds would:
// 65535 is -1, hence "0:0-1", and 65536 is 0. Mission 17 is still listed with score 0 and "0:00",
// because its stored time is not 0.
const std::array<SampleReport, 12> kWindowSampleReports = {{
    {MissionCategory::RebelTraining, false,
     "Wedge\r\nTotal Score: 2100\r\nMission 3 - Score: 1500 - Best Time: 2:05\r\n"
     "Mission 9 - Score: 700 - Best Time: 1:01\r\nMission 100 - Score: -100 - Best Time: 0:00"},
    {MissionCategory::RebelTraining, true,
     "Wedge\r\nTotal Score: 600\r\nMission 9 - Score: 700 - Best Time: 1:01\r\n"
     "Mission 100 - Score: -100 - Best Time: 0:00"},
    {MissionCategory::RebelMelee, false,
     "Wedge\r\nTotal Score: 200\r\nMission 12 - Score: -100 - Best Time: 0:00\r\n"
     "Mission 250 - Score: 300 - Best Time: 59:59"},
    {MissionCategory::RebelMelee, true,
     "Wedge\r\nTotal Score: 200\r\nMission 12 - Score: -100 - Best Time: 0:00\r\n"
     "Mission 250 - Score: 300 - Best Time: 59:59"},
    {MissionCategory::RebelCombat, false,
     "Wedge\r\nTotal Score: 0\r\nMission 17 - Score: 0 - Best Time: 0:00"},
    {MissionCategory::RebelCombat, true,
     "Wedge\r\nTotal Score: 0\r\nMission 17 - Score: 0 - Best Time: 0:00"},
    {MissionCategory::ImperialTraining, false,
     "Wedge\r\nTotal Score: -2147483639\r\nMission 8 - Score: 10 - Best Time: 0:10\r\n"
     "Mission 100 - Score: 2147483647 - Best Time: 0:0-1"},
    {MissionCategory::ImperialTraining, true,
     "Wedge\r\nTotal Score: -2147483639\r\nMission 8 - Score: 10 - Best Time: 0:10\r\n"
     "Mission 100 - Score: 2147483647 - Best Time: 0:0-1"},
    {MissionCategory::ImperialMelee, false,
     "Wedge\r\nTotal Score: -2147483639\r\nMission 1 - Score: 10 - Best Time: 0:10\r\n"
     "Mission 250 - Score: 2147483647 - Best Time: 0:0-1"},
    {MissionCategory::ImperialMelee, true,
     "Wedge\r\nTotal Score: 2147483647\r\nMission 250 - Score: 2147483647 - Best Time: 0:0-1"},
    {MissionCategory::ImperialCombat, false,
     "Wedge\r\nTotal Score: 10\r\nMission 16 - Score: 9 - Best Time: 60:00\r\n"
     "Mission 250 - Score: 1 - Best Time: 0:00"},
    {MissionCategory::ImperialCombat, true,
     "Wedge\r\nTotal Score: 1\r\nMission 250 - Score: 1 - Best Time: 0:00"},
}};

std::string WindowSampleReport(MissionCategory category, bool customOnly) {
  for (const SampleReport& report : kWindowSampleReports) {
    if (report.Category == category && report.CustomOnly == customOnly) return report.Text;
  }
  // Reached only for a category outside the six in the table; the caller gets an empty string, not
  // a failure.
  return {};
}

}  // namespace quorvex::test
