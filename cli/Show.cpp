// quorvex-cli show: each pilot's name and rating, a line or a json object each.
#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Output.h"
#include "pilot/MissionReport.h"

namespace quorvex::cli {
namespace {

void AppendTextLine(std::string& line, std::string_view path, const PilotRecord& pilot) {
  line += PathField(path);
  line += '\t';
  AppendTextNameAndRating(line, pilot);
  // The last column is fixed at 0 because ReadPilot returns false when DecodePilotStart gives more
  // than 0, so no such pilot gets a line.
  line += "\t0\n";
}

void AppendJsonObject(std::string& object, std::string_view path, const PilotRecord& pilot) {
  JsonObject(object, 4)
      .String("file", ShownPath(path))
      .Pilot(pilot)
      .Number("failedSteps", 0)
      .Close();
}

}  // namespace

int RunShow(Run& run, const Arguments& args) {
  const Format format = FormatOf(args.Value("--format")).value_or(Format::Text);
  // Owned here until the function returns, since Run::OutputTo keeps only a bare pointer to its
  // file.
  std::unique_ptr<OutputFile> output;
  if (const auto status = SendOutput(run, args, output)) return *status;
  Listing listing(run, format);
  for (const std::string_view path : args.Files) {
    PilotRecord pilot;
    // ReadPilot has already told the reason and set the failing status, so the other files are
    // still listed.
    if (!run.ReadPilot(path, pilot)) continue;
    if (listing.Json()) {
      AppendJsonObject(listing.Next(), path, pilot);
    } else {
      AppendTextLine(listing.Next(), path, pilot);
    }
    // A failed output ends the loop, leaving the remaining files unread.
    if (!listing.Commit()) return run.Status();
  }
  return listing.End();
}

}  // namespace quorvex::cli
