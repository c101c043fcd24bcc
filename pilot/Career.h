// The whole career a pilot file records, as the game keeps it: the pilot's header, the
// statistics of the whole career and of the last mission, and each side's record with its
// awards, statistics and every mission's counts. Read only; nothing here is ever written back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "os/Error.h"

namespace quorvex {

inline constexpr int kCraftKinds = 88;
inline constexpr int kRatings = 25;
inline constexpr int kSkills = 6;
inline constexpr int kAwardLevels = 6;
inline constexpr int kMenus = 5;
inline constexpr int kSides = 4;
inline constexpr int kTeams = 10;
inline constexpr int kCareerTrainingMissions = 100;
inline constexpr int kCareerMeleeMissions = 250;
inline constexpr int kCareerCombatMissions = 250;

// The slots of every statistics table, by the kind of the mission flown (from the mission
// file, not from the menu it was chosen in).
enum class MissionKind : int { Training, Melee, Combat };
inline constexpr int kMissionKinds = 3;

// The sides a pilot file keeps a record for; the flight-group colours are mostly empty.
enum class Side : int { Rebel, Imperial, Blue, Yellow };

// The statistics of one kind of mission.
struct KindStatistics {
  std::int32_t Score = 0;
  std::int32_t FlownAlone = 0;
  std::int32_t FlownInSequences = 0;
  std::int32_t Kills = 0;
  std::int32_t FriendlyKills = 0;
  std::array<std::int32_t, kCraftKinds> KillsByCraft{};
  std::array<std::int32_t, kCraftKinds> SharedKillsByCraft{};
  std::array<std::int32_t, kCraftKinds> AssistsByCraft{};
  // On human players, by the victim's rating.
  std::array<std::int32_t, kRatings> KillsOnPlayers{};
  std::array<std::int32_t, kRatings> SharedKillsOnPlayers{};
  std::array<std::int32_t, kRatings> AssistsOnPlayers{};
  // On computer craft, by skill: Novice, Officer, Veteran, Ace, Top Ace, Jedi.
  std::array<std::int32_t, kSkills> KillsBySkill{};
  std::array<std::int32_t, kSkills> SharedKillsBySkill{};
  std::array<std::int32_t, kSkills> AssistsBySkill{};
  std::int32_t CraftInspected = 0;
  std::int32_t LaserHits = 0;  // laser and ion together
  std::int32_t LaserShots = 0;
  std::int32_t WarheadHits = 0;
  std::int32_t WarheadsFired = 0;
  std::int32_t CraftLost = 0;
  std::int32_t LostToCollisions = 0;
  std::int32_t LostToStarships = 0;
  std::int32_t LostToMines = 0;
  std::array<std::int32_t, kRatings> KilledByPlayers{};  // by the killer's rating
  std::array<std::int32_t, kSkills> KilledBySkill{};     // by computer craft
};

// A statistics block: one slot for each kind of mission.
struct Statistics {
  std::array<KindStatistics, kMissionKinds> Kinds{};
  const KindStatistics& Of(MissionKind kind) const { return Kinds[static_cast<std::size_t>(kind)]; }
};

// One mission's record: nine integers.
struct CareerMission {
  std::int32_t Flown = 0;
  std::int32_t Completed = 0;  // the primary goal met
  std::int32_t Failed = 0;
  std::int32_t BestScore = 0;
  std::int32_t BestTime = 0;  // seconds, the shortest non-zero
  std::int32_t BestPlacement = 0;
  std::int32_t Award = 0;  // 1 best ... 5 lowest, 6 failed
  std::int32_t Bonus = 0;
  std::int32_t More = 0;
};

// A side's record.
struct SideRecord {
  std::int32_t MissionsFlown = 0;
  std::array<std::int32_t, kMenus> LastMissionByMenu{};
  // By award level 1-6.
  std::array<std::int32_t, kAwardLevels> MeleePlaques{};
  std::array<std::int32_t, kAwardLevels> TournamentTrophies{};
  std::array<std::int32_t, kAwardLevels> Evaluations{};
  std::array<std::int32_t, kAwardLevels> BattleMedallions{};
  // Melee, tournament, evaluation, battle.
  std::array<std::int32_t, 4> CurrentAward{};
  std::int32_t Score = 0;
  Statistics Stats;
  // "Mission n" is the record of list id n - 1.
  std::array<CareerMission, kCareerTrainingMissions> Training{};
  std::array<CareerMission, kCareerMeleeMissions> Melee{};
  std::array<CareerMission, kCareerCombatMissions> Combat{};
};

// A team of the last mission.
struct LastTeam {
  std::int32_t Score = 0;
  std::int32_t Completed = 0;
  std::int32_t Unknown = 0;
  std::int32_t Time = 0;  // seconds
  std::int32_t Kills = 0;
  std::int32_t SharedKills = 0;
  std::int32_t More = 0;
};

struct Career {
  // Up to 13 characters the game shows, ended by a zero byte.
  std::array<std::uint8_t, 14> Name{};
  std::int32_t TotalScore = 0;  // every flight's score, replays included
  std::int32_t SinglePlayerSession = 0;
  std::int32_t PlayersInLastMission = 0;
  // 0 none, 2 single player, 3 network client, 4 network host.
  std::int32_t SessionKind = 0;
  // 0 training, 1 melee, 2 tournament, 3 combat, 4 battle.
  std::int32_t LastMenu = 0;
  std::array<std::int32_t, kMenus> LastMissionByMenu{};
  std::array<std::uint8_t, 32> GameName{};
  std::array<std::uint8_t, 32> HostName{};
  std::int32_t PromotionPoints = 0;
  std::int32_t PromotionPercent = 0;
  Statistics Lifetime;
  std::int32_t Rating = 0;
  std::int32_t MissionsFlown = 0;
  // For each rating, the mission count at which it was reached.
  std::array<std::int32_t, kRatings> RatingReachedAt{};
  // As the game last wrote it: its own words, not the program's rating names.
  std::array<std::uint8_t, 32> RankName{};
  std::int32_t LastMissionScore = 0;
  Statistics LastMission;
  std::array<LastTeam, kTeams> LastTeams{};
  std::int32_t LastSide = 0;  // 0 Rebel, 1 Imperial
  std::array<SideRecord, kSides> Sides{};

  const SideRecord& Of(Side side) const { return Sides[static_cast<std::size_t>(side)]; }
};

// The sum of a table of counts, wide enough for any of them.
template <std::size_t N>
std::int64_t CountSum(const std::array<std::int32_t, N>& counts) {
  std::int64_t sum = 0;
  for (const std::int32_t count : counts) sum += count;
  return sum;
}

// The length the game writes its pilot files with, and so the bytes a career needs.
inline constexpr std::size_t kCareerFileSize = 253754;

// A career as far as the file held it: every field decoded from its own bytes; one the file
// ended before is zero.
struct CareerRead {
  std::unique_ptr<Career> Pilot = std::make_unique<Career>();
  std::uint64_t Length = 0;  // the bytes decoded
  // The first field the file ended before, by name; empty when the file holds all of them.
  std::string_view FirstMissing;
  bool Complete() const { return FirstMissing.empty(); }
};

// Decodes the first `size` bytes of a pilot file.
CareerRead DecodeCareer(const std::uint8_t* bytes, std::size_t size);
// Reads the pilot file `path` whole, in one open and one read, for reading only, and decodes
// it into `read`; fails with the system's error when the file cannot be read.
os::OsError ReadCareer(const std::string& path, CareerRead& read);

// Blanks the name fields of a pilot file's first `size` bytes (the pilot's name, the
// multiplayer game and host names), so that a renamed copy reads as the file it came from.
void BlankNames(std::uint8_t* bytes, std::size_t size);
// Every name field lies before this byte: blanking a copy of the bytes before it blanks them.
inline constexpr std::size_t kNamesEnd = 802;

// The craft of per-craft counts, in the game's order ("X-wing" for 1; "unused" for the
// numbers no craft has), and the skills of computer pilots, Novice to Jedi.
std::string_view CraftName(std::size_t index);
std::string_view SkillName(std::size_t index);

// A name field's text: its bytes up to the first zero byte, as single-byte characters.
std::string FieldText(const std::uint8_t* bytes, std::size_t size);
template <std::size_t N>
std::string FieldText(const std::array<std::uint8_t, N>& field) {
  return FieldText(field.data(), N);
}

}  // namespace quorvex
