// quorvex-cli show: each pilot's name and rating, a line or a json object each.
#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Output.h"

namespace quorvex::cli {

int RunShow(Run& run, const Arguments& args) {
  const Format format = FormatOf(args.Value("--format")).value_or(Format::Text);
  std::unique_ptr<OutputFile> output;
  if (const auto status = SendOutput(run, args, output)) return *status;
  JsonArray all(run);
  for (const std::string& path : args.Files) {
    PilotRecord pilot;
    if (!run.ReadPilot(path, pilot)) continue;
    bool written = false;
    if (format == Format::Json) {
      written = all.Add({{"file", ShownPath(path)},
                         {"name", NameUtf8(pilot)},
                         {"rating", pilot.Rating},
                         {"ratingName", RatingNameJson(pilot.Rating)},
                         {"failedSteps", 0}});
    } else {
      const auto ratingName = RatingName(pilot.Rating);
      written = run.Out(PathField(path) + "\t" + Escaped(NameUtf8(pilot)) + "\t" +
                        std::to_string(pilot.Rating) + "\t" +
                        std::string(ratingName ? *ratingName : "none") + "\t0\n");
    }
    if (!written) return run.Status();
  }
  if (format == Format::Json && !all.Close()) return run.Status();
  run.FinishOutput();
  return run.Status();
}

}  // namespace quorvex::cli
