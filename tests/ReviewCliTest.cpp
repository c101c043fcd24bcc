// quorvex-cli review, run in this process on fixtures built field by field: each format
// written out for the club battle's pilot, the rules' exit statuses, and bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/Cli.h"
#include "os/Digest.h"
#include "os/Error.h"
#include "tests/support/CareerImage.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

// The status starts at -1, which is none of the exit statuses expected here (0, 1, 2 and 5), so a
// run that failed to set it cannot pass for a finished one.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Puts the program's name and the subcommand before `args`, so a test gives just what follows
// `review`; `args` is a copy, and the caller's list stays as it was. `input` is what a file named
// "-" reads. The backup folder is local to the call, so two runs in one test share nothing through
// it.
Result Review(std::vector<std::string> args, const std::string& input = {}) {
  args.insert(args.begin(), {"quorvex-cli", "review"});
  Result result;
  const test::TempDir backups;
  result.status = cli::RunCli(args, result.out, result.err, input, backups.Path(), false, {});
  return result;
}

// Copies by range, so the zero bytes of a pilot file stay in the string; building it from a plain
// character pointer would stop at the first zero.
std::string Text(const test::Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

// The digest sha256sum prints for `bytes` (the system's own, checked against the standard's
// vectors on its own).
std::string Sha256Of(const test::Bytes& bytes) {
  // The check is an EXPECT because an ASSERT returns without a value and does not compile in a
  // function that returns one. After a failed digest the test therefore goes on, and its later
  // comparisons may fail too.
  os::Sha256Digest digest{};
  EXPECT_TRUE(os::Sha256(bytes.data(), bytes.size(), digest));
  return os::HexOf(digest);
}

// SetUp writes the club pilot anew for each test, so a test may add files beside it without
// disturbing the next. `dir_` must stay declared before `club_`: members are initialized in the
// order of declaration, and the path is made from the folder.
class ReviewCli : public testing::Test {
 protected:
  void SetUp() override { test::ClubBattlePilot().Image().WriteTo(club_); }
  test::TempDir dir_;
  const std::string club_ = dir_.File("club.plt");
};

TEST_F(ReviewCli, TextWithinEightyColumns) {
  // The battle rule holds, since missions 1 to 4 and no others were flown, while missions 1 and 2
  // with 3 flights each break `--once`; one failed rule is enough for status 5. A failed rule is a
  // result and not an error, so the error text stays empty.
  const Result r = Review({club_, "--battle", "imperial-training:1-4", "--once"});
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.err, "");
  // The output is compared whole, so wording, order and column widths are all fixed here. The
  // numbers hang together: the flights 3+3+1+1 make 8, the best scores 15210+22036+22062+12166
  // make 71474, and 1234 of 2041 shots is 60.46%, shown as 60.5%. The path and digest are put in
  // at run time because the temporary folder's name is not known beforehand.
  EXPECT_EQ(r.out, "== " + club_ + "\n  SHA-256  " + Sha256Of(test::ClubBattlePilot().Bytes()) + R"(
  Name                  XvTTC10
  Rating                3 Flight Cadet (the game's rank name: Cadet 4th Class)
  Missions flown        8
  Total score           74553 (the best scores add up to 71474)
  Rebel score           0
  Imperial score        74553
Imperial Training: 4 missions flown
  Mission  Flown  Completed  Failed  Best score  Best time
        1      3          1       1       15210       5:01
        2      3          1       0       22036       6:52
        3      1          1       0       22062       8:18
        4      1          1       0       12166       4:36
The whole career
  Kills                 45 (X-wing 20, Y-wing 10, A-wing 2, Z-95 13)
  Shared kills          11
  Assists               13
  Friendly craft killed 0
  Laser and ion hits    1234 of 2041 shots (60.5%)
  Warhead hits          28 of 33 fired (84.8%)
  Craft lost            5 (to computer craft 4, to players 0, collisions 0,
                        starships 1, mines 0)
Imperial side
  Kills                 45 (X-wing 20, Y-wing 10, A-wing 2, Z-95 13)
  Shared kills          11
  Assists               13
  Friendly craft killed 0
  Laser and ion hits    1234 of 2041 shots (60.5%)
  Warhead hits          28 of 33 fired (84.8%)
  Craft lost            5 (to computer craft 4, to players 0, collisions 0,
                        starships 1, mines 0)
  Mission evaluations   level 4: 2, level 5: 2
  Melee plaques         none
  Tournament trophies   none
  Battle medallions     none
Flags
  -                     Imperial Training 1 flown 3 times
  -                     Imperial Training 2 flown 3 times
  -                     the total score 74553 is not the sum of the best scores,
                        71474 (flown more than once: Imperial Training 1 and
                        Imperial Training 2)
Rules
  PASS                  only Imperial Training 1-4 flown, all of them
  FAIL                  each mission of Imperial Training 1-4 flown once: flown
                        more than once: Imperial Training 1 3 times and Imperial
                        Training 2 3 times
)");
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    // The heading carries the temporary folder's path, whose length the program cannot choose, so
    // it is left out of the width check. `rfind` from position 0 tests for a prefix without
    // searching the rest of the line. Width is counted in bytes, which equals columns here because
    // this output is plain ASCII.
    if (line.rfind("== ", 0) == 0) continue;
    EXPECT_LE(line.size(), 80u) << line;
  }
}

// A new pilot: nothing flown, nothing fired, no percentage of nothing, and no flag.
TEST_F(ReviewCli, ANewPilot) {
  // Just the name is set and the other fields stay at the image's defaults, so the expected text
  // shows what is left out for a pilot with no flights: the mission tables, the sides' sections
  // and the percentages, which would divide by zero.
  const std::string fresh = dir_.File("new.plt");
  test::CareerImage().Text(0, 14, "Fresh").Image().WriteTo(fresh);
  // No rule option is given, so the output ends with the flags, without a Rules section, and the
  // status is 0.
  const Result r = Review({fresh});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "== " + fresh + "\n  SHA-256  " +
                       Sha256Of(test::CareerImage().Text(0, 14, "Fresh").Bytes()) + R"(
  Name                  Fresh
  Rating                0 Target Drone (the game stored no rank name)
  Missions flown        0
  Total score           0 (the best scores add up to 0)
  Rebel score           0
  Imperial score        0
The whole career
  Kills                 0
  Shared kills          0
  Assists               0
  Friendly craft killed 0
  Laser and ion hits    0 of 0 shots
  Warhead hits          0 of 0 fired
  Craft lost            0 (to computer craft 0, to players 0, collisions 0,
                        starships 0, mines 0)
Flags
  none
)");
}

// Markdown for a club's report: a heading per pilot and per section, tables for the fields and
// the missions, lists for the flags and the rules; what a pilot named escaped.
TEST_F(ReviewCli, MarkdownHeadingsAndTables) {
  // Both the file's name and the pilot's name hold characters that Markdown reads as markup; an
  // unescaped `|` in the pilot's name would also end its table cell early.
  const std::string named = dir_.File("a_b.plt");
  test::ClubBattlePilot().Text(0, 14, "*Ace|_#1").Image().WriteTo(named);
  const Result r = Review({named, "--format", "markdown", "--once"});
  EXPECT_EQ(r.status, 5);
  const std::string digest = Sha256Of(test::ClubBattlePilot().Text(0, 14, "*Ace|_#1").Bytes());
  std::string escaped;
  // Works out the escaped path separately, for the whole temporary path and not just the file's
  // name: `a_b.plt` becomes `a\_b\.plt`. The program's own words are not escaped, as the bare
  // parentheses in the Rating row below show.
  for (const char c : named) {
    if (std::string_view("\\`*_{}[]<>()#+-.!|~&").find(c) != std::string_view::npos)
      escaped += '\\';
    escaped += c;
  }
  const std::string expected = "## " + escaped + "\n\nSHA-256: `" + digest + R"(`

| | |
|---|---|
| Name | \*Ace\|\_\#1 |
| Rating | 3 Flight Cadet (the game's rank name: Cadet 4th Class) |
| Missions flown | 8 |
| Total score | 74553 (the best scores add up to 71474) |
| Rebel score | 0 |
| Imperial score | 74553 |

### Imperial Training: 4 missions flown

| Mission | Flown | Completed | Failed | Best score | Best time |
|---:|---:|---:|---:|---:|---:|
| 1 | 3 | 1 | 1 | 15210 | 5:01 |
| 2 | 3 | 1 | 0 | 22036 | 6:52 |
| 3 | 1 | 1 | 0 | 22062 | 8:18 |
| 4 | 1 | 1 | 0 | 12166 | 4:36 |

### The whole career
)";
  // `substr` gives what there is when the output is shorter than expected, so a cut output fails
  // with a readable difference and throws nothing. The statistics between this opening and the
  // ending below are not compared here.
  EXPECT_EQ(r.out.substr(0, expected.size()), expected);
  // Without `--battle` the rule is worded for the whole career, "each mission flown only once",
  // where the text test names Imperial Training 1-4. Long flags stay on one line, since a break is
  // left to whatever renders the Markdown.
  const std::string end = R"(### Flags

- Imperial Training 1 flown 3 times
- Imperial Training 2 flown 3 times
- the total score 74553 is not the sum of the best scores, 71474 (flown more than once: Imperial Training 1 and Imperial Training 2)

### Rules

- **FAIL** each mission flown only once: flown more than once: Imperial Training 1 3 times and Imperial Training 2 3 times

)";
  // This has to stop the test: with a shorter output the unsigned subtraction below would wrap to
  // a huge position and `substr` would throw.
  ASSERT_GE(r.out.size(), end.size());
  EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
}

// A pilot in the game's folder: each mission's title from the game's lists beside its number,
// a long one cut to its column in the text.
TEST_F(ReviewCli, TitlesFromTheGamesLists) {
  // The pilot lies in the same folder as the game's program and its TRAIN folder, and no option
  // names that folder: the titles are found from the pilot's own path. The program file may be
  // empty here.
  const std::string game = dir_.File("XvT");
  std::filesystem::create_directories(game + "/TRAIN");
  test::WriteBytes(game + "/Z_XVT__.EXE", {});
  // Each entry is three lines: a number counted from 0, the mission file and the title. The number
  // 3 gives mission 4 its title although it is the third entry, and the missing number 2 leaves
  // mission 3 without one. The byte 0xE0 is a single-byte "à", which has to come out as UTF-8; the
  // space after it ends the hex escape.
  const std::string list =
      "// Imperial training\r\n0\r\nI1.TIE\r\nTIE Fighter Training\r\n1\r\nI2.TIE\r\n"
      "A Title Much Longer Than Its Column\r\n3\r\nI4.TIE\r\nEscort Duty \xE0 Kessel\r\n";
  test::WriteBytes(game + "/TRAIN/IMPERIAL.LST", test::Bytes(list.begin(), list.end()));
  const std::string pilot = game + "/club.plt";
  test::ClubBattlePilot().Image().WriteTo(pilot);
  const Result text = Review({pilot});
  EXPECT_EQ(text.status, 0);
  // The title column is measured in characters, not bytes. Mission 2 keeps 24 characters and an
  // ellipsis, 25 in all, then six spaces; mission 1 has 20 and eleven, so both counts of flights
  // stand in the same column. The ellipsis takes three bytes in UTF-8 and "à" two, so padding by
  // bytes would shift those rows. Mission 3 keeps the column blank.
  const std::string table =
      "Imperial Training: 4 missions flown\n"
      "  Mission                        Flown  Completed  Failed  Best score  Best time\n"
      "    1 TIE Fighter Training           3          1       1       15210       5:01\n"
      "    2 A Title Much Longer Than\u2026      3          1       0       22036       6:52\n"
      "    3                                1          1       0       22062       8:18\n"
      "    4 Escort Duty \u00e0 Kessel           1          1       0       12166       4:36\n";
  EXPECT_NE(text.out.find(table), std::string::npos) << text.out;
  const Result markdown = Review({pilot, "--format", "markdown"});
  // Markdown has no fixed column, so the title of mission 2 appears there in full.
  EXPECT_NE(markdown.out.find("| Mission | Title | Flown |"), std::string::npos);
  EXPECT_NE(markdown.out.find("| 2 | A Title Much Longer Than Its Column | 3 |"),
            std::string::npos);
  // Missions are indexed from 0, so mission 4 is entry 3. The last check below counts the key
  // because reading a missing key from a changeable value with `[]` would add it as null, and
  // absent could not be told from null.
  const nlohmann::json json = nlohmann::json::parse(Review({pilot, "--format", "json"}).out);
  EXPECT_EQ(json[0]["missions"][0]["title"], "TIE Fighter Training");
  EXPECT_EQ(json[0]["missions"][3]["title"], "Escort Duty \u00e0 Kessel");
  // Without the game: no title, no column.
  EXPECT_EQ(nlohmann::json::parse(Review({club_, "--format", "json"}).out)[0]["missions"][0].count(
                "title"),
            0u);
}

TEST_F(ReviewCli, CsvRowPerPilot) {
  const Result r = Review({club_, "--format", "csv"});
  EXPECT_EQ(r.status, 0);
  // The six category columns count missions and not flights, so `imperial_training` is 4 although
  // the pilot flew 8 times. The three flags share one field, joined by "; ", and are quoted
  // because the last holds a comma. The final two columns are empty for a file that is no copy.
  // The path is expected bare, which holds as long as the temporary folder's name needs no
  // quoting.
  EXPECT_EQ(r.out,
            "file,name,rating,rebel_training,rebel_melee,rebel_combat,imperial_training,"
            "imperial_melee,imperial_combat,best_scores,total,flags,sha256,copy_of,"
            "renamed_copy_of\r\n" +
                club_ +
                ",XvTTC10,3,0,0,0,4,0,0,71474,74553,\"Imperial Training 1 flown 3 times; Imperial "
                "Training 2 flown 3 times; the total score 74553 is not the sum of the best "
                "scores, 71474 (flown more than once: Imperial Training 1 and Imperial Training "
                "2)\"," +
                Sha256Of(test::ClubBattlePilot().Bytes()) + ",,\r\n");
}

TEST_F(ReviewCli, JsonHoldsEverything) {
  // The same pilot is given twice, as a file and as standard input, so the second entry is a copy
  // of the first. `--completed` passes although mission 1 also has a failed flight: one completion
  // is enough.
  const Result r = Review({club_, "-", "--format", "json", "--completed", "--no-friendly-kills"},
                          Text(test::ClubBattlePilot().Bytes()));
  EXPECT_EQ(r.status, 0) << r.err;
  const nlohmann::json all = nlohmann::json::parse(r.out);
  // Stops the test before `all[1]` is read, since `all` is constant and indexing it past its end
  // is undefined.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]["file"], "-");
  const nlohmann::json& pilot = all[0];
  EXPECT_EQ(pilot["file"], club_);
  EXPECT_EQ(pilot["sha256"], Sha256Of(test::ClubBattlePilot().Bytes()));
  EXPECT_EQ(pilot["copyOf"], nullptr);
  EXPECT_EQ(all[1]["copyOf"], club_);
  EXPECT_EQ(pilot["name"], "XvTTC10");
  EXPECT_EQ(pilot["rating"], 3);
  EXPECT_EQ(pilot["ratingName"], "Flight Cadet");
  EXPECT_EQ(pilot["rankName"], "Cadet 4th Class");
  EXPECT_EQ(pilot["missionsFlown"], 8);
  EXPECT_EQ(pilot["totalScore"], 74553);
  EXPECT_EQ(pilot["bestScores"], 71474);
  ASSERT_EQ(pilot["missions"].size(), 4u);
  // The whole object is compared, so an added key, such as a title for a pilot outside the game's
  // folder, would fail here. The time is in seconds: 6:52 in the text is 6*60+52 = 412.
  EXPECT_EQ(pilot["missions"][1], (nlohmann::json{{"category", "imperial-training"},
                                                  {"mission", 2},
                                                  {"flown", 3},
                                                  {"completed", 1},
                                                  {"failed", 0},
                                                  {"bestScore", 22036},
                                                  {"bestTimeSeconds", 412}}));
  EXPECT_EQ(pilot["career"]["kills"], 45);
  EXPECT_EQ(pilot["career"]["killsByCraft"],
            (nlohmann::json{{"X-wing", 20}, {"Y-wing", 10}, {"A-wing", 2}, {"Z-95", 13}}));
  EXPECT_EQ(pilot["career"]["laserAndIonShots"], 2041);
  // A side without flights has no entry, so this pilot's one entry is the Imperial side.
  ASSERT_EQ(pilot["sides"].size(), 1u);
  EXPECT_EQ(pilot["sides"][0]["side"], "Imperial");
  // Evaluations are listed from level 1, so the two 2s at positions 3 and 4 are levels 4 and 5, as
  // in the text output.
  EXPECT_EQ(pilot["sides"][0]["evaluations"], (nlohmann::json{0, 0, 0, 2, 2, 0}));
  EXPECT_EQ(pilot["sides"][0]["statistics"]["craftLost"], 5);
  EXPECT_EQ(pilot["flags"].size(), 3u);
  // The rules form an array and are compared in order. `why` is present but empty for a rule that
  // passed, so a reader need not test for the key.
  EXPECT_EQ(
      pilot["rules"],
      (nlohmann::json{{{"rule", "each mission flown completed"}, {"passed", true}, {"why", ""}},
                      {{"rule", "no friendly craft killed"}, {"passed", true}, {"why", ""}}}));
  // After the two fields that must differ are made equal, the second entry has to match the first
  // in everything else, which shows that standard input is reviewed exactly like a file. The
  // change is made on a copy because `all` is constant.
  EXPECT_EQ(all[0], [&] {
    nlohmann::json same = all[1];
    same["file"] = club_;
    same["copyOf"] = nullptr;
    return same;
  }());
}

// A file identical to an earlier one of the run is named a copy of the first of them; one
// identical but for the name fields (the name, the multiplayer game and host names) a renamed
// copy of the first such, in every format; a group is named by its first file.
TEST_F(ReviewCli, CopiesNamedTogether) {
  const std::string same = dir_.File("same.plt");
  const std::string again = dir_.File("again.plt");
  const std::string renamed = dir_.File("renamed.plt");
  const std::string other = dir_.File("other.plt");
  test::ClubBattlePilot().Image().WriteTo(same);
  test::ClubBattlePilot().Image().WriteTo(again);
  // Changes just the three name fields: offsets 0, 738 and 770, with widths 14, 32 and 32.
  test::ClubBattlePilot()
      .Text(0, 14, "Ace")
      .Text(738, 32, "Ace's Game")
      .Text(770, 32, "Ace's Game")
      .Image()
      .WriteTo(renamed);
  // A name and one count more: no copy.
  test::ClubBattlePilot().Text(0, 14, "Ace").Int(9002, 9).Image().WriteTo(other);
  // The order decides who is named. `again` matches both `club_` and `same`, and has to name
  // `club_`, the first of the group.
  const std::vector<std::string> files = {club_, same, again, renamed, other};
  std::vector<std::string> args = files;
  const Result text = Review(args);
  EXPECT_EQ(text.status, 0);
  // A file's lines before its name.
  auto section = [&](const std::string& file) {
    const std::size_t at = text.out.find("== " + file + "\n");
    // The position just after the digest's line. What stands from here to the Name line is the
    // copy line, or nothing for a file that is no copy.
    const std::size_t sha = text.out.find('\n', text.out.find("SHA-256", at)) + 1;
    const std::size_t end = text.out.find("  Name ", at);
    // `at` is tested first because the other two positions mean nothing when the heading was not
    // found.
    return at == std::string::npos ? std::string() : text.out.substr(sha, end - sha);
  };
  EXPECT_EQ(section(club_), "");
  EXPECT_EQ(section(same), "  Copy of               " + club_ + "\n");
  EXPECT_EQ(section(again), "  Copy of               " + club_ + "\n");
  EXPECT_EQ(section(renamed), "  Renamed copy of       " + club_ + "\n");
  EXPECT_EQ(section(other), "");

  args.insert(args.end(), {"--format", "csv"});
  std::vector<std::string> ends;
  std::istringstream rows(Review(args).out);
  for (std::string row; std::getline(rows, row);) {
    // Cuts out the last two columns with the comma before them: the inner search finds the last
    // comma, the outer one the comma before it. A row ending in the digest, `,club.plt,` and a
    // carriage return gives `,club.plt,` and that return, since `getline` removes just the line
    // feed.
    ends.push_back(row.substr(row.rfind(',', row.rfind(',') - 1)));
  }
  EXPECT_EQ(ends,
            (std::vector<std::string>{",copy_of,renamed_copy_of\r", ",,\r", "," + club_ + ",\r",
                                      "," + club_ + ",\r", ",," + club_ + "\r", ",,\r"}));

  // Starts again from the plain list, since `args` still holds the CSV option.
  args = files;
  args.insert(args.end(), {"--format", "json"});
  const nlohmann::json json = nlohmann::json::parse(Review(args).out);
  ASSERT_EQ(json.size(), 5u);
  EXPECT_EQ(json[0]["copyOf"], nullptr);
  EXPECT_EQ(json[2]["copyOf"], club_);
  // A renamed copy is not also called a plain copy: its bytes differ, so `copyOf` stays null and
  // `renamedCopyOf` alone names the first file.
  EXPECT_EQ(json[3]["copyOf"], nullptr);
  EXPECT_EQ(json[3]["renamedCopyOf"], club_);
  EXPECT_EQ(json[4]["renamedCopyOf"], nullptr);
}

// Exit 0 when every rule given holds, 5 when one fails and every file was read, 1 for a file
// that could not be read (the others go on), 2 for a usage error.
TEST_F(ReviewCli, StatusesAndBadInput) {
  const std::string shortFile = dir_.File("short.plt");
  const std::string longFile = dir_.File("long.plt");
  const std::string empty = dir_.File("empty.plt");
  test::Bytes bytes = test::ClubBattlePilot().Bytes();
  // The longer file is made from a copy and before `bytes` is cut below; the other way round it
  // would be too short instead of one byte too long.
  test::WriteBytes(longFile, [&] {
    test::Bytes longer = bytes;
    longer.push_back(0);
    return longer;
  }());
  bytes.resize(9110);
  test::WriteBytes(shortFile, bytes);
  test::WriteBytes(empty, {});
  const std::string missing = dir_.File("missing.plt");
  // `err` is compared as a beginning, so more text may follow it, and an empty one asks nothing of
  // the error output.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
    int reviewed;  // pilots in the output
  };
  const std::string p = "quorvex-cli: ";
  // An unreadable file outweighs a failed rule: with `missing` and `--once` the status is 1,
  // although the pilot that was read breaks the rule and would give 5 alone. In the case with
  // `shortFile` first, the pilot after it is still reviewed. The battle 1-3 fails because mission
  // 4 was flown too. For a usage error no pilot is reviewed, even though `club_` is readable.
  const Case cases[] = {
      {{club_}, 0, "", 1},
      {{club_, "--battle", "imperial-training:1-4", "--completed"}, 0, "", 1},
      {{club_, "--once"}, 5, "", 1},
      {{club_, club_, "--battle", "imperial-training:1-3"}, 5, "", 2},
      {{club_, missing, "--once"}, 1, p + missing + ": File not found\n", 1},
      {{shortFile, club_},
       1,
       p + shortFile +
           ": not a whole pilot file (9110 bytes of 253754; it ends in the rank name)\n",
       1},
      {{empty},
       1,
       p + empty + ": not a whole pilot file (0 bytes of 253754; it ends in the name)\n",
       0},
      {{longFile}, 1, p + longFile + ": not an XvT pilot file (longer than its 253754 bytes)\n", 0},
      {{dir_.Path()}, 1, p + dir_.Path() + ": " + std::string(os::kIsAFolderText) + "\n", 0},
      {{club_, "--battle", "imperial-training:4-1"},
       2,
       p + "--battle: imperial-training:4-1 is not CATEGORY:FIRST-LAST, as imperial-training:1-4\n",
       0},
      {{club_, "--battle", "all:1-4"},
       2,
       p + "--battle: all:1-4 is not CATEGORY:FIRST-LAST, as imperial-training:1-4\n",
       0},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& arg : c.args) label += arg + " ";
    SCOPED_TRACE(label);
    const Result r = Review(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    std::size_t reviewed = 0;
    // Counts the headings. The first opens the output and has no line feed before it; the later
    // ones are sought with one, so "== " inside a line is not counted. Empty output gives 0.
    for (std::size_t at = r.out.find("== "); at != std::string::npos;
         at = r.out.find("\n== ", at + 1)) {
      ++reviewed;
    }
    EXPECT_EQ(reviewed, static_cast<std::size_t>(c.reviewed));
  }
}

}  // namespace
}  // namespace quorvex
