/*
 * Turns the raw bytes of a pilot file into a Career by taking each field from a fixed offset, and
 * adds small helpers for names. ReadCareer loads the bytes and hands them to DecodeCareer, which
 * passes one shared Fields reader through the header, the statistics blocks, the teams and the
 * sides. That reader checks every read against the length and remembers the first name that did
 * not fit, so a short file still gives a filled record. The named fields are read in rising file
 * order, which makes the remembered name the place where the file ended.
 */
#include "pilot/Career.h"

#include <algorithm>
#include <vector>

#include "os/File.h"
#include "pilot/LittleEndian.h"

namespace quorvex {
namespace {

constexpr std::size_t kInt = 4;

// The pilot's header.
constexpr std::size_t kNameAt = 0;
// Follows the 14 name bytes directly, so this integer and many after it are not 4-byte aligned.
constexpr std::size_t kTotalScoreAt = 14;
constexpr std::size_t kSinglePlayerSessionAt = 26;
constexpr std::size_t kPlayersAt = 30;
constexpr std::size_t kSessionKindAt = 34;
constexpr std::size_t kLastMenuAt = 714;
constexpr std::size_t kLastMissionByMenuAt = 718;
constexpr std::size_t kGameNameAt = 738;
constexpr std::size_t kHostNameAt = 770;
constexpr std::size_t kPromotionPointsAt = 810;
constexpr std::size_t kPromotionPercentAt = 822;
// The block covers 826 to 5650; the bytes from there to the rating at 8998 are not decoded.
constexpr std::size_t kLifetimeAt = 826;
constexpr std::size_t kRatingAt = 8998;
constexpr std::size_t kMissionsFlownAt = 9002;
constexpr std::size_t kRatingReachedAtAt = 9006;
constexpr std::size_t kRankNameAt = 9106;
constexpr std::size_t kLastMissionScoreAt = 9138;
constexpr std::size_t kLastMissionAt = 10230;
constexpr std::size_t kLastTeamsAt = 15758;
// Ten teams of 28 bytes fill 15758 to 16038, exactly where the side flown last begins.
constexpr std::size_t kLastTeamSize = 7 * kInt;
constexpr std::size_t kLastSideAt = 16038;
constexpr std::size_t kSidesAt = 16042;
// The distance from one side's record to the next: side 1 starts at 16042 + 59428 = 75470. It is
// larger than the part decoded here, which ends at 26632 within the record.
constexpr std::size_t kSideSize = 59428;

// A side's record, from its start.
constexpr std::size_t kSideFlownAt = 0;
constexpr std::size_t kSideLastMissionAt = 12;
constexpr std::size_t kSidePlaquesAt = 72;
constexpr std::size_t kSideTrophiesAt = 96;
constexpr std::size_t kSideEvaluationsAt = 120;
constexpr std::size_t kSideMedallionsAt = 144;
constexpr std::size_t kSideCurrentAwardAt = 168;
constexpr std::size_t kSideScoreAt = 200;
constexpr std::size_t kSideStatisticsAt = 204;
constexpr std::size_t kSideTrainingAt = 5032;
constexpr std::size_t kSideMeleeAt = 8632;
constexpr std::size_t kSideCombatAt = 17632;
constexpr std::size_t kMissionSize = 9 * kInt;

// A statistics block, from its start: each table has a slot per kind of mission, one after
// another.
constexpr std::size_t kStatisticsSize = 4824;
// The tables follow one another without gaps, so each offset is the one before plus that table's
// size. With three kinds of mission a single count takes 3 * 4 = 12 bytes, a craft table 3 * 88 *
// 4 = 1056, a ratings table 300 and a skill table 72. Changing one size moves every offset after
// it.
constexpr std::size_t kScoreAt = 0;
constexpr std::size_t kFlownAloneAt = 12;
constexpr std::size_t kFlownInSequencesAt = 24;
constexpr std::size_t kKillsAt = 36;
constexpr std::size_t kFriendlyKillsAt = 48;
constexpr std::size_t kKillsByCraftAt = 60;
constexpr std::size_t kSharedKillsByCraftAt = 1116;
constexpr std::size_t kAssistsByCraftAt = 2172;
constexpr std::size_t kKillsOnPlayersAt = 3228;
constexpr std::size_t kSharedKillsOnPlayersAt = 3528;
constexpr std::size_t kAssistsOnPlayersAt = 3828;
constexpr std::size_t kKillsBySkillAt = 4128;
constexpr std::size_t kSharedKillsBySkillAt = 4200;
constexpr std::size_t kAssistsBySkillAt = 4272;
constexpr std::size_t kCraftInspectedAt = 4344;
constexpr std::size_t kLaserHitsAt = 4356;
constexpr std::size_t kLaserShotsAt = 4368;
constexpr std::size_t kWarheadHitsAt = 4380;
constexpr std::size_t kWarheadsFiredAt = 4392;
constexpr std::size_t kCraftLostAt = 4404;
constexpr std::size_t kLostToCollisionsAt = 4416;
constexpr std::size_t kLostToStarshipsAt = 4428;
constexpr std::size_t kLostToMinesAt = 4440;
constexpr std::size_t kKilledByPlayersAt = 4452;
constexpr std::size_t kKilledBySkillAt = 4752;

// The host name is the last name field: 770 + 32 = 802. Callers may blank a copy of just the first
// kNamesEnd bytes, so no name field may reach past it.
static_assert(kHostNameAt + 32 == kNamesEnd && kNameAt + 14 <= kGameNameAt);
// The last table must close the block: 4752 + 3 * 6 * 4 = 4824.
static_assert(kKilledBySkillAt + kMissionKinds * kSkills * kInt == kStatisticsSize);
// 17632 + 250 * 36 = 26632, the end of what DecodeSide reads.
static_assert(kSideCombatAt + kCareerCombatMissions * kMissionSize == 26632);
// 16042 + 4 * 59428 = 253754, so the last side ends exactly with the file.
static_assert(kSidesAt + kSides * kSideSize <= kCareerFileSize);

// The file's bytes, each field taken from its offset; a field the file ends before reads as
// zero, and the first such field is named.
class Fields {
 public:
  // Keeps only the pointer, so the buffer must outlive the reader.
  Fields(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  std::int32_t Int(std::size_t at, std::string_view name) {
    if (!Holds(at, kInt, name)) return 0;
    // Assembled byte by byte, since the offsets are not aligned and the host's byte order may
    // differ from the file's.
    return static_cast<std::int32_t>(ReadLe32(bytes_ + at));
  }
  template <std::size_t N>
  void Ints(std::size_t at, std::array<std::int32_t, N>& out, std::string_view name) {
    // Every integer is checked on its own, so a table the file ends inside keeps the entries
    // before the cut and has zeros after it.
    for (std::size_t i = 0; i < N; ++i) out[i] = Int(at + i * kInt, name);
  }
  template <std::size_t N>
  void Text(std::size_t at, std::array<std::uint8_t, N>& out, std::string_view name) {
    // Unlike an integer, a cut text keeps the bytes that are there; the rest of `out` is not
    // touched and stays zero only because Career starts zeroed. The test comes first because
    // `size_ - at` would wrap to a huge count for an offset past the end. The field is still noted
    // as missing when only part of it was copied.
    if (at < size_) std::copy_n(bytes_ + at, std::min(N, size_ - at), out.begin());
    (void)Holds(at, N, name);
  }
  std::string_view FirstMissing() const { return missing_; }
  // Notes `name` as missing where the file ends before `end`, when nothing before it was.
  void Reaches(std::size_t end, std::string_view name) { (void)Holds(0, end, name); }

 private:
  bool Holds(std::size_t at, std::size_t length, std::string_view name) {
    // A field that ends exactly at the file's end is held. With 16 bytes, the total score at 14
    // needs 18, so it reads as zero and is named.
    if (at + length <= size_) return true;
    // Only the first failure is kept, so the order of the calls decides the name. An empty view
    // means nothing is missing, so names must not be empty; they are string literals, which lets
    // the view outlive this reader.
    if (missing_.empty()) missing_ = name;
    return false;
  }

  const std::uint8_t* bytes_;
  std::size_t size_;
  std::string_view missing_;
};

// The slot of `kind` of a table of `count` integers a slot, at `table` in a block at `block`.
constexpr std::size_t Slot(std::size_t block, std::size_t table, int kind, std::size_t count) {
  // Melee kills by craft in the lifetime block: 826 + 60 + 1 * 88 * 4 = 1238.
  return block + table + static_cast<std::size_t>(kind) * count * kInt;
}

// Turns the file's layout around: the file groups by table and then by kind, while KindStatistics
// groups by kind. The reads therefore jump back and forth inside the block, and one name has to
// serve for the whole block. The last argument of Slot must match the length of the array being
// filled, or the slots of kinds 1 and 2 are read from the wrong place.
void DecodeStatistics(Fields& fields, std::size_t at, std::string_view name, Statistics& out) {
  for (int kind = 0; kind < kMissionKinds; ++kind) {
    KindStatistics& s = out.Kinds[static_cast<std::size_t>(kind)];
    s.Score = fields.Int(Slot(at, kScoreAt, kind, 1), name);
    s.FlownAlone = fields.Int(Slot(at, kFlownAloneAt, kind, 1), name);
    s.FlownInSequences = fields.Int(Slot(at, kFlownInSequencesAt, kind, 1), name);
    s.Kills = fields.Int(Slot(at, kKillsAt, kind, 1), name);
    s.FriendlyKills = fields.Int(Slot(at, kFriendlyKillsAt, kind, 1), name);
    fields.Ints(Slot(at, kKillsByCraftAt, kind, kCraftKinds), s.KillsByCraft, name);
    fields.Ints(Slot(at, kSharedKillsByCraftAt, kind, kCraftKinds), s.SharedKillsByCraft, name);
    fields.Ints(Slot(at, kAssistsByCraftAt, kind, kCraftKinds), s.AssistsByCraft, name);
    fields.Ints(Slot(at, kKillsOnPlayersAt, kind, kRatings), s.KillsOnPlayers, name);
    fields.Ints(Slot(at, kSharedKillsOnPlayersAt, kind, kRatings), s.SharedKillsOnPlayers, name);
    fields.Ints(Slot(at, kAssistsOnPlayersAt, kind, kRatings), s.AssistsOnPlayers, name);
    fields.Ints(Slot(at, kKillsBySkillAt, kind, kSkills), s.KillsBySkill, name);
    fields.Ints(Slot(at, kSharedKillsBySkillAt, kind, kSkills), s.SharedKillsBySkill, name);
    fields.Ints(Slot(at, kAssistsBySkillAt, kind, kSkills), s.AssistsBySkill, name);
    s.CraftInspected = fields.Int(Slot(at, kCraftInspectedAt, kind, 1), name);
    s.LaserHits = fields.Int(Slot(at, kLaserHitsAt, kind, 1), name);
    s.LaserShots = fields.Int(Slot(at, kLaserShotsAt, kind, 1), name);
    s.WarheadHits = fields.Int(Slot(at, kWarheadHitsAt, kind, 1), name);
    s.WarheadsFired = fields.Int(Slot(at, kWarheadsFiredAt, kind, 1), name);
    s.CraftLost = fields.Int(Slot(at, kCraftLostAt, kind, 1), name);
    s.LostToCollisions = fields.Int(Slot(at, kLostToCollisionsAt, kind, 1), name);
    s.LostToStarships = fields.Int(Slot(at, kLostToStarshipsAt, kind, 1), name);
    s.LostToMines = fields.Int(Slot(at, kLostToMinesAt, kind, 1), name);
    fields.Ints(Slot(at, kKilledByPlayersAt, kind, kRatings), s.KilledByPlayers, name);
    fields.Ints(Slot(at, kKilledBySkillAt, kind, kSkills), s.KilledBySkill, name);
  }
}

// The number of records comes from the array's own length, so the sizes in Career.h decide how far
// this reads. Mission 3 is element 2: in side 0's Training table it starts at 16042 + 5032 + 2 *
// 36 = 21146.
template <std::size_t N>
void DecodeMissions(Fields& fields, std::size_t at, std::string_view name,
                    std::array<CareerMission, N>& out) {
  for (std::size_t i = 0; i < N; ++i, at += kMissionSize) {
    CareerMission& m = out[i];
    m.Flown = fields.Int(at, name);
    m.Completed = fields.Int(at + 1 * kInt, name);
    m.Failed = fields.Int(at + 2 * kInt, name);
    m.BestScore = fields.Int(at + 3 * kInt, name);
    m.BestTime = fields.Int(at + 4 * kInt, name);
    m.BestPlacement = fields.Int(at + 5 * kInt, name);
    m.Award = fields.Int(at + 6 * kInt, name);
    m.Bonus = fields.Int(at + 7 * kInt, name);
    m.More = fields.Int(at + 8 * kInt, name);
  }
}

// `at` is the start of the side's record in the file. The names are the same for each side, so a
// missing field tells the kind of record but not which side it belongs to.
void DecodeSide(Fields& fields, std::size_t at, SideRecord& out) {
  out.MissionsFlown = fields.Int(at + kSideFlownAt, "a side's missions flown");
  fields.Ints(at + kSideLastMissionAt, out.LastMissionByMenu, "a side's last missions");
  fields.Ints(at + kSidePlaquesAt, out.MeleePlaques, "a side's melee plaques");
  fields.Ints(at + kSideTrophiesAt, out.TournamentTrophies, "a side's tournament trophies");
  fields.Ints(at + kSideEvaluationsAt, out.Evaluations, "a side's mission evaluations");
  fields.Ints(at + kSideMedallionsAt, out.BattleMedallions, "a side's battle medallions");
  fields.Ints(at + kSideCurrentAwardAt, out.CurrentAward, "a side's current awards");
  out.Score = fields.Int(at + kSideScoreAt, "a side's score");
  DecodeStatistics(fields, at + kSideStatisticsAt, "a side's statistics", out.Stats);
  DecodeMissions(fields, at + kSideTrainingAt, "a side's Training missions", out.Training);
  DecodeMissions(fields, at + kSideMeleeAt, "a side's Melee missions", out.Melee);
  DecodeMissions(fields, at + kSideCombatAt, "a side's Combat missions", out.Combat);
}

}  // namespace

// Never fails: a size of 0 gives a zeroed Career with "the name" as its first missing field.
// Values are stored as the file has them, without range checks, so a caller that uses Rating or
// LastSide as an index has to check it first.
CareerRead DecodeCareer(const std::uint8_t* bytes, std::size_t size) {
  CareerRead read;
  read.Length = size;
  // The Career lives on the heap, so returning `read` moves a pointer and not the large record.
  Career& c = *read.Pilot;
  Fields fields(bytes, size);
  fields.Text(kNameAt, c.Name, "the name");
  c.TotalScore = fields.Int(kTotalScoreAt, "the total score");
  c.SinglePlayerSession = fields.Int(kSinglePlayerSessionAt, "the session");
  c.PlayersInLastMission = fields.Int(kPlayersAt, "the players of the last mission");
  c.SessionKind = fields.Int(kSessionKindAt, "the session's kind");
  c.LastMenu = fields.Int(kLastMenuAt, "the menu chosen last");
  fields.Ints(kLastMissionByMenuAt, c.LastMissionByMenu, "the missions chosen last");
  fields.Text(kGameNameAt, c.GameName, "the multiplayer game name");
  fields.Text(kHostNameAt, c.HostName, "the multiplayer host name");
  c.PromotionPoints = fields.Int(kPromotionPointsAt, "the promotion points");
  c.PromotionPercent = fields.Int(kPromotionPercentAt, "the promotion percentage");
  DecodeStatistics(fields, kLifetimeAt, "the lifetime statistics", c.Lifetime);
  c.Rating = fields.Int(kRatingAt, "the rating");
  c.MissionsFlown = fields.Int(kMissionsFlownAt, "the missions flown");
  fields.Ints(kRatingReachedAtAt, c.RatingReachedAt, "the ratings' mission counts");
  fields.Text(kRankNameAt, c.RankName, "the rank name");
  c.LastMissionScore = fields.Int(kLastMissionScoreAt, "the last mission's score");
  DecodeStatistics(fields, kLastMissionAt, "the last mission's statistics", c.LastMission);
  // Team t starts at 15758 + t * 28, so team 9 is at 16010.
  for (std::size_t t = 0; t < c.LastTeams.size(); ++t) {
    const std::size_t at = kLastTeamsAt + t * kLastTeamSize;
    LastTeam& team = c.LastTeams[t];
    constexpr std::string_view kTeams = "the last mission's teams";
    team.Score = fields.Int(at, kTeams);
    team.Completed = fields.Int(at + 1 * kInt, kTeams);
    team.Unknown = fields.Int(at + 2 * kInt, kTeams);
    team.Time = fields.Int(at + 3 * kInt, kTeams);
    team.Kills = fields.Int(at + 4 * kInt, kTeams);
    team.SharedKills = fields.Int(at + 5 * kInt, kTeams);
    team.More = fields.Int(at + 6 * kInt, kTeams);
  }
  c.LastSide = fields.Int(kLastSideAt, "the side flown last");
  for (std::size_t s = 0; s < c.Sides.size(); ++s) {
    DecodeSide(fields, kSidesAt + s * kSideSize, c.Sides[s]);
  }
  // The multiplayer, tournament and battle records after the last side's missions are kept as
  // the game left them and read by no rule; a file that ends among them is short all the same.
  fields.Reaches(kCareerFileSize, "the last side's multiplayer records");
  // Must come after the last read, since every call above may still set the name.
  read.FirstMissing = fields.FirstMissing();
  return read;
}

os::OsError ReadCareer(const std::string& path, CareerRead& read) {
  // One buffer per thread, reused by later calls. It still holds bytes of the file read before,
  // which is why only `got` bytes are decoded below and not the whole buffer.
  thread_local std::vector<std::uint8_t> bytes(kCareerFileSize);
  std::size_t got = 0;
  // At most 253754 bytes are asked for, so anything a longer file holds after that is ignored.
  const os::OsError error = os::ReadStart(path, bytes.data(), bytes.size(), got);
  // `read` is left as it was when the file cannot be read.
  if (error.Failed()) return error;
  // The assignment frees the Career that `read` held before, so references into it end here. A
  // file that is merely short counts as success; Complete() tells the difference.
  read = DecodeCareer(bytes.data(), got);
  return error;
}

// Changes the caller's buffer in place. The lengths must match the arrays in Career, since a byte
// left over would still make a renamed copy differ.
void BlankNames(std::uint8_t* bytes, std::size_t size) {
  const std::pair<std::size_t, std::size_t> names[] = {
      {kNameAt, 14}, {kGameNameAt, 32}, {kHostNameAt, 32}};
  for (const auto& [at, length] : names) {
    // Blanks the part of a field that is there: with 780 bytes, the host name at 770 loses 10.
    // Fields past the end are skipped before `size - at` could wrap.
    if (at < size) std::fill_n(bytes + at, std::min(length, size - at), std::uint8_t{0});
  }
}

std::string_view CraftName(std::size_t index) {
  // The position is the number the counts are indexed by, so the "unused" entries must stay:
  // without the two at 10 and 11, "Missile Boat" would no longer be 12.
  static constexpr std::array<std::string_view, kCraftKinds> kCraft = {
      "none",
      "X-wing",
      "Y-wing",
      "A-wing",
      "B-wing",
      "TIE Fighter",
      "TIE Interceptor",
      "TIE Bomber",
      "TIE Advanced",
      "TIE Defender",
      "unused",
      "unused",
      "Missile Boat",
      "T-wing",
      "Z-95",
      "R-41",
      "Assault Gunboat",
      "Shuttle",
      "Escort Shuttle",
      "System Patrol Craft",
      "Scout",
      "Stormtrooper Transport",
      "Assault Transport",
      "Escort Transport",
      "Tug",
      "Combat Utility Vehicle",
      "Container A",
      "Container B",
      "Container C",
      "Container D",
      "Heavy Lifter",
      "unused",
      "Bulk Freighter",
      "Cargo Ferry",
      "Modular Conveyor",
      "Container Transport",
      "Medium Transport",
      "Muurian Transport",
      "Corellian Transport",
      "unused",
      "Corellian Corvette",
      "Modified Corvette",
      "Nebulon-B",
      "Modified Frigate",
      "Passenger Liner",
      "Carrack",
      "Strike Cruiser",
      "Escort Carrier",
      "Dreadnaught",
      "Calamari Cruiser",
      "Light Calamari",
      "Interdictor",
      "Victory Star Destroyer",
      "Imperial Star Destroyer",
      "Super Star Destroyer",
      "Container E",
      "Container F",
      "Container G",
      "Container H",
      "Container I",
      "Platform A",
      "Platform B",
      "Platform C",
      "Platform D",
      "Platform E",
      "Platform F",
      "Asteroid R&D",
      "Asteroid Laser Battery",
      "Asteroid Warhead Launcher",
      "X/7 Factory",
      "Satellite 1",
      "Satellite 2",
      "Satellite 3",
      "Satellite 4",
      "Satellite 5",
      "Mine A",
      "Mine B",
      "Mine C",
      "Gun Emplacement",
      "Mine D",
      "Probe 1",
      "Probe 2",
      "Probe 3",
      "Nav Buoy 1",
      "Nav Buoy 2",
      "Pilot",
      "Asteroid",
      "Planet",
  };
  // An index past the table gives an empty view, and so does a negative number converted to
  // std::size_t.
  return index < kCraft.size() ? kCraft[index] : std::string_view();
}

std::string_view SkillName(std::size_t index) {
  static constexpr std::array<std::string_view, kSkills> kSkillNames = {
      "Novice", "Officer", "Veteran", "Ace", "Top Ace", "Jedi"};
  return index < kSkillNames.size() ? kSkillNames[index] : std::string_view();
}

// A field without a zero byte gives all `size` bytes, so a full field is neither cut nor read past
// its end.
std::string FieldText(const std::uint8_t* bytes, std::size_t size) {
  const std::uint8_t* end = std::find(bytes, bytes + size, std::uint8_t{0});
  return std::string(bytes, end);
}

}  // namespace quorvex
