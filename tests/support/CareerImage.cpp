/*
 * Writes single fields of a pilot file at fixed byte offsets, over an image that starts as zeros,
 * and builds one known career that way. Int and Text place one value each; Mission works out where
 * a mission's record starts and fills it through Int. They return the image itself, so calls chain
 * and a later write to the same offset replaces an earlier one.
 */
#include "tests/support/CareerImage.h"

namespace quorvex::test {

CareerImage::CareerImage() {
  image_.Zeroed();
}

CareerImage& CareerImage::Int(std::size_t offset, std::int32_t value) {
  image_.Int32(offset, value);
  return *this;
}

// `size` is the field's width, not the text's length: the name's 14 bytes end at offset 14, where
// the total score starts, so a wider size would claim bytes of the next field.
CareerImage& CareerImage::Text(std::size_t offset, std::size_t size, std::string_view text) {
  image_.Text(offset, size, text);
  return *this;
}

CareerImage& CareerImage::Mission(Side side, MissionKind kind, int number,
                                  const CareerMission& mission) {
  // Records are 36 bytes and `number` counts from 1: mission 2 of the table at 5032 starts at 5068
  // in its side's record. Nothing checks the range, and number 101 there gives 8632, the start of
  // the next table.
  const std::size_t record = at::SideRecord(side) +
                             at::kSideMissions[static_cast<std::size_t>(kind)] +
                             36 * static_cast<std::size_t>(number - 1);
  // The order is the record's layout, so it must not change: the best score lies at byte 12 and
  // the best time at byte 16. Nine integers of 4 bytes fill the 36 exactly.
  const std::int32_t fields[] = {mission.Flown,     mission.Completed, mission.Failed,
                                 mission.BestScore, mission.BestTime,  mission.BestPlacement,
                                 mission.Award,     mission.Bonus,     mission.More};
  for (std::size_t i = 0; i < std::size(fields); ++i) Int(record + 4 * i, fields[i]);
  return *this;
}

CareerImage ClubBattlePilot() {
  using K = MissionKind;
  const std::size_t imperial = at::SideRecord(Side::Imperial);
  CareerImage pilot;
  pilot.Text(at::kName, 14, "XvTTC10")
      .Int(at::kTotalScore, 74553)
      .Text(at::kGameName, 32, "XvTTC10's Game")
      .Text(at::kHostName, 32, "XvTTC10's Game")
      .Int(at::kRating, 3)
      .Int(at::kMissionsFlown, 8)
      .Text(at::kRankName, 32, "Cadet 4th Class")
      .Int(imperial + at::kSideFlown, 8)
      .Int(imperial + at::kSideScore, 74553);
  // Flights: 3 + 3 + 1 + 1; the best scores 71,474 in all.
  pilot.Mission(Side::Imperial, K::Training, 1, {3, 1, 1, 15210, 301, 1, 4, 0, 0})
      .Mission(Side::Imperial, K::Training, 2, {3, 1, 0, 22036, 412, 1, 4, 0, 0})
      .Mission(Side::Imperial, K::Training, 3, {1, 1, 0, 22062, 498, 1, 5, 0, 0})
      .Mission(Side::Imperial, K::Training, 4, {1, 1, 0, 12166, 276, 1, 5, 0, 0});
  // The lifetime block and the side's own get the same figures, since all flights were Imperial.
  // They agree among themselves, so change them together: kills by craft 20 + 10 + 2 + 13 and by
  // skill 33 + 10 + 2 both make 45, and 1 + 1 + 2 killed by skill with 1 lost to starships make
  // the 5 craft lost.
  for (const std::size_t block : {at::kLifetime, imperial + at::kSideStatistics}) {
    pilot.Int(at::Slot(block, at::kScore, K::Training), 74553)
        .Int(at::Slot(block, at::kFlownAlone, K::Training), 8)
        .Int(at::Slot(block, at::kKills, K::Training), 45)
        .Int(at::Slot(block, at::kKillsByCraft, K::Training, 88, 1), 20)
        .Int(at::Slot(block, at::kKillsByCraft, K::Training, 88, 2), 10)
        .Int(at::Slot(block, at::kKillsByCraft, K::Training, 88, 3), 2)
        .Int(at::Slot(block, at::kKillsByCraft, K::Training, 88, 14), 13)
        .Int(at::Slot(block, at::kSharedKillsByCraft, K::Training, 88, 1), 4)
        .Int(at::Slot(block, at::kSharedKillsByCraft, K::Training, 88, 2), 7)
        .Int(at::Slot(block, at::kAssistsByCraft, K::Training, 88, 1), 13)
        .Int(at::Slot(block, at::kKillsBySkill, K::Training, 6, 2), 33)
        .Int(at::Slot(block, at::kKillsBySkill, K::Training, 6, 3), 10)
        .Int(at::Slot(block, at::kKillsBySkill, K::Training, 6, 4), 2)
        .Int(at::Slot(block, at::kCraftInspected, K::Training), 3)
        .Int(at::Slot(block, at::kLaserHits, K::Training), 1234)
        .Int(at::Slot(block, at::kLaserShots, K::Training), 2041)
        .Int(at::Slot(block, at::kWarheadHits, K::Training), 28)
        .Int(at::Slot(block, at::kWarheadsFired, K::Training), 33)
        .Int(at::Slot(block, at::kCraftLost, K::Training), 5)
        .Int(at::Slot(block, at::kLostToStarships, K::Training), 1)
        .Int(at::Slot(block, at::kKilledBySkill, K::Training, 6, 2), 1)
        .Int(at::Slot(block, at::kKilledBySkill, K::Training, 6, 3), 1)
        .Int(at::Slot(block, at::kKilledBySkill, K::Training, 6, 4), 2);
  }
  // Matches the awards above: two missions with award 4 and two with award 5 stand as the 2s at
  // indexes 3 and 4, bytes 132 and 136 of the side's record.
  const std::int32_t evaluations[] = {0, 0, 0, 2, 2, 0};
  for (std::size_t level = 0; level < 6; ++level) {
    pilot.Int(imperial + at::kSideEvaluations + 4 * level, evaluations[level]);
  }
  return pilot;
}

}  // namespace quorvex::test
