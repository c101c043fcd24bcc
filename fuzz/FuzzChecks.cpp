/*
 * Feeds arbitrary bytes to the program's readers and writers and describes the first property that
 * does not hold. The checks that need a file write the input under a fixed name in one scratch
 * folder, run the program's code on it, and compare the outcome with one worked out here from the
 * input. Because those names are shared, and the settings check also moves the process's current
 * folder, the checks must run one at a time. The seed functions supply starting inputs, many of
 * them at the lengths and values where the checks change their expectations.
 */
#include "fuzz/FuzzChecks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "cli/Cli.h"
#include "game/KeyValues.h"
#include "pilot/MissionReport.h"
#include "pilot/PilotFile.h"
#include "pilot/Review.h"
#include "pilot/Settings.h"
#include "tests/support/CareerImage.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"
#include "text/Windows1252.h"

namespace quorvex::fuzz {
namespace {

constexpr std::size_t kLongestMissionLine = 55;
constexpr std::size_t kLongestReport = 2 + kMostMissions;

std::string InScratch(const char* name) {
  return ScratchDir() + "/" + name;
}

// The count ReadPilotFile must give for a file of this length.
unsigned ExpectedReadCount(std::size_t length) {
  // kNameSize is a count and kRatingOffset an index, hence the different comparisons. A file of 11
  // bytes gives 3 and one of 12 gives 2; 8998 bytes still give 2, because the rating at index 8998
  // is missing, while 8999 bytes pass on to the next test.
  if (length < kNameSize) return 3;
  if (length <= kRatingOffset) return 2;
  if (length <= kLastUsedByteEnd) return 1;
  return 0;
}

std::string CheckReport(const PilotRecord& pilot, MissionCategory category, bool customOnly,
                        bool skipEmpty) {
  const auto lines = BuildMissionReport(pilot, category, customOnly, skipEmpty);
  if (lines.size() < 2 || lines.size() > kLongestReport) return "report length";
  if (lines[0] != NameText(pilot.Name)) return "report name line";
  // rfind with position 0 can match only at the start, so this is a prefix test.
  if (lines[1].rfind("Total Score: ", 0) != 0) return "report total line";
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (lines[i].size() > kLongestMissionLine) return "mission line too long: " + lines[i];
  }
  return {};
}

// A pair number packs three choices: the category is pair / 4, bit 0 is customOnly and bit 1 is
// skipEmpty. Pair 7 is category index 1 with both options on.
std::string CheckReports(const PilotRecord& pilot, const Input& input, Reports reports) {
  constexpr int kPairs = kCategoryCount * 4;
  int first = 0;
  int last = kPairs;
  if (reports == Reports::OnePair) {
    // Chosen from the input, so that the fuzzer's variations reach every pair.
    unsigned pick = static_cast<unsigned>(input.size());
    // For the bytes 10, 20, 30 the sum is 3 + 20 + 10 = 33, and 33 % 24 = 9: category index 2,
    // customOnly on, skipEmpty off. An empty input has no byte to add and picks pair 0.
    if (!input.empty()) pick += input[input.size() / 2] + input.front();
    first = static_cast<int>(pick % kPairs);
    last = first + 1;
  }
  for (int pair = first; pair < last; ++pair) {
    const MissionCategory category = kAllCategories[static_cast<std::size_t>(pair / 4)];
    std::string broken = CheckReport(pilot, category, (pair & 1) != 0, (pair & 2) != 0);
    if (!broken.empty()) return broken;
  }
  return {};
}

}  // namespace

const std::string& ScratchDir() {
  // A tmpfs folder spares every input a trip through a disk file system's journal.
#ifdef _WIN32
  static const test::TempDir dir;
#else
  static const test::TempDir dir(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "");
#endif
  return dir.Path();
}

std::string CheckPilotFile(const Input& input, Reports reports) {
  const std::string path = InScratch("pilot.plt");
  test::WriteBytes(path, input);

  PilotRecord pilot;
  const unsigned read = ReadPilotFile(path, pilot);
  if (read != ExpectedReadCount(input.size())) return "read count " + std::to_string(read);
  // The reports are built even after a partial read, so they must cope with whatever the record
  // then holds.
  if (std::string broken = CheckReports(pilot, input, reports); !broken.empty()) return broken;

  std::array<std::uint8_t, kNameSize> name{};
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The name and rating depend on the length alone, so a finding repeats from its input. The
    // cast keeps the low byte: at length 40 the first name byte is 280 - 256 = 24. The values need
    // not be printable or a rating the game would give.
    name[i] = static_cast<std::uint8_t>(input.size() * 7 + i * 31);
  }
  const auto rating = static_cast<std::uint8_t>(input.size());
  if (const unsigned written = WritePilotFields(path, name, rating); written != 0) {
    return "write count " + std::to_string(written);
  }
  // The file as it must be: the input, grown with zeros to hold the rating, name and rating
  // in place, and a 13th name character gone where the name changed; compared whole.
  test::Bytes expected = input;
  // A 5-byte input must grow to 8999 bytes; one already longer keeps its length and its tail.
  expected.resize(std::max<std::size_t>(input.size(), kRatingOffset + 1), 0);
  // The length is tested first so that std::equal does not read past a short input. Such an input
  // counts as changed.
  const bool nameChanges = input.size() <= kNameThirteenthOffset ||
                           !std::equal(name.begin(), name.end(), input.begin() + kNameOffset);
  // A shorter input needs nothing here, as the resize has already put a zero at this offset. When
  // the name stays the same, the byte must survive the save.
  if (input.size() > kNameThirteenthOffset && nameChanges) expected[kNameThirteenthOffset] = 0;
  std::copy(name.begin(), name.end(), expected.begin() + kNameOffset);
  expected[kRatingOffset] = rating;
  const test::Bytes after = test::ReadBytes(path);
  // Equal lengths are established first; std::mismatch below then cannot run past the end of
  // expected.
  if (after.size() != expected.size()) return "length after save " + std::to_string(after.size());
  if (after != expected) {
    const auto differs = std::mismatch(after.begin(), after.end(), expected.begin()).first;
    return "byte " + std::to_string(differs - after.begin()) + " changed";
  }
  return {};
}

std::string CheckSettingsFile(const Input& input) {
  const std::string cfg = InScratch("quorvex.cfg");
  test::WriteBytes(cfg, input);
  const std::string before = test::CurrentDir();
  std::filesystem::current_path(ScratchDir());
  // Failures are collected here instead of returned at once, so that control reaches the line that
  // restores the current folder.
  std::string broken;
  // A short file is replaced by a new record; a whole one is only read.
  const bool rewritten = input.size() < kSettingsRecordSize;
  const LoadedSettings loaded = LoadSettings(cfg, true, false);
  const Settings& settings = loaded.Values;
  if (!loaded.WriteFailure.empty()) {
    broken = "new record not written: " + loaded.WriteFailure;
  } else if (rewritten) {
    // The replacement record must name the current folder, which was set to the scratch folder
    // above, with the flags 1 and 0.
    if (test::ReadBytes(cfg) != test::SettingsRecordBytes(ScratchDir(), 1, 0)) {
      broken = "new record";
    }
  } else if (test::ReadBytes(cfg) != input ||
             settings.Directory != std::string(input.begin() + kDirectoryTextOffset,
                                               input.begin() + kDirectoryTextOffset +
                                                   input[kDirectoryLengthOffset]) ||
             settings.CustomOnly != (input[kCustomOnlyOffset] != 0) ||
             settings.SkipEmpty != (input[kSkipEmptyOffset] != 0)) {
    // Covers both a file altered by loading and a wrong value. Any nonzero flag byte must load as
    // true, so 2 and 255 count the same as 1.
    broken = "record read back";
  }
  if (broken.empty()) {
    // Saving is tried only after a good load. The expected record is built from the loaded bools,
    // so a flag byte that was 255 must come back as 1.
    if (const std::string failed =
            SaveSettings(cfg, settings.Directory, settings.CustomOnly, settings.SkipEmpty);
        !failed.empty()) {
      broken = "not saved: " + failed;
    } else if (test::ReadBytes(cfg) != test::SettingsRecordBytes(settings.Directory,
                                                                 settings.CustomOnly,
                                                                 settings.SkipEmpty)) {
      broken = "saved record";
    }
  }
  std::filesystem::current_path(before);
  return broken;
}

std::string CheckReportText(const Input& input) {
  const std::string text(input.begin(), input.end());
  const auto lines = SplitReportText(text);
  // Joining must restore the exact bytes, so the kind of each line break, and whether the text
  // ends with one, has to survive the split.
  if (JoinReportLines(lines) != text) return "split and join";
  const std::string path = InScratch("report.txt");
  SaveReportText(lines, path);
  if (test::ReadBytes(path) != input) return "saved text";
  return {};
}

namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Only backslash and quote are escaped: D:\Lib becomes "D:\\Lib". Line breaks go out as they
    // are.
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

// The entries of `block` as the format writes them.
std::string Written(const KeyValue& block) {
  // Only the children are written, not the key of the block itself, so passing the root gives the
  // top-level entries. A nested block recurses between its braces.
  std::string text;
  for (const KeyValue& entry : block.Children) {
    text += Quoted(entry.Key);
    text += entry.IsBlock ? " {\n" + Written(entry) + "}\n" : " " + Quoted(entry.Value) + "\n";
  }
  return text;
}

// Order counts: the same entries in another sequence are not equal. Comparing the child counts
// first keeps the index loop within both lists.
bool SameEntries(const KeyValue& a, const KeyValue& b) {
  if (a.Key != b.Key || a.Value != b.Value || a.IsBlock != b.IsBlock ||
      a.Children.size() != b.Children.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.Children.size(); ++i) {
    if (!SameEntries(a.Children[i], b.Children[i])) return false;
  }
  return true;
}

}  // namespace

std::string CheckKeyValues(const Input& input) {
  const std::string text(input.begin(), input.end());
  const KeyValuesParse parse = ParseKeyValues(text);
  if (!parse.Error.empty()) {
    const long lines = 1 + std::count(text.begin(), text.end(), '\n');
    long line = 0;
    if (std::sscanf(parse.Error.c_str(), "line %ld: ", &line) != 1 || line < 1 || line > lines) {
      return "error without its line: " + parse.Error;
    }
    // Refusing the input is a valid outcome once the error names a line that exists.
    return {};
  }
  // Entries are compared, not text, because spacing, comments and quoting may differ from the
  // input.
  const KeyValuesParse again = ParseKeyValues(Written(parse.Root));
  if (!again.Error.empty()) return "written out, it did not read: " + again.Error;
  if (!SameEntries(parse.Root, again.Root)) return "written out, it read as other entries";
  return {};
}

std::vector<std::pair<std::string, Input>> PilotFileSeeds() {
  std::vector<std::pair<std::string, Input>> seeds;
  for (const std::size_t length :
       {std::size_t{0}, std::size_t{5}, std::size_t{11}, std::size_t{12}, std::size_t{8998},
        std::size_t{8999}, std::size_t{98506}, std::size_t{98507}, std::size_t{kTablesEnd},
        std::size_t{kGamePilotFileSize}}) {
    // The length doubles as the seed, which gives each image its own pattern. Fields past the end
    // of a short image are dropped, so the same calls serve them all.
    test::PilotImage image(length, static_cast<std::uint32_t>(length));
    image.Name("Seed").Rating(static_cast<std::uint8_t>(length % 26));
    // The scores include a negative one and the largest signed 32-bit value; the times 65535 and
    // 65536 lie on either side of the 16-bit limit.
    image.Mission(MissionCategory::RebelTraining, 1, 1500, 125)
        .Mission(MissionCategory::RebelMelee, 12, -1, 65535)
        .Mission(MissionCategory::ImperialCombat, 250, 2147483647, 65536);
    seeds.emplace_back("length-" + std::to_string(length), image.Bytes());
  }
  return seeds;
}

std::vector<std::pair<std::string, Input>> SettingsFileSeeds() {
  // Works both ways: it cuts the record to 100 bytes for one seed and extends it to 400 with 'z'
  // for another.
  auto padded = [](test::Bytes bytes, std::size_t length) {
    bytes.resize(length, 'z');
    return bytes;
  };
  // The explicit length 6 keeps the zero byte and the x after it, where a plain literal would stop
  // at /tmp. Flags of 2 and 255 test that any nonzero byte means true.
  return {
      {"empty", {}},
      {"root", test::SettingsRecordBytes("/", 0, 1)},
      {"stay", test::SettingsRecordBytes("", 1, 0)},
      {"missing-folder", test::SettingsRecordBytes("/nonexistent/quorvex", 2, 255)},
      {"zero-byte", test::SettingsRecordBytes(std::string("/tmp\0x", 6), 0, 1)},
      {"short", padded(test::SettingsRecordBytes("/", 0, 1), 100)},
      {"long", padded(test::SettingsRecordBytes("/tmp/", 1, 1), 400)},
  };
}

std::vector<std::pair<std::string, Input>> ReportTextSeeds() {
  auto bytes = [](const std::string& text) { return Input(text.begin(), text.end()); };
  PilotRecord pilot;
  pilot.Name = NameBytes("Seed");
  // The last seed mixes CR LF, lone CR and lone LF, and includes an empty line.
  return {
      {"empty", {}},
      {"report", bytes(JoinReportLines(
                     BuildMissionReport(pilot, MissionCategory::RebelCombat, false, false)))},
      {"line-breaks", bytes("A\r\nB\rC\nD\r\n\r\n")},
  };
}

std::vector<std::pair<std::string, Input>> KeyValuesSeeds() {
  auto bytes = [](const std::string& text) { return Input(text.begin(), text.end()); };
  // Between them the seeds cover nested blocks, CR LF line ends, an escaped backslash, a comment
  // and a block written on one line.
  return {
      {"libraryfolders",
       bytes("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/k/.steam\"\n"
             "\t\t\"apps\"\n\t\t{\n\t\t\t\"361690\"\t\t\"612345\"\n\t\t}\n\t}\n}\n")},
      {"older-libraryfolders",
       bytes("\"LibraryFolders\"\r\n{\r\n\t\"1\"\t\t\"D:\\\\Lib\"\r\n}\r\n")},
      {"appmanifest", bytes("// made by Steam\n\"AppState\" { \"appid\" \"361690\" "
                            "\"installdir\" \"STAR WARS X-Wing vs TIE Fighter\" }\n")},
  };
}

std::string CheckReview(const Input& input) {
  const CareerRead read = DecodeCareer(input.data(), input.size());
  if (read.Complete() != (input.size() >= kCareerFileSize)) return "complete at another length";
  // The review also runs on an incomplete read, so Pilot must be set for every length.
  const Review review = ReviewCareer(*read.Pilot);
  std::int64_t best = 0;
  for (const FlownMission& mission : review.Flown) {
    if (mission.Record.Flown == 0) return "a mission never flown listed as flown";
    best += mission.Record.BestScore;
  }
  if (best != review.BestScores) return "the best scores' sum";
  for (const ReviewFlag& flag : review.Flags) {
    if (flag.Words.empty()) return "a flag without words";
  }
  const std::vector<std::string> args = {
      "quorvex-cli",           "review", "-",           "--battle",
      "imperial-training:1-4", "--once", "--completed", "--no-friendly-kills"};
  std::string out;
  std::string err;
  const std::string bytes(input.begin(), input.end());
  const int status = cli::RunCli(args, out, err, bytes, ScratchDir(), false, {});
  // Stricter than Complete above: a longer input decodes as complete, yet the command must refuse
  // it, with a message and no partial output.
  if (input.size() != kCareerFileSize) {
    return status == cli::kExitFileFailed && out.empty() && !err.empty() ? "" : "a part reviewed";
  }
  // Arbitrary career bytes may pass or fail the rules given, so both statuses are accepted.
  if (status != cli::kExitSuccess && status != cli::kExitRuleFailed) {
    return "status " + std::to_string(status) + ": " + err;
  }
  if (ValidUtf8(out) != out) return "text that is not UTF-8";
  std::size_t start = 0;
  for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    std::size_t columns = 0;
    for (std::size_t i = start; i < end; ++i) {
      // Counts every byte except UTF-8 continuation bytes (10xxxxxx), which gives characters: é,
      // stored as C3 A9, adds one column.
      columns += (static_cast<unsigned char>(out[i]) & 0xC0) != 0x80;
    }
    if (columns > 80) return "a line of " + std::to_string(columns) + " columns";
  }
  // After the loop, start is just past the last line break, so it equals the size only if nothing
  // follows that break.
  return start == out.size() ? "" : "text that does not end its last line";
}

std::vector<std::pair<std::string, Input>> ReviewSeeds() {
  // The short seed ends at 9110, four bytes into the 32-byte text field at 9106. In the wide seed,
  // 13 of 14 and 31 of 32 bytes are filled, which leaves one closing zero in each field.
  const Input club = test::ClubBattlePilot().Bytes();
  std::vector<std::pair<std::string, Input>> seeds = {
      {"club-battle", club},
      {"new", test::CareerImage().Bytes()},
      {"short", Input(club.begin(), club.begin() + 9110)},
  };
  // Names and a rank name of the set's widest characters, with no space to wrap at.
  seeds.emplace_back("wide-names", test::ClubBattlePilot()
                                       .Text(0, 14, std::string(13, '\xE9'))
                                       .Text(9106, 32, std::string(31, '\x80'))
                                       .Bytes());
  return seeds;
}

}  // namespace quorvex::fuzz
