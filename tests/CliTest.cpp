// quorvex-cli run in this process: its output for a small fixture pilot in each format,
// written out here, and one table of bad input.
#include "cli/Cli.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "backup/Backup.h"
#include "cli/WindowsArguments.h"
#include "game/GameFinder.h"
#include "os/File.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"
#include "version/Version.h"

namespace quorvex {
namespace {

using test::Bytes;
using test::PilotImage;

// The status starts at -1, which no test expects, so a run that failed to set it could not pass
// for a success.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Where set's backups go in these tests, unless a test names a place.
const std::string& TestBackups() {
  // Static, so one folder serves every run in the process and the returned reference stays valid.
  // Tests that count or list backups make a folder of their own instead.
  static const test::TempDir backups;
  return backups.Path();
}

// What the run finds around it.
struct Around {
  std::string backupRoot = TestBackups();
  bool gameRunning = false;
  os::Places places = {};
};

Result Cli(std::vector<std::string> args, const std::string& input = {},
           const Around& around = {}) {
  args.insert(args.begin(), "quorvex-cli");
  Result result;
  result.status = cli::RunCli(args, result.out, result.err, input, around.backupRoot,
                              around.gameRunning, around.places);
  return result;
}

// Copies byte for byte, zero bytes included, so a whole pilot image can be handed over as standard
// input.
std::string Text(const Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

// A name that CSV must quote and JSON escape, a time that prints negative, a total that wraps
// at 32 bits, and the Imperial Combat mission 17 at exactly ten seconds.
PilotImage Fixture() {
  // The size is the least that counts as a complete pilot file, as the messages in BadInput show.
  PilotImage image(98507, 5);
  image.ClearMissions();
  // Eleven characters and a closing zero fill the twelve bytes of the name. Byte 0xE9 is one byte
  // in the file and in txt output, but C3 A9 in the UTF-8 formats.
  image.NameBytes({'A', 'n', 't', ',', ' ', '"', 'L', 'e', 'e', '"', 0xE9, 0});
  image.Rating(9);
  // The expected outputs below follow from these numbers. Rebel training totals 1500 - 100 = 1400,
  // and 125 seconds print as 2:05. The time 65535 is read as a signed 16-bit number, -1, and
  // prints as 0:0-1. Imperial combat adds 1 to 2147483647, which wraps to -2147483648.
  image.Mission(MissionCategory::RebelTraining, 3, 1500, 125)
      .Mission(MissionCategory::RebelTraining, 9, -100, 65535)
      .Mission(MissionCategory::ImperialCombat, 16, 1, 0)
      .Mission(MissionCategory::ImperialCombat, 17, 2147483647, 10);
  return image;
}

// Each test starts with a fresh fixture pilot in a temporary folder, so a test may overwrite or
// remove it without touching the next one's.
class CliTest : public testing::Test {
 protected:
  // Declared first because the two references below are bound to parts of it.
  test::TempPilot fixture_{Fixture()};
  const test::TempDir& dir_ = fixture_.Folder();
  const std::string& pilot_ = fixture_.Path();
};

TEST_F(CliTest, ShowInBothFormats) {
  const Result text = Cli({"show", pilot_});
  EXPECT_EQ(text.status, 0);
  // One line per file with tabs between the fields: path, name, rating, rating name and the number
  // of failed steps.
  EXPECT_EQ(text.out, pilot_ + "\tAnt, \"Lee\"\xC3\xA9\t9\tVeteran 3rd Grade\t0\n");
  EXPECT_EQ(text.err, "");

  const Result json = Cli({"show", pilot_, "--format", "json"});
  EXPECT_EQ(json.status, 0);
  // Compared as text, so the order of the keys and the indentation are held fixed too. The path
  // goes through nlohmann's own dump, since a Windows path has backslashes to escape.
  EXPECT_EQ(json.out, "[\n  {\n    \"file\": " + nlohmann::json(pilot_).dump() +
                          ",\n    \"name\": \"Ant, \\\"Lee\\\"\xC3\xA9\",\n    \"rating\": 9,\n"
                          "    \"ratingName\": \"Veteran 3rd Grade\",\n    \"failedSteps\": 0\n"
                          "  }\n]\n");
}

TEST_F(CliTest, ReportAsTheWindowShowsItAndAsSaveTxtWritesIt) {
  // Only the two missions the fixture filled are listed, because --skip-empty drops the rest.
  const Result text = Cli({"report", pilot_, "--category", "rebel-training", "--skip-empty"});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out,
            "Ant, \"Lee\"\xC3\xA9\nTotal Score: 1400\n"
            "Mission 3 - Score: 1500 - Best Time: 2:05\n"
            "Mission 9 - Score: -100 - Best Time: 0:0-1\n");

  // The txt form differs from text in its bytes: the name stays Windows-1252 (E9 alone), lines end
  // in CR LF, and the last line has no line break. Mission 16 is left out by --custom-only, so the
  // total does not wrap.
  const Result txt = Cli({"report", pilot_, "--category", "imperial-combat", "--custom-only",
                          "--skip-empty", "--format", "txt"});
  EXPECT_EQ(txt.status, 0);
  EXPECT_EQ(txt.out,
            "Ant, \"Lee\"\xE9\r\nTotal Score: 2147483647\r\n"
            "Mission 17 - Score: 2147483647 - Best Time: 0:10");

  // Two categories of one file: each headed.
  const Result categories = Cli({"report", pilot_, "--category", "rebel-melee", "--category",
                                 "imperial-combat", "--custom-only", "--skip-empty"});
  EXPECT_EQ(categories.status, 0);
  // Rebel melee has no missions in the fixture, yet its heading, the name and a total of 0 still
  // appear.
  EXPECT_EQ(categories.out, "== " + pilot_ +
                                ": Rebel Melee\nAnt, \"Lee\"\xC3\xA9\nTotal Score: 0\n" +
                                "== " + pilot_ +
                                ": Imperial Combat\nAnt, \"Lee\"\xC3\xA9\nTotal Score: 2147483647\n"
                                "Mission 17 - Score: 2147483647 - Best Time: 0:10\n");

  // Two reports: each headed by its file and category.
  const std::string other = dir_.File("other.plt");
  // A second pilot with no missions at all, so its report is the name and a zero total.
  PilotImage(98507, 6).ClearMissions().Name("Wes").WriteTo(other);
  const Result two =
      Cli({"report", pilot_, other, "--category", "imperial-combat", "--skip-empty"});
  EXPECT_EQ(two.status, 0);
  // Without --custom-only mission 16 counts again, and its score of 1 takes the total past the
  // 32-bit maximum to -2147483648.
  EXPECT_EQ(two.out, "== " + pilot_ +
                         ": Imperial Combat\nAnt, \"Lee\"\xC3\xA9\nTotal Score: -2147483648\n"
                         "Mission 16 - Score: 1 - Best Time: 0:00\n"
                         "Mission 17 - Score: 2147483647 - Best Time: 0:10\n"
                         "== " +
                         other + ": Imperial Combat\nWes\nTotal Score: 0\n");
}

TEST_F(CliTest, ReportAsCsv) {
  const Result csv = Cli({"report", pilot_, "--category", "rebel-training", "--category",
                          "imperial-combat", "--custom-only", "--skip-empty", "--format", "csv"});
  EXPECT_EQ(csv.status, 0);
  // The name is quoted because of its comma and quotes, with each quote doubled; the path has
  // neither and stays bare.
  const std::string prefix = pilot_ + ",\"Ant, \"\"Lee\"\"\xC3\xA9\",";
  // One header, then a row per mission: --custom-only leaves training mission 9 and combat mission
  // 17 and drops 3 and 16. The time is given twice, as a plain number and in the form the report
  // prints.
  EXPECT_EQ(csv.out, "file,name,category,mission,score,best_time_seconds,best_time\r\n" + prefix +
                         "rebel-training,9,-100,-1,0:0-1\r\n" + prefix +
                         "imperial-combat,17,2147483647,10,0:10\r\n");
}

TEST_F(CliTest, ReportAsJsonReadsBack) {
  const Result result = Cli({"report", pilot_, "--category", "rebel-training", "--category",
                             "imperial-combat", "--skip-empty", "--format", "json"});
  ASSERT_EQ(result.status, 0);
  // Parsed here instead of compared as text, so this test is about the values; the layout is
  // checked in ShowInBothFormats and JsonOfManyFilesIsOneArray.
  const nlohmann::json json = nlohmann::json::parse(result.out);
  ASSERT_EQ(json.size(), 1u);
  EXPECT_EQ(json[0]["file"], pilot_);
  EXPECT_EQ(json[0]["name"], "Ant, \"Lee\"\xC3\xA9");
  EXPECT_EQ(json[0]["rating"], 9);
  EXPECT_EQ(json[0]["ratingName"], "Veteran 3rd Grade");
  const nlohmann::json& reports = json[0]["reports"];
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["category"], "rebel-training");
  EXPECT_EQ(reports[0]["total"], 1400);
  // The odd time keeps both forms here as well: -1 as a number and "0:0-1" as text.
  EXPECT_EQ(reports[0]["missions"], nlohmann::json::parse(R"([
              {"mission": 3, "score": 1500, "bestTimeSeconds": 125, "bestTime": "2:05"},
              {"mission": 9, "score": -100, "bestTimeSeconds": -1, "bestTime": "0:0-1"}])"));
  EXPECT_EQ(reports[1]["category"], "imperial-combat");
  EXPECT_EQ(reports[1]["total"], -2147483648LL) << "the window's wrapping total";
  EXPECT_EQ(reports[1]["missions"].size(), 2u);

  // The total is of the missions listed, as the window's report has it.
  const nlohmann::json custom =
      nlohmann::json::parse(Cli({"report", pilot_, "--category", "imperial-combat", "--custom-only",
                                 "--skip-empty", "--format", "json"})
                                .out);
  // With mission 16 filtered out nothing is added to 2147483647, so this total does not wrap.
  EXPECT_EQ(custom[0]["reports"][0]["total"], 2147483647);
  EXPECT_EQ(custom[0]["reports"][0]["missions"].size(), 1u);

  // A rating without a name is null.
  const std::string odd = dir_.File("odd.plt");
  // The named ratings end at 24. A file may hold a higher number, which show has to pass on as it
  // is.
  Fixture().Rating(30).WriteTo(odd);
  const nlohmann::json shown = nlohmann::json::parse(Cli({"show", odd, "--format", "json"}).out);
  EXPECT_EQ(shown[0]["rating"], 30);
  EXPECT_TRUE(shown[0]["ratingName"].is_null());
  // Text has no null, so the missing rating name is written as "none".
  EXPECT_EQ(Cli({"show", odd}).out, odd + "\tAnt, \"Lee\"\xC3\xA9\t30\tnone\t0\n");
}

TEST_F(CliTest, SetChangesOnlyTheNameAndTheRating) {
  // Bytes after the name's zero byte, and the byte after the name, survive a rating written
  // alone; a new name takes that byte, where the game keeps a 13th character, with it.
  PilotImage image = Fixture();
  image.NameBytes({'A', 'B', 0, 'x', 'y', 'z', 1, 2, 3, 4, 5, 6});
  Bytes expected = image.Bytes();
  expected[12] = 'M';
  test::WriteBytes(pilot_, expected);
  struct Case {
    std::vector<std::string> options;
    std::array<std::uint8_t, 12> name;
    std::uint8_t rating;
  };
  const Case cases[] = {
      {{"--rating", "24"}, {'A', 'B', 0, 'x', 'y', 'z', 1, 2, 3, 4, 5, 6}, 24},
      {{"--rating", "ace 1st level"}, {'A', 'B', 0, 'x', 'y', 'z', 1, 2, 3, 4, 5, 6}, 15},
      {{"--name", "Wedge"}, {'W', 'e', 'd', 'g', 'e'}, 15},
      {{"--name",
        "\xE2\x82\xAC"
        "uro Pilot 1",
        "--rating", "0"},
       {0x80, 'u', 'r', 'o', ' ', 'P', 'i', 'l', 'o', 't', ' ', '1'},
       0},
      {{"--name", ""}, {}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"set", pilot_};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result result = Cli(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    if (!std::equal(c.name.begin(), c.name.end(), expected.begin())) expected[12] = 0;
    std::copy(c.name.begin(), c.name.end(), expected.begin());
    expected[kRatingOffset] = c.rating;
    EXPECT_EQ(test::ReadBytes(pilot_), expected) << c.options.back();
  }
}

// A copy of the file as it was before set's first byte; no write while the game runs or when
// no copy can be made, unless asked.
TEST_F(CliTest, SetBacksUpFirstAndRefusesWhenItMust) {
  // A folder of its own, since the test counts the files that set leaves in it.
  const test::TempDir backups;
  const Bytes before = test::ReadBytes(pilot_);
  Result set = Cli({"set", pilot_, "--rating", "3"}, {}, {backups.Path()});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.err, "");
  const std::string folder = os::JoinPath(backups.Path(), PilotBackupFolderName(pilot_));
  std::vector<std::string> names;
  ASSERT_FALSE(os::ListFolder(folder, names).Failed());
  std::sort(names.begin(), names.end());
  // One copy and the note. Sorted, the copy comes first because its name begins with the pilot's,
  // "ace".
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "pilot.txt");
  EXPECT_EQ(test::ReadBytes(os::JoinPath(folder, names[0])), before);
  const Bytes rated = test::ReadBytes(pilot_);
  // Without this check the comparison with the copy would prove nothing, as a set that wrote no
  // bytes would pass it too.
  EXPECT_NE(rated, before);

  const std::string running =
      "quorvex-cli: " + pilot_ +
      ": XvT is running, and writes its pilot files again when it ends, which may undo this "
      "change; nothing written (--force writes anyway)\n";
  // The true marks the game as running. Status 3 belongs to this refusal, so a script can tell it
  // from a failed backup, which is 4.
  set = Cli({"set", pilot_, "--rating", "5"}, {}, {backups.Path(), true});
  EXPECT_EQ(set.status, 3);
  EXPECT_EQ(set.err, running);
  EXPECT_EQ(test::ReadBytes(pilot_), rated);
  // With --force the same command goes through, and show then reads the new rating back.
  set = Cli({"set", pilot_, "--rating", "5", "--force"}, {}, {backups.Path(), true});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(Cli({"show", pilot_}).out,
            pilot_ + "\tAnt, \"Lee\"\xC3\xA9\t5\tOfficer 3rd Class\t0\n");

  // A file where the backups' folder should be.
  const std::string blocked = dir_.File("not a folder");
  test::WriteBytes(blocked, {1});
  const Bytes forced = test::ReadBytes(pilot_);
  set = Cli({"set", pilot_, "--rating", "7"}, {}, {blocked});
  EXPECT_EQ(set.status, 4);
  // The reason inside the brackets comes from the system and differs between platforms, so only
  // the text around it and the blocked path are checked.
  const std::string refused = "quorvex-cli: " + pilot_ + ": no backup could be made (";
  EXPECT_EQ(set.err.substr(0, refused.size()), refused) << set.err;
  EXPECT_NE(set.err.find(blocked), std::string::npos) << set.err;
  EXPECT_NE(set.err.find("); nothing written (--no-backup writes without one)\n"),
            std::string::npos)
      << set.err;
  EXPECT_EQ(test::ReadBytes(pilot_), forced);
  // The option does not silence the failure: the write succeeds with status 0, but standard error
  // still says that there is no backup and why.
  set = Cli({"set", pilot_, "--rating", "7", "--no-backup"}, {}, {blocked});
  EXPECT_EQ(set.status, 0);
  const std::string unsaved = "quorvex-cli: " + pilot_ + ": written without a backup (";
  EXPECT_EQ(set.err.substr(0, unsaved.size()), unsaved) << set.err;
  EXPECT_EQ(Cli({"show", pilot_}).out,
            pilot_ + "\tAnt, \"Lee\"\xC3\xA9\t7\tOfficer 1st Class\t0\n");
}

// While it lives, the local time zone is two hours ahead of UTC.
class TwoHoursAhead {
 public:
  // In a POSIX TZ value the sign counts westward, so -2 means two hours ahead of UTC, and 10:15:00
  // UTC is shown as 12:15:00.
  TwoHoursAhead() { Set("XYZ-2"); }
  // Removes TZ altogether; a value that was set before the test is not put back.
  ~TwoHoursAhead() { Set(nullptr); }
  // A copy going out of scope would remove the zone while the original still needs it.
  TwoHoursAhead(const TwoHoursAhead&) = delete;
  TwoHoursAhead& operator=(const TwoHoursAhead&) = delete;

 private:
  static void Set(const char* zone) {
#ifdef _WIN32
    // On Windows an empty value removes the variable, which matches unsetenv in the other branch.
    _putenv_s("TZ", zone != nullptr ? zone : "");
    _tzset();
#else
    if (zone != nullptr) {
      setenv("TZ", zone, 1);
    } else {
      unsetenv("TZ");
    }
    // Changing the variable alone is not enough to rely on: tzset makes the C library take up the
    // new zone.
    tzset();
#endif
  }
};

// Every copy, newest first by the time in its name, shown in local time with the name and
// rating inside it and the pilot it came from; or those of the pilots named.
TEST_F(CliTest, BackupsListsTheCopiesNewestFirst) {
  const TwoHoursAhead zone;
  const test::TempDir backups;
  const std::string& root = backups.Path();
  const std::string other = dir_.File("other.plt");
  Fixture().Name("Biggs").Rating(24).WriteTo(other);
  const auto backUp = [&](const std::string& pilot, const UtcTime& time) {
    ASSERT_EQ(BackUpPilot(root, pilot, time).What, BackupOutcome::Result::Made);
  };
  backUp(pilot_, {2026, 12, 26, 10, 15, 0});
  Fixture().Rating(3).WriteTo(pilot_);
  backUp(pilot_, {2026, 12, 26, 10, 15, 0});
  backUp(other, {2026, 12, 26, 10, 14, 59});
  Fixture().Rating(5).WriteTo(pilot_);
  backUp(pilot_, {2026, 12, 27, 0, 0, 1});

  const std::string mine = os::JoinPath(root, PilotBackupFolderName(pilot_));
  const std::string theirs = os::JoinPath(root, PilotBackupFolderName(other));
  const std::string name = "Ant, \"Lee\"\xC3\xA9";
  const std::string biggs = "Biggs\t24\tJedi Master\t" + other + "\t" +
                            os::JoinPath(theirs, "other 2026-12-26 101459 #1.plt") + "\n";
  const std::string listed =
      "2026-12-27 02:00:01\t" + name + "\t5\tOfficer 3rd Class\t" + pilot_ + "\t" +
      os::JoinPath(mine, "ace 2026-12-27 000001 #3.plt") + "\n" + "2026-12-26 12:15:00\t" + name +
      "\t3\tFlight Cadet\t" + pilot_ + "\t" + os::JoinPath(mine, "ace 2026-12-26 101500 #2.plt") +
      "\n" + "2026-12-26 12:15:00\t" + name + "\t9\tVeteran 3rd Grade\t" + pilot_ + "\t" +
      os::JoinPath(mine, "ace 2026-12-26 101500 #1.plt") + "\n" + "2026-12-26 12:14:59\t" + biggs;
  Result result = Cli({"backups"}, {}, {root});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, listed);
  result = Cli({"backups", other}, {}, {root});
  EXPECT_EQ(result.out, "2026-12-26 12:14:59\t" + biggs);
#ifndef _WIN32
  // A pilot's folder that cannot be read is named, and the others are still listed.
  ::chmod(mine.c_str(), 0333);
  {
    const test::FilePermissionsObeyed obeyed;
    result = Cli({"backups"}, {}, {root});
  }
  ::chmod(mine.c_str(), 0755);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "2026-12-26 12:14:59\t" + biggs);
  EXPECT_NE(result.err.find(mine), std::string::npos) << result.err;
  // So does --prune, which thins nothing there.
  ::chmod(mine.c_str(), 0333);
  {
    const test::FilePermissionsObeyed obeyed;
    result = Cli({"backups", "--prune", "--keep", "0"}, {}, {root});
  }
  ::chmod(mine.c_str(), 0755);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(mine), std::string::npos) << result.err;
  EXPECT_EQ(Cli({"backups", pilot_}, {}, {root}).out,
            listed.substr(0, listed.rfind("2026-12-26 12:14:59")))
      << "--prune thinned the folder it could not read";
#endif

  const std::string jsonText = Cli({"backups", pilot_, "--format", "json"}, {}, {root}).out;
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(jsonText);
  EXPECT_EQ(json.dump(2) + "\n", jsonText);
  ASSERT_EQ(json.size(), 3u);
  EXPECT_EQ(json[0]["time"], "2026-12-27 02:00:01");
  EXPECT_EQ(json[0]["utc"], "2026-12-27T00:00:01Z");
  EXPECT_EQ(json[0]["name"], name);
  EXPECT_EQ(json[0]["rating"], 5);
  EXPECT_EQ(json[0]["ratingName"], "Officer 3rd Class");
  EXPECT_EQ(json[0]["pilot"], pilot_);
  EXPECT_EQ(json[0]["backup"], os::JoinPath(mine, "ace 2026-12-27 000001 #3.plt"));

  // Thinned to the first and the newest one; then the copies of a pilot no longer there go,
  // with their folder, while a file of someone else's keeps its own.
  result = Cli({"backups", "--prune", "--keep", "1"}, {}, {root});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Cli({"backups", pilot_}, {}, {root}).out,
            "2026-12-27 02:00:01\t" + name + "\t5\tOfficer 3rd Class\t" + pilot_ + "\t" +
                os::JoinPath(mine, "ace 2026-12-27 000001 #3.plt") + "\n" +
                "2026-12-26 12:15:00\t" + name + "\t9\tVeteran 3rd Grade\t" + pilot_ + "\t" +
                os::JoinPath(mine, "ace 2026-12-26 101500 #1.plt") + "\n");
  test::WriteBytes(os::JoinPath(mine, "notes.txt"), {1});
  std::filesystem::remove(other);
  std::filesystem::remove(pilot_);
  EXPECT_EQ(Cli({"backups", "--prune", "--gone"}, {}, {root}).status, 0);
  EXPECT_FALSE(test::Exists(theirs)) << "the folder of a pilot no longer there stayed";
  std::vector<std::string> left;
  ASSERT_FALSE(os::ListFolder(mine, left).Failed());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"notes.txt", "pilot.txt"}))
      << "someone else's file stays, and the note of whose folder it is";
  result = Cli({"backups", "--keep", "3"}, {}, {root});
  EXPECT_EQ(result.status, 2);
  result = Cli({"backups", "--prune", "--keep", "many"}, {}, {root});
  EXPECT_EQ(result.status, 2);
  const std::string notANumber = "quorvex-cli: --keep takes a number of copies, not \"many\"\n";
  EXPECT_EQ(result.err.substr(0, notANumber.size()), notANumber);

  // A pilot whose name begins with a dot is listed and thinned like any other; a file in the
  // backups' folder is no pilot's.
  const std::string hidden = dir_.File(".hidden.plt");
  Fixture().WriteTo(hidden);
  test::WriteBytes(os::JoinPath(root, "notes.txt"), {1});
  for (int second = 0; second < 3; ++second) {
    Fixture().Rating(static_cast<std::uint8_t>(second)).WriteTo(hidden);
    backUp(hidden, {2026, 12, 28, 0, 0, second});
  }
  result = Cli({"backups"}, {}, {root});
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 3) << result.out;
  EXPECT_EQ(Cli({"backups", "--prune", "--keep", "1"}, {}, {root}).status, 0);
  result = Cli({"backups", hidden}, {}, {root});
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2) << result.out;

  // None made yet: nothing to list.
  result = Cli({"backups"}, {}, {dir_.File("no backups")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Cli({"backups", "--format", "json"}, {}, {dir_.File("no backups")}).out, "[]\n");
}

// What a sink is handed goes on a chunk at a time as it gathers, not all at the end: a long
// report's memory does not grow with it, and its reader sees it come.
TEST(TextSink, HandsOnEachChunkAsItGathers) {
  class Counted : public cli::TextSink {
   public:
    std::vector<std::size_t> Writes;
    bool Finish() override { return Flush(); }
    std::string Failure() const override { return {}; }

   protected:
    bool Write(std::string_view text, bool) override {
      Writes.push_back(text.size());
      return true;
    }
  };
  Counted sink;
  const std::string piece(1000, 'x');
  for (int i = 0; i < 100; ++i) {
    sink.Pending() += piece;
    ASSERT_TRUE(sink.Commit());
    ASSERT_TRUE(sink.Put(piece));
  }
  EXPECT_EQ(sink.Writes.size(), 3u) << "200,000 bytes went on in other than three chunks";
  for (const std::size_t written : sink.Writes) {
    EXPECT_GE(written, cli::TextSink::kChunk);
    EXPECT_LT(written, cli::TextSink::kChunk + piece.size());
  }
  ASSERT_TRUE(sink.Finish());
  std::size_t total = 0;
  for (const std::size_t written : sink.Writes) total += written;
  EXPECT_EQ(total, 200u * piece.size());
}

// The folders backups meets besides its own: a pilot named with a space, one named through a
// link, a folder whose note is gone (listed by the folder's own name, and never taken for a
// pilot no longer there), a copy that is no pilot file, and a copy that cannot be removed;
// options only --prune takes.
TEST_F(CliTest, BackupsOfEveryKindOfFolder) {
  const test::TempDir backups;
  const std::string& root = backups.Path();
  const std::string spaced = dir_.File("my pilot.plt");
  Fixture().WriteTo(spaced);
  for (std::uint8_t rating = 1; rating <= 3; ++rating) {
    Fixture().Rating(rating).WriteTo(spaced);
    ASSERT_EQ(BackUpPilot(root, spaced, {2026, 12, 26, 10, 15, rating}).What,
              BackupOutcome::Result::Made);
  }
  const std::string folder = BackupFolderOf(root, spaced);
  const std::string copy1 = os::JoinPath(folder, "my pilot 2026-12-26 101501 #1.plt");
  const std::string copy2 = os::JoinPath(folder, "my pilot 2026-12-26 101502 #2.plt");
  const std::string copy3 = os::JoinPath(folder, "my pilot 2026-12-26 101503 #3.plt");
  const auto line = [&](const std::string& copy, int rating, const char* ratingName,
                        const std::string& pilot) {
    return "2026-12-26 10:15:0" + std::to_string(rating) + "\tAnt, \"Lee\"\xC3\xA9\t" +
           std::to_string(rating) + "\t" + ratingName + "\t" + pilot + "\t" + copy + "\n";
  };
  const std::string all = line(copy3, 3, "Flight Cadet", spaced) +
                          line(copy2, 2, "Trainee", spaced) + line(copy1, 1, "Ground Crew", spaced);
  Result result = Cli({"backups", spaced}, {}, {root});
  EXPECT_EQ(result.out, all) << result.err;
#ifndef _WIN32
  const std::string link = dir_.File("link to my pilot.plt");
  std::filesystem::create_symlink(spaced, link);
  EXPECT_EQ(Cli({"backups", link}, {}, {root}).out, all) << "a link finds its pilot's copies";
  EXPECT_EQ(Cli({"backups", "--prune", "--keep", "1", link}, {}, {root}).status, 0);
  EXPECT_FALSE(test::Exists(copy2)) << "--prune through a link thinned nothing";
  Fixture().Rating(2).WriteTo(spaced);
  ASSERT_EQ(BackUpPilot(root, spaced, {2026, 12, 26, 10, 15, 2}).What, BackupOutcome::Result::Made);
  ASSERT_TRUE(test::Exists(os::JoinPath(folder, "my pilot 2026-12-26 101502 #4.plt")));
  std::filesystem::rename(os::JoinPath(folder, "my pilot 2026-12-26 101502 #4.plt"), copy2);
#endif

  // Its note gone: the folder names the pilot's file, and --gone cannot tell it is gone.
  std::filesystem::remove(os::JoinPath(folder, "pilot.txt"));
  result = Cli({"backups"}, {}, {root});
  EXPECT_EQ(result.out, line(copy3, 3, "Flight Cadet", "my pilot.plt") +
                            line(copy2, 2, "Trainee", "my pilot.plt") +
                            line(copy1, 1, "Ground Crew", "my pilot.plt"));
  EXPECT_EQ(Cli({"backups", "--prune", "--gone"}, {}, {root}).status, 0);
  EXPECT_TRUE(test::Exists(copy1) && test::Exists(copy2) && test::Exists(copy3))
      << "--gone removed copies of a pilot it could not name";

  // A copy cut short is told of; the others are still listed.
  test::WriteBytes(copy2, {1, 2, 3});
  result = Cli({"backups", spaced}, {}, {root});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, line(copy3, 3, "Flight Cadet", "my pilot.plt") +
                            line(copy1, 1, "Ground Crew", "my pilot.plt"));
  EXPECT_EQ(result.err,
            "quorvex-cli: " + copy2 + ": not a complete pilot file (3 bytes, 98507 needed)\n");

  // A copy that cannot be removed (a folder in its name, holding a file) is told of, by
  // --prune and by set as it thins; the rest goes on.
  std::filesystem::remove(copy2);
  std::filesystem::create_directories(copy2);
  test::WriteBytes(os::JoinPath(copy2, "keep"), {1});
  result = Cli({"backups", "--prune", "--keep", "0", spaced}, {}, {root});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("quorvex-cli: " + copy2 + ": "), std::string::npos) << result.err;
  EXPECT_FALSE(test::Exists(copy3)) << "one copy that could not go kept the others";
  for (int i = 0; i < 11; ++i) {
    result = Cli({"set", spaced, "--rating", std::to_string(i % 2 + 4)}, {}, {root});
    ASSERT_EQ(result.status, 0) << result.err;
  }
  EXPECT_NE(result.err.find("An old backup could not be removed: "), std::string::npos)
      << "set thinned its copies without a word of the one that stayed: " << result.err;

  // Options of --prune alone; a number of copies, not nothing.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"backups", "--gone"},
        std::vector<std::string>{"backups", "--keep", "1"},
        std::vector<std::string>{"backups", "--prune", "--keep", ""},
        std::vector<std::string>{"backups", "--prune", "--keep", "-1"}}) {
    result = Cli(args, {}, {root});
    EXPECT_EQ(result.status, 2) << args.back();
    EXPECT_TRUE(test::Exists(copy1)) << args.back();
  }
}

// set writes only into the file it read, as it read it: a pilot another program replaced, cut
// or wrote between set's read and its write (here while set looks for the game, which comes
// between them) is refused, nothing written, with exit 1.
TEST_F(CliTest, SetWritesOnlyTheFileItRead) {
  const std::string other = dir_.File("other.plt");
  Fixture().Name("Biggs").Rating(24).WriteTo(other);
  struct Case {
    const char* label;
    std::function<void()> meanwhile;
    Bytes after;
  };
  [[maybe_unused]] const Bytes biggs = test::ReadBytes(other);
  Bytes cut = Fixture().Bytes();
  cut.resize(50);
  Bytes played = Fixture().Bytes();
  played[kRatingOffset] = 20;
  const Case cases[] = {
#ifndef _WIN32
      // Windows refuses to put a file in the place of one another program holds open.
      {"replaced by another file",
       [&] {
         test::WriteBytes(dir_.File("other copy.plt"), biggs);
         std::filesystem::rename(dir_.File("other copy.plt"), pilot_);
       },
       biggs},
#endif
      {"cut to 50 bytes", [&] { std::filesystem::resize_file(pilot_, 50); }, cut},
      {"written by the game", [&] { test::WriteBytes(pilot_, played); }, played},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fixture().WriteTo(pilot_);
    std::string out;
    std::string err;
    cli::StringSink outSink(out);
    cli::StringSink errSink(err);
    const auto meanwhile = [&] {
      c.meanwhile();
      return false;
    };
    cli::Console console{outSink, errSink, {}, TestBackups(), meanwhile, {}};
    const std::vector<std::string> args = {"quorvex-cli", "set", pilot_, "--name", "Wedge"};
    std::vector<const char*> pointers;
    for (const std::string& arg : args) pointers.push_back(arg.c_str());
    EXPECT_EQ(cli::RunCli(pointers, console), 1);
    errSink.Finish();
    EXPECT_EQ(err, "quorvex-cli: " + pilot_ +
                       ": changed by another program since it was read; nothing written\n");
    EXPECT_EQ(test::ReadBytes(pilot_), c.after) << "written over another's change";
  }
}

// A backup's bytes back in the pilot, in place, after a copy of what it held: so that the
// restore itself can be undone.
TEST_F(CliTest, RestorePutsABackupBackAndCanBeUndone) {
  const test::TempDir backups;
  const std::string& root = backups.Path();
  const Bytes original = test::ReadBytes(pilot_);
  ASSERT_EQ(Cli({"set", pilot_, "--rating", "3"}, {}, {root}).status, 0);
  const std::string folder = os::JoinPath(root, PilotBackupFolderName(pilot_));
  // Oldest first.
  const auto copies = [&] {
    std::vector<std::string> names;
    EXPECT_FALSE(os::ListFolder(folder, names).Failed());
    std::vector<std::string> backupNames;
    for (const BackupName& backup : BackupsOf(names, "ace.plt")) backupNames.push_back(backup.Name);
    return backupNames;
  };
  ASSERT_EQ(copies().size(), 1u);
  const std::string first = os::JoinPath(folder, copies()[0]);
  const Bytes rated = test::ReadBytes(pilot_);

  Result result = Cli({"restore", first}, {}, {root});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(test::ReadBytes(pilot_), original);
  // What it held before is the newest copy now.
  const std::vector<std::string> after = copies();
  ASSERT_EQ(after.size(), 2u);
  const std::string undo = os::JoinPath(folder, after.back());
  EXPECT_EQ(test::ReadBytes(undo), rated);
  EXPECT_EQ(Cli({"restore", undo}, {}, {root}).status, 0);
  EXPECT_EQ(test::ReadBytes(pilot_), rated);

  // Into another file, named; not while the game runs; not into nothing.
  const std::string other = dir_.File("other.plt");
  Bytes longer = original;
  longer.insert(longer.end(), 1000, 0x77);
  test::WriteBytes(other, longer);
  EXPECT_EQ(Cli({"restore", first, other}, {}, {root}).status, 0);
  EXPECT_EQ(test::ReadBytes(other), original) << "a longer file is not cut to the backup's length";
  result = Cli({"restore", first}, {}, {root, true});
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(test::ReadBytes(pilot_), rated);
  result = Cli({"restore", first, dir_.File("none.plt")}, {}, {root});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "quorvex-cli: " + dir_.File("none.plt") + ": File not found\n");
  EXPECT_EQ(Cli({"restore", first, other, pilot_}, {}, {root}).status, 2);
  // No backup of what it holds can be made (a file where the backups' folder would be):
  // nothing is written, with 4, unless --no-backup says to write without one.
  const std::string blocked = dir_.File("blocked");
  test::WriteBytes(blocked, {1});
  result = Cli({"restore", first}, {}, {blocked});
  EXPECT_EQ(result.status, 4) << result.err;
  EXPECT_EQ(test::ReadBytes(pilot_), rated);
  result = Cli({"restore", first, "--no-backup"}, {}, {blocked});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::ReadBytes(pilot_), original);
  ASSERT_EQ(Cli({"restore", undo}, {}, {root}).status, 0);
#ifndef _WIN32
  // In place: a link to the pilot stays a link.
  const std::string link = dir_.File("link.plt");
  std::filesystem::create_symlink(pilot_, link);
  EXPECT_EQ(Cli({"restore", first, link}, {}, {root}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(test::ReadBytes(pilot_), original);
#endif
}

// A path with characters outside any single-byte code page, given as UTF-8 (on Windows the
// program's entry makes it so from the UTF-16 command line).
#ifndef _WIN32
// The folders holding the game in a home folder, with their pilots; each place that could not be
// read named on standard error (every one that gave nothing with --verbose); 1, as grep ends,
// when nothing was found.
TEST_F(CliTest, LocateListsTheGamesFoldersAndTheirPilots) {
  const test::TempDir home;
  const std::string gog = home.Path() + "/.wine/drive_c/GOG Games/XvT";
  const std::string heroic = home.Path() + "/Games/Heroic/XvT";
  for (const std::string& folder : {gog, heroic}) {
    std::filesystem::create_directories(folder);
    test::WriteBytes(folder + "/z_xvt__.exe", {'M', 'Z'});
  }
  Fixture().WriteTo(gog + "/ace.plt");
  PilotImage(100).WriteTo(gog + "/short.PLT");
  Around around;
  around.places.Home = home.Path();

  Result text = Cli({"locate"}, {}, around);
  EXPECT_EQ(text.status, 0);
  const std::string fromWine = gog + "\tWine prefix " + home.Path() + "/.wine\t";
  EXPECT_EQ(text.out, fromWine + "ace.plt\tAnt, \"Lee\"\xC3\xA9\t9\tVeteran 3rd Grade\n" +
                          fromWine + "short.PLT\t\t\tnot a complete pilot file\n" + heroic +
                          "\tHeroic " + home.Path() + "/Games/Heroic\t\t\t\t\n");
  EXPECT_EQ(text.err, "") << "a place simply not there is no news";
  const Result verbose = Cli({"locate", "--verbose"}, {}, around);
  EXPECT_EQ(verbose.out, text.out);
  const std::string skipped =
      "quorvex-cli: skipped Steam " + home.Path() + "/.steam/steam: not there\n";
  EXPECT_EQ(verbose.err.substr(0, skipped.size()), skipped);
  EXPECT_NE(verbose.err.find("quorvex-cli: skipped Bottles " + home.Path() +
                             "/.local/share/bottles/bottles: not there\n"),
            std::string::npos);
  // A prefix that is there but cannot be read is named, whatever else was found.
  const test::TempDir prefix;
  std::filesystem::create_directories(prefix.Path() + "/drive_c");
  ::chmod((prefix.Path() + "/drive_c").c_str(), 0);
  Around closed = around;
  closed.places.WinePrefix = prefix.Path();
  {
    const test::FilePermissionsObeyed obeyed;
    text = Cli({"locate"}, {}, closed);
  }
  ::chmod((prefix.Path() + "/drive_c").c_str(), 0755);
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.err, "quorvex-cli: skipped Wine prefix " + prefix.Path() +
                          " (WINEPREFIX): " + prefix.Path() + "/drive_c: File access denied\n");

  const Result json = Cli({"locate", "--format", "json"}, {}, around);
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(
      json.out,
      "[\n  {\n    \"folder\": " + nlohmann::json(gog).dump() +
          ",\n    \"source\": " + nlohmann::json("Wine prefix " + home.Path() + "/.wine").dump() +
          ",\n    \"pilots\": [\n      {\"file\": \"ace.plt\", \"name\": \"Ant, "
          "\\\"Lee\\\"\xC3\xA9\", \"rating\": 9, \"ratingName\": \"Veteran 3rd Grade\"},\n"
          "      {\"file\": \"short.PLT\", \"name\": null, \"rating\": null, "
          "\"ratingName\": null}\n    ]\n  },\n  {\n    \"folder\": " +
          nlohmann::json(heroic).dump() +
          ",\n    \"source\": " + nlohmann::json("Heroic " + home.Path() + "/Games/Heroic").dump() +
          ",\n    \"pilots\": []\n  }\n]\n");
  EXPECT_EQ(json.err, "");

  const test::TempDir empty;
  Around nowhere;
  nowhere.places.Home = empty.Path();
  text = Cli({"locate"}, {}, nowhere);
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.out, "");
  EXPECT_EQ(Cli({"locate", "--format", "json"}, {}, nowhere).out, "[]\n");
  const Result given = Cli({"locate", "ace.plt"}, {}, around);
  EXPECT_EQ(given.status, 2);
  EXPECT_EQ(given.err.substr(0, given.err.find('\n')),
            "quorvex-cli: locate takes no FILE, not \"ace.plt\"");
}
#endif

TEST_F(CliTest, PathsInUtf8) {
  // Cyrillic letters, two bytes each in UTF-8. The folder is made through os, which takes UTF-8
  // paths on both platforms.
  const std::string folder = dir_.File("\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82");
  ASSERT_FALSE(os::MakeDirectories(folder).Failed());
  const std::string pilot = folder + os::kPathSeparator + "ace.plt";
  const Bytes fixture = Fixture().Bytes();
  {
    // The braces end the file's life before Cli opens it, so the program does not meet a handle
    // that is still open for writing.
    os::File file;
    ASSERT_FALSE(file.Create(pilot).Failed());
    ASSERT_EQ(file.Write(fixture.data(), fixture.size()).Count, fixture.size());
  }
  const Result shown = Cli({"show", pilot});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, pilot + "\tAnt, \"Lee\"\xC3\xA9\t9\tVeteran 3rd Grade\t0\n");
  // Reading was checked above; this takes the same path through the backup and the write as well.
  EXPECT_EQ(Cli({"set", pilot, "--rating", "24"}).status, 0);
  EXPECT_EQ(Cli({"show", pilot}).out, pilot + "\tAnt, \"Lee\"\xC3\xA9\t24\tJedi Master\t0\n");
}

TEST_F(CliTest, OutputGoesToTheNamedFile) {
  const std::string output = dir_.File("scores.csv");
  const Result result = Cli({"report", pilot_, "--category", "imperial-combat", "--custom-only",
                             "--skip-empty", "--format", "csv", "--output", output});
  EXPECT_EQ(result.status, 0);
  // Either the named file or standard output receives the report, never both.
  EXPECT_EQ(result.out, "");
  const std::string expected =
      "file,name,category,mission,score,best_time_seconds,best_time\r\n" + pilot_ +
      ",\"Ant, \"\"Lee\"\"\xC3\xA9\",imperial-combat,17,2147483647,10,0:10\r\n";
  EXPECT_EQ(test::ReadBytes(output), Bytes(expected.begin(), expected.end()));
}

// Each bad input: its exit status, its message, and the pilot file left as it was.
TEST_F(CliTest, BadInput) {
  // Taken before the first case and compared after each one, so the case that did damage is named
  // by its trace.
  const Bytes original = test::ReadBytes(pilot_);
  const std::string folder = dir_.File("folder.plt");
  // The name ends in .plt, so the refusal has to come from what it is, not from its name.
  std::filesystem::create_directory(folder);
  const std::string shortFile = dir_.File("short.plt");
  PilotImage(50000).WriteTo(shortFile);
  const std::string tenBytes = dir_.File("ten.plt");
  PilotImage(10).WriteTo(tenBytes);
  const std::string readOnly = dir_.File("readonly.plt");
  Fixture().WriteTo(readOnly);
  test::MakeReadOnly(readOnly);
  const std::string missing = dir_.File("missing.plt");
  // The folder part does not exist, and it must not be created for the sake of the output.
  const std::string unmade = dir_.File("missing") + std::string(1, os::kPathSeparator) + "out.txt";
  // Spelled out here instead of taken from the program's table, so a changed or misplaced rating
  // name fails the test.
  const std::string ratings =
      "0 to 24, or one of: Target Drone, Ground Crew, Trainee, Flight Cadet, Officer 4th Class, "
      "Officer 3rd Class, Officer 2nd Class, Officer 1st Class, Veteran 4th Grade, Veteran 3rd "
      "Grade, Veteran 2nd Grade, Veteran 1st Grade, Ace 4th Level, Ace 3rd Level, Ace 2nd "
      "Level, Ace 1st Level, Top Ace 4th Order, Top Ace 3rd Order, Top Ace 2nd Order, Top Ace "
      "1st Order, Jedi 4th Degree, Jedi 3rd Degree, Jedi 2nd Degree, Jedi 1st Degree, Jedi Master";
  // Follows every message that has status 2 in the table; errors about a file, status 1, do not
  // carry it.
  const std::string usage = "\nRun 'quorvex-cli --help' for more.\n";

  struct Case {
    const char* label;
    std::vector<std::string> args;
    int status;
    std::string err;  // the whole of standard error, or its start when `errStartsWith`
    bool errStartsWith = false;
  };
  // Status 1 means a file could not be read or written, status 2 that the command line itself is
  // wrong. A usage error is found before files are read, as the txt case with a short file among
  // its two shows: it reports the count of files and not the short file. Where a bad file stands
  // beside a good one, the run continues but ends with 1.
  const Case cases[] = {
      {"missing file", {"show", missing}, 1, "quorvex-cli: " + missing + ": File not found\n"},
      {"a folder", {"show", folder}, 1, "quorvex-cli: " + folder + ": Is a directory\n"},
      {"a folder for set",
       {"set", folder, "--rating", "3"},
       1,
       "quorvex-cli: " + folder + ": Is a directory\n"},
      {"a short file",
       {"report", shortFile},
       1,
       "quorvex-cli: " + shortFile + ": not a complete pilot file (50000 bytes, 98507 needed)\n"},
      {"a 10-byte file",
       {"show", tenBytes},
       1,
       "quorvex-cli: " + tenBytes + ": not a complete pilot file (10 bytes, 98507 needed)\n"},
      {"a short standard input",
       {"show", "-"},
       1,
       "quorvex-cli: -: not a complete pilot file (0 bytes, 98507 needed)\n"},
      {"the good file still counts",
       {"show", missing, pilot_},
       1,
       "quorvex-cli: " + missing + ": File not found\n"},
      {"a read-only file for set",
       {"set", readOnly, "--rating", "3"},
       1,
       "quorvex-cli: " + readOnly + ": File access denied\n"},
      {"a 13-character name",
       {"set", pilot_, "--name", "ABCDEFGHIJKLM"},
       2,
       "quorvex-cli: name \"ABCDEFGHIJKLM\" is longer than 12 characters" + usage},
      {"a name outside Windows-1252",
       {"set", pilot_, "--name", "\xCE\xA9mega"},
       2,
       "quorvex-cli: name \"\xCE\xA9mega\" has a character outside Windows-1252" + usage},
      {"a name that is not UTF-8",
       {"set", pilot_, "--name", "A\xE9"},
       2,
       "quorvex-cli: name \"A\xEF\xBF\xBD\" has a character outside Windows-1252" + usage},
      {"an unknown rating",
       {"set", pilot_, "--rating", "Grand Admiral"},
       2,
       "quorvex-cli: unknown rating \"Grand Admiral\"; the ratings are " + ratings + usage},
      {"a rating out of range",
       {"set", pilot_, "--rating", "25"},
       2,
       "quorvex-cli: unknown rating \"25\"; the ratings are " + ratings + usage},
      {"a rating with more after the number",
       {"set", pilot_, "--rating", "3x"},
       2,
       "quorvex-cli: unknown rating \"3x\"; the ratings are " + ratings + usage},
      {"nothing to set", {"set", pilot_}, 2, "quorvex-cli: set needs --name or --rating" + usage},
      {"set on standard input",
       {"set", "-", "--rating", "3"},
       2,
       "quorvex-cli: set writes into a file: standard input is none" + usage},
      {"an unknown category",
       {"report", pilot_, "--category", "rebel-dogfight"},
       2,
       "quorvex-cli: --category: rebel-dogfight not in {rebel-training,rebel-melee,rebel-combat,"
       "imperial-training,imperial-melee,imperial-combat,all}" +
           usage},
      {"no files", {"report"}, 2, "quorvex-cli: FILE is required" + usage},
      {"no command", {}, 2, "quorvex-cli: A subcommand is required" + usage},
      {"an unknown command", {"bogus", pilot_}, 2, "quorvex-cli: unknown command 'bogus'" + usage},
      {"txt with two files",
       {"report", pilot_, shortFile, "--category", "rebel-melee", "--format", "txt"},
       2,
       "quorvex-cli: --format txt needs exactly one FILE and one --category other than all" +
           usage},
      {"txt with two categories",
       {"report", pilot_, "--category", "rebel-melee", "--category", "rebel-combat", "--format",
        "txt"},
       2,
       "quorvex-cli: --format txt needs exactly one FILE and one --category other than all" +
           usage},
      {"txt of all categories",
       {"report", pilot_, "--format", "txt"},
       2,
       "quorvex-cli: --format txt needs exactly one FILE and one --category other than all" +
           usage},
      {"--output naming an input",
       {"report", pilot_, "--output", pilot_},
       2,
       "quorvex-cli: --output " + pilot_ + " is one of the input files" + usage},
      {"--output naming one input of several",
       {"report", shortFile, pilot_, "--output", pilot_},
       2,
       "quorvex-cli: --output " + pilot_ + " is one of the input files" + usage},
      {"--output that cannot be created",
       {"show", pilot_, "--output", unmade},
       1,
       "quorvex-cli: " + unmade + ": No such folder\n"},
      {"--output onto a folder",
       {"show", pilot_, "--output", folder},
       1,
       "quorvex-cli: " + folder + ": Is a directory\n"},
  };
  // Must live through the loop. The read-only case expects "File access denied", which a user not
  // bound by permission bits, such as root, would not get; the check below stops the test if the
  // file can still be written.
  test::FilePermissionsObeyed obeyed;
  ASSERT_FALSE(test::CanOpenForWriting(readOnly)) << "the read-only case would not test anything";
  const Bytes readOnlyBefore = test::ReadBytes(readOnly);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Result result = Cli(c.args);
    EXPECT_EQ(result.status, c.status);
    if (c.errStartsWith) {
      EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << result.err;
    } else {
      EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(test::ReadBytes(pilot_), original);
    EXPECT_EQ(test::ReadBytes(readOnly), readOnlyBefore);
  }
  // The path was refused, so nothing may have been made there.
  EXPECT_FALSE(test::Exists(unmade));
}

// A name holding the text formats' own separators, and a path that is no UTF-8: each output
// stays in its format.
TEST_F(CliTest, NamesAndPathsKeepEachFormatWhole) {
  PilotImage image = Fixture();
  image.NameBytes({'A', '\t', 'B', '\n', 'C', '\\', 'D', '\r', 0});
  image.WriteTo(pilot_);
  // The fixture's path holds none of them: it shows as it is.
  const std::string& shown = pilot_;
  EXPECT_EQ(Cli({"show", pilot_}).out, shown + "\tA\\tB\\nC\\\\D\\r\t9\tVeteran 3rd Grade\t0\n");
  const Result text = Cli({"report", pilot_, pilot_, "--category", "rebel-melee", "--skip-empty"});
  EXPECT_EQ(text.out, "== " + shown + ": Rebel Melee\nA\\tB\\nC\\\\D\\r\nTotal Score: 0\n== " +
                          shown + ": Rebel Melee\nA\\tB\\nC\\\\D\\r\nTotal Score: 0\n");
  // csv quotes the line breaks; json escapes them its own way.
  const Result csv =
      Cli({"report", pilot_, "--category", "rebel-training", "--skip-empty", "--format", "csv"});
  EXPECT_NE(csv.out.find("\r\n" + pilot_ + ",\"A\tB\nC\\D\r\",rebel-training,3,"),
            std::string::npos)
      << csv.out;
  EXPECT_EQ(nlohmann::json::parse(Cli({"show", pilot_, "--format", "json"}).out)[0]["name"],
            "A\tB\nC\\D\r");
  // A line feed alone is a line break to a csv reader too, and so is a carriage return.
  for (const char breaking : {'\n', '\r'}) {
    image.NameBytes({'A', static_cast<std::uint8_t>(breaking), 'B', 0});
    image.WriteTo(pilot_);
    const Result alone =
        Cli({"report", pilot_, "--category", "rebel-training", "--skip-empty", "--format", "csv"});
    EXPECT_NE(alone.out.find("\r\n" + pilot_ + ",\"A" + breaking + "B\",rebel-training,3,"),
              std::string::npos)
        << alone.out;
  }
  if constexpr (!os::kWindowsConventions) {
    // A Linux name may hold any byte: 0xFF is no UTF-8, nor is a sequence cut short (one
    // replacement for each of its bytes, in every format), and a tab splits fields.
    const std::string odd = dir_.File("odd\xFF\xE2\x82\t.plt");
    Fixture().WriteTo(odd);
    const std::string valid = dir_.File("odd\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Cli({"show", odd}).out,
              valid + "\\t.plt\tAnt, \"Lee\"\xC3\xA9\t9\tVeteran 3rd Grade\t0\n");
    const std::string oddCsv = Cli({"report", odd, "--category", "imperial-combat", "--custom-only",
                                    "--skip-empty", "--format", "csv"})
                                   .out;
    EXPECT_NE(oddCsv.find("\r\n" + valid + "\t.plt,"), std::string::npos) << oddCsv;
    EXPECT_EQ(nlohmann::json::parse(Cli({"show", odd, "--format", "json"}).out)[0]["file"],
              valid + "\t.plt");
    EXPECT_EQ(
        nlohmann::json::parse(
            Cli({"report", odd, "--category", "rebel-melee", "--format", "json"}).out)[0]["file"],
        valid + "\t.plt");
    const std::string error = Cli({"show", dir_.File("gone\xFF\n.plt")}).err;
    EXPECT_EQ(error, "quorvex-cli: " + dir_.File("gone\xEF\xBF\xBD\\n.plt") + ": File not found\n");
  }
}

// "-" reads a pilot from standard input and writes to standard output.
TEST_F(CliTest, StandardInputAndOutput) {
  const Bytes bytes = Fixture().Bytes();
  const Result shown = Cli({"show", "-", "--output", "-"}, Text(bytes));
  EXPECT_EQ(shown.status, 0) << shown.err;
  // The "-" also takes the place of the path in the output, and "--output -" leaves the text on
  // standard output.
  EXPECT_EQ(shown.out, "-\tAnt, \"Lee\"\xC3\xA9\t9\tVeteran 3rd Grade\t0\n");
  const Result csv = Cli({"report", "-", "--category", "imperial-combat", "--custom-only",
                          "--skip-empty", "--format", "csv"},
                         Text(bytes));
  EXPECT_EQ(csv.out,
            "file,name,category,mission,score,best_time_seconds,best_time\r\n"
            "-,\"Ant, \"\"Lee\"\"\xC3\xA9\",imperial-combat,17,2147483647,10,0:10\r\n");
  // An input cut short counts as a file of its length.
  const Result cut = Cli({"show", "-"}, Text(bytes).substr(0, 9000));
  EXPECT_EQ(cut.status, 1);
  // The count is of the bytes that arrived, 9000 here, as it would be for a file on disk.
  EXPECT_EQ(cut.err, "quorvex-cli: -: not a complete pilot file (9000 bytes, 98507 needed)\n");
}

// JSON goes out element by element, as the whole array would be written at once.
TEST_F(CliTest, JsonOfManyFilesIsOneArray) {
  const std::string other = dir_.File("other.plt");
  Fixture().Name("Wes").WriteTo(other);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", pilot_, other, "--format", "json"},
        std::vector<std::string>{"report", pilot_, other, "--category", "rebel-training",
                                 "--format", "json"},
        std::vector<std::string>{"report", pilot_, other, "--category", "rebel-melee",
                                 "--skip-empty", "--format", "json"},
        std::vector<std::string>{"show", dir_.File("none.plt"), "--format", "json"}}) {
    const Result result = Cli(args);
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(result.out);
    EXPECT_EQ(parsed.dump(2) + "\n", result.out);
    EXPECT_EQ(parsed.size(), args.size() == 4 ? 0u : 2u);
  }
}

// The output takes the earlier file's place only when whole and every file succeeded: its
// rights are kept, a hard link to the old file keeps the old contents, and a run in which a
// file fails leaves the earlier file.
TEST_F(CliTest, OutputReplacesTheEarlierFileWhenWhole) {
  const std::string output = dir_.File("scores.txt");
  const std::string linked = dir_.File("linked.txt");
  {
    os::File file;
    ASSERT_FALSE(file.Create(output).Failed());
    file.Write(reinterpret_cast<const std::uint8_t*>("old"), 3);
  }
  std::filesystem::create_hard_link(output, linked);
  if constexpr (!os::kWindowsConventions) {
    std::filesystem::permissions(output, std::filesystem::perms(0640));
  }
  const std::vector<std::string> txt = {
      "report",       pilot_,     "--category", "imperial-combat", "--custom-only",
      "--skip-empty", "--format", "txt",        "--output",        output};
  ASSERT_EQ(Cli(txt).status, 0);
  EXPECT_EQ(Text(test::ReadBytes(output)),
            "Ant, \"Lee\"\xE9\r\nTotal Score: 2147483647\r\n"
            "Mission 17 - Score: 2147483647 - Best Time: 0:10");
  EXPECT_EQ(Text(test::ReadBytes(linked)), "old");
  if constexpr (!os::kWindowsConventions) {
    EXPECT_EQ(std::filesystem::status(output).permissions(), std::filesystem::perms(0640));
  }
  // A txt report of a pilot that cannot be read is none: the earlier file stays.
  const std::string shortFile = dir_.File("short.plt");
  PilotImage(100).WriteTo(shortFile);
  std::vector<std::string> failing = txt;
  failing[1] = shortFile;
  EXPECT_EQ(Cli(failing).status, 1);
  EXPECT_EQ(Text(test::ReadBytes(output)).substr(0, 14), "Ant, \"Lee\"\xE9\r\nT");
  // Nor is any run in which a file failed: the earlier file stays, and the run says so.
  const std::string before = Text(test::ReadBytes(output));
  const Result some = Cli({"show", shortFile, pilot_, "--output", output});
  EXPECT_EQ(some.status, 1);
  EXPECT_EQ(some.err, "quorvex-cli: " + shortFile +
                          ": not a complete pilot file (100 bytes, 98507 needed)\nquorvex-cli: " +
                          output + ": not written, since a file failed\n");
  EXPECT_EQ(Text(test::ReadBytes(output)), before);
  // No temporary file is left beside it.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 4u) << "ace.plt, scores.txt, linked.txt and short.plt";
}

// A report well over the output's 64 KiB buffer goes to --output as it goes to standard
// output, byte for byte, in every format that takes many files.
TEST_F(CliTest, OutputOfAManyTimesBufferedReportIsStandardOutputsBytes) {
  const std::string output = dir_.File("big.out");
  for (const char* format : {"text", "csv", "json"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> args = {"report", "--format", format};
    for (int i = 0; i < 8; ++i) args.push_back(pilot_);
    const Result shown = Cli(args);
    ASSERT_EQ(shown.status, 0) << shown.err;
    ASSERT_GT(shown.out.size(), 3u * 64 * 1024);
    args.insert(args.end(), {"--output", output});
    const Result written = Cli(args);
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(Text(test::ReadBytes(output)), shown.out);
  }
}

#ifndef _WIN32
// A FIFO named by --output stays one: its reader gets what standard output would.
TEST_F(CliTest, OutputOntoAFifoStaysAFifo) {
  const std::string fifo = dir_.File("scores.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Open before the program's write end, so that neither waits for the other; read until
  // the program has ended and nothing is left.
  const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::string received;
  std::atomic<bool> ended = false;
  std::thread reader([&] {
    char buffer[4096];
    for (;;) {
      const bool last = ended;
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        received.append(buffer, static_cast<std::size_t>(got));
      } else if (last) {
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  });
  const Result written = Cli({"report", pilot_, "--format", "csv", "--output", fifo});
  ended = true;
  reader.join();
  ::close(fd);
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(received, Cli({"report", pilot_, "--format", "csv"}).out);
  EXPECT_EQ(os::KindOf(fifo), os::PathKind::Other) << "the FIFO was replaced";
}
#endif

#ifdef _WIN32
// One pilot however its path is typed: set through each spelling backs up into one folder,
// which backups lists and --prune thins whole.
TEST_F(CliTest, EverySpellingOfAPilotIsOneToItsBackups) {
  const test::TempDir backups;
  const std::string& root = backups.Path();
  const test::CurrentDirGuard guard;
  std::filesystem::current_path(dir_.Path());
  std::string upper = pilot_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string slashes = pilot_;
  std::replace(slashes.begin(), slashes.end(), '\\', '/');
  const std::string folder = dir_.Path().substr(dir_.Path().rfind('\\') + 1);
  const std::vector<std::string> spellings = {pilot_, ".\\ace.plt", slashes,
                                              dir_.Path() + "\\..\\" + folder + "\\ace.plt", upper};
  int rating = 0;
  for (const std::string& spelling : spellings) {
    const Result set = Cli({"set", spelling, "--rating", std::to_string(++rating)}, {}, {root});
    ASSERT_EQ(set.status, 0) << spelling << ": " << set.err;
  }
  std::vector<std::string> names;
  ASSERT_FALSE(os::ListFolder(root, names).Failed());
  EXPECT_EQ(names.size(), 1u) << "one folder for every spelling";
  for (const std::string& spelling : spellings) {
    const Result listed = Cli({"backups", spelling}, {}, {root});
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 5) << spelling;
  }
  EXPECT_EQ(Cli({"backups", "--prune", "--keep", "2"}, {}, {root}).status, 0);
  const Result left = Cli({"backups", upper}, {}, {root});
  EXPECT_EQ(std::count(left.out.begin(), left.out.end(), '\n'), 3) << left.out;
}

// Split by the system, so on Windows alone.
TEST(CliArguments, WindowsCommandLinesSplitAndExpandAsTheSystemDoes) {
  struct Case {
    const char* label;
    std::wstring line;
    std::vector<std::string> arguments;
  };
  // A folder of three pilots and a folder, as the file system lists them.
  auto matches = [](const std::wstring& pattern) -> std::vector<std::wstring> {
    if (pattern == L"squad\\*.plt" || pattern == L"C:\\squad\\*.plt" ||
        pattern == L"\\\\?\\C:\\squad\\*.plt") {
      return {L"zeta.plt", L"Alpha.plt", L"beta.PLT"};
    }
    if (pattern == L"squad\\?eta.plt") return {L"zeta.plt", L"beta.PLT"};
    return {};
  };
  const Case cases[] = {
      {"plain", L"quorvex-cli.exe show ace.plt", {"quorvex-cli.exe", "show", "ace.plt"}},
      {"a quoted program name",
       L"\"C:\\Program Files\\q\\quorvex-cli.exe\" show a.plt",
       {"C:\\Program Files\\q\\quorvex-cli.exe", "show", "a.plt"}},
      {"a pattern, sorted without case",
       L"q show squad\\*.plt",
       {"q", "show", "squad\\Alpha.plt", "squad\\beta.PLT", "squad\\zeta.plt"}},
      {"one character",
       L"q show squad\\?eta.plt",
       {"q", "show", "squad\\beta.PLT", "squad\\zeta.plt"}},
      {"a drive",
       L"q show C:\\squad\\*.plt",
       {"q", "show", "C:\\squad\\Alpha.plt", "C:\\squad\\beta.PLT", "C:\\squad\\zeta.plt"}},
      {"quoted: expanded, as dir does",
       L"q show \"squad\\*.plt\"",
       {"q", "show", "squad\\Alpha.plt", "squad\\beta.PLT", "squad\\zeta.plt"}},
      {"partly quoted: expanded",
       L"q show squad\\\\\"*\".plt",
       {"q", "show", "squad\\Alpha.plt", "squad\\beta.PLT", "squad\\zeta.plt"}},
      {"a \\\\?\\ name stands as it is",
       L"q show \\\\?\\C:\\squad\\*.plt",
       {"q", "show", "\\\\?\\C:\\squad\\*.plt"}},
      {"no match stays", L"q show none\\*.plt", {"q", "show", "none\\*.plt"}},
      {"an option's value is no FILE, though it would match files",
       L"q report a.plt --output squad\\*.plt",
       {"q", "report", "a.plt", "--output", "squad\\*.plt"}},
      // Every option that takes a value, as the command table has it.
      {"--keep's value is no FILE",
       L"q backups --prune --keep ?",
       {"q", "backups", "--prune", "--keep", "?"}},
      {"a pattern in the folder part is no pattern",
       L"q show s*d\\a.plt",
       {"q", "show", "s*d\\a.plt"}},
      {"/? asks for help", L"q /?", {"q", "--help"}},
      {"quoted too, as quotes decide nothing", L"q \"/?\"", {"q", "--help"}},
      {"an option's value /? is the value",
       L"q set a.plt --name /?",
       {"q", "set", "a.plt", "--name", "/?"}},
      {"a name with a question mark, quoted, is the option's",
       L"q set a.plt --name \"Who?\"",
       {"q", "set", "a.plt", "--name", "Who?"}},
      {"spaces in quotes",
       L"q set \"my pilot.plt\" --name \"Wedge A\"",
       {"q", "set", "my pilot.plt", "--name", "Wedge A"}},
      {"backslashes before a quote",
       L"q set a.plt --name \"a\\\\\" b",
       {"q", "set", "a.plt", "--name", "a\\", "b"}},
      {"an escaped quote", L"q set a.plt --name \\\"x", {"q", "set", "a.plt", "--name", "\"x"}},
      {"two quotes in quotes",
       L"q set a.plt --name \"a\"\"b\"",
       {"q", "set", "a.plt", "--name", "a\"b"}},
      {"an empty pair inside a word", L"q set a\"\"b", {"q", "set", "ab"}},
      {"an empty pair alone is an empty argument", L"q show \"\"", {"q", "show", ""}},
      {"after --, /? is a file", L"q show -- /?", {"q", "show", "--", "/?"}},
      {"UTF-16 to UTF-8",
       L"q show \u041F\u0438\u043B\u043E\u0442.plt",
       {"q", "show", "\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82.plt"}},
      {"after --, patterns still expand",
       L"q show -- squad\\*.plt",
       {"q", "show", "--", "squad\\Alpha.plt", "squad\\beta.PLT", "squad\\zeta.plt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(cli::ExpandedArguments(cli::SplitCommandLine(c.line), +matches), c.arguments);
  }
}
#endif

TEST(CliHelp, HelpAndVersionAnswerOnStandardOutput) {
  const Result version = Cli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "quorvex-cli " + std::string(kVersion) + "\n");
  // Each command has to answer --help without its FILE, which would otherwise be reported as
  // missing with status 2.
  for (const char* command : {"show", "report", "set", "backups", "restore"}) {
    const Result help = Cli({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.out.find(std::string("quorvex-cli ") + command), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
  }
  const Result help = Cli({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"show", "report", "set", "backups", "restore"}) {
    // The general help must at least mention these commands, or a user could not find them from
    // there.
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  }
}

// What a script author needs from --help alone, in the table's words; lines may break anywhere
// between words.
TEST(CliHelp, HelpStatesWhatScriptsNeed) {
  struct Case {
    const char* command;
    const char* fact;
  };
  const Case cases[] = {
      {"report", "(Training 1-7, Melee 1-11, Combat 1-16)"},
      {"report", "65535 prints as 0:0-1, the lowest, -32768, as 0:0-32768."},
      {"report",
       "the name, \"Total Score: T\", then \"Mission N - Score: S - Best Time: M:SS\" "
       "per mission."},
      {"report", "Its category is one of the six, never all: with all, each row names its own."},
      {"report", "file,name,category,mission,score,best_time_seconds,best_time"},
      {"report",
       "(0x81, 0x8D, 0x8F, 0x90, 0x9D) show as the control characters of the same "
       "numbers, U+0081 and so on."},
      {"show", "(0x81, 0x8D, 0x8F, 0x90, 0x9D)"},
      {"show", "a tab, CR, LF or backslash in a name is written as \\t, \\r, \\n or \\\\."},
      {"set",
       "Ratings, 0 to 24 in order: Target Drone, Ground Crew, Trainee, Flight Cadet, "
       "Officer 4th Class, Officer 3rd Class, Officer 2nd Class, Officer 1st Class, "
       "Veteran 4th Grade, Veteran 3rd Grade, Veteran 2nd Grade, Veteran 1st Grade, Ace "
       "4th Level, Ace 3rd Level, Ace 2nd Level, Ace 1st Level, Top Ace 4th Order, Top Ace "
       "3rd Order, Top Ace 2nd Order, Top Ace 1st Order, Jedi 4th Degree, Jedi 3rd Degree, "
       "Jedi 2nd Degree, Jedi 1st Degree, Jedi Master."},
      {"backups", "quorvex-cli restore BACKUP puts one back into the pilot it came from"},
      {"set", "fails with \"another program is writing FILE\""},
  // Each system's own places, and none of the other's.
#ifdef _WIN32
      {"set", "(%LOCALAPPDATA%\\Quorvex\\Backups)"},
      {"locate", "the registry's Steam, GOG and CD entries"},
#else
      {"set",
       "($XDG_DATA_HOME/quorvex/backups, ~/.local/share/quorvex/backups when that is unset)"},
      {"locate", "in $WINEPREFIX and ~/.wine"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + ": " + c.fact);
    const Result help = Cli({c.command, "--help"});
    const std::size_t notes = help.out.find("\n\n", help.out.find("Options:"));
    ASSERT_NE(notes, std::string::npos) << help.out;
    std::string joined;
    for (std::size_t at = 0, end = 0; at < help.out.size(); at = end + 1) {
      end = std::min(help.out.find('\n', at), help.out.size());
      const std::string line = help.out.substr(at, end - at);
      // The notes are wrapped; CLI11 lays out the option lines.
      if (at > notes) {
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '"') % 2, 0) << "a quote split: " << line;
      }
      const std::size_t start = line.find_first_not_of(' ');
      if (start != std::string::npos) joined += (joined.empty() ? "" : " ") + line.substr(start);
    }
    EXPECT_NE(joined.find(c.fact), std::string::npos) << help.out;
    for (const char* other : {os::kWindowsConventions ? "XDG_DATA_HOME" : "LOCALAPPDATA",
                              os::kWindowsConventions ? "~/.wine" : "VirtualStore"}) {
      EXPECT_EQ(joined.find(other), std::string::npos) << "another system's place: " << other;
    }
  }
}

}  // namespace
}  // namespace quorvex
