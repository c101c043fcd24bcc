// quorvex-cli report: the missions of each pilot in the chosen categories, as the window lists
// them, in text, the window's txt bytes, csv or json.
#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Output.h"
#include "pilot/MissionReport.h"

namespace quorvex::cli {
namespace {

struct ReportOptions {
  std::vector<MissionCategory> categories;
  bool customOnly = false;
  bool skipEmpty = false;
  Format format = Format::Text;
};

void AppendTextReport(std::string& text, const std::string& path, const PilotRecord& pilot,
                      MissionCategory category, const ReportOptions& options, bool headed) {
  if (headed) text += "== " + PathField(path) + ": " + std::string(DisplayName(category)) + "\n";
  const auto lines = BuildMissionReport(pilot, category, options.customOnly, options.skipEmpty);
  // The report's first line is the name, in Windows-1252: this format's name is UTF-8.
  text += Escaped(NameUtf8(pilot)) + "\n";
  for (std::size_t i = 1; i < lines.size(); ++i) text += lines[i] + "\n";
}

// The csv rows of one category; `fileAndName` is the first two fields and their commas.
void AppendCsvRows(std::string& text, const std::string& fileAndName, const PilotRecord& pilot,
                   MissionCategory category, const ReportOptions& options) {
  std::string prefix = fileAndName;
  prefix += CategoryToken(category);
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
    AppendTime(text, mission.BestTime);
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
  return {{"category", std::string(CategoryToken(category))},
          {"total", ReportTotal(missions)},
          {"missions", std::move(listed)}};
}

// Each file's rows go out once that file is read, so that memory does not grow with them.
void Report(Run& run, const std::vector<std::string>& files, const ReportOptions& options) {
  const bool headed = files.size() * options.categories.size() > 1;
  if (options.format == Format::Csv &&
      !run.Out("file,name,category,mission,score,best_time_seconds,best_time\r\n")) {
    return;
  }
  JsonArray all(run);
  std::string text;
  for (const std::string& path : files) {
    PilotRecord pilot;
    if (!run.ReadPilot(path, pilot)) {
      // A txt report of a file that failed is no report: an earlier output file stays.
      if (options.format == Format::Txt) return;
      continue;
    }
    text.clear();
    std::string fileAndName;
    if (options.format == Format::Csv) {
      AppendCsvField(fileAndName, ShownPath(path));
      fileAndName += ',';
      AppendCsvField(fileAndName, NameUtf8(pilot));
      fileAndName += ',';
    }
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
          AppendCsvRows(text, fileAndName, pilot, category, options);
          break;
        case Format::Json:
          reports.push_back(JsonReport(pilot, category, options));
          break;
      }
    }
    const bool written = options.format == Format::Json
                             ? all.Add({{"file", ShownPath(path)},
                                        {"name", NameUtf8(pilot)},
                                        {"rating", pilot.Rating},
                                        {"ratingName", RatingNameJson(pilot.Rating)},
                                        {"reports", std::move(reports)}})
                             : run.Out(text, options.format == Format::Txt);
    if (!written) return;
  }
  if (options.format == Format::Json && !all.Close()) return;
  run.FinishOutput();
}

}  // namespace

int RunReport(Run& run, const Arguments& args) {
  ReportOptions options;
  options.format = FormatOf(args.Value("--format")).value_or(Format::Text);
  options.customOnly = args.Given("--custom-only");
  options.skipEmpty = args.Given("--skip-empty");
  const std::vector<std::string> tokens = args.All("--category");
  for (const std::string& token : tokens) {
    const std::vector<MissionCategory> categories = CategoriesOf(token);
    options.categories.insert(options.categories.end(), categories.begin(), categories.end());
  }
  if (options.format == Format::Txt &&
      (args.Files.size() != 1 || tokens.size() != 1 || tokens.front() == kAllCategoriesToken)) {
    return run.Usage("--format txt needs exactly one FILE and one --category other than all");
  }
  std::unique_ptr<OutputFile> output;
  if (const auto status = SendOutput(run, args, output)) return *status;
  Report(run, args.Files, options);
  return run.Status();
}

}  // namespace quorvex::cli
