/*
 * Checks mission titles in two steps: ParseMissionList turns a list's text into titles placed by
 * id, and ReadMissionList finds the list of a category in a game folder and parses it. Ids in the
 * text count from 0, while Title takes mission numbers from 1.
 */
#include "game/MissionLists.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

TEST(MissionLists, EntriesByTheirIds) {
  struct Case {
    const char* label;
    std::string text;
    std::vector<std::string> titles;
  };
  // An id is the index of its title, so ids 0 and 2 give three titles with an empty one between. A
  // bad id ends the parse but keeps the titles before it. An entry cut before its title still
  // takes its place, with an empty title.
  const Case cases[] = {
      {"three lines an entry",
       "0\nTRAIN01.TIE\nFirst Flight\n1\nTRAIN02.TIE\nSecond\n",
       {"First Flight", "Second"}},
      {"CR LF, comments, a section, spaces, a hidden entry",
       "// the training list\r\n[Imperial]\r\n  0 \r\nI01.TIE\r\n  Ambush \r\n// next\r\n2\r\n"
       "& I03.TIE\r\nHidden\r\n",
       {"Ambush", "", "Hidden"}},
      {"a title in the game's own set", "0\nM.TIE\nCaf\xE9 Run\n", {"Caf\xC3\xA9 Run"}},
      {"stops at a line that is no id", "0\nA.TIE\nOne\nnot an id\nB.TIE\nTwo\n", {"One"}},
      {"an id past the game's missions", "250\nA.TIE\nOne\n", {}},
      {"a negative id", "-1\nA.TIE\nOne\n", {}},
      {"cut after the id", "0\nA.TIE", {""}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ParseMissionList(c.text).Titles, c.titles);
  }
  // Ids 0 and 3 become missions 1 and 4. Numbers in the gap, past the end or below 1 give an empty
  // title instead of failing.
  const MissionList list = ParseMissionList("0\nA\nFirst\n3\nD\nFourth\n");
  EXPECT_EQ(list.Title(1), "First");
  EXPECT_EQ(list.Title(4), "Fourth");
  EXPECT_EQ(list.Title(2), "");
  EXPECT_EQ(list.Title(5), "");
  EXPECT_EQ(list.Title(0), "");
}

// Each category's list in the game's folder, in any letter case.
TEST(MissionLists, EachCategorysFile) {
  test::TempDir game;
  const auto write = [&](const std::string& folder, const std::string& file,
                         const std::string& title) {
    std::filesystem::create_directories(game.File(folder));
    const std::string text = "0\nX.TIE\n" + title + "\n";
    test::WriteBytes(game.File(folder) + "/" + file, test::Bytes(text.begin(), text.end()));
  };
  write("TRAIN", "rebel.lst", "Rebel training");
  write("TRAIN", "IMPERIAL.LST", "Imperial training");
  write("Melee", "MISSION.LST", "Melee");
  write("combat", "Rebel.Lst", "Rebel combat");
  struct Case {
    MissionCategory category;
    std::string title;
  };
  // Both Melee categories read the same file. The combat folder has no Imperial list, so that
  // category yields an empty title, not an error.
  const Case cases[] = {
      {MissionCategory::RebelTraining, "Rebel training"},
      {MissionCategory::ImperialTraining, "Imperial training"},
      {MissionCategory::RebelMelee, "Melee"},
      {MissionCategory::ImperialMelee, "Melee"},
      {MissionCategory::RebelCombat, "Rebel combat"},
      {MissionCategory::ImperialCombat, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadMissionList(game.Path(), c.category).Title(1), c.title)
        << DisplayName(c.category);
  }
}

}  // namespace
}  // namespace quorvex
