// The game's mission lists (.LST), which its menus are made from: each mission's title by its
// list id. "Mission n" of a report is the entry whose id is n - 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pilot/PilotFile.h"

namespace quorvex {

struct MissionList {
  std::vector<std::string> Titles;  // by list id, UTF-8; empty where the list has none
  // The title of "Mission n"; empty when the list has none.
  std::string_view Title(int number) const;
};

// A list's text, Windows-1252, line by line: "//" lines are comments where an id is expected,
// "[Name]" starts a section, and each entry is three lines: its id, its mission's file name (a
// leading "& " hides it from the menu) and its title. Reading stops at a line that is none of
// these.
MissionList ParseMissionList(std::string_view text);

// The list of `category` in the game's folder `game`: Train, Melee or Combat, REBEL.LST or
// IMPERIAL.LST by side, MISSION.LST for melee, in any letter case; empty where there is none.
MissionList ReadMissionList(const std::string& game, MissionCategory category);

}  // namespace quorvex
