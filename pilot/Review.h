// What a squadron club's officer checks in a pilot file: the missions flown, the sum of their
// best scores beside the stored total, the flags an officer looks for, each in words, and the
// club's rules as a pass or a fail each.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/Digest.h"
#include "pilot/Career.h"
#include "pilot/PilotFile.h"

namespace quorvex {

// A category's side and kind, and its missions in a career.
Side SideOf(MissionCategory category);
MissionKind KindOf(MissionCategory category);
const CareerMission* CategoryMissions(const Career& career, MissionCategory category, int& count);

// A mission flown at least once.
struct FlownMission {
  MissionCategory Category = MissionCategory::RebelTraining;
  int Number = 0;  // "Mission n": list id n - 1
  CareerMission Record;
};

enum class FlagKind {
  SeveralCategories,
  FlownMoreThanOnce,
  NotCompleted,
  FriendlyKills,
  DoesNotAddUp,
  TotalUnlikeBestScores,
};

struct ReviewFlag {
  FlagKind Kind;
  std::string Words;
};

struct Review {
  std::vector<FlownMission> Flown;  // by category, then by number
  std::int64_t BestScores = 0;      // the sum of the flown missions' best scores
  std::vector<ReviewFlag> Flags;
  // How many missions of `category` were flown.
  int FlownIn(MissionCategory category) const;
};

// The review of `career`: the missions flown, the best scores' sum and the flags.
Review ReviewCareer(const Career& career);

// "Imperial Training 3".
std::string MissionName(MissionCategory category, int number);

// A club's battle: the missions FIRST to LAST of one category.
struct Battle {
  MissionCategory Category = MissionCategory::RebelTraining;
  int First = 1;
  int Last = 1;
};

// The club rules a review checks; none given, none checked.
struct ClubRules {
  std::optional<Battle> BattleFlown;  // only those missions flown, and all of them
  bool Once = false;                  // each mission of the battle (or each flown) flown once
  bool Completed = false;             // each of those completed
  bool NoFriendlyKills = false;
  bool Any() const { return BattleFlown || Once || Completed || NoFriendlyKills; }
};

struct RuleOutcome {
  std::string Rule;  // the rule in words
  bool Passed = false;
  std::string Why;  // for a fail, what broke it
};

std::vector<RuleOutcome> CheckRules(const Career& career, const Review& review,
                                    const ClubRules& rules);

// "CATEGORY:FIRST-LAST" with a category's token as `categoryOf` reads it; none when the text is
// no battle.
std::optional<Battle> ParseBattle(std::string_view text,
                                  std::optional<MissionCategory> (*categoryOf)(std::string_view));

// The files of one run that are copies of one another: identical bytes, or identical but for
// the name fields (a renamed copy). Each file is named with the first earlier file it copies,
// as it comes, so that a group is named by its first file. A few bytes a file are kept: the
// first 128 bits of its two digests (two files alike in them by chance: 2^-128 a pair) and
// the caller's number for the file.
class Copies {
 public:
  using File = std::uint32_t;
  struct Earlier {
    std::optional<File> Identical;
    std::optional<File> Renamed;  // the same but for its names
  };
  Earlier Add(File file, const os::Sha256Digest& bytes, const os::Sha256Digest& unnamed);

 private:
  // Each digest seen, with the first file that had it: open addressing, since a node a file
  // would weigh several times the entry.
  class FirstFiles {
   public:
    // The first file with `digest`, and whether that is `file`, now added.
    std::pair<File, bool> Emplace(const os::Sha256Digest& digest, File file);

   private:
    struct Entry {
      std::array<std::uint8_t, 16> Key{};
      File First = kNone;
    };
    static constexpr File kNone = ~File{0};
    static std::uint64_t Place(const std::array<std::uint8_t, 16>& key);
    void Grow();
    std::vector<Entry> entries_;
    std::size_t used_ = 0;
  };
  FirstFiles byBytes_;
  FirstFiles byUnnamed_;
};

}  // namespace quorvex
