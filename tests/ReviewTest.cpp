/*
 * Checks what a review says of a pilot, how the club's rules judge it, how a battle's text is read
 * and how copies are found among many files, all in memory and without the command line. A pilot
 * goes from a CareerImage through DecodeCareer to ReviewCareer, and its flags are compared as
 * whole sentences in order. CheckRules needs the career as well as the review made from it, so
 * ReviewOf hands back both. The last two tests stand apart: one gives ParseBattle its own category
 * lookup, the other feeds one Copies file after file.
 */
#include "pilot/Review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/CareerImage.h"

namespace quorvex {
namespace {

using test::CareerImage;
using K = MissionKind;
namespace at = test::at;

// The image must decode to a pilot, since the career is dereferenced at once. The caller owns the
// career, and a second call with the same pointer frees the earlier one. If `Bytes()` returns a
// temporary, it lives until the end of the statement, so the pointer passed to DecodeCareer holds
// during the call.
Review ReviewOf(const CareerImage& image, std::unique_ptr<Career>& career) {
  CareerRead read = DecodeCareer(image.Bytes().data(), image.Bytes().size());
  career = std::move(read.Pilot);
  return ReviewCareer(*career);
}

// Keeps the review's order, so a comparison with the result fails for a missing, an extra or a
// misplaced flag alike.
std::vector<std::string> FlagWords(const Review& review) {
  std::vector<std::string> words;
  for (const ReviewFlag& flag : review.Flags) words.push_back(flag.Words);
  return words;
}

// The club battle's pilot: four missions, two of them flown three times, whose other flights
// make the stored total larger than the best scores' sum.
TEST(Review, TheClubBattlePilot) {
  std::unique_ptr<Career> career;
  const Review review = ReviewOf(test::ClubBattlePilot(), career);
  // Stops the test before the loop indexes an entry that is not there. The loop then expects the
  // missions in the order of their numbers.
  ASSERT_EQ(review.Flown.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(review.Flown[static_cast<std::size_t>(i)].Category,
              MissionCategory::ImperialTraining);
    EXPECT_EQ(review.Flown[static_cast<std::size_t>(i)].Number, i + 1);
  }
  // Counts missions and not flights: 4, although the pilot flew 8 times.
  EXPECT_EQ(review.FlownIn(MissionCategory::ImperialTraining), 4);
  EXPECT_EQ(review.FlownIn(MissionCategory::RebelTraining), 0);
  EXPECT_EQ(review.BestScores, 71474);
  EXPECT_EQ(FlagWords(review),
            (std::vector<std::string>{
                "Imperial Training 1 flown 3 times",
                "Imperial Training 2 flown 3 times",
                "the total score 74553 is not the sum of the best scores, 71474 (flown more than "
                "once: Imperial Training 1 and Imperial Training 2)",
            }));
}

// Each flag from one change to a pilot whose counts all hold: one mission flown once and
// completed, its score the total.
TEST(Review, EachFlagInWords) {
  const std::size_t rebel = at::SideRecord(Side::Rebel);
  // Builds a new pilot on each call, so no case sees another's change. The score 900 stands in
  // five places: the total, the side's score, the mission's best, and the melee scores of the
  // lifetime and the side. The 2 kills equal the kills by craft and by skill, and the 1 craft lost
  // equals the 1 lost to a starship.
  const auto consistent = [&] {
    CareerImage pilot;
    pilot.Int(at::kTotalScore, 900).Int(at::kMissionsFlown, 1);
    pilot.Int(rebel + at::kSideFlown, 1).Int(rebel + at::kSideScore, 900);
    // The first five numbers are the flights, completed, failed, the best score and the best time
    // in seconds; this mission was flown once, completed, for 900 in 1:35.
    pilot.Mission(Side::Rebel, K::Melee, 12, {1, 1, 0, 900, 95, 1, 1, 0, 0});
    // The same values go into the lifetime block and the side's block, because the review compares
    // the lifetime with the sides added together.
    for (const std::size_t block : {at::kLifetime, rebel + at::kSideStatistics}) {
      pilot.Int(at::Slot(block, at::kScore, K::Melee), 900)
          .Int(at::Slot(block, at::kKills, K::Melee), 2)
          .Int(at::Slot(block, at::kKillsByCraft, K::Melee, 88, 5), 2)
          .Int(at::Slot(block, at::kKillsBySkill, K::Melee, 6, 0), 2)
          .Int(at::Slot(block, at::kCraftLost, K::Melee), 1)
          .Int(at::Slot(block, at::kLostToStarships, K::Melee), 1);
    }
    return pilot;
  };
  {
    std::unique_ptr<Career> career;
    // The starting pilot must raise no flag; otherwise the lists below would hold flags that their
    // changes did not cause.
    EXPECT_EQ(FlagWords(ReviewOf(consistent(), career)), std::vector<std::string>{});
  }
  const std::size_t life = at::kLifetime;
  struct Case {
    const char* label;
    // A std::function and not a plain function pointer, since several of the changes capture the
    // offsets `life` and `rebel`.
    std::function<void(CareerImage&)> change;
    std::vector<std::string> flags;
  };
  // Most changes to a lifetime statistic are made in the side's block too, so that the flag for a
  // difference between the two does not appear as well. "the sides' statistics" leaves the second
  // change out on purpose: 3 against 0.
  const Case cases[] = {
      {"flown again",
       [](CareerImage& p) {
         // A second flight raises two flags, because the stored count of missions flown stays at 1
         // while the mission record now says 2.
         p.Mission(Side::Rebel, K::Melee, 12, {2, 2, 0, 900, 95, 1, 1, 0, 0});
       },
       {"Rebel Melee 12 flown 2 times",
        "a count does not add up: the missions flown, 1, are not the flights in the mission "
        "records, 2"}},
      {"not completed",
       [](CareerImage& p) {
         p.Mission(Side::Rebel, K::Melee, 12, {1, 0, 1, 900, 95, 1, 6, 0, 0});
       },
       {"Rebel Melee 12 flown and not completed"}},
      {"another category",
       [](CareerImage& p) {
         // The added mission scores 0, so the totals still hold, and what remains is the second
         // category and the flight that the stored count does not know of.
         p.Mission(Side::Imperial, K::Combat, 250, {1, 1, 0, 0, 1, 1, 1, 0, 0});
       },
       {"missions flown in 2 categories: Rebel Melee and Imperial Combat",
        "a count does not add up: the missions flown, 1, are not the flights in the mission "
        "records, 2"}},
      {"a friendly craft",
       [&](CareerImage& p) {
         p.Int(at::Slot(life, at::kFriendlyKills, K::Melee), 1)
             .Int(at::Slot(rebel + at::kSideStatistics, at::kFriendlyKills, K::Melee), 1);
       },
       {"friendly craft killed: 1"}},
      {"the sides' scores",
       [&](CareerImage& p) { p.Int(rebel + at::kSideScore, 901); },
       {"a count does not add up: the total score 900 is not the sides' scores, 901"}},
      {"the kinds' scores",
       [&](CareerImage& p) {
         // Adds 5 to training while the total stays 900, so the three kinds make 900+5 = 905.
         p.Int(at::Slot(life, at::kScore, K::Training), 5)
             .Int(at::Slot(rebel + at::kSideStatistics, at::kScore, K::Training), 5);
       },
       {"a count does not add up: the total score 900 is not the lifetime scores of the three "
        "kinds, 905"}},
      {"the sides' flights",
       [&](CareerImage& p) { p.Int(rebel + at::kSideFlown, 2); },
       {"a count does not add up: the missions flown, 1, are not the sides', 2"}},
      {"the sides' statistics",
       [&](CareerImage& p) { p.Int(at::Slot(life, at::kCraftInspected, K::Combat), 3); },
       {"a count does not add up: the lifetime craft inspected in combat missions, 3, are not "
        "the sides' added, 0"}},
      // As the flown pilot's one stray byte, among the kills of players rated 24 in melee.
      {"a stray byte",
       [&](CareerImage& p) {
         // 0x62000000 is 1644167168; with the 2 kills of computer craft already there the sum is
         // 1644167170. It still fits a signed 32-bit number, so the flag shows it as a positive
         // count.
         p.Int(at::Slot(life, 3228, K::Melee, 25, 24), 0x62000000)
             .Int(at::Slot(rebel + at::kSideStatistics, 3228, K::Melee, 25, 24), 0x62000000);
       },
       {"a count does not add up: the kills in melee missions, 2, are not the kills of computer "
        "craft and players, 1644167170"}},
      {"kills by craft",
       [&](CareerImage& p) {
         // One more kill under another craft makes 2+1 = 3 by craft, while the kills themselves
         // stay at 2.
         p.Int(at::Slot(life, at::kKillsByCraft, K::Melee, 88, 1), 1)
             .Int(at::Slot(rebel + at::kSideStatistics, at::kKillsByCraft, K::Melee, 88, 1), 1);
       },
       {"a count does not add up: the kills in melee missions, 2, are not the kills by craft, 3"}},
      {"craft lost",
       [&](CareerImage& p) {
         p.Int(at::Slot(life, at::kCraftLost, K::Melee), 2)
             .Int(at::Slot(rebel + at::kSideStatistics, at::kCraftLost, K::Melee), 2);
       },
       {"a count does not add up: the craft lost in melee missions, 2, are not the times killed "
        "and the collisions, starships and mines, 1"}},
      {"the total",
       [&](CareerImage& p) {
         // Raises the score in the four places that must agree with each other and leaves the
         // mission's best at 900, so just the comparison with the best scores fails. The flag
         // gives no "flown more than once" explanation, as the mission was flown once.
         p.Int(at::kTotalScore, 1000)
             .Int(rebel + at::kSideScore, 1000)
             .Int(at::Slot(life, at::kScore, K::Melee), 1000)
             .Int(at::Slot(rebel + at::kSideStatistics, at::kScore, K::Melee), 1000);
       },
       {"the total score 1000 is not the sum of the best scores, 900"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CareerImage pilot = consistent();
    c.change(pilot);
    std::unique_ptr<Career> career;
    EXPECT_EQ(FlagWords(ReviewOf(pilot, career)), c.flags);
  }
}

TEST(Review, ClubRules) {
  using C = MissionCategory;
  CareerImage pilot = test::ClubBattlePilot();
  std::unique_ptr<Career> career;
  const Review flown = ReviewOf(pilot, career);
  const Battle battle{C::ImperialTraining, 1, 4};
  struct Case {
    const char* label;
    // The cases fill this by position: the battle, then each mission once, then completed, then no
    // friendly kills.
    ClubRules rules;
    std::vector<std::string> outcomes;  // "PASS rule" or "FAIL rule: why"
  };
  // Each rule asked for gives one outcome, in the order of the fields, and no rules give none.
  // Under a battle, the once and completed rules look at its missions alone: for 2-3 the once rule
  // names mission 2 but not mission 1, also flown 3 times, which the battle rule reports as flown
  // outside it.
  const Case cases[] = {
      {"none", {}, {}},
      {"the battle, all four",
       {battle, false, false, false},
       {"PASS only Imperial Training 1-4 flown, all of them"}},
      {"a battle of five",
       {Battle{C::ImperialTraining, 1, 5}, false, false, false},
       {"FAIL only Imperial Training 1-5 flown, all of them: not flown: Imperial Training 5"}},
      {"another battle",
       {Battle{C::ImperialTraining, 2, 3}, true, true, false},
       {"FAIL only Imperial Training 2-3 flown, all of them: also flown: Imperial Training 1 and "
        "Imperial Training 4",
        "FAIL each mission of Imperial Training 2-3 flown once: flown more than once: Imperial "
        "Training 2 3 times",
        "PASS each mission of Imperial Training 2-3 completed"}},
      {"once, without a battle",
       {std::nullopt, true, false, false},
       {"FAIL each mission flown only once: flown more than once: Imperial Training 1 3 times "
        "and Imperial Training 2 3 times"}},
      {"completed", {std::nullopt, false, true, false}, {"PASS each mission flown completed"}},
      {"no friendly kills", {std::nullopt, false, false, true}, {"PASS no friendly craft killed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> seen;
    for (const RuleOutcome& o : CheckRules(*career, flown, c.rules)) {
      // The parentheses around the choices are needed, since `+` binds tighter than `?:`.
      seen.push_back((o.Passed ? "PASS " : "FAIL ") + o.Rule + (o.Why.empty() ? "" : ": " + o.Why));
    }
    EXPECT_EQ(seen, c.outcomes);
  }
  // A battle's missions flown but one not completed, and a friendly craft.
  pilot.Mission(Side::Imperial, K::Training, 3, {1, 0, 1, 22062, 498, 1, 6, 0, 0});
  // Just the lifetime count is changed, and the rule reports it, so that is the count the rule
  // reads.
  pilot.Int(at::Slot(at::kLifetime, at::kFriendlyKills, K::Training), 2);
  // The changed image needs a review of its own. This call also replaces `career`, so `flown` no
  // longer belongs to the career that `career` points to and is not used from here on.
  const Review failed = ReviewOf(pilot, career);
  std::vector<std::string> seen;
  // The battle rule still passes, because it asks whether the missions were flown and not how they
  // ended; mission 3 fails under the completed rule instead.
  for (const RuleOutcome& o : CheckRules(*career, failed, {battle, false, true, true})) {
    seen.push_back((o.Passed ? "PASS " : "FAIL ") + o.Rule + (o.Why.empty() ? "" : ": " + o.Why));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "PASS only Imperial Training 1-4 flown, all of them",
                      "FAIL each mission of Imperial Training 1-4 completed: not completed: "
                      "Imperial Training 3",
                      "FAIL no friendly craft killed: friendly craft killed: 2"}));
}

// Knows just two categories, so "rebel-combat:1-4" is refused for its name although its numbers
// are in order.
std::optional<MissionCategory> TokenCategory(std::string_view token) {
  if (token == "imperial-training") return MissionCategory::ImperialTraining;
  if (token == "rebel-melee") return MissionCategory::RebelMelee;
  return std::nullopt;
}

TEST(Review, BattleText) {
  using C = MissionCategory;
  struct Case {
    const char* text;
    std::optional<Battle> battle;
  };
  // The highest number depends on the category: 100 is the last accepted for training, while melee
  // takes 250. A range of one mission is allowed, a reversed one is not. The numbers must be bare
  // digits up to the end of the text, so a plus sign, a missing number or a trailing letter is
  // refused.
  const Case cases[] = {
      {"imperial-training:1-4", Battle{C::ImperialTraining, 1, 4}},
      {"rebel-melee:250-250", Battle{C::RebelMelee, 250, 250}},
      {"imperial-training:1-100", Battle{C::ImperialTraining, 1, 100}},
      {"imperial-training:1-101", std::nullopt},
      {"imperial-training:0-4", std::nullopt},
      {"imperial-training:4-1", std::nullopt},
      {"imperial-training:1-", std::nullopt},
      {"imperial-training:-4", std::nullopt},
      {"imperial-training:1-4x", std::nullopt},
      {"imperial-training:+1-4", std::nullopt},
      {"imperial-training1-4", std::nullopt},
      {"rebel-combat:1-4", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Battle> parsed = ParseBattle(c.text, TokenCategory);
    // Has to stop the test on a mismatch, since the lines below read both values.
    ASSERT_EQ(parsed.has_value(), c.battle.has_value());
    if (!parsed) continue;
    EXPECT_EQ(parsed->Category, c.battle->Category);
    EXPECT_EQ(parsed->First, c.battle->First);
    EXPECT_EQ(parsed->Last, c.battle->Last);
  }
}

// A thousand files, so that the tables grow many times: the first 600 distinct, the rest
// identical to the first 400 again; the files of each even and odd pair the same but for
// their names.
TEST(Review, CopiesNameTheFirstEarlierFile) {
  auto digestOf = [](const std::string& text) {
    os::Sha256Digest digest{};
    EXPECT_TRUE(
        os::Sha256(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), digest));
    return digest;
  };
  // One object for the whole run: `Add` both answers for a file and remembers it, so the files
  // must be added in order and exactly once.
  Copies copies;
  // File 7 has bytes 7 and unnamed 3: nothing identical came before, and file 6 shares its unnamed
  // text. File 607 repeats bytes 7, so it is identical to 7 and a renamed copy of 6. File 606 is
  // identical to 6 and has no renamed original, because the first file of its pair is 6 itself.
  for (Copies::File file = 0; file < 1000; ++file) {
    const Copies::File bytes = file < 600 ? file : file - 600;
    const Copies::File unnamed = bytes / 2;
    const Copies::Earlier earlier = copies.Add(file, digestOf("bytes " + std::to_string(bytes)),
                                               digestOf("unnamed " + std::to_string(unnamed)));
    EXPECT_EQ(earlier.Identical, file < 600 ? std::nullopt : std::optional(bytes)) << file;
    // The pair's first file, unless this file holds its very bytes.
    EXPECT_EQ(earlier.Renamed, bytes % 2 == 0 ? std::nullopt : std::optional(2 * unnamed)) << file;
  }
}

}  // namespace
}  // namespace quorvex
