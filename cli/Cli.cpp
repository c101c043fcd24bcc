#include "cli/Cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "pilot/IoError.h"
#include "pilot/MissionReport.h"
#include "pilot/OsFile.h"
#include "pilot/PilotFile.h"
#include "pilot/Version.h"
#include "pilot/Windows1252.h"

namespace quorvex::cli {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kProgram[] = "quorvex-cli";
constexpr char kAllCategoriesToken[] = "all";
constexpr std::size_t kNameCharacters = kNameSize;
constexpr int kHighestRating = 24;

// What the output is made as; the tokens are --format's.
enum class Format { Text, Txt, Csv, Json };

struct FormatToken {
  std::string_view Token;
  Format Value;
};

constexpr std::array<FormatToken, 4> kFormatTokens = {{
    {"text", Format::Text},
    {"txt", Format::Txt},
    {"csv", Format::Csv},
    {"json", Format::Json},
}};

// The tokens of `formats`, for --format's check.
std::vector<std::string> FormatChoices(std::initializer_list<Format> formats) {
  std::vector<std::string> choices;
  for (const Format format : formats) {
    for (const FormatToken& entry : kFormatTokens) {
      if (entry.Value == format) choices.emplace_back(entry.Token);
    }
  }
  return choices;
}

Format FormatOf(std::string_view token) {
  for (const FormatToken& entry : kFormatTokens) {
    if (entry.Token == token) return entry.Value;
  }
  return Format::Text;
}

struct CategoryToken {
  std::string_view Token;
  MissionCategory Category;
};

constexpr std::array<CategoryToken, kCategoryCount> kCategoryTokens = {{
    {"rebel-training", MissionCategory::RebelTraining},
    {"rebel-melee", MissionCategory::RebelMelee},
    {"rebel-combat", MissionCategory::RebelCombat},
    {"imperial-training", MissionCategory::ImperialTraining},
    {"imperial-melee", MissionCategory::ImperialMelee},
    {"imperial-combat", MissionCategory::ImperialCombat},
}};

std::string_view TokenOf(MissionCategory category) {
  for (const CategoryToken& entry : kCategoryTokens) {
    if (entry.Category == category) return entry.Token;
  }
  return {};
}

// One run's output and the status it ends with.
struct Run {
  std::string& out;
  std::string& err;
  int status = kExitSuccess;

  void Fail(const std::string& file, const std::string& reason) {
    err += std::string(kProgram) + ": " + file + ": " + reason + "\n";
    status = kExitFileFailed;
  }
};

// Reads `path` into `pilot`; on failure says why and returns false. A file that cannot be
// opened gets the program's message for the cause, one that reads short its count.
bool ReadPilot(Run& run, const std::string& path, PilotRecord& pilot) {
  {
    os::File probe;
    if (const os::OsError error = probe.OpenExisting(path); error.Failed()) {
      run.Fail(path, IoError::FromOs(error).what());
      return false;
    }
  }
  if (const unsigned failed = ReadPilotFile(path, pilot); failed > 0) {
    run.Fail(path, std::to_string(failed) + " errors while loading file");
    return false;
  }
  return true;
}

std::string NameUtf8(const PilotRecord& pilot) {
  return Windows1252ToUtf8(NameText(pilot.Name));
}

Json RatingNameJson(std::uint8_t rating) {
  const auto name = RatingName(rating);
  return name ? Json(std::string(*name)) : Json(nullptr);
}

std::string DumpJson(const Json& json) {
  // A path need not be valid UTF-8; such bytes become U+FFFD rather than an exception.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
void AppendCsvField(std::string& row, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    row += field;
    return;
  }
  row += '"';
  for (const char c : field) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

// Whether the output names one of the inputs: that would destroy it while it is read.
bool OutputIsAnInput(const std::string& output, const std::vector<std::string>& files) {
  return std::any_of(files.begin(), files.end(),
                     [&](const std::string& file) { return os::SameFile(output, file); });
}

// Writes what was made to --output, or leaves it for standard output.
void Deliver(Run& run, std::string text, const std::string& output) {
  if (output.empty()) {
    run.out += text;
    return;
  }
  try {
    SaveText(text, output);
  } catch (const std::exception& error) {
    run.err += std::string(kProgram) + ": " + error.what() + "\n";
    run.status = kExitFileFailed;
  }
}

void Show(Run& run, const std::vector<std::string>& files, Format format,
          const std::string& output) {
  std::string text;
  Json all = Json::array();
  for (const std::string& path : files) {
    PilotRecord pilot;
    if (!ReadPilot(run, path, pilot)) continue;
    if (format == Format::Json) {
      all.push_back({{"file", path},
                     {"name", NameUtf8(pilot)},
                     {"rating", pilot.Rating},
                     {"ratingName", RatingNameJson(pilot.Rating)},
                     {"failedSteps", 0}});
      continue;
    }
    const auto ratingName = RatingName(pilot.Rating);
    text += path + "\t" + NameUtf8(pilot) + "\t" + std::to_string(pilot.Rating) + "\t" +
            std::string(ratingName ? *ratingName : "none") + "\t0\n";
  }
  Deliver(run, format == Format::Json ? DumpJson(all) : text, output);
}

struct ReportOptions {
  std::vector<MissionCategory> categories;
  bool customOnly = false;
  bool skipEmpty = false;
  Format format = Format::Text;
};

void AppendTextReport(std::string& text, const std::string& path, const PilotRecord& pilot,
                      MissionCategory category, const ReportOptions& options, bool headed) {
  if (headed) text += "== " + path + ": " + std::string(DisplayName(category)) + "\n";
  const auto lines = BuildMissionReport(pilot, category, options.customOnly, options.skipEmpty);
  // The window shows the name line in Windows-1252; the rest is ASCII.
  text += NameUtf8(pilot) + "\n";
  for (std::size_t i = 1; i < lines.size(); ++i) text += lines[i] + "\n";
}

void AppendCsvRows(std::string& text, const std::string& path, const PilotRecord& pilot,
                   MissionCategory category, const ReportOptions& options) {
  std::string prefix;
  AppendCsvField(prefix, path);
  prefix += ',';
  AppendCsvField(prefix, NameUtf8(pilot));
  prefix += ',';
  prefix += TokenOf(category);
  prefix += ',';
  for (const ListedMission& mission :
       ListedMissions(pilot, category, options.customOnly, options.skipEmpty)) {
    text += prefix;
    AppendDecimal(text, mission.Number);
    text += ',';
    AppendDecimal(text, mission.Score);
    text += ',';
    AppendDecimal(text, PrintedSeconds(mission.BestTime));
    text += ',';
    text += TimeText(mission.BestTime);
    text += "\r\n";
  }
}

Json JsonReport(const PilotRecord& pilot, MissionCategory category, const ReportOptions& options) {
  const auto missions = ListedMissions(pilot, category, options.customOnly, options.skipEmpty);
  Json listed = Json::array();
  for (const ListedMission& mission : missions) {
    listed.push_back({{"mission", mission.Number},
                      {"score", mission.Score},
                      {"bestTimeSeconds", PrintedSeconds(mission.BestTime)},
                      {"bestTime", TimeText(mission.BestTime)}});
  }
  return {{"category", std::string(TokenOf(category))},
          {"total", ReportTotal(missions)},
          {"missions", std::move(listed)}};
}

void Report(Run& run, const std::vector<std::string>& files, const ReportOptions& options,
            const std::string& output) {
  const bool headed = files.size() * options.categories.size() > 1;
  std::string text;
  if (options.format == Format::Csv) {
    text = "file,name,category,mission,score,best_time_seconds,best_time\r\n";
  }
  Json all = Json::array();
  for (const std::string& path : files) {
    PilotRecord pilot;
    if (!ReadPilot(run, path, pilot)) continue;
    Json reports = Json::array();
    for (const MissionCategory category : options.categories) {
      switch (options.format) {
        case Format::Text:
          AppendTextReport(text, path, pilot, category, options, headed);
          break;
        case Format::Txt:
          text = JoinReportLines(
              BuildMissionReport(pilot, category, options.customOnly, options.skipEmpty));
          break;
        case Format::Csv:
          AppendCsvRows(text, path, pilot, category, options);
          break;
        case Format::Json:
          reports.push_back(JsonReport(pilot, category, options));
          break;
      }
    }
    if (options.format == Format::Json) {
      all.push_back({{"file", path},
                     {"name", NameUtf8(pilot)},
                     {"rating", pilot.Rating},
                     {"ratingName", RatingNameJson(pilot.Rating)},
                     {"reports", std::move(reports)}});
    }
  }
  // A txt report of a file that failed is no report: nothing is written.
  if (options.format == Format::Txt && run.status != kExitSuccess) return;
  Deliver(run, options.format == Format::Json ? DumpJson(all) : text, output);
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// A rating given as 0-24 or as a name in any letter case.
std::optional<std::uint8_t> ParseRating(const std::string& text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
    if (value >= 0 && value <= kHighestRating) return static_cast<std::uint8_t>(value);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < RatingNames.size(); ++i) {
    if (Lowered(RatingNames[i]) == Lowered(text)) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

std::string ValidRatings() {
  std::string names;
  for (const std::string_view name : RatingNames)
    names += (names.empty() ? "" : ", ") + std::string(name);
  return "0 to 24, or one of: " + names;
}

// The number of characters of valid UTF-8 text.
std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void Set(Run& run, const std::string& path, const std::optional<std::string>& name,
         const std::optional<std::string>& ratingText) {
  std::optional<std::array<std::uint8_t, kNameSize>> nameBytes;
  if (name) {
    const std::optional<std::string> bytes = Utf8ToWindows1252(*name);
    if (!bytes)
      return run.Fail(path, "name \"" + *name + "\" has a character outside Windows-1252");
    if (CharacterCount(*name) > kNameCharacters) {
      return run.Fail(path, "name \"" + *name + "\" is longer than 12 characters");
    }
    nameBytes = NameBytes(*bytes);
  }
  std::optional<std::uint8_t> rating;
  if (ratingText) {
    rating = ParseRating(*ratingText);
    if (!rating)
      return run.Fail(path,
                      "unknown rating \"" + *ratingText + "\"; the ratings are " + ValidRatings());
  }
  PilotRecord pilot;
  if (!ReadPilot(run, path, pilot)) return;
  // What is not given is written back as it was read, every byte of the name included.
  const unsigned failed =
      WritePilotFields(path, nameBytes.value_or(pilot.Name), rating.value_or(pilot.Rating));
  if (failed > 0) run.Fail(path, std::to_string(failed) + " errors while saving file");
}

std::vector<std::string> CategoryChoices() {
  std::vector<std::string> choices;
  for (const CategoryToken& entry : kCategoryTokens) choices.emplace_back(entry.Token);
  choices.emplace_back(kAllCategoriesToken);
  return choices;
}

std::vector<MissionCategory> Categories(const std::vector<std::string>& tokens) {
  std::vector<MissionCategory> categories;
  for (const std::string& token : tokens) {
    if (token == kAllCategoriesToken) {
      categories.insert(categories.end(), kAllCategories.begin(), kAllCategories.end());
      continue;
    }
    for (const CategoryToken& entry : kCategoryTokens) {
      if (entry.Token == token) categories.push_back(entry.Category);
    }
  }
  return categories;
}

int Usage(Run& run, const std::string& message) {
  run.err += std::string(kProgram) + ": " + message + "\nRun with --help for more information.\n";
  return kExitUsage;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::string& out, std::string& err) {
  Run run{out, err};
  CLI::App app{"Reads and edits the pilot files (.plt) of XvT.", kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " + kVersion);
  app.require_subcommand(1);

  std::vector<std::string> files;
  std::string formatToken = "text";
  std::string output;

  CLI::App* show = app.add_subcommand("show", "Shows each pilot's name and rating.");
  show->add_option("FILE", files, "Pilot files")->required();
  show->add_option("--format", formatToken, "text (tab-separated, the default) or json")
      ->check(CLI::IsMember(FormatChoices({Format::Text, Format::Json})));
  show->add_option("--output", output, "Write to this file instead of standard output");

  std::vector<std::string> categoryTokens;
  ReportOptions options;
  CLI::App* report = app.add_subcommand("report", "Lists the score and best time of each mission.");
  report->add_option("FILE", files, "Pilot files")->required();
  report
      ->add_option("--category", categoryTokens,
                   "rebel-training, rebel-melee, rebel-combat, imperial-training, "
                   "imperial-melee, imperial-combat or all (the default); may be repeated")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(CLI::IsMember(CategoryChoices()));
  report->add_flag("--custom-only", options.customOnly, "Leave out the game's own missions");
  report->add_flag("--skip-empty", options.skipEmpty, "Leave out missions with 0 score and 0 time");
  report
      ->add_option("--format", formatToken,
                   "text (the default), txt (the window's Save TXT bytes), csv or json")
      ->check(CLI::IsMember(FormatChoices({Format::Text, Format::Txt, Format::Csv, Format::Json})));
  report->add_option("--output", output, "Write to this file instead of standard output");

  std::string setFile;
  std::optional<std::string> name;
  std::optional<std::string> rating;
  CLI::App* set = app.add_subcommand("set", "Writes a new name or rating into a pilot file.");
  set->add_option("FILE", setFile, "Pilot file")->required();
  set->add_option("--name", name, "The new name: at most 12 characters of Windows-1252");
  set->add_option("--rating", rating, "The new rating: 0 to 24 or its name, in any case");

  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    std::ostringstream printed;
    std::ostringstream failed;
    // Help and version are answers, not errors; every other code of CLI11's means usage.
    const int code = app.exit(error, printed, failed);
    out += printed.str();
    err += failed.str();
    return code == 0 ? kExitSuccess : kExitUsage;
  }

  if (!output.empty() && OutputIsAnInput(output, files)) {
    return Usage(run, "--output " + output + " is one of the input files");
  }
  const Format format = FormatOf(formatToken);
  if (*show) {
    Show(run, files, format, output);
  } else if (*report) {
    if (categoryTokens.empty()) categoryTokens.emplace_back(kAllCategoriesToken);
    options.categories = Categories(categoryTokens);
    options.format = format;
    if (format == Format::Txt && (files.size() != 1 || options.categories.size() != 1 ||
                                  categoryTokens.front() == kAllCategoriesToken)) {
      return Usage(run, "--format txt needs exactly one FILE and one --category other than all");
    }
    Report(run, files, options, output);
  } else if (*set) {
    Set(run, setFile, name, rating);
  }
  return run.status;
}

}  // namespace quorvex::cli
