/*
 * Turns a career into findings: ReviewCareer lists the missions flown and flags what stands out,
 * and CheckRules judges the same career by a club's rules. ReviewCareer has to run first, since
 * CheckRules works from its Flown list. Both reach the mission records through CategoryMissions,
 * which splits a category into a side and a kind. ParseBattle reads a mission range from text.
 * Copies stands apart: it finds earlier files with equal digests through two hash tables.
 */
#include "pilot/Review.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace quorvex {
namespace {

// In the order of Lifetime.Kinds, since CheckSums uses one index for both.
constexpr std::string_view kKindNames[kMissionKinds] = {"training", "melee", "combat"};

std::string Number(std::int64_t value) {
  return std::to_string(value);
}

// Every count of a statistics slot, for the sums that compare them item by item: `f` takes the
// count's table (a name), its entry in that table (-1 for a table of one) and its value.
template <typename F>
void ForEachCount(const KindStatistics& s, F&& f) {
  // CheckSums pairs the sides' counts with the lifetime ones by position alone, so the order here
  // must be the same in each pass. A count added or removed here changes kCountsInASlot too.
  f("score", -1, s.Score);
  f("missions flown on their own", -1, s.FlownAlone);
  f("missions flown in sequences", -1, s.FlownInSequences);
  f("kills", -1, s.Kills);
  f("friendly craft killed", -1, s.FriendlyKills);
  // Generic, so that it takes arrays of different lengths. The index passed on ends up in the
  // message, as in "kills of craft 3".
  auto each = [&](const char* name, const auto& counts) {
    for (std::size_t i = 0; i < counts.size(); ++i) f(name, static_cast<int>(i), counts[i]);
  };
  each("kills of craft", s.KillsByCraft);
  each("shared kills of craft", s.SharedKillsByCraft);
  each("assists on craft", s.AssistsByCraft);
  each("kills of players rated", s.KillsOnPlayers);
  each("shared kills of players rated", s.SharedKillsOnPlayers);
  each("assists on players rated", s.AssistsOnPlayers);
  each("kills by skill", s.KillsBySkill);
  each("shared kills by skill", s.SharedKillsBySkill);
  each("assists by skill", s.AssistsBySkill);
  f("craft inspected", -1, s.CraftInspected);
  f("laser and ion hits", -1, s.LaserHits);
  f("laser and ion shots", -1, s.LaserShots);
  f("warhead hits", -1, s.WarheadHits);
  f("warheads fired", -1, s.WarheadsFired);
  f("craft lost", -1, s.CraftLost);
  f("craft lost to collisions", -1, s.LostToCollisions);
  f("craft lost to starships", -1, s.LostToStarships);
  f("craft lost to mines", -1, s.LostToMines);
  each("times killed by players rated", s.KilledByPlayers);
  each("times killed by skill", s.KilledBySkill);
}

// The counts of a statistics slot, in ForEachCount's order.
constexpr std::size_t kCountsInASlot =
    5 + 3 * kCraftKinds + 3 * kRatings + 3 * kSkills + 9 + kRatings + kSkills;

// The sums the game always keeps; each that does not hold, in words.
void CheckSums(const Career& c, std::vector<ReviewFlag>& flags) {
  auto notAddingUp = [&](const std::string& words) {
    flags.push_back({FlagKind::DoesNotAddUp, "a count does not add up: " + words});
  };
  // Summed in 64 bits, so that adding up many 32-bit counts does not overflow.
  std::int64_t sideScores = 0;
  std::int64_t sideFlown = 0;
  std::int64_t recordFlown = 0;
  for (const SideRecord& side : c.Sides) {
    sideScores += side.Score;
    sideFlown += side.MissionsFlown;
  }
  // The mission records count the same flights as the sides' totals do, so each of the two sums is
  // compared with the career's figure on its own.
  for (const MissionCategory category : kAllCategories) {
    int count = 0;
    const CareerMission* missions = CategoryMissions(c, category, count);
    for (int i = 0; i < count; ++i) recordFlown += missions[i].Flown;
  }
  std::int64_t kindScores = 0;
  for (const KindStatistics& kind : c.Lifetime.Kinds) kindScores += kind.Score;
  if (sideScores != c.TotalScore) {
    notAddingUp("the total score " + Number(c.TotalScore) + " is not the sides' scores, " +
                Number(sideScores));
  }
  if (kindScores != c.TotalScore) {
    notAddingUp("the total score " + Number(c.TotalScore) +
                " is not the lifetime scores of the three kinds, " + Number(kindScores));
  }
  if (sideFlown != c.MissionsFlown) {
    notAddingUp("the missions flown, " + Number(c.MissionsFlown) + ", are not the sides', " +
                Number(sideFlown));
  }
  if (recordFlown != c.MissionsFlown) {
    notAddingUp("the missions flown, " + Number(c.MissionsFlown) +
                ", are not the flights in the mission records, " + Number(recordFlown));
  }
  for (int k = 0; k < kMissionKinds; ++k) {
    const std::string kind(kKindNames[k]);
    const KindStatistics& life = c.Lifetime.Kinds[static_cast<std::size_t>(k)];
    // The lifetime statistics are the sides' added item by item: the first item that is not.
    std::array<std::int64_t, kCountsInASlot> added{};
    // The position starts again at 0 for each side, so added[i] ends as the sum of the sides' i-th
    // counts. If ForEachCount passes more counts than kCountsInASlot, at() throws instead of
    // writing past the array.
    for (const SideRecord& side : c.Sides) {
      std::size_t i = 0;
      ForEachCount(side.Stats.Kinds[static_cast<std::size_t>(k)],
                   [&](const char*, int, std::int32_t count) { added.at(i++) += count; });
    }
    std::size_t i = 0;
    // Only the first mismatch of a kind is reported, so a slot that is off throughout gives one
    // flag and not one for each count.
    bool reported = false;
    ForEachCount(life, [&](const char* name, int entry, std::int32_t count) {
      if (!reported && added[i] != count) {
        reported = true;
        std::string item = name;
        if (entry >= 0) item.append(" ").append(Number(entry));
        notAddingUp("the lifetime " + item + " in " + kind + " missions, " + Number(count) +
                    ", are not the sides' added, " + Number(added[i]));
      }
      ++i;
    });
    // The same kills are split in two ways, by craft and by victim. Each split is checked against
    // the total separately, so the flag tells which of them disagrees.
    const std::int64_t byCraft = CountSum(life.KillsByCraft);
    const std::int64_t byVictim = CountSum(life.KillsBySkill) + CountSum(life.KillsOnPlayers);
    if (byCraft != life.Kills) {
      notAddingUp("the kills in " + kind + " missions, " + Number(life.Kills) +
                  ", are not the kills by craft, " + Number(byCraft));
    }
    if (byVictim != life.Kills) {
      notAddingUp("the kills in " + kind + " missions, " + Number(life.Kills) +
                  ", are not the kills of computer craft and players, " + Number(byVictim));
    }
    // Every loss needs one cause: 2 kills by players, 1 by computer craft and 1 collision account
    // for 4 craft lost.
    const std::int64_t lost = CountSum(life.KilledByPlayers) + CountSum(life.KilledBySkill) +
                              life.LostToCollisions + life.LostToStarships + life.LostToMines;
    if (lost != life.CraftLost) {
      notAddingUp("the craft lost in " + kind + " missions, " + Number(life.CraftLost) +
                  ", are not the times killed and the collisions, starships and mines, " +
                  Number(lost));
    }
  }
}

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Only the last name is joined with "and": three names give "A, B and C", two give "A and B",
    // one stands alone. An empty list gives an empty text.
    if (i > 0) joined += i + 1 == names.size() ? " and " : ", ";
    joined += names[i];
  }
  return joined;
}

std::string Times(std::int32_t count) {
  return count == 1 ? "once" : Number(count) + " times";
}

}  // namespace

// Relies on the enum's order: 1 to 3 are Rebel, 4 to 6 Imperial.
Side SideOf(MissionCategory category) {
  return static_cast<int>(category) <= static_cast<int>(MissionCategory::RebelCombat)
             ? Side::Rebel
             : Side::Imperial;
}

MissionKind KindOf(MissionCategory category) {
  // The values 1 to 6 become 0, 1, 2, 0, 1, 2. ImperialMelee is 5, and (5 - 1) % 3 is 1, the same
  // as for RebelMelee. Both sides must therefore list their kinds in the same order in the enum.
  return static_cast<MissionKind>((static_cast<int>(category) - 1) % kMissionKinds);
}

// The pointer leads into `career` and is good only as long as that lives. Mission n lies at index
// n - 1, and `count` is the table's length.
const CareerMission* CategoryMissions(const Career& career, MissionCategory category, int& count) {
  const SideRecord& side = career.Of(SideOf(category));
  switch (KindOf(category)) {
    case MissionKind::Training:
      count = static_cast<int>(side.Training.size());
      return side.Training.data();
    case MissionKind::Melee:
      count = static_cast<int>(side.Melee.size());
      return side.Melee.data();
    // Handled after the switch, so that every path sets `count` and returns a table.
    case MissionKind::Combat:
      break;
  }
  count = static_cast<int>(side.Combat.size());
  return side.Combat.data();
}

std::string MissionName(MissionCategory category, int number) {
  return std::string(DisplayName(category)) + " " + Number(number);
}

int Review::FlownIn(MissionCategory category) const {
  int flown = 0;
  // The comparison adds 1 when it holds and 0 when it does not.
  for (const FlownMission& mission : Flown) flown += mission.Category == category;
  return flown;
}

Review ReviewCareer(const Career& career) {
  Review review;
  std::vector<std::string> categories;
  std::vector<std::string> again;
  for (const MissionCategory category : kAllCategories) {
    int count = 0;
    const CareerMission* missions = CategoryMissions(career, category, count);
    bool any = false;
    for (int i = 0; i < count; ++i) {
      if (missions[i].Flown == 0) continue;
      any = true;
      // Missions are numbered from 1. Flown ends up ordered by category and then by number, and
      // the flags made from it keep that order.
      review.Flown.push_back({category, i + 1, missions[i]});
      // Comes after the skip above, so a best score in a record without flights is not counted.
      review.BestScores += missions[i].BestScore;
    }
    if (any) categories.emplace_back(DisplayName(category));
  }
  if (categories.size() > 1) {
    review.Flags.push_back(
        {FlagKind::SeveralCategories, "missions flown in " +
                                          Number(static_cast<std::int64_t>(categories.size())) +
                                          " categories: " + Joined(categories)});
  }
  for (const FlownMission& m : review.Flown) {
    if (m.Record.Flown > 1) {
      again.push_back(MissionName(m.Category, m.Number));
      review.Flags.push_back({FlagKind::FlownMoreThanOnce, MissionName(m.Category, m.Number) +
                                                               " flown " + Times(m.Record.Flown)});
    }
  }
  // A loop of its own, so that all flags for repeated missions come before those for uncompleted
  // ones.
  for (const FlownMission& m : review.Flown) {
    if (m.Record.Completed == 0) {
      review.Flags.push_back(
          {FlagKind::NotCompleted, MissionName(m.Category, m.Number) + " flown and not completed"});
    }
  }
  // The lifetime statistics are kept by kind and not by mission, so the flag can give a number but
  // no mission name.
  std::int64_t friendly = 0;
  for (const KindStatistics& kind : career.Lifetime.Kinds) friendly += kind.FriendlyKills;
  if (friendly > 0) {
    review.Flags.push_back({FlagKind::FriendlyKills, "friendly craft killed: " + Number(friendly)});
  }
  CheckSums(career, review.Flags);
  if (review.BestScores != career.TotalScore) {
    std::string words = "the total score " + Number(career.TotalScore) +
                        " is not the sum of the best scores, " + Number(review.BestScores);
    // Repeated missions are named because a best score stands for one flight only: if flights of
    // 500 and 800 both went into the total, it would be 500 above the sum of best scores.
    if (!again.empty()) words += " (flown more than once: " + Joined(again) + ")";
    review.Flags.push_back({FlagKind::TotalUnlikeBestScores, words});
  }
  return review;
}

// Gives one outcome for each rule that is set, in a fixed order. Why is empty exactly when the
// rule passed.
std::vector<RuleOutcome> CheckRules(const Career& career, const Review& review,
                                    const ClubRules& rules) {
  std::vector<RuleOutcome> outcomes;
  // The missions the rules speak of: the battle's, or every one flown.
  std::vector<FlownMission> missions;
  std::string which = "each mission flown";
  if (rules.BattleFlown) {
    const Battle& battle = *rules.BattleFlown;
    which =
        "each mission of " + MissionName(battle.Category, battle.First) + "-" + Number(battle.Last);
    RuleOutcome outcome{"only " + MissionName(battle.Category, battle.First) + "-" +
                            Number(battle.Last) + " flown, all of them",
                        true, ""};
    std::vector<std::string> others;
    for (const FlownMission& m : review.Flown) {
      // The category counts as well as the number: mission 5 of another category lies outside a
      // battle of 3-6.
      if (m.Category != battle.Category || m.Number < battle.First || m.Number > battle.Last) {
        others.push_back(MissionName(m.Category, m.Number));
      }
    }
    int count = 0;
    const CareerMission* records = CategoryMissions(career, battle.Category, count);
    std::vector<std::string> missing;
    // Stops at the table's end even if Last lies beyond it. First must be at least 1, as
    // ParseBattle ensures, or the index below would be negative.
    for (int number = battle.First; number <= battle.Last && number <= count; ++number) {
      const CareerMission& record = records[number - 1];
      // Unflown missions of the battle join the list too, so the rules below judge their records
      // as well. Without a battle the list holds flown missions only.
      missions.push_back({battle.Category, number, record});
      if (record.Flown == 0) missing.push_back(MissionName(battle.Category, number));
    }
    if (!others.empty()) outcome.Why = "also flown: " + Joined(others);
    if (!missing.empty()) {
      // The std::string is needed because two plain literals cannot be added. With both faults the
      // text reads "also flown: A; not flown: B".
      outcome.Why +=
          (outcome.Why.empty() ? "" : "; ") + std::string("not flown: ") + Joined(missing);
    }
    outcome.Passed = outcome.Why.empty();
    outcomes.push_back(outcome);
  } else {
    missions = review.Flown;
  }
  if (rules.Once) {
    std::vector<std::string> broken;
    for (const FlownMission& m : missions) {
      // An unflown mission of the battle does not break this rule; the battle's own outcome
      // already names it.
      if (m.Record.Flown > 1) {
        broken.push_back(MissionName(m.Category, m.Number) + " " + Times(m.Record.Flown));
      }
    }
    outcomes.push_back({which + (rules.BattleFlown ? " flown once" : " only once"), broken.empty(),
                        broken.empty() ? "" : "flown more than once: " + Joined(broken)});
  }
  if (rules.Completed) {
    std::vector<std::string> broken;
    for (const FlownMission& m : missions) {
      if (m.Record.Completed == 0) broken.push_back(MissionName(m.Category, m.Number));
    }
    outcomes.push_back({which + " completed", broken.empty(),
                        broken.empty() ? "" : "not completed: " + Joined(broken)});
  }
  if (rules.NoFriendlyKills) {
    // Covers the whole career, even when a battle narrows the other rules to its missions.
    std::int64_t friendly = 0;
    for (const KindStatistics& kind : career.Lifetime.Kinds) friendly += kind.FriendlyKills;
    outcomes.push_back({"no friendly craft killed", friendly == 0,
                        friendly == 0 ? "" : "friendly craft killed: " + Number(friendly)});
  }
  return outcomes;
}

// Takes a category, a colon and two numbers with a dash between them. Anything else gives none,
// including a category that `categoryOf` does not know.
std::optional<Battle> ParseBattle(std::string_view text,
                                  std::optional<MissionCategory> (*categoryOf)(std::string_view)) {
  const std::size_t colon = text.find(':');
  // Searched for from the colon on, so a dash inside the category's text does no harm: in
  // "a-b:3-6" the one found stands between 3 and 6.
  const std::size_t dash = text.find('-', colon == std::string_view::npos ? 0 : colon);
  if (colon == std::string_view::npos || dash == std::string_view::npos) return std::nullopt;
  const std::optional<MissionCategory> category = categoryOf(text.substr(0, colon));
  if (!category) return std::nullopt;
  auto number = [](std::string_view digits) -> std::optional<int> {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use, so the end is checked to refuse "3x".
    // Empty text, a leading space or plus, and a number too large for int are refused too.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
      return std::nullopt;
    }
    return value;
  };
  const std::optional<int> first = number(text.substr(colon + 1, dash - colon - 1));
  const std::optional<int> last = number(text.substr(dash + 1));
  // CheckRules relies on these bounds when it indexes the records. In a Training table of 100,
  // 98-100 is accepted and 98-101 is not; 5-5 is a battle of one mission.
  if (!first || !last || *first < 1 || *last < *first || *last > MissionCount(*category)) {
    return std::nullopt;
  }
  return Battle{*category, *first, *last};
}

// Where a digest's entry is looked for first: a digest's bytes are as good as random, so its
// first eight will do.
std::uint64_t Copies::FirstFiles::Place(const std::array<std::uint8_t, 16>& key) {
  std::uint64_t place = 0;
  // The eighth byte ends up lowest, and the mask keeps the low bits: in a table of 64 entries, an
  // eighth byte of 197 gives place 5.
  for (std::size_t i = 0; i < 8; ++i) place = place << 8 | key[i];
  return place;
}

// Returns `file` and true when the digest is new, otherwise the file that first came with it and
// false; a later file never replaces the first. A table of 64 grows before its 57th entry, since 8
// * 57 = 456 is more than 7 * 64 = 448.
std::pair<Copies::File, bool> Copies::FirstFiles::Emplace(const os::Sha256Digest& digest,
                                                          File file) {
  // Kept at most seven eighths full, so that a search ends soon at an empty entry.
  if (8 * (used_ + 1) > 7 * entries_.size()) Grow();
  // Only the first 16 of the digest's 32 bytes are kept, so digests that agree in these count as
  // equal.
  std::array<std::uint8_t, 16> key{};
  std::copy_n(digest.begin(), key.size(), key.begin());
  // The size is always a power of two, which makes size - 1 a mask that also wraps the search from
  // the last entry to the first.
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t at = Place(key) & mask;; at = (at + 1) & mask) {
    Entry& entry = entries_[at];
    // kNone marks an empty entry, so `file` must never have that value. Reaching an empty entry
    // proves the key is absent, because it would have been put here at the latest.
    if (entry.First == kNone) {
      entry = {key, file};
      ++used_;
      return {file, true};
    }
    if (entry.Key == key) return {entry.First, false};
  }
}

// Every entry is placed anew, since its place depends on the table's size. Keys need no comparing,
// as the old table holds each only once, and used_ stays the same.
void Copies::FirstFiles::Grow() {
  // The first call makes 64 entries, later ones double them. A new Entry has to count as empty,
  // with kNone in First.
  const std::vector<Entry> old =
      std::exchange(entries_, std::vector<Entry>(entries_.empty() ? 64 : 2 * entries_.size()));
  const std::size_t mask = entries_.size() - 1;
  for (const Entry& entry : old) {
    if (entry.First == kNone) continue;
    std::size_t at = Place(entry.Key) & mask;
    while (entries_[at].First != kNone) at = (at + 1) & mask;
    entries_[at] = entry;
  }
}

// Enters the file in both tables, so the order of calls decides which file counts as the first.
Copies::Earlier Copies::Add(File file, const os::Sha256Digest& bytes,
                            const os::Sha256Digest& unnamed) {
  Earlier earlier;
  const auto [sameBytes, fresh] = byBytes_.Emplace(bytes, file);
  if (!fresh) earlier.Identical = sameBytes;
  // The first file without names like these holds these very bytes exactly when it is the
  // first file that had them.
  const auto [firstUnnamed, first] = byUnnamed_.Emplace(unnamed, file);
  // Say file 1 has bytes A, files 2 and 3 have bytes A and B, and all three share `unnamed`. File
  // 2 gets Identical 1 alone, since both tables name file 1. File 3 gets Renamed 1. A fourth file
  // with bytes B gets both: Identical 3 and Renamed 1.
  if (!first && firstUnnamed != sameBytes) earlier.Renamed = firstUnnamed;
  return earlier;
}

}  // namespace quorvex
