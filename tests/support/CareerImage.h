// A pilot file built field by field as the game lays out the whole career: the offsets here
// are the layout's own, written down apart from the decoder's, so that a field the decoder
// takes from the wrong place shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pilot/Career.h"
#include "tests/support/PilotImage.h"

namespace quorvex::test {

// Where each field lies.
namespace at {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kTotalScore = 14;
inline constexpr std::size_t kGameName = 738;
inline constexpr std::size_t kHostName = 770;
inline constexpr std::size_t kLifetime = 826;
inline constexpr std::size_t kRating = 8998;
inline constexpr std::size_t kMissionsFlown = 9002;
inline constexpr std::size_t kRankName = 9106;
inline constexpr std::size_t kLastMission = 10230;
// A side's record, and in it.
constexpr std::size_t SideRecord(Side side) {
  return 16042 + 59428 * static_cast<std::size_t>(side);
}
inline constexpr std::size_t kSideFlown = 0;
inline constexpr std::size_t kSideEvaluations = 120;
inline constexpr std::size_t kSideScore = 200;
inline constexpr std::size_t kSideStatistics = 204;
// A side's mission table of `kind`.
constexpr std::size_t kSideMissions[] = {5032, 8632, 17632};
// In a statistics block: a table's start, its slot for a kind of mission `count` integers
// long.
inline constexpr std::size_t kScore = 0;
inline constexpr std::size_t kFlownAlone = 12;
inline constexpr std::size_t kKills = 36;
inline constexpr std::size_t kFriendlyKills = 48;
inline constexpr std::size_t kKillsByCraft = 60;
inline constexpr std::size_t kSharedKillsByCraft = 1116;
inline constexpr std::size_t kAssistsByCraft = 2172;
inline constexpr std::size_t kKillsBySkill = 4128;
inline constexpr std::size_t kCraftInspected = 4344;
inline constexpr std::size_t kLaserHits = 4356;
inline constexpr std::size_t kLaserShots = 4368;
inline constexpr std::size_t kWarheadHits = 4380;
inline constexpr std::size_t kWarheadsFired = 4392;
inline constexpr std::size_t kCraftLost = 4404;
inline constexpr std::size_t kLostToStarships = 4428;
inline constexpr std::size_t kKilledBySkill = 4752;
constexpr std::size_t Slot(std::size_t block, std::size_t table, MissionKind kind,
                           std::size_t count = 1, std::size_t index = 0) {
  return block + table + 4 * (static_cast<std::size_t>(kind) * count + index);
}
}  // namespace at

class CareerImage {
 public:
  // A game-size file of zero bytes, as a new pilot's fields are.
  CareerImage();

  CareerImage& Int(std::size_t offset, std::int32_t value);
  CareerImage& Text(std::size_t offset, std::size_t size, std::string_view text);
  // Mission `number` (list id number - 1) of a side's table of `kind`.
  CareerImage& Mission(Side side, MissionKind kind, int number, const CareerMission& mission);

  const PilotImage& Image() const { return image_; }
  const test::Bytes& Bytes() const { return image_.Bytes(); }

 private:
  PilotImage image_;
};

// The pilot flown for a club battle, as far as its figures are known: "XvTTC10", Imperial
// Training 1-4, missions 1 and 2 flown three times each, 8 flights in all (4 completed, 1
// failed), best scores adding up to 71,474 beside a total of 74,553.
CareerImage ClubBattlePilot();

}  // namespace quorvex::test
