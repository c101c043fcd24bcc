// Writes the sample pilot file: a plausible pilot with a name, a rating, and scores and times
// in several categories, custom missions among them, in a file of the game's size.
#include <cstdio>
#include <string>

#include "examples/PilotImage.h"

using quorvex::MissionCategory;

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.plt\n", argv[0]);
    return 2;
  }
  // The seed fixes the pattern in the bytes no setter touches, so each run writes the same file.
  quorvex::samples::PilotImage pilot(quorvex::kGamePilotFileSize, 2026);
  // The image starts full of pattern bytes, so clearing must come before the missions below are
  // set: without it every mission not listed would show a meaningless score and time, and done
  // later it would wipe the listed ones.
  pilot.ClearMissions().Name("Kyla Dorne").Rating(13);
  struct Played {
    MissionCategory category;
    int number;
    int score;
    unsigned seconds;
  };
  const Played played[] = {
      {MissionCategory::RebelTraining, 1, 1850, 312},
      {MissionCategory::RebelTraining, 2, 2400, 405},
      {MissionCategory::RebelTraining, 3, 3125, 498},
      {MissionCategory::RebelTraining, 7, 4010, 733},
      {MissionCategory::RebelTraining, 9, 1275, 188},
      {MissionCategory::RebelMelee, 1, 5600, 601},
      {MissionCategory::RebelMelee, 4, 7240, 845},
      {MissionCategory::RebelMelee, 12, 990, 95},
      {MissionCategory::RebelMelee, 13, 0, 1204},
      {MissionCategory::RebelCombat, 2, 12650, 1532},
      {MissionCategory::RebelCombat, 16, 15400, 2211},
      {MissionCategory::RebelCombat, 17, 8800, 1009},
      {MissionCategory::RebelCombat, 21, -150, 64},
      {MissionCategory::ImperialTraining, 5, 2200, 370},
      {MissionCategory::ImperialMelee, 3, 6100, 722},
      {MissionCategory::ImperialCombat, 1, 9900, 1310},
      {MissionCategory::ImperialCombat, 18, 11300, 1745},
  };
  // The table holds edge cases as well as ordinary results: a score of 0 with a time of 1204, and
  // a negative score of -150.
  for (const Played& p : played) pilot.Mission(p.category, p.number, p.score, p.seconds);
  try {
    // WriteTo throws when the file cannot be written, and that becomes exit code 1; wrong usage
    // gives 2.
    pilot.WriteTo(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
