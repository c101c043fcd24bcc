/*
 * Builds pilot records in memory, turns them into report lines with BuildMissionReport and
 * compares the exact text. A report starts with the name line and the total line, and mission
 * lines follow in rising order. The last tests take lines as given, join and split them at CR LF,
 * and save them to disk to compare the bytes.
 */
#include "pilot/MissionReport.h"

#include <gtest/gtest.h>

#include "pilot/IoError.h"
#include "pilot/LittleEndian.h"
#include "tests/support/Raised.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

using test::TempDir;

// Writes straight into the record's bytes, in the little-endian layout the report reads. The cast
// keeps a negative score's bits: -100 is stored as 4294967196 and reads back as -100.
void SetMission(PilotRecord& pilot, MissionCategory category, int number, std::int32_t score,
                std::uint32_t bestTime) {
  auto& bytes = pilot.Table(category).Mission(number).Bytes;
  WriteLe32(bytes.data() + kScoreOffsetInRecord, static_cast<std::uint32_t>(score));
  WriteLe32(bytes.data() + kBestTimeOffsetInRecord, bestTime);
}

// The score is 1 so that the mission stays listed when bestTime is 0, as empty missions are
// skipped here. Index 2 is the first line after the name and the total, and at() throws if no
// mission was listed.
std::string OnlyMissionLine(std::uint32_t bestTime) {
  PilotRecord pilot;
  SetMission(pilot, MissionCategory::RebelCombat, 3, 1, bestTime);
  return BuildMissionReport(pilot, MissionCategory::RebelCombat, false, true).at(2);
}

TEST(MissionReport, LineFormatAndTotal) {
  PilotRecord pilot;
  pilot.Name = NameBytes("ABC");
  SetMission(pilot, MissionCategory::RebelCombat, 3, 1500, 125);
  SetMission(pilot, MissionCategory::RebelCombat, 20, -100, 0);
  // The total is 1500 - 100 = 1400, and 125 seconds print as 2:05. Mission 20 has no time but
  // stays, since its score is not 0.
  EXPECT_EQ(BuildMissionReport(pilot, MissionCategory::RebelCombat, false, true),
            (std::vector<std::string>{"ABC", "Total Score: 1400",
                                      "Mission 3 - Score: 1500 - Best Time: 2:05",
                                      "Mission 20 - Score: -100 - Best Time: 0:00"}));
}

TEST(MissionReport, PrintedTimeUsesLowSixteenBitsSigned) {
  // The stored time is cut to 16 bits first: 65600 - 65536 leaves 64, so 1:04. From 32768 up the
  // cut value is negative; it is not split into minutes but printed whole after "0:0", so 65535
  // reads as -1 and gives 0:0-1.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "0:00"},     {9, "0:09"},      {10, "0:10"},         {59, "0:59"},
      {60, "1:00"},    {3599, "59:59"},  {3600, "60:00"},      {32767, "546:07"},
      {65600, "1:04"}, {65535, "0:0-1"}, {32768, "0:0-32768"}, {65536 + 125, "2:05"},
  };
  for (const auto& [bestTime, printed] : cases) {
    EXPECT_EQ(OnlyMissionLine(bestTime),
              std::string("Mission 3 - Score: 1 - Best Time: ") + printed)
        << bestTime;
  }
}

// Every mission the game keeps is listed: 100 Training, 250 Melee and 250 Combat missions.
TEST(MissionReport, AllZeroPilot) {
  const PilotRecord pilot;
  const std::pair<MissionCategory, int> counts[] = {
      {MissionCategory::RebelTraining, 100}, {MissionCategory::RebelMelee, 250},
      {MissionCategory::RebelCombat, 250},   {MissionCategory::ImperialTraining, 100},
      {MissionCategory::ImperialMelee, 250}, {MissionCategory::ImperialCombat, 250},
  };
  for (const auto& [category, count] : counts) {
    SCOPED_TRACE(DisplayName(category));
    // The name and total lines stay even when each mission is skipped and the name is empty, so a
    // report has at least two lines.
    EXPECT_EQ(BuildMissionReport(pilot, category, false, true),
              (std::vector<std::string>{"", "Total Score: 0"}));
    const auto all = BuildMissionReport(pilot, category, false, false);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(2 + count));
    EXPECT_EQ(all[0], "");
    EXPECT_EQ(all[1], "Total Score: 0");
    EXPECT_EQ(all[2], "Mission 1 - Score: 0 - Best Time: 0:00");
    EXPECT_EQ(all.back(), "Mission " + std::to_string(count) + " - Score: 0 - Best Time: 0:00");
  }
}

TEST(MissionReport, NameLine) {
  PilotRecord pilot;
  // Twelve letters with no zero byte come out whole. In the next names the first zero byte ends
  // the text, and what lies behind it is not shown.
  pilot.Name = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'};
  EXPECT_EQ(BuildMissionReport(pilot, MissionCategory::RebelTraining, false, true)[0],
            "ABCDEFGHIJKL");
  pilot.Name = {'A', 'B', 'C', 0, 'X', 'Y'};
  EXPECT_EQ(BuildMissionReport(pilot, MissionCategory::RebelTraining, false, true)[0], "ABC");
  pilot.Name = {0, 'X'};
  SetMission(pilot, MissionCategory::RebelTraining, 1, 5, 5);
  EXPECT_EQ(
      BuildMissionReport(pilot, MissionCategory::RebelTraining, false, true),
      (std::vector<std::string>{"", "Total Score: 5", "Mission 1 - Score: 5 - Best Time: 0:05"}));
}

TEST(MissionReport, CustomOnlyLeavesOutTheGamesMissions) {
  struct Case {
    MissionCategory category;
    int first;  // kept
    int last;
  };
  // The missions left out are those below first: 1 to 7 in Training, 1 to 11 in Melee and 1 to 16
  // in Combat.
  const Case cases[] = {
      {MissionCategory::RebelTraining, 8, 100},  {MissionCategory::RebelMelee, 12, 250},
      {MissionCategory::RebelCombat, 17, 250},   {MissionCategory::ImperialTraining, 8, 100},
      {MissionCategory::ImperialMelee, 12, 250}, {MissionCategory::ImperialCombat, 17, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DisplayName(c.category));
    // Every record in memory set, those a Training table does not use too.
    PilotRecord pilot;
    for (int number = 1; number <= kMostMissions; ++number) {
      SetMission(pilot, c.category, number, 1, 0);
    }
    const auto lines = BuildMissionReport(pilot, c.category, true, false);
    // Each score is 1, so the total equals the number of missions listed: 100 - 8 + 1 = 93 for
    // Training. A left-out mission or an unused record that still counted would raise it.
    const int listed = c.last - c.first + 1;
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 + listed));
    EXPECT_EQ(lines[1], "Total Score: " + std::to_string(listed));
    EXPECT_EQ(lines[2], "Mission " + std::to_string(c.first) + " - Score: 1 - Best Time: 0:00");
    EXPECT_EQ(lines.back(), "Mission " + std::to_string(c.last) + " - Score: 1 - Best Time: 0:00");
  }
}

TEST(MissionReport, SkipEmptyTestsAllThirtyTwoBitsOfBoth) {
  PilotRecord pilot;
  SetMission(pilot, MissionCategory::RebelMelee, 1, 0, 61);
  SetMission(pilot, MissionCategory::RebelMelee, 2, 7, 0);
  // The low 16 bits of 65536 are 0, so this time prints as 0:00, yet the mission is listed because
  // the test for empty looks at the full value. Mission 4, with both values 0, is the one dropped.
  SetMission(pilot, MissionCategory::RebelMelee, 3, 0, 65536);
  SetMission(pilot, MissionCategory::RebelMelee, 4, 0, 0);
  EXPECT_EQ(
      BuildMissionReport(pilot, MissionCategory::RebelMelee, false, true),
      (std::vector<std::string>{"", "Total Score: 7", "Mission 1 - Score: 0 - Best Time: 1:01",
                                "Mission 2 - Score: 7 - Best Time: 0:00",
                                "Mission 3 - Score: 0 - Best Time: 0:00"}));
}

TEST(MissionReport, TotalWrapsAtThirtyTwoBits) {
  PilotRecord pilot;
  SetMission(pilot, MissionCategory::ImperialCombat, 1, 2147483647, 0);
  // One past the largest signed value becomes the smallest, and the -1 added below brings it back.
  // Signed overflow is undefined in C++, so the sum has to be made in a way that wraps by
  // definition.
  SetMission(pilot, MissionCategory::ImperialCombat, 2, 1, 0);
  EXPECT_EQ(BuildMissionReport(pilot, MissionCategory::ImperialCombat, false, true)[1],
            "Total Score: -2147483648");
  SetMission(pilot, MissionCategory::ImperialCombat, 3, -1, 0);
  EXPECT_EQ(BuildMissionReport(pilot, MissionCategory::ImperialCombat, false, true)[1],
            "Total Score: 2147483647");
}

TEST(ReportText, JoinAndSplitAreInverse) {
  // CR LF stands between lines, not after each, so a text with n breaks has n + 1 lines and an
  // empty text is one empty line. A CR or LF on its own is part of its line: "\r\r\n\n" breaks
  // once, in the middle.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {""}},
      {"A", {"A"}},
      {"A\r\nB", {"A", "B"}},
      {"A\r\n", {"A", ""}},
      {"\r\n\r\n", {"", "", ""}},
      {"A\rB\nC\n\rD", {"A\rB\nC\n\rD"}},
      {"\r\r\n\n", {"\r", "\n"}},
  };
  for (const auto& [text, lines] : cases) {
    EXPECT_EQ(SplitReportText(text), lines) << text;
    EXPECT_EQ(JoinReportLines(lines), text) << text;
  }
}

TEST(SaveReportText, WritesTheLinesByteForByte) {
  TempDir dir;
  const std::string path = dir.File("report.txt");
  // The old content is longer than the new, so bytes left over from it would show up in the
  // comparison.
  test::WriteBytes(path, test::Bytes(1000, 'x'));
  SaveReportText({"A", "B"}, path);
  EXPECT_EQ(test::ReadBytes(path), (test::Bytes{'A', 13, 10, 'B'}));
  // One empty line has no break to write, so the file becomes empty.
  SaveReportText(SplitReportText(""), path);
  EXPECT_TRUE(test::ReadBytes(path).empty());
  // The byte E9 is written as it is, with no conversion to UTF-8. The empty last line is what puts
  // a CR LF at the end.
  SaveReportText({"\xE9t\xE9", ""}, path);
  EXPECT_EQ(test::ReadBytes(path), (test::Bytes{0xE9, 't', 0xE9, 13, 10}));
}

TEST(SaveReportText, ReportsAFileItCannotCreate) {
  TempDir dir;
  // The folder is not there, and saving does not create it.
  const std::string path = dir.File("missing/report.txt");
  EXPECT_EQ(test::Raised([&] { SaveReportText({"A"}, path); }), "Cannot create file " + path);
  EXPECT_FALSE(test::Exists(path));
}

#ifndef _WIN32
TEST(SaveReportText, ReportsAFullDisk) {
  // On Linux this device opens normally and fails each write for lack of space, so the error comes
  // from writing and not from creating the file.
  test::ExpectIoError([] { SaveReportText({"A", "B"}, "/dev/full"); }, 101, "Disk full");
}
#endif

}  // namespace
}  // namespace quorvex
