// quorvex-cli locate: the folders holding the game, where each was found, and its pilots; the
// places that gave nothing, and why, on standard error.
#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Output.h"
#include "game/GameFinder.h"

namespace quorvex::cli {
namespace {

constexpr char kUnread[] = "not a complete pilot file";

// Carries over only the name and rating, which is all that the shared formatting functions called
// here read of a pilot.
PilotRecord RecordOf(const FoundPilot& found) {
  PilotRecord pilot;
  pilot.Name = found.Name;
  pilot.Rating = found.Rating;
  return pilot;
}

// Every line has six tab-separated fields: folder, source, file, name, rating and rating name. A
// game without pilots still gets one line, its last four fields empty. For a file that could not
// be read, name and rating stay empty and the last field holds kUnread.
void AppendTextLines(std::string& lines, const FoundGame& game) {
  const std::string start = PathField(game.Folder) + '\t' + PathField(game.Source) + '\t';
  if (game.Pilots.empty()) lines += start + "\t\t\t\n";
  for (const FoundPilot& found : game.Pilots) {
    lines += start + PathField(found.FileName) + '\t';
    if (!found.Read) {
      lines += std::string("\t\t") + kUnread + "\n";
      continue;
    }
    AppendTextNameAndRating(lines, RecordOf(found));
    lines += '\n';
  }
}

// `fields` writes to the same string as `object`, so the array is appended directly after its key,
// and Close must wait until the array has ended. Each pilot takes one line, six spaces in.
void AppendJsonObject(std::string& object, const FoundGame& game) {
  JsonObject fields(object, 4);
  fields.String("folder", ShownPath(game.Folder)).String("source", ShownPath(game.Source));
  fields.Key("pilots") += "[";
  bool first = true;
  for (const FoundPilot& found : game.Pilots) {
    object += first ? "\n      {\"file\": " : ",\n      {\"file\": ";
    first = false;
    AppendJsonString(object, ShownPath(found.FileName));
    if (found.Read) {
      const PilotRecord pilot = RecordOf(found);
      object += ", \"name\": ";
      AppendJsonString(object, NameUtf8(pilot));
      object += ", \"rating\": ";
      AppendDecimal(object, pilot.Rating);
      object += ", \"ratingName\": ";
      AppendJsonRatingName(object, pilot.Rating);
    } else {
      // The keys stay, with null values, so that each pilot has the same four whether its file was
      // read or not.
      object += ", \"name\": null, \"rating\": null, \"ratingName\": null";
    }
    object += "}";
  }
  // With no pilots the bracket closes at once, giving "[]"; otherwise it goes on its own line,
  // level with the keys.
  object += first ? "]" : "\n    ]";
  fields.Close();
}

}  // namespace

int RunLocate(Run& run, const Arguments& args) {
  const Format format = FormatOf(args.Value("--format")).value_or(Format::Text);
  std::unique_ptr<OutputFile> output;
  // Comes before the search, so an --output that cannot be used ends the run before any folder is
  // looked at. `output` lives to the end of the function, as it holds the file.
  if (const auto status = SendOutput(run, args, output)) return *status;
  const GameSearch search = FindGames(run.Surroundings().places);
  // Those a player can mend; a place simply not there is news only to who asks.
  for (const SkippedSource& skipped : search.Skipped) {
    if (skipped.Unreadable || args.Given("--verbose")) {
      run.Tell("skipped " + ShownPath(skipped.Source) + ": " + ShownPath(skipped.Reason));
    }
  }
  Listing listing(run, format);
  for (const FoundGame& game : search.Games) {
    if (listing.Json()) {
      AppendJsonObject(listing.Next(), game);
    } else {
      AppendTextLines(listing.Next(), game);
    }
    // Once the output has failed, the remaining games are not formatted.
    if (!listing.Commit()) return run.Status();
  }
  // A failed output decides the status ahead of the number of games found. An empty search still
  // gets here, so json prints "[]" even when the status is 1.
  if (listing.End() != kExitSuccess) return run.Status();
  // As grep: 1 when nothing was found.
  return search.Games.empty() ? kExitFileFailed : kExitSuccess;
}

}  // namespace quorvex::cli
