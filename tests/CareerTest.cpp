/*
 * Checks that a career file's bytes are decoded into the right fields, and that a short or absent
 * file is reported as such. One table pairs literal byte offsets with getters on the decoded
 * Career. The first test writes a different number at each of those offsets, decodes the image
 * once and reads the numbers back through the getters. The others decode one image at several
 * lengths, check figures and sums of a prepared pilot, and read that pilot back through a real
 * file. Offsets here are independent of the decoder, so a layout change has to be made in both
 * places.
 */
#include "pilot/Career.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "os/Error.h"
#include "tests/support/CareerImage.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

using test::CareerImage;
using K = MissionKind;
namespace at = test::at;

// The first side's record starts right after the four bytes of the side flown last, at 16038.
constexpr std::size_t kSide0 = 16042;
// Distance from one side's record to the next, so Yellow, at index 3, starts at 16042 + 3 * 59428
// = 194326. The three mission tables end 26632 bytes in, and the remaining 32796 bytes still
// belong to the record.
constexpr std::size_t kSideSize = 59428;

// One number of the layout: where its four bytes lie in the file, and how to reach the same number
// in a decoded Career.
struct Field {
  std::string label;
  std::size_t offset;
  // Takes the career as an argument, so the table can be built before anything is decoded. It is a
  // std::function because many getters capture a side, a kind or an index.
  std::function<std::int32_t(const Career&)> get;
};

// Fields of every part of the layout, at their offsets written out: the header, the three
// statistics blocks' tables (a slot of each kind, first and last entries), the last mission's
// teams, and each side's record.
std::vector<Field> EveryKindOfField() {
  // Offsets count from the start of the file. Array entries check the stride as well: team 9's
  // last count is at 15758 + 9 * 28 + 24 = 16034, which ends exactly where the side flown last
  // begins.
  std::vector<Field> fields = {
      {"total score", 14, [](const Career& c) { return c.TotalScore; }},
      {"single-player session", 26, [](const Career& c) { return c.SinglePlayerSession; }},
      {"players", 30, [](const Career& c) { return c.PlayersInLastMission; }},
      {"session kind", 34, [](const Career& c) { return c.SessionKind; }},
      {"menu chosen last", 714, [](const Career& c) { return c.LastMenu; }},
      {"training chosen last", 718, [](const Career& c) { return c.LastMissionByMenu[0]; }},
      {"battle chosen last", 734, [](const Career& c) { return c.LastMissionByMenu[4]; }},
      {"promotion points", 810, [](const Career& c) { return c.PromotionPoints; }},
      {"promotion percent", 822, [](const Career& c) { return c.PromotionPercent; }},
      {"rating", 8998, [](const Career& c) { return c.Rating; }},
      {"missions flown", 9002, [](const Career& c) { return c.MissionsFlown; }},
      {"rating 0 reached", 9006, [](const Career& c) { return c.RatingReachedAt[0]; }},
      {"rating 24 reached", 9102, [](const Career& c) { return c.RatingReachedAt[24]; }},
      {"last mission's score", 9138, [](const Career& c) { return c.LastMissionScore; }},
      {"team 0's score", 15758, [](const Career& c) { return c.LastTeams[0].Score; }},
      {"team 0's time", 15770, [](const Career& c) { return c.LastTeams[0].Time; }},
      {"team 9's last count", 15758 + 9 * 28 + 24,
       [](const Career& c) { return c.LastTeams[9].More; }},
      {"side flown last", 16038, [](const Career& c) { return c.LastSide; }},
  };
  // A statistics block's tables, through `block` from a career.
  using Block = std::function<const Statistics&(const Career&)>;
  // Appends the fields of one statistics block that starts at file offset `at`, a parameter that
  // hides the namespace alias of the same name. The same relative offsets serve the lifetime and
  // last mission blocks, so an error in one of them fails for both.
  const auto statistics = [&](const char* name, std::size_t at, const Block& block) {
    // `offset` counts from the start of the block, and `kind` picks whose statistics the getter is
    // given.
    auto add = [&](const std::string& what, std::size_t offset,
                   std::function<std::int32_t(const KindStatistics&)> get, K kind) {
      // The getter captures by value because it stays in `fields` after this call and its
      // parameters are gone.
      fields.push_back({std::string(name) + " " + what, at + offset,
                        [block, get, kind](const Career& c) { return get(block(c).Of(kind)); }});
    };
    // Each kind's slot of the one-count tables, 12 bytes apart.
    for (const K kind : {K::Training, K::Melee, K::Combat}) {
      // The enumerator's value is used as the slot number, so the order of MissionKind is part of
      // the layout. Combat is slot 2: its kills lie at 36 + 4 * 2 = 44 in the block, or 826 + 44 =
      // 870 in the file for the lifetime block.
      const std::size_t k = static_cast<std::size_t>(kind);
      add(
          "score", 0 + 4 * k, [](const KindStatistics& s) { return s.Score; }, kind);
      add(
          "flown alone", 12 + 4 * k, [](const KindStatistics& s) { return s.FlownAlone; }, kind);
      add(
          "in sequences", 24 + 4 * k, [](const KindStatistics& s) { return s.FlownInSequences; },
          kind);
      add(
          "kills", 36 + 4 * k, [](const KindStatistics& s) { return s.Kills; }, kind);
      add(
          "friendly kills", 48 + 4 * k, [](const KindStatistics& s) { return s.FriendlyKills; },
          kind);
      add(
          "inspected", 4344 + 4 * k, [](const KindStatistics& s) { return s.CraftInspected; },
          kind);
      add(
          "hits", 4356 + 4 * k, [](const KindStatistics& s) { return s.LaserHits; }, kind);
      add(
          "shots", 4368 + 4 * k, [](const KindStatistics& s) { return s.LaserShots; }, kind);
      add(
          "warhead hits", 4380 + 4 * k, [](const KindStatistics& s) { return s.WarheadHits; },
          kind);
      add(
          "warheads", 4392 + 4 * k, [](const KindStatistics& s) { return s.WarheadsFired; }, kind);
      add(
          "lost", 4404 + 4 * k, [](const KindStatistics& s) { return s.CraftLost; }, kind);
      add(
          "collisions", 4416 + 4 * k, [](const KindStatistics& s) { return s.LostToCollisions; },
          kind);
      add(
          "starships", 4428 + 4 * k, [](const KindStatistics& s) { return s.LostToStarships; },
          kind);
      add(
          "mines", 4440 + 4 * k, [](const KindStatistics& s) { return s.LostToMines; }, kind);
    }
    // The long tables: the first entry of the training slot, the last of the combat slot.
    struct Long {
      const char* what;
      std::size_t offset;
      // Entries in a single kind's slot, not in the whole table. A table holds three such slots,
      // so kills by craft takes 3 * 88 * 4 = 1056 bytes and ends at 60 + 1056 = 1116, where the
      // next table starts.
      std::size_t count;
      std::function<std::int32_t(const KindStatistics&, std::size_t)> get;
    };
    const Long tables[] = {
        {"kills by craft", 60, 88,
         [](const KindStatistics& s, std::size_t i) { return s.KillsByCraft[i]; }},
        {"shared by craft", 1116, 88,
         [](const KindStatistics& s, std::size_t i) { return s.SharedKillsByCraft[i]; }},
        {"assists by craft", 2172, 88,
         [](const KindStatistics& s, std::size_t i) { return s.AssistsByCraft[i]; }},
        {"kills on players", 3228, 25,
         [](const KindStatistics& s, std::size_t i) { return s.KillsOnPlayers[i]; }},
        {"shared on players", 3528, 25,
         [](const KindStatistics& s, std::size_t i) { return s.SharedKillsOnPlayers[i]; }},
        {"assists on players", 3828, 25,
         [](const KindStatistics& s, std::size_t i) { return s.AssistsOnPlayers[i]; }},
        {"kills by skill", 4128, 6,
         [](const KindStatistics& s, std::size_t i) { return s.KillsBySkill[i]; }},
        {"shared by skill", 4200, 6,
         [](const KindStatistics& s, std::size_t i) { return s.SharedKillsBySkill[i]; }},
        {"assists by skill", 4272, 6,
         [](const KindStatistics& s, std::size_t i) { return s.AssistsBySkill[i]; }},
        {"killed by players", 4452, 25,
         [](const KindStatistics& s, std::size_t i) { return s.KilledByPlayers[i]; }},
        {"killed by skill", 4752, 6,
         [](const KindStatistics& s, std::size_t i) { return s.KilledBySkill[i]; }},
    };
    // Testing the two ends of a table pins its start, its entry count and the order of its slots
    // without listing the entries between.
    for (const Long& t : tables) {
      const std::size_t last = t.count - 1;
      // `get` is copied out of the table entry, because `tables` is destroyed when this lambda
      // returns while the getter lives on.
      add(
          std::string(t.what) + " first", t.offset,
          [get = t.get](const KindStatistics& s) { return get(s, 0); }, K::Training);
      // Skips the Training and Melee slots, then goes to the last Combat entry. For kills by craft
      // that is 60 + 4 * (2 * 88 + 87) = 1112, the last four bytes before the table at 1116.
      add(
          std::string(t.what) + " last", t.offset + 4 * (2 * t.count + last),
          [get = t.get, last](const KindStatistics& s) { return get(s, last); }, K::Combat);
    }
  };
  // The explicit reference return type matters: without it the lambda would return a copy, and the
  // reference that Block hands on would refer to a destroyed temporary.
  statistics("lifetime", 826, [](const Career& c) -> const Statistics& { return c.Lifetime; });
  statistics("last mission", 10230,
             [](const Career& c) -> const Statistics& { return c.LastMission; });
  for (std::size_t s = 0; s < kSides; ++s) {
    const std::size_t side = kSide0 + s * kSideSize;
    // Captures the index by value, since the getters outlive the loop, and returns a reference so
    // that no whole side record is copied for one number.
    auto of = [s](const Career& c) -> const SideRecord& { return c.Sides[s]; };
    // Mission entries are 36 bytes, and the tables follow one another: 100 Training entries from
    // 5032 end at 8632, 250 Melee entries end at 17632, and 250 Combat entries end at 26632.
    // Within an entry the best time is 16 bytes in, hence 17648 for the first Combat mission. The
    // side's own statistics block starts at 204, so its Training kills are at 204 + 36.
    const std::vector<Field> sideFields = {
        {"flown", side + 0, [of](const Career& c) { return of(c).MissionsFlown; }},
        {"chosen last", side + 12, [of](const Career& c) { return of(c).LastMissionByMenu[0]; }},
        {"plaques", side + 72, [of](const Career& c) { return of(c).MeleePlaques[0]; }},
        {"trophies", side + 96, [of](const Career& c) { return of(c).TournamentTrophies[0]; }},
        {"evaluations", side + 120, [of](const Career& c) { return of(c).Evaluations[0]; }},
        {"evaluation 6", side + 140, [of](const Career& c) { return of(c).Evaluations[5]; }},
        {"medallions", side + 144, [of](const Career& c) { return of(c).BattleMedallions[0]; }},
        {"battle award", side + 180, [of](const Career& c) { return of(c).CurrentAward[3]; }},
        {"score", side + 200, [of](const Career& c) { return of(c).Score; }},
        {"kills", side + 204 + 36,
         [of](const Career& c) { return of(c).Stats.Of(K::Training).Kills; }},
        {"training 1 flown", side + 5032,
         [of](const Career& c) { return of(c).Training[0].Flown; }},
        {"training 1 best score", side + 5044,
         [of](const Career& c) { return of(c).Training[0].BestScore; }},
        {"training 100 last", side + 5032 + 99 * 36 + 32,
         [of](const Career& c) { return of(c).Training[99].More; }},
        {"melee 1 completed", side + 8636,
         [of](const Career& c) { return of(c).Melee[0].Completed; }},
        {"melee 250 failed", side + 8632 + 249 * 36 + 8,
         [of](const Career& c) { return of(c).Melee[249].Failed; }},
        {"combat 1 best time", side + 17648,
         [of](const Career& c) { return of(c).Combat[0].BestTime; }},
        {"combat 1 placement", side + 17652,
         [of](const Career& c) { return of(c).Combat[0].BestPlacement; }},
        {"combat 1 award", side + 17656, [of](const Career& c) { return of(c).Combat[0].Award; }},
        {"combat 1 bonus", side + 17660, [of](const Career& c) { return of(c).Combat[0].Bonus; }},
        {"combat 250 last", side + 17632 + 249 * 36 + 32,
         [of](const Career& c) { return of(c).Combat[249].More; }},
    };
    for (const Field& f : sideFields) fields.push_back(f);
  }
  return fields;
}

// Every field from its own bytes: each written a value of its own, all in one file.
TEST(Career, EveryFieldFromItsOwnBytes) {
  const std::vector<Field> fields = EveryKindOfField();
  CareerImage image;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Gives -1000, -1007, -1014 and so on: all different and none zero, so a field left unread or
    // read from a neighbour's bytes shows. The arithmetic is unsigned and wraps, and the cast
    // brings back the negative number. As all values are written before decoding, two table
    // offsets that overlap would also fail.
    image.Int(fields[i].offset, static_cast<std::int32_t>(-1000 - 7 * i));
  }
  // Thirteen characters leave one byte of the 14-byte name for a terminating zero. The texts go in
  // after the numbers, so a text running into a listed number would spoil that number's check.
  image.Text(0, 14, "Thirteen Char").Text(738, 32, "a game").Text(770, 32, "a host");
  image.Text(9106, 32, "Cadet 4th Class");
  // Fatal, because the decode below can be complete only at exactly this length.
  ASSERT_EQ(image.Bytes().size(), kCareerFileSize);
  const CareerRead read = DecodeCareer(image.Bytes().data(), image.Bytes().size());
  EXPECT_TRUE(read.Complete()) << read.FirstMissing;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The side fields have the same labels for each side, so the offset in the message tells them
    // apart: "flown" at 16042 is the first side's, at 75470 the second's.
    EXPECT_EQ(fields[i].get(*read.Pilot), static_cast<std::int32_t>(-1000 - 7 * i))
        << fields[i].label << " at " << fields[i].offset;
  }
  const Career& c = *read.Pilot;
  EXPECT_EQ(FieldText(c.Name), "Thirteen Char");
  EXPECT_EQ(FieldText(c.GameName), "a game");
  EXPECT_EQ(FieldText(c.HostName), "a host");
  EXPECT_EQ(FieldText(c.RankName), "Cadet 4th Class");
}

// A file cut short is decoded as far as it goes, and says where it ended.
TEST(Career, AShortFileAsFarAsItGoes) {
  CareerImage image;
  image.Text(0, 14, "Short").Int(14, 500).Int(8998, 7).Int(9002, 3);
  // Missions are numbered from 1 here, so 250 fills Combat[249]. The ninth value, 42, lands in
  // More, the last four bytes of the mission tables.
  image.Mission(Side::Yellow, K::Combat, 250, {1, 1, 0, 99, 60, 1, 1, 0, 42});
  // A length to cut the image at, the part then named as missing, and the values expected in the
  // career.
  struct Case {
    std::size_t length;
    const char* missing;
    const char* name;
    std::int32_t total;
    std::int32_t rating;
    std::int32_t lastMore;  // the last field of the file
  };
  // Lengths lie on either side of a field's end. The total score takes bytes 14 to 17, so at 17
  // bytes it is still missing and stays 0, and at 18 it reads 500. Text differs: three bytes of
  // the name give "Sho", although the name counts as missing. The Yellow row without the -1 is
  // 220958 bytes, just enough for the 42.
  const Case cases[] = {
      {0, "the name", "", 0, 0, 0},
      {3, "the name", "Sho", 0, 0, 0},
      {14, "the total score", "Short", 0, 0, 0},
      {17, "the total score", "Short", 0, 0, 0},
      {18, "the session", "Short", 500, 0, 0},
      {9001, "the rating", "Short", 500, 0, 0},
      {9002, "the missions flown", "Short", 500, 7, 0},
      // The Yellow side's last mission ends 26,632 bytes into its record.
      {16042 + 3 * 59428 + 26632 - 1, "a side's Combat missions", "Short", 500, 7, 0},
      {16042 + 3 * 59428 + 26632, "the last side's multiplayer records", "Short", 500, 7, 42},
      {kCareerFileSize - 1, "the last side's multiplayer records", "Short", 500, 7, 42},
      {kCareerFileSize, "", "Short", 500, 7, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // The buffer always holds the whole image and just the stated length shrinks, so a decoder
    // reading past that length would find real values, such as 500 for the total at 17 bytes, and
    // fail.
    const CareerRead read = DecodeCareer(image.Bytes().data(), c.length);
    EXPECT_EQ(read.FirstMissing, c.missing);
    EXPECT_EQ(read.Complete(), c.length == kCareerFileSize);
    EXPECT_EQ(read.Length, c.length);
    EXPECT_EQ(FieldText(read.Pilot->Name), c.name);
    EXPECT_EQ(read.Pilot->TotalScore, c.total);
    EXPECT_EQ(read.Pilot->Rating, c.rating);
    // The count takes bytes 9002 to 9005, so it is whole from a length of 9006 on; before that it
    // stays 0.
    EXPECT_EQ(read.Pilot->MissionsFlown, c.length >= 9006 ? 3 : 0);
    EXPECT_EQ(read.Pilot->Of(Side::Yellow).Combat[249].More, c.lastMore);
  }
}

// The pilot flown for a club battle: its sums as the layout says they always hold, and the
// figures that tell its flights apart.
TEST(Career, TheClubBattlePilotsFigures) {
  const CareerImage image = test::ClubBattlePilot();
  const CareerRead read = DecodeCareer(image.Bytes().data(), image.Bytes().size());
  ASSERT_TRUE(read.Complete());
  const Career& c = *read.Pilot;
  const SideRecord& imperial = c.Of(Side::Imperial);
  EXPECT_EQ(FieldText(c.Name), "XvTTC10");
  EXPECT_EQ(FieldText(c.RankName), "Cadet 4th Class");
  EXPECT_EQ(c.Rating, 3);
  // Summed over the Imperial side's Training missions. Completed and failed need not add up to the
  // flights: here 4 and 1 out of 8.
  int flights = 0, completed = 0, failed = 0, best = 0;
  for (const CareerMission& m : imperial.Training) {
    flights += m.Flown;
    completed += m.Completed;
    failed += m.Failed;
    best += m.BestScore;
  }
  EXPECT_EQ(flights, 8);
  EXPECT_EQ(completed, 4);
  EXPECT_EQ(failed, 1);
  // The best scores add up to 3079 less than the career total below, so the one cannot stand in
  // for the other.
  EXPECT_EQ(best, 71474);
  EXPECT_EQ(c.TotalScore, 74553);
  // The same score is stored in the header, the side's record and the lifetime block. They agree
  // for this pilot because its whole score comes from Imperial Training; one with scores elsewhere
  // would not pass these comparisons.
  EXPECT_EQ(imperial.Score, c.TotalScore);
  EXPECT_EQ(c.Lifetime.Of(K::Training).Score, c.TotalScore);
  EXPECT_EQ(imperial.MissionsFlown, c.MissionsFlown);
  const KindStatistics& life = c.Lifetime.Of(K::Training);
  // Kills are counted once by craft and once by skill, so both tables must add up to the same
  // total.
  EXPECT_EQ(std::accumulate(life.KillsByCraft.begin(), life.KillsByCraft.end(), 0), life.Kills);
  EXPECT_EQ(std::accumulate(life.KillsBySkill.begin(), life.KillsBySkill.end(), 0), life.Kills);
  // Craft lost are those killed, by skill, plus the three other causes. The killed by players
  // table is not part of this sum.
  EXPECT_EQ(std::accumulate(life.KilledBySkill.begin(), life.KilledBySkill.end(), 0) +
                life.LostToCollisions + life.LostToStarships + life.LostToMines,
            life.CraftLost);
  EXPECT_EQ(life.LaserHits, 1234);
  EXPECT_EQ(life.LaserShots, 2041);
  // The extra parentheses keep the commas inside the braces from being taken as separators between
  // macro arguments.
  EXPECT_EQ(imperial.Evaluations, (std::array<std::int32_t, 6>{0, 0, 0, 2, 2, 0}));
}

// From a file: one read of the whole file, or the system's reason.
TEST(Career, ReadFromAFile) {
  test::TempDir dir;
  const CareerImage image = test::ClubBattlePilot();
  image.Image().WriteTo(dir.File("club.plt"));
  CareerRead read;
  // Fatal, since the lines below dereference the pilot this call fills in.
  ASSERT_FALSE(ReadCareer(dir.File("club.plt"), read).Failed());
  EXPECT_TRUE(read.Complete());
  EXPECT_EQ(read.Pilot->TotalScore, 74553);
  // The array counts from 0, so this is the second Training mission.
  EXPECT_EQ(read.Pilot->Of(Side::Imperial).Training[1].Flown, 3);
  CareerRead none;
  // Nothing is checked about what a failed read leaves in `none`, so callers should not rely on it
  // from this test.
  EXPECT_TRUE(ReadCareer(dir.File("none.plt"), none).Failed());
}

}  // namespace
}  // namespace quorvex
