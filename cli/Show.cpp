// quorvex-cli show: each pilot's name and rating, a line or a json object each.
#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Output.h"
#include "pilot/MissionReport.h"

namespace quorvex::cli {
namespace {

void AppendTextLine(std::string& line, std::string_view path, const PilotRecord& pilot) {
  // The path field comes first and the failed steps last, here a fixed 0; what lies between is
  // left to the call below, so the tabs written here must fit around it.
  line += PathField(path);
  line += '\t';
  AppendTextNameAndRating(line, pilot);
  line += "\t0\n";
}

void AppendJsonObject(std::string& object, std::string_view path, const PilotRecord& pilot) {
  AppendJsonPilotOpening(object, path, pilot);
  AppendJsonKey(object, 4, "failedSteps");
  object += "0\n  }";
}

}  // namespace

int RunShow(Run& run, const Arguments& args) {
  const Format format = FormatOf(args.Value("--format")).value_or(Format::Text);
  std::unique_ptr<OutputFile> output;
  if (const auto status = SendOutput(run, args, output)) return *status;
  JsonArray all(run);
  for (const std::string_view path : args.Files) {
    PilotRecord pilot;
    // A pilot that can't be read gets no line or object, and the loop goes on to the next path.
    if (!run.ReadPilot(path, pilot)) continue;
    if (format == Format::Json) {
      AppendJsonObject(all.Next(), path, pilot);
    } else {
      AppendTextLine(run.Pending(), path, pilot);
    }
    if (!run.Commit()) return run.Status();
  }
  // Close runs only for json, so text output never gets the array's end.
  if (format == Format::Json && !all.Close()) return run.Status();
  run.EndOutput();
  return run.Status();
}

}  // namespace quorvex::cli
