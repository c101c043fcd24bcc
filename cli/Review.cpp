// quorvex-cli review: the whole career of each pilot as a squadron club's officer checks it,
// with the flags and the club's rules, in text, csv or json.
#include <cstdio>
#include <span>
#include <vector>

#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Output.h"
#include "os/Digest.h"
#include "pilot/Review.h"
#include "text/Windows1252.h"

namespace quorvex::cli {
namespace {

constexpr std::size_t kColumns = 80;
constexpr std::size_t kLabelWidth = 24;
constexpr std::string_view kSideNames[] = {"Rebel", "Imperial", "Blue", "Yellow"};
constexpr std::string_view kKindTitles[] = {"Training", "Melee", "Combat"};

std::string Utf8(std::string_view windows1252) {
  return Windows1252ToUtf8(windows1252);
}

std::string Decimal(std::int64_t value) {
  return std::to_string(value);
}

// Seconds as m:ss.
std::string Clock(std::int32_t seconds) {
  if (seconds < 0) return Decimal(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

// "1234 of 2041 shots (60.5%)": a percentage only where any were fired.
std::string OfWith(std::int64_t hits, std::int64_t of, std::string_view what) {
  std::string text = Decimal(hits) + " of " + Decimal(of) + " " + std::string(what);
  if (of > 0) {
    char percent[32];
    std::snprintf(percent, sizeof percent, " (%.1f%%)",
                  100.0 * static_cast<double>(hits) / static_cast<double>(of));
    text += percent;
  }
  return text;
}

// The counts of a statistics block over its three kinds of mission.
struct Totals {
  std::int64_t Kills = 0, Shared = 0, Assists = 0, Friendly = 0, Hits = 0, Shots = 0,
               WarheadHits = 0, Warheads = 0, Lost = 0, ToCraft = 0, ToPlayers = 0, Collisions = 0,
               Starships = 0, Mines = 0, Flown = 0;
  std::array<std::int64_t, kCraftKinds> KillsByCraft{};
};

template <std::size_t N>
std::int64_t Sum(const std::array<std::int32_t, N>& counts) {
  std::int64_t sum = 0;
  for (const std::int32_t count : counts) sum += count;
  return sum;
}

Totals TotalsOf(const Statistics& stats) {
  Totals t;
  for (const KindStatistics& s : stats.Kinds) {
    t.Kills += s.Kills;
    t.Shared += Sum(s.SharedKillsByCraft);
    t.Assists += Sum(s.AssistsByCraft);
    t.Friendly += s.FriendlyKills;
    t.Hits += s.LaserHits;
    t.Shots += s.LaserShots;
    t.WarheadHits += s.WarheadHits;
    t.Warheads += s.WarheadsFired;
    t.Lost += s.CraftLost;
    t.ToCraft += Sum(s.KilledBySkill);
    t.ToPlayers += Sum(s.KilledByPlayers);
    t.Collisions += s.LostToCollisions;
    t.Starships += s.LostToStarships;
    t.Mines += s.LostToMines;
    t.Flown += s.FlownAlone + s.FlownInSequences;
    for (std::size_t i = 0; i < t.KillsByCraft.size(); ++i) t.KillsByCraft[i] += s.KillsByCraft[i];
  }
  return t;
}

// "X-wing 20, Y-wing 10": the craft with kills, in the game's order.
std::string ByCraft(const Totals& t) {
  std::string text;
  for (std::size_t i = 0; i < t.KillsByCraft.size(); ++i) {
    if (t.KillsByCraft[i] == 0) continue;
    text +=
        (text.empty() ? "" : ", ") + std::string(CraftName(i)) + " " + Decimal(t.KillsByCraft[i]);
  }
  return text;
}

std::string Lost(const Totals& t) {
  return Decimal(t.Lost) + " (to computer craft " + Decimal(t.ToCraft) + ", to players " +
         Decimal(t.ToPlayers) + ", collisions " + Decimal(t.Collisions) + ", starships " +
         Decimal(t.Starships) + ", mines " + Decimal(t.Mines) + ")";
}

// "level 4: 2, level 5: 2", or "none".
std::string Levels(const std::array<std::int32_t, kAwardLevels>& counts) {
  std::string text;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] == 0) continue;
    text += (text.empty() ? "" : ", ") + std::string("level ") + Decimal(i + 1) + ": " +
            Decimal(counts[i]);
  }
  return text.empty() ? "none" : text;
}

bool SideFlown(const SideRecord& side) {
  return side.MissionsFlown != 0 || side.Score != 0;
}

// --- text: a label and its value a line, the value wrapped within 80 columns ---

// Where the next character of UTF-8 `text` after `at` begins.
std::size_t NextCharacter(const std::string& text, std::size_t at) {
  do {
    ++at;
  } while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
  return at;
}

// A label and its value a line, the value wrapped at spaces within 80 columns (a character a
// column), a word too long for a line cut between two characters.
void Line(std::string& out, std::string_view label, const std::string& value) {
  if (value.empty()) {
    out += "  " + std::string(label) + "\n";
    return;
  }
  std::string line = "  " + std::string(label);
  line.resize(std::max(line.size() + 1, kLabelWidth), ' ');
  std::size_t start = 0;
  while (start < value.size()) {
    // The characters that fit, and the last space among them.
    std::size_t end = start;
    std::size_t space = std::string::npos;
    for (std::size_t columns = line.size(); end < value.size() && columns < kColumns; ++columns) {
      if (value[end] == ' ') space = end;
      end = NextCharacter(value, end);
    }
    if (end < value.size() && value[end] != ' ' && space != std::string::npos && space > start) {
      end = space;
    }
    line += value.substr(start, end - start);
    out += line + "\n";
    start = end;
    while (start < value.size() && value[start] == ' ') ++start;
    line.assign(kLabelWidth, ' ');
  }
}

void TextStatistics(std::string& out, std::string_view title, const Statistics& stats) {
  const Totals t = TotalsOf(stats);
  out += std::string(title) + "\n";
  const std::string byCraft = ByCraft(t);
  Line(out, "Kills", Decimal(t.Kills) + (byCraft.empty() ? "" : " (" + byCraft + ")"));
  Line(out, "Shared kills", Decimal(t.Shared));
  Line(out, "Assists", Decimal(t.Assists));
  Line(out, "Friendly craft killed", Decimal(t.Friendly));
  Line(out, "Laser and ion hits", OfWith(t.Hits, t.Shots, "shots"));
  Line(out, "Warhead hits", OfWith(t.WarheadHits, t.Warheads, "fired"));
  Line(out, "Craft lost", Lost(t));
}

// What a review tells of one file besides its career: its digest and the earlier files of the
// run it copies.
struct FileFacts {
  std::string Sha256;
  Copies::Earlier CopyOf;
};

std::string Shown(const std::vector<std::string_view>& files) {
  std::string shown;
  for (const std::string_view file : files) shown += (shown.empty() ? "" : ", ") + PathField(file);
  return shown;
}

void AppendText(std::string& out, std::string_view path, const Career& c, const Review& review,
                const std::vector<RuleOutcome>& rules, const FileFacts& facts) {
  out += "== " + PathField(path) + "\n";
  // Beside a short label: the digest alone takes 64 of the 80 columns.
  out += "  SHA-256  " + facts.Sha256 + "\n";
  if (!facts.CopyOf.Identical.empty()) Line(out, "Copy of", Shown(facts.CopyOf.Identical));
  if (!facts.CopyOf.Renamed.empty()) {
    Line(out, "Renamed copy of", Shown(facts.CopyOf.Renamed));
  }
  Line(out, "Name", Escaped(Utf8(FieldText(c.Name))));
  const std::optional<std::string_view> rating =
      c.Rating >= 0 && c.Rating <= 255 ? RatingName(static_cast<std::uint8_t>(c.Rating))
                                       : std::nullopt;
  const std::string rank = Escaped(Utf8(FieldText(c.RankName)));
  Line(out, "Rating",
       Decimal(c.Rating) + (rating ? " " + std::string(*rating) : "") +
           (rank.empty() ? " (the game stored no rank name)"
                         : " (the game's rank name: " + rank + ")"));
  Line(out, "Missions flown", Decimal(c.MissionsFlown));
  Line(out, "Total score",
       Decimal(c.TotalScore) + " (the best scores add up to " + Decimal(review.BestScores) + ")");
  for (std::size_t s = 0; s < 2; ++s) {
    Line(out, std::string(kSideNames[s]) + " score", Decimal(c.Sides[s].Score));
  }
  for (const MissionCategory category : kAllCategories) {
    const int flown = review.FlownIn(category);
    if (flown == 0) continue;
    out += std::string(DisplayName(category)) + ": " + Decimal(flown) +
           (flown == 1 ? " mission" : " missions") + " flown\n";
    out += "  Mission  Flown  Completed  Failed  Best score  Best time\n";
    for (const FlownMission& m : review.Flown) {
      if (m.Category != category) continue;
      char row[96];
      std::snprintf(row, sizeof row, "  %7d  %5d  %9d  %6d  %10d  %9s\n", m.Number, m.Record.Flown,
                    m.Record.Completed, m.Record.Failed, m.Record.BestScore,
                    Clock(m.Record.BestTime).c_str());
      out += row;
    }
  }
  TextStatistics(out, "The whole career", c.Lifetime);
  for (std::size_t s = 0; s < c.Sides.size(); ++s) {
    const SideRecord& side = c.Sides[s];
    if (!SideFlown(side)) continue;
    TextStatistics(out, std::string(kSideNames[s]) + " side", side.Stats);
    Line(out, "Mission evaluations", Levels(side.Evaluations));
    Line(out, "Melee plaques", Levels(side.MeleePlaques));
    Line(out, "Tournament trophies", Levels(side.TournamentTrophies));
    Line(out, "Battle medallions", Levels(side.BattleMedallions));
  }
  out += "Flags\n";
  if (review.Flags.empty()) Line(out, "none", "");
  for (const ReviewFlag& flag : review.Flags) Line(out, "-", flag.Words);
  if (!rules.empty()) out += "Rules\n";
  for (const RuleOutcome& rule : rules) {
    Line(out, rule.Passed ? "PASS" : "FAIL", rule.Rule + (rule.Why.empty() ? "" : ": " + rule.Why));
  }
}

// --- csv: a row per pilot ---

constexpr std::string_view kCsvHeader =
    "file,name,rating,rebel_training,rebel_melee,rebel_combat,imperial_training,imperial_melee,"
    "imperial_combat,best_scores,total,flags,sha256,copy_of,renamed_copy_of\r\n";

// Files as one csv field, separated by "; ".
void AppendCsvFiles(std::string& out, const std::vector<std::string_view>& files) {
  std::string joined;
  for (const std::string_view file : files)
    joined += (joined.empty() ? "" : "; ") + ShownPath(file);
  AppendCsvField(out, joined);
}

void AppendCsvRow(std::string& out, std::string_view path, const Career& c, const Review& review,
                  const FileFacts& facts) {
  AppendCsvField(out, ShownPath(path));
  out += ',';
  AppendCsvField(out, Utf8(FieldText(c.Name)));
  out += ',' + Decimal(c.Rating);
  for (const MissionCategory category : kAllCategories) {
    out += ',' + Decimal(review.FlownIn(category));
  }
  out += ',' + Decimal(review.BestScores) + ',' + Decimal(c.TotalScore) + ',';
  std::string flags;
  for (const ReviewFlag& flag : review.Flags) flags += (flags.empty() ? "" : "; ") + flag.Words;
  AppendCsvField(out, flags);
  out += ',' + facts.Sha256 + ',';
  AppendCsvFiles(out, facts.CopyOf.Identical);
  out += ',';
  AppendCsvFiles(out, facts.CopyOf.Renamed);
  out += "\r\n";
}

// --- json: everything above ---

// A statistics block's totals as the value of a field whose object's fields are `indent` - 2
// spaces in.
void JsonStatistics(std::string& out, const Statistics& stats, int indent) {
  const Totals t = TotalsOf(stats);
  JsonObject fields(out, indent, JsonObject::AsValue{});
  fields.Number("kills", t.Kills);
  JsonObject byCraft(fields.Key("killsByCraft"), indent + 2, JsonObject::AsValue{});
  bool any = false;
  for (std::size_t i = 0; i < t.KillsByCraft.size(); ++i) {
    if (t.KillsByCraft[i] == 0) continue;
    any = true;
    byCraft.Number(CraftName(i), t.KillsByCraft[i]);
  }
  if (any) {
    byCraft.Close();
  } else {
    out += '}';
  }
  fields.Number("sharedKills", t.Shared)
      .Number("assists", t.Assists)
      .Number("friendlyCraftKilled", t.Friendly)
      .Number("laserAndIonHits", t.Hits)
      .Number("laserAndIonShots", t.Shots)
      .Number("warheadHits", t.WarheadHits)
      .Number("warheadsFired", t.Warheads)
      .Number("craftLost", t.Lost)
      .Number("lostToComputerCraft", t.ToCraft)
      .Number("lostToPlayers", t.ToPlayers)
      .Number("lostToCollisions", t.Collisions)
      .Number("lostToStarships", t.Starships)
      .Number("lostToMines", t.Mines);
  fields.Close();
}

void JsonLevels(std::string& out, const std::array<std::int32_t, kAwardLevels>& counts) {
  out += "[";
  for (std::size_t i = 0; i < counts.size(); ++i) out += (i > 0 ? ", " : "") + Decimal(counts[i]);
  out += "]";
}

void JsonFiles(std::string& out, const std::vector<std::string_view>& files) {
  out += "[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) out += ", ";
    AppendJsonString(out, ShownPath(files[i]));
  }
  out += "]";
}

void AppendJson(std::string& out, std::string_view path, const Career& c, const Review& review,
                const std::vector<RuleOutcome>& rules, const FileFacts& facts) {
  JsonObject fields(out, 4);
  fields.String("file", ShownPath(path)).String("sha256", facts.Sha256);
  JsonFiles(fields.Key("copyOf"), facts.CopyOf.Identical);
  JsonFiles(fields.Key("renamedCopyOf"), facts.CopyOf.Renamed);
  fields.String("name", Utf8(FieldText(c.Name))).Number("rating", c.Rating);
  const std::optional<std::string_view> rating =
      c.Rating >= 0 && c.Rating <= 255 ? RatingName(static_cast<std::uint8_t>(c.Rating))
                                       : std::nullopt;
  if (rating) {
    fields.String("ratingName", *rating);
  } else {
    fields.Key("ratingName") += "null";
  }
  fields.String("rankName", Utf8(FieldText(c.RankName)))
      .Number("missionsFlown", c.MissionsFlown)
      .Number("totalScore", c.TotalScore)
      .Number("bestScores", review.BestScores);
  fields.Key("missions") += review.Flown.empty() ? "[" : "[\n";
  for (std::size_t i = 0; i < review.Flown.size(); ++i) {
    const FlownMission& m = review.Flown[i];
    if (i > 0) out += ",\n";
    JsonObject mission(out, 8);
    mission.String("category", CategoryToken(m.Category))
        .Number("mission", m.Number)
        .Number("flown", m.Record.Flown)
        .Number("completed", m.Record.Completed)
        .Number("failed", m.Record.Failed)
        .Number("bestScore", m.Record.BestScore)
        .Number("bestTimeSeconds", m.Record.BestTime);
    mission.Close();
  }
  out += review.Flown.empty() ? "]" : "\n    ]";
  JsonStatistics(fields.Key("career"), c.Lifetime, 6);
  fields.Key("sides") += "[";
  bool firstSide = true;
  for (std::size_t s = 0; s < c.Sides.size(); ++s) {
    const SideRecord& side = c.Sides[s];
    if (!SideFlown(side)) continue;
    out += firstSide ? "\n" : ",\n";
    firstSide = false;
    JsonObject entry(out, 8);
    entry.String("side", kSideNames[s]).Number("score", side.Score);
    entry.Number("missionsFlown", side.MissionsFlown);
    JsonLevels(entry.Key("evaluations"), side.Evaluations);
    JsonLevels(entry.Key("meleePlaques"), side.MeleePlaques);
    JsonLevels(entry.Key("tournamentTrophies"), side.TournamentTrophies);
    JsonLevels(entry.Key("battleMedallions"), side.BattleMedallions);
    JsonStatistics(entry.Key("statistics"), side.Stats, 10);
    entry.Close();
  }
  out += firstSide ? "]" : "\n    ]";
  fields.Key("flags") += review.Flags.empty() ? "[" : "[\n";
  for (std::size_t i = 0; i < review.Flags.size(); ++i) {
    out += i > 0 ? ",\n      " : "      ";
    AppendJsonString(out, review.Flags[i].Words);
  }
  out += review.Flags.empty() ? "]" : "\n    ]";
  fields.Key("rules") += rules.empty() ? "[" : "[\n";
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (i > 0) out += ",\n";
    JsonObject rule(out, 8);
    rule.String("rule", rules[i].Rule);
    rule.Key("passed") += rules[i].Passed ? "true" : "false";
    rule.String("why", rules[i].Why);
    rule.Close();
  }
  out += rules.empty() ? "]" : "\n    ]";
  fields.Close();
}

// The file's digest, and the earlier files of the run it copies.
bool Digests(std::span<const std::uint8_t> bytes, std::string_view path, Copies& copies,
             FileFacts& facts) {
  thread_local std::vector<std::uint8_t> unnamed;
  unnamed.assign(bytes.begin(), bytes.end());
  BlankNames(unnamed.data(), unnamed.size());
  os::Sha256Digest whole{};
  os::Sha256Digest blanked{};
  if (!os::Sha256(bytes.data(), bytes.size(), whole) ||
      !os::Sha256(unnamed.data(), unnamed.size(), blanked)) {
    return false;
  }
  facts.Sha256 = os::HexOf(whole);
  facts.CopyOf = copies.Add(path, whole, blanked);
  return true;
}

std::optional<MissionCategory> OneCategory(std::string_view token) {
  const std::vector<MissionCategory> categories = CategoriesOf(token);
  if (categories.size() != 1) return std::nullopt;
  return categories.front();
}

}  // namespace

int RunReview(Run& run, const Arguments& args) {
  const Format format = FormatOf(args.Value("--format")).value_or(Format::Text);
  ClubRules rules;
  if (args.Given("--battle")) {
    rules.BattleFlown = ParseBattle(args.Value("--battle"), OneCategory);
    if (!rules.BattleFlown) {
      return run.Usage("--battle: " + args.Value("--battle") +
                       " is not CATEGORY:FIRST-LAST, as imperial-training:1-4");
    }
  }
  rules.Once = args.Given("--once");
  rules.Completed = args.Given("--completed");
  rules.NoFriendlyKills = args.Given("--no-friendly-kills");
  std::unique_ptr<OutputFile> output;
  if (const auto status = SendOutput(run, args, output)) return *status;
  if (format == Format::Csv && !run.Out(kCsvHeader)) return run.Status();
  Listing listing(run, format);
  bool ruleFailed = false;
  Copies copies;
  for (const std::string_view path : args.Files) {
    CareerRead read;
    std::span<const std::uint8_t> bytes;
    if (!run.ReadCareer(path, read, &bytes)) continue;
    FileFacts facts;
    if (!Digests(bytes, path, copies, facts)) {
      run.Fail(path, "the system gave no SHA-256 of it");
      continue;
    }
    const Review review = ReviewCareer(*read.Pilot);
    const std::vector<RuleOutcome> outcomes = CheckRules(*read.Pilot, review, rules);
    for (const RuleOutcome& outcome : outcomes) ruleFailed = ruleFailed || !outcome.Passed;
    std::string& out = listing.Next();
    switch (format) {
      case Format::Json:
        AppendJson(out, path, *read.Pilot, review, outcomes, facts);
        break;
      case Format::Csv:
        AppendCsvRow(out, path, *read.Pilot, review, facts);
        break;
      case Format::Text:
      case Format::Txt:
        AppendText(out, path, *read.Pilot, review, outcomes, facts);
        break;
    }
    if (!listing.Commit()) return run.Status();
  }
  const int status = listing.End();
  // A rule that failed, every file read.
  return status == kExitSuccess && ruleFailed ? kExitRuleFailed : status;
}

}  // namespace quorvex::cli
