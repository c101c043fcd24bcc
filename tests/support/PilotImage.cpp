/*
 * Builds two fixed pilots for tests: one whose missions sit on the edges of the report's rules,
 * and one filled with a single repeated byte.
 */
#include "tests/support/PilotImage.h"

namespace quorvex::test {

PilotImage WindowSample() {
  PilotImage image;
  // Clearing comes before the first Mission call, so that the reports list just the missions set
  // below.
  image.ClearMissions().Name("Wedge").Rating(9);
  // Each table's last mission too: Training's 100th, Melee's and Combat's 250th.
  image.Mission(MissionCategory::RebelTraining, 3, 1500, 125)
      .Mission(MissionCategory::RebelTraining, 9, 700, 61)
      .Mission(MissionCategory::RebelTraining, 100, -100, 0)
      .Mission(MissionCategory::RebelMelee, 12, -100, 0)
      .Mission(MissionCategory::RebelMelee, 250, 300, 3599)
      .Mission(MissionCategory::RebelCombat, 17, 0, 65536)
      .Mission(MissionCategory::ImperialTraining, 8, 10, 10)
      .Mission(MissionCategory::ImperialTraining, 100, 2147483647, 65535)
      .Mission(MissionCategory::ImperialMelee, 1, 10, 10)
      .Mission(MissionCategory::ImperialMelee, 250, 2147483647, 65535)
      .Mission(MissionCategory::ImperialCombat, 16, 9, 3600)
      .Mission(MissionCategory::ImperialCombat, 250, 1, 0);
  return image;
}

// Choose a `fill` that the data being read does not hold, or a byte that was read looks the same
// as one left alone.
PilotRecord FilledPilot(std::uint8_t fill) {
  PilotRecord pilot;
  pilot.Name.fill(fill);
  pilot.Rating = fill;
  // Both loops need references; copies would be filled and dropped, leaving the pilot's records
  // unchanged.
  for (auto& table : pilot.Tables) {
    for (auto& record : table.Records) record.Bytes.fill(fill);
  }
  return pilot;
}

}  // namespace quorvex::test
