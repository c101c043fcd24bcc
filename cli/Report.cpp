// quorvex-cli report: the missions of each pilot in the chosen categories, as the window lists
// them, in text, the window's txt bytes, csv or json.
#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Output.h"
#include "pilot/MissionReport.h"

namespace quorvex::cli {
namespace {

struct ReportOptions {
  // Reported in this order with repeats kept: RunReport appends what each --category token stands
  // for and drops nothing, so a category named twice comes out twice.
  std::vector<MissionCategory> categories;
  bool customOnly = false;
  bool skipEmpty = false;
  Format format = Format::Text;
};

// One category's report as the window lists it, but for the name, in UTF-8; after a heading
// that begins with `heading` (the path's part, made once a file), unless that is empty.
void AppendTextReport(std::string& text, std::string_view heading, std::string_view nameLine,
                      const PilotRecord& pilot, MissionCategory category,
                      const ReportOptions& options) {
  const auto missions = ListedMissions(pilot, category, options.customOnly, options.skipEmpty);
  Row row(text);
  if (!heading.empty()) row << heading << DisplayName(category) << '\n';
  row << nameLine << "Total Score: ";
  row.Decimal(ReportTotal(missions)) << '\n';
  for (const ListedMission& mission : missions) row.MissionLine(mission) << '\n';
}

// The csv rows of one category; `fileAndName` is the first two fields and their commas.
void AppendCsvRows(std::string& text, const std::string& fileAndName, const PilotRecord& pilot,
                   MissionCategory category, const ReportOptions& options) {
  const std::string_view token = CategoryToken(category);
  Row row(text);
  for (const ListedMission& mission :
       ListedMissions(pilot, category, options.customOnly, options.skipEmpty)) {
    // `fileAndName` already ends in a comma, so the token follows it directly. A category with no
    // listed missions adds no row.
    row << fileAndName << token << ',';
    row.Decimal(mission.Number) << ',';
    row.Decimal(mission.Score) << ',';
    row.Decimal(PrintedSeconds(mission.BestTime)) << ',';
    row.Time(mission.BestTime) << "\r\n";
  }
}

// One category's report as a json object, eight spaces in.
void AppendJsonReport(std::string& out, const PilotRecord& pilot, MissionCategory category,
                      const ReportOptions& options) {
  const auto missions = ListedMissions(pilot, category, options.customOnly, options.skipEmpty);
  JsonObject fields(out, 8);
  fields.String("category", CategoryToken(category)).Number("total", ReportTotal(missions));
  if (missions.empty()) {
    fields.Key("missions") += "[]";
    fields.Close();
    return;
  }
  fields.Key("missions") += "[\n";
  Row row(out);
  bool first = true;
  for (const ListedMission& mission : missions) {
    row << (first ? "          {\n            \"mission\": "
                  : ",\n          {\n            \"mission\": ");
    first = false;
    row.Decimal(mission.Number) << ",\n            \"score\": ";
    row.Decimal(mission.Score) << ",\n            \"bestTimeSeconds\": ";
    row.Decimal(PrintedSeconds(mission.BestTime)) << ",\n            \"bestTime\": \"";
    row.Time(mission.BestTime) << "\"\n          }";
  }
  row.End();
  out += "\n        ]";
  fields.Close();
}

// One file's reports as a json object, two spaces in.
void AppendJsonObject(std::string& object, std::string_view path, const PilotRecord& pilot,
                      const ReportOptions& options) {
  JsonObject fields(object, 4);
  fields.String("file", ShownPath(path)).Pilot(pilot);
  fields.Key("reports") += "[\n";
  bool first = true;
  for (const MissionCategory category : options.categories) {
    if (!first) object += ",\n";
    first = false;
    AppendJsonReport(object, pilot, category, options);
  }
  object += "\n    ]";
  fields.Close();
}

// Each file's rows go out once that file is read, so that memory does not grow with them.
void Report(Run& run, const FileList& files, const ReportOptions& options) {
  const bool headed = files.size() * options.categories.size() > 1;
  if (options.format == Format::Csv &&
      !run.Out("file,name,category,mission,score,best_time_seconds,best_time\r\n")) {
    return;
  }
  Listing all(run, options.format);
  std::string fileAndName;
  std::string heading;
  std::string nameLine;
  for (const std::string_view path : files) {
    PilotRecord pilot;
    if (!run.ReadPilot(path, pilot)) continue;
    bool written = true;
    switch (options.format) {
      case Format::Markdown:  // not one of report's formats
      case Format::Html:
      case Format::Text:
        heading.clear();
        if (headed) heading.append("== ").append(PathField(path)).append(": ");
        nameLine = Escaped(NameUtf8(pilot));
        nameLine += '\n';
        for (const MissionCategory category : options.categories) {
          AppendTextReport(run.Pending(), heading, nameLine, pilot, category, options);
        }
        written = run.Commit();
        break;
      case Format::Txt:
        written =
            run.Out(JoinReportLines(BuildMissionReport(pilot, options.categories.front(),
                                                       options.customOnly, options.skipEmpty)),
                    true);
        break;
      case Format::Csv: {
        fileAndName.clear();
        AppendCsvField(fileAndName, ShownPath(path));
        fileAndName += ',';
        AppendCsvField(fileAndName, NameUtf8(pilot));
        fileAndName += ',';
        for (const MissionCategory category : options.categories) {
          AppendCsvRows(run.Pending(), fileAndName, pilot, category, options);
        }
        written = run.Commit();
        break;
      }
      case Format::Json:
        AppendJsonObject(all.Next(), path, pilot, options);
        written = all.Commit();
        break;
    }
    if (!written) return;
  }
  all.End();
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
  // This format names neither file nor category, so it has room for a single report. The token all
  // counts as one in tokens.size(), which is why it is ruled out by name.
  if (options.format == Format::Txt &&
      (args.Files.size() != 1 || tokens.size() != 1 || tokens.front() == kAllCategoriesToken)) {
    return run.Usage("--format txt needs exactly one FILE and one --category other than all");
  }
  // Declared here because `run` keeps a plain pointer to it: it must live until Report has
  // returned. Its destructor removes the temporary file if the output was never finished.
  std::unique_ptr<OutputFile> output;
  if (const auto status = SendOutput(run, args, output)) return *status;
  Report(run, args.Files, options);
  return run.Status();
}

}  // namespace quorvex::cli
