// quorvex-cli review: the whole career of each pilot as a squadron club's officer checks it,
// with the flags and the club's rules, in text, csv or json.
#include <cstdio>
#include <span>
#include <vector>

#include "cli/Commands.h"
#include "cli/Formats.h"
#include "cli/Output.h"
#include "game/GameFinder.h"
#include "game/MissionLists.h"
#include "os/Digest.h"
#include "os/Path.h"
#include "pilot/Review.h"
#include "text/Windows1252.h"

namespace quorvex::cli {
namespace {

// Line counts the label's columns against this as well, so a value gets 80 - 24 = 56 columns
// beside a label of ordinary length.
constexpr std::size_t kColumns = 80;
// Takes in the two leading spaces and at least one blank after the label, so a label of up to 21
// characters keeps its value in line with the others.
constexpr std::size_t kLabelWidth = 24;
// Indexed by a side's place in Career::Sides, so the order here has to follow that array and there
// must be a name for each of its entries.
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
  // Division and remainder would both carry the sign, so -75 would come out as "-1:-15"; a
  // negative time is written as the bare number instead.
  if (seconds < 0) return Decimal(seconds);
  char text[32];
  // Minutes are not folded into hours: 3725 seconds give 62:05.
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

// "1234 of 2041 shots (60.5%)": a percentage only where any were fired.
std::string OfWith(std::int64_t hits, std::int64_t of, std::string_view what) {
  std::string text = Decimal(hits) + " of " + Decimal(of) + " " + std::string(what);
  // A count of zero would be divided by below, so "0 of 0 shots" stands without a percentage.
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
  // 64 bits wide so that adding up the 32-bit counts of several kinds of mission cannot overflow.
  std::int64_t Kills = 0, Shared = 0, Assists = 0, Friendly = 0, Hits = 0, Shots = 0,
               WarheadHits = 0, Warheads = 0, Lost = 0, ToCraft = 0, ToPlayers = 0, Collisions = 0,
               Starships = 0, Mines = 0, Flown = 0;
  // Indexed by craft kind, the same index CraftName takes.
  std::array<std::int64_t, kCraftKinds> KillsByCraft{};
};

// Counts the file splits by craft, skill or player are first reduced by CountSum; the kills keep
// their split by craft as well, because ByCraft and JsonStatistics list it.
Totals TotalsOf(const Statistics& stats) {
  Totals t;
  for (const KindStatistics& s : stats.Kinds) {
    t.Kills += s.Kills;
    t.Shared += CountSum(s.SharedKillsByCraft);
    t.Assists += CountSum(s.AssistsByCraft);
    t.Friendly += s.FriendlyKills;
    t.Hits += s.LaserHits;
    t.Shots += s.LaserShots;
    t.WarheadHits += s.WarheadHits;
    t.Warheads += s.WarheadsFired;
    t.Lost += s.CraftLost;
    t.ToCraft += CountSum(s.KilledBySkill);
    t.ToPlayers += CountSum(s.KilledByPlayers);
    t.Collisions += s.LostToCollisions;
    t.Starships += s.LostToStarships;
    t.Mines += s.LostToMines;
    // Widened first: two counts of a file may add up past 32 bits.
    t.Flown += std::int64_t{s.FlownAlone} + s.FlownInSequences;
    // The index runs over the total's own array, so the array of a kind must hold at least
    // kCraftKinds counts.
    for (std::size_t i = 0; i < t.KillsByCraft.size(); ++i) t.KillsByCraft[i] += s.KillsByCraft[i];
  }
  return t;
}

// "X-wing 20, Y-wing 10": the craft with kills, in the game's order.
std::string ByCraft(const Totals& t) {
  std::string text;
  // Craft at zero are left out, so a pilot without kills gives an empty string, which
  // StatisticsSection takes as the sign to write no brackets.
  for (std::size_t i = 0; i < t.KillsByCraft.size(); ++i) {
    if (t.KillsByCraft[i] == 0) continue;
    text +=
        (text.empty() ? "" : ", ") + std::string(CraftName(i)) + " " + Decimal(t.KillsByCraft[i]);
  }
  return text;
}

// The total and the causes are separate counts of the file and are printed as they stand; nothing
// here makes the causes add up to the total.
std::string Lost(const Totals& t) {
  return Decimal(t.Lost) + " (to computer craft " + Decimal(t.ToCraft) + ", to players " +
         Decimal(t.ToPlayers) + ", collisions " + Decimal(t.Collisions) + ", starships " +
         Decimal(t.Starships) + ", mines " + Decimal(t.Mines) + ")";
}

// "level 4: 2, level 5: 2", or "none".
std::string Levels(const std::array<std::int32_t, kAwardLevels>& counts) {
  std::string text;
  // Levels count from 1 and the array from 0: a 2 at index 3 is written as "level 4: 2".
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] == 0) continue;
    text += (text.empty() ? "" : ", ") + std::string("level ") + Decimal(i + 1) + ": " +
            Decimal(counts[i]);
  }
  return text.empty() ? "none" : text;
}

// Either number is enough, so a side that holds a score but no missions still appears. The
// document and the json both choose their sides by this test.
bool SideFlown(const SideRecord& side) {
  return side.MissionsFlown != 0 || side.Score != 0;
}

// --- text: a label and its value a line, the value wrapped within 80 columns ---

// Where the next character of UTF-8 `text` after `at` begins.
std::size_t NextCharacter(const std::string& text, std::size_t at) {
  // Steps once before it tests, so a caller's loop moves on even over malformed bytes. Bytes of
  // the form 10xxxxxx continue a character: from the first byte of an ellipsis, which takes three,
  // it goes on by 3. `at` must lie inside the text.
  do {
    ++at;
  } while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
  return at;
}

// A label and its value a line, the value wrapped at spaces within 80 columns (a character a
// column), a word too long for a line cut between two characters.
void Line(std::string& out, std::string_view label, const std::string& value) {
  // A list item without text, such as the "none" of an empty flags list, still gets its line.
  if (value.empty()) {
    out += "  " + std::string(label) + "\n";
    return;
  }
  std::string line = "  " + std::string(label);
  // A label that reaches the value's column pushes the value right on the first line alone. The
  // size is in bytes, which equals columns while labels are ASCII. A label must leave room for at
  // least one character, since a turn that takes none would not move on.
  line.resize(std::max(line.size() + 1, kLabelWidth), ' ');
  std::size_t start = 0;
  while (start < value.size()) {
    // The characters that fit, and the last space among them.
    std::size_t end = start;
    std::size_t space = std::string::npos;
    // Counting starts at the width the label or the indent already takes. A word of 70 letters
    // beside a short label is cut into 56 and 14.
    for (std::size_t columns = line.size(); end < value.size() && columns < kColumns; ++columns) {
      if (value[end] == ' ') space = end;
      end = NextCharacter(value, end);
    }
    // Goes back to the last space only when the limit falls inside a word: if the next character
    // is a space, the word ended exactly at the limit. A space at `start` does not count, or a
    // value that begins with one would leave its label on a line of its own.
    if (end < value.size() && value[end] != ' ' && space != std::string::npos && space > start) {
      end = space;
    }
    line += value.substr(start, end - start);
    out += line + "\n";
    // The spaces at the break are dropped, so that the next line begins with a word right at the
    // indent.
    start = end;
    while (start < value.size() && value[start] == ' ') ++start;
    line.assign(kLabelWidth, ' ');
  }
}

// What a review tells of one file besides its career: its digest and the earlier files of the
// run it copies.
struct FileFacts {
  // Taken over all the bytes, names included. The digest with the names blanked serves to find
  // renamed copies and is not kept here.
  std::string Sha256;
  struct EarlierFiles {
    // Views, not copies: the file names they point to, taken from the run's file list in Digests,
    // have to outlive these facts.
    std::string_view Identical;  // empty for none
    std::string_view Renamed;
  } CopyOf;
  // The game's lists of the folder the pilot lies in, or of the game the finder found first;
  // none when neither holds the game.
  const std::array<MissionList, kCategoryCount>* Lists = nullptr;
};

// The game's mission lists for each pilot, read once a folder: a folder of many pilots is
// listed once, not once a pilot.
class GameLists {
 public:
  explicit GameLists(const os::Places& places) : places_(places) {}
  // Goes from the pilot to its folder, from there to a game, and from the game to its lists,
  // remembering the first and the last step. Folders without the game share the one the finder
  // gave, and so its lists. The pointer handed out points into lists_ and holds as long as this
  // object does.
  const std::array<MissionList, kCategoryCount>* For(std::string_view pilot) {
    std::string folder;
    if (pilot != kStandardStream) {
      folder = os::ParentFolder(pilot);
      // A bare file name lies in the current folder. Left empty, it would share the key of
      // standard input, which has no folder and goes straight to the finder's game.
      if (folder.empty()) folder = ".";
    }
    auto known = byFolder_.find(folder);
    if (known == byFolder_.end()) {
      std::string game = folder;
      // A folder counts as the game's own when it holds the game's image; any other falls back on
      // the search, which is made when first needed and not again.
      if (game.empty() || ChildNamed(game, kGameImage).empty()) {
        if (!found_) {
          const GameSearch search = FindGames(places_);
          found_ = search.Games.empty() ? std::string() : search.Games.front().Folder;
        }
        game = *found_;
      }
      // A null is remembered too, so further pilots of a folder without lists cost no second look.
      known = byFolder_.emplace(folder, game.empty() ? nullptr : ListsOf(game)).first;
    }
    return known->second;
  }

 private:
  // Keyed by the game and not by the pilot's folder, because several folders may lead to the same
  // game.
  const std::array<MissionList, kCategoryCount>* ListsOf(const std::string& game) {
    auto known = lists_.find(game);
    if (known == lists_.end()) {
      std::array<MissionList, kCategoryCount> lists;
      bool any = false;
      for (std::size_t i = 0; i < lists.size(); ++i) {
        // Stored in the order of kAllCategories, while the readers index with the category's
        // number less one; the two agree only while category numbers run from 1 in that order.
        lists[i] = ReadMissionList(game, kAllCategories[i]);
        // One title in any category is enough. With none at all the game counts as having no
        // lists, and the mission tables then get no title column instead of an empty one.
        any = any || !lists[i].Titles.empty();
      }
      // The absence of titles is stored as well, so that the game's files are not read again for
      // the next folder.
      known = lists_.emplace(game, any ? std::optional(std::move(lists)) : std::nullopt).first;
    }
    return known->second ? &*known->second : nullptr;
  }

  // Held by reference: what the constructor was given has to outlive this object.
  const os::Places& places_;
  // Unset until the finder has run; an empty string means that it ran and found no game.
  std::optional<std::string> found_;
  // Pointers into lists_, or null where no game or no titles were found.
  std::map<std::string, const std::array<MissionList, kCategoryCount>*> byFolder_;
  // A std::map leaves its entries where they are when others are added, which the pointers in
  // byFolder_ and in FileFacts rely on. A container that moves its elements would leave them
  // dangling.
  std::map<std::string, std::optional<std::array<MissionList, kCategoryCount>>> lists_;
};

// --- the review as a document: sections of fields, a table of missions or a list, which the
// text, markdown and html formats each lay out in their own way ---

struct Section {
  enum class Kind { Fields, Missions, List };
  // Decides which members a layout reads: Rows for Fields and List, Missions with Titles for
  // Missions.
  Kind Shape = Kind::Fields;
  // The layouts copy it unescaped, so text from a pilot file or the game would have to pass
  // through Escapes before it is put here.
  std::string Title;  // empty for the pilot's own fields
  // A field's label and value; a list item's mark ("-", "PASS", "FAIL") and text.
  std::vector<std::pair<std::string, std::string>> Rows;
  // Cells in the order of kMissionColumns, already written out as text.
  std::vector<std::array<std::string, 6>> Missions;
  // Either empty or as long as Missions and in the same order. An unknown title has to be an empty
  // entry, not a missing one, since the rows are matched by index.
  std::vector<std::string> Titles;  // beside the missions, where the game's lists are known

  // The columns of the mission table, and mission `i`'s cells: the title, where known, second.
  std::vector<std::string_view> Columns() const;
  // The cells are views into this section, which must stay alive and unchanged while they are
  // used.
  std::vector<std::string_view> Cells(std::size_t i) const;
};

constexpr std::array<std::string_view, 6> kMissionColumns = {"Mission", "Flown",      "Completed",
                                                             "Failed",  "Best score", "Best time"};

std::vector<std::string_view> Section::Columns() const {
  std::vector<std::string_view> columns(kMissionColumns.begin(), kMissionColumns.end());
  // The markdown and html layouts find this column by the word "Title" to align it left, so a new
  // wording has to be changed there too.
  if (!Titles.empty()) columns.insert(columns.begin() + 1, "Title");
  return columns;
}

std::vector<std::string_view> Section::Cells(std::size_t i) const {
  std::vector<std::string_view> cells(Missions[i].begin(), Missions[i].end());
  // At the same place as in Columns, so that a cell and its heading share an index.
  if (!Titles.empty()) cells.insert(cells.begin() + 1, Titles[i]);
  return cells;
}

// How a format writes what a player or a file system named: a pilot's texts, and a path.
struct Escapes {
  // DocumentOf applies both while it builds the sections, and the layouts then copy the values as
  // they are; escaping again in a layout would escape twice.
  std::string (*User)(std::string_view);
  std::string (*Path)(std::string_view);
};

Section StatisticsSection(std::string title, const Statistics& stats) {
  const Totals t = TotalsOf(stats);
  const std::string byCraft = ByCraft(t);
  Section section{Section::Kind::Fields, std::move(title), {}, {}, {}};
  section.Rows = {
      {"Kills", Decimal(t.Kills) + (byCraft.empty() ? "" : " (" + byCraft + ")")},
      {"Shared kills", Decimal(t.Shared)},
      {"Assists", Decimal(t.Assists)},
      {"Friendly craft killed", Decimal(t.Friendly)},
      {"Laser and ion hits", OfWith(t.Hits, t.Shots, "shots")},
      {"Warhead hits", OfWith(t.WarheadHits, t.Warheads, "fired")},
      {"Craft lost", Lost(t)},
  };
  return section;
}

// Builds the sections in the order they are read: the pilot's own fields, a table for each
// category flown, the whole career, the sides, the flags and the rules. All numbers become text
// here, so the layouts decide on arrangement alone.
std::vector<Section> DocumentOf(const Career& c, const Review& review,
                                const std::vector<RuleOutcome>& rules, const FileFacts& facts,
                                const Escapes& e) {
  std::vector<Section> document;
  Section pilot;
  if (!facts.CopyOf.Identical.empty()) {
    pilot.Rows.emplace_back("Copy of", e.Path(facts.CopyOf.Identical));
  }
  if (!facts.CopyOf.Renamed.empty()) {
    pilot.Rows.emplace_back("Renamed copy of", e.Path(facts.CopyOf.Renamed));
  }
  // Converted to UTF-8 before it is escaped, because the file's text is Windows-1252.
  pilot.Rows.emplace_back("Name", e.User(Utf8(FieldText(c.Name))));
  // The rating is checked before it is narrowed to a byte: 256 would otherwise wrap to 0 and be
  // given the name of another rating. Without a name the number stands alone.
  const std::optional<std::string_view> rating =
      c.Rating >= 0 && c.Rating <= 255 ? RatingName(static_cast<std::uint8_t>(c.Rating))
                                       : std::nullopt;
  const std::string rank = e.User(Utf8(FieldText(c.RankName)));
  // Shows the name derived from the number beside the one stored in the file, so that a reader can
  // see where they differ.
  pilot.Rows.emplace_back("Rating", Decimal(c.Rating) + (rating ? " " + std::string(*rating) : "") +
                                        (rank.empty() ? " (the game stored no rank name)"
                                                      : " (the game's rank name: " + rank + ")"));
  pilot.Rows.emplace_back("Missions flown", Decimal(c.MissionsFlown));
  pilot.Rows.emplace_back("Total score", Decimal(c.TotalScore) + " (the best scores add up to " +
                                             Decimal(review.BestScores) + ")");
  // The scores of the first two sides, Rebel and Imperial, are shown even when they are zero.
  for (std::size_t s = 0; s < 2; ++s) {
    pilot.Rows.emplace_back(std::string(kSideNames[s]) + " score", Decimal(c.Sides[s].Score));
  }
  document.push_back(std::move(pilot));
  for (const MissionCategory category : kAllCategories) {
    const int flown = review.FlownIn(category);
    if (flown == 0) continue;
    Section missions{Section::Kind::Missions,
                     std::string(DisplayName(category)) + ": " + Decimal(flown) +
                         (flown == 1 ? " mission" : " missions") + " flown",
                     {},
                     {},
                     {}};
    // Goes through the whole list again for each category, which keeps the missions in the order
    // the review has them.
    for (const FlownMission& m : review.Flown) {
      if (m.Category != category) continue;
      // These six must stay in the order of kMissionColumns, as nothing but their position ties a
      // number to its heading.
      missions.Missions.push_back({Decimal(m.Number), Decimal(m.Record.Flown),
                                   Decimal(m.Record.Completed), Decimal(m.Record.Failed),
                                   Decimal(m.Record.BestScore), Clock(m.Record.BestTime)});
      if (facts.Lists != nullptr) {
        // Category numbers start at 1 and the array at 0, so category 1 reads list 0.
        const std::size_t list = static_cast<std::size_t>(category) - 1;
        missions.Titles.push_back(e.User(std::string((*facts.Lists)[list].Title(m.Number))));
      }
    }
    document.push_back(std::move(missions));
  }
  document.push_back(StatisticsSection("The whole career", c.Lifetime));
  for (std::size_t s = 0; s < c.Sides.size(); ++s) {
    const SideRecord& side = c.Sides[s];
    if (!SideFlown(side)) continue;
    Section section = StatisticsSection(std::string(kSideNames[s]) + " side", side.Stats);
    section.Rows.emplace_back("Mission evaluations", Levels(side.Evaluations));
    section.Rows.emplace_back("Melee plaques", Levels(side.MeleePlaques));
    section.Rows.emplace_back("Tournament trophies", Levels(side.TournamentTrophies));
    section.Rows.emplace_back("Battle medallions", Levels(side.BattleMedallions));
    document.push_back(std::move(section));
  }
  Section flags{Section::Kind::List, "Flags", {}, {}, {}};
  // The section is never left empty: "none" stands as a mark without text, while a flag has "-" as
  // its mark.
  if (review.Flags.empty()) flags.Rows.emplace_back("none", "");
  for (const ReviewFlag& flag : review.Flags) flags.Rows.emplace_back("-", flag.Words);
  document.push_back(std::move(flags));
  // Without outcomes there is no heading at all, unlike the flags, where finding none is itself a
  // result.
  if (!rules.empty()) {
    Section outcomes{Section::Kind::List, "Rules", {}, {}, {}};
    for (const RuleOutcome& rule : rules) {
      outcomes.Rows.emplace_back(rule.Passed ? "PASS" : "FAIL",
                                 rule.Rule + (rule.Why.empty() ? "" : ": " + rule.Why));
    }
    document.push_back(std::move(outcomes));
  }
  return document;
}

// --- text: within 80 columns ---

// A mission's title in the text's table: 25 columns, a longer one cut with an ellipsis.
constexpr std::size_t kTitleWidth = 25;

// `text` in exactly `width` columns (a character a column): padded, or cut to one less and an
// ellipsis.
std::string Fitted(const std::string& text, std::size_t width) {
  // Counts the columns and notes on the way where a cut would fall, since one is known to be
  // needed only at the end. At width 25 a title of 25 characters stays whole, and one of 26 keeps
  // its first 24 before the ellipsis. The width must be at least 1.
  std::size_t columns = 0;
  std::size_t end = 0;
  std::size_t cut = 0;  // where `width` - 1 columns end
  while (end < text.size()) {
    if (columns == width - 1) cut = end;
    end = NextCharacter(text, end);
    ++columns;
  }
  if (columns <= width) return text + std::string(width - columns, ' ');
  return text.substr(0, cut) + "\u2026";
}

// Gives Escaped the exact signature that Escapes::User points to.
std::string EscapedText(std::string_view text) {
  return Escaped(text);
}

void AppendText(std::string& out, std::string_view path, const std::vector<Section>& document,
                const FileFacts& facts) {
  out += "== " + PathField(path) + "\n";
  // Beside a short label: the digest alone takes 64 of the 80 columns.
  out += "  SHA-256  " + facts.Sha256 + "\n";
  for (const Section& section : document) {
    if (!section.Title.empty()) out += section.Title + "\n";
    for (const auto& [label, value] : section.Rows) Line(out, label, value);
    if (section.Shape != Section::Kind::Missions) continue;
    const bool titled = !section.Titles.empty();
    // A titled row spends 2 + 3 + 1 columns on the number and its blanks and 25 on the title, 31
    // in all; the heading's 9 characters and 29 - 7 = 22 blanks make the same 31. The numbers take
    // 49 more, which fills the 80 columns exactly.
    out += titled ? "  Mission" + std::string(kTitleWidth + 4 - 7, ' ') : std::string("  Mission");
    out += "  Flown  Completed  Failed  Best score  Best time\n";
    for (std::size_t i = 0; i < section.Missions.size(); ++i) {
      const auto& m = section.Missions[i];
      char numbers[128];
      // The widths are those of the headings above, from 5 for "Flown" to 9 for "Best time".
      // printf pads by bytes, so the title, which may hold longer characters, goes through Fitted
      // instead.
      std::snprintf(numbers, sizeof numbers, "  %5s  %9s  %6s  %10s  %9s\n", m[1].c_str(),
                    m[2].c_str(), m[3].c_str(), m[4].c_str(), m[5].c_str());
      char number[16];
      std::snprintf(number, sizeof number, titled ? "  %3s " : "  %7s", m[0].c_str());
      out += number;
      if (titled) out += Fitted(section.Titles[i], kTitleWidth);
      out += numbers;
    }
  }
}

// --- markdown: a heading per pilot and per section, a table for fields and missions ---

// ASCII punctuation that markdown reads as markup, escaped; a line break as a space.
std::string MarkdownText(std::string_view text) {
  // Values end up in table cells, where a line break would end the row and a bare | would start a
  // new cell. Ampersands are escaped so that a name that looks like an entity is shown as typed.
  std::string out;
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      out += ' ';
    } else if (std::string_view("\\`*_{}[]<>()#+-.!|~&").find(c) != std::string_view::npos) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// The path is made showable first and escaped after, so that whatever ShownPath puts in is escaped
// too.
std::string MarkdownPath(std::string_view path) {
  return MarkdownText(ShownPath(path));
}

void AppendMarkdown(std::string& out, std::string_view path, const std::vector<Section>& document,
                    const FileFacts& facts) {
  out += "## " + MarkdownPath(path) + "\n\n";
  out += "SHA-256: `" + facts.Sha256 + "`\n";
  for (const Section& section : document) {
    // The blank line ends the table or list before it, which could otherwise take in what follows.
    out += "\n";
    if (!section.Title.empty()) out += "### " + section.Title + "\n\n";
    switch (section.Shape) {
      case Section::Kind::Fields:
        // A markdown table needs a header row; it is left blank because the labels stand in the
        // first column.
        out += "| | |\n|---|---|\n";
        for (const auto& [label, value] : section.Rows)
          out += "| " + label + " | " + value + " |\n";
        break;
      case Section::Kind::Missions: {
        // Numbers to the right, the title to the left.
        const std::vector<std::string_view> columns = section.Columns();
        // Built in the same loop as the headings, so that both rows have the same number of
        // columns, with or without titles.
        std::string rule = "|";
        out += "|";
        for (const std::string_view column : columns) {
          out += " " + std::string(column) + " |";
          rule += column == "Title" ? "---|" : "---:|";
        }
        out += "\n" + rule + "\n";
        for (std::size_t i = 0; i < section.Missions.size(); ++i) {
          out += "|";
          for (const std::string_view cell : section.Cells(i))
            out.append(" ").append(cell).append(" |");
          out += "\n";
        }
        break;
      }
      case Section::Kind::List:
        for (const auto& [mark, text] : section.Rows) {
          // The mark "-" is already the bullet and is not repeated; PASS, FAIL and none are set in
          // bold, with the text, if there is any, after a space.
          out += "- " +
                 (mark == "-" ? text : "**" + mark + "**" + (text.empty() ? "" : " " + text)) +
                 "\n";
        }
        break;
    }
  }
  out += "\n";
}

// --- html: one page, no scripts, no network, a table per section, in the reader's colours ---

std::string HtmlText(std::string_view text) {
  // Works in one pass over the input, so the ampersand of an entity just written is not escaped
  // again. A single quote passes unchanged, so an attribute holding this text would need double
  // quotes.
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HtmlPath(std::string_view path) {
  return HtmlText(ShownPath(path));
}

// The page's head: the system's own colours, light or dark as the reader's scheme is, and
// black on white in print.
constexpr std::string_view kHtmlHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>Pilot review</title>\n<style>\n"
    ":root { color-scheme: light dark; }\n"
    "body { font-family: sans-serif; margin: 1.5em; background: Canvas; color: CanvasText; }\n"
    "table { border-collapse: collapse; margin: 0.5em 0 1em; }\n"
    "th, td { border: 1px solid GrayText; padding: 0.2em 0.6em; text-align: left; }\n"
    "td.number { text-align: right; }\n"
    "code { font-size: 0.9em; overflow-wrap: anywhere; }\n"
    "section { margin-bottom: 2em; }\n"
    "@media print { body { background: white; color: black; } th, td { border-color: black; } "
    "section { break-inside: avoid-page; } }\n"
    "</style>\n</head>\n<body>\n<h1>Pilot review</h1>\n";
// Closes what kHtmlHead opens. RunReview writes it after the last pilot, so AppendHtml must leave
// its own tags balanced.
constexpr std::string_view kHtmlEnd = "</body>\n</html>\n";

void AppendHtml(std::string& out, std::string_view path, const std::vector<Section>& document,
                const FileFacts& facts) {
  // A section element for each pilot, which the style sheet spaces apart and tries to keep on one
  // page in print.
  out += "<section>\n<h2>" + HtmlPath(path) + "</h2>\n<p>SHA-256: <code>" + facts.Sha256 +
         "</code></p>\n";
  for (const Section& section : document) {
    if (!section.Title.empty()) out += "<h3>" + section.Title + "</h3>\n";
    switch (section.Shape) {
      case Section::Kind::Fields:
        out += "<table>\n";
        for (const auto& [label, value] : section.Rows) {
          out += "<tr><th scope=\"row\">" + label + "</th><td>" + value + "</td></tr>\n";
        }
        out += "</table>\n";
        break;
      case Section::Kind::Missions: {
        const std::vector<std::string_view> columns = section.Columns();
        out += "<table>\n<tr>";
        for (const std::string_view column : columns) {
          out += "<th scope=\"col\">" + std::string(column) + "</th>";
        }
        out += "</tr>\n";
        for (std::size_t i = 0; i < section.Missions.size(); ++i) {
          out += "<tr>";
          const std::vector<std::string_view> cells = section.Cells(i);
          for (std::size_t c = 0; c < cells.size(); ++c) {
            // Columns and Cells put the title at the same index, so a cell's alignment can be read
            // from its heading.
            out += std::string(columns[c] == "Title" ? "<td>" : "<td class=\"number\">") +
                   std::string(cells[c]) + "</td>";
          }
          out += "</tr>\n";
        }
        out += "</table>\n";
        break;
      }
      case Section::Kind::List:
        out += "<ul>\n";
        for (const auto& [mark, text] : section.Rows) {
          out +=
              "<li>" +
              (mark == "-" ? text
                           : "<strong>" + mark + "</strong>" + (text.empty() ? "" : " " + text)) +
              "</li>\n";
        }
        out += "</ul>\n";
        break;
    }
  }
  out += "</section>\n";
}

// --- csv: a row per pilot ---

constexpr std::string_view kCsvHeader =
    "file,name,rating,rebel_training,rebel_melee,rebel_combat,imperial_training,imperial_melee,"
    "imperial_combat,best_scores,total,flags,sha256,copy_of,renamed_copy_of\r\n";

// A file as a csv field; none as an empty one.
void AppendCsvFile(std::string& out, std::string_view file) {
  if (!file.empty()) AppendCsvField(out, ShownPath(file));
}

// The fields must follow kCsvHeader, 15 in all, and an absent copy still leaves its empty field.
// Rule outcomes have no column here; a failed one shows in the exit status alone.
void AppendCsvRow(std::string& out, std::string_view path, const Career& c, const Review& review,
                  const FileFacts& facts) {
  AppendCsvField(out, ShownPath(path));
  out += ',';
  AppendCsvField(out, Utf8(FieldText(c.Name)));
  out += ',' + Decimal(c.Rating);
  // The header's six count columns, from rebel_training to imperial_combat, depend on the order of
  // kAllCategories.
  for (const MissionCategory category : kAllCategories) {
    out += ',' + Decimal(review.FlownIn(category));
  }
  out += ',' + Decimal(review.BestScores) + ',' + Decimal(c.TotalScore) + ',';
  std::string flags;
  // All flags share one field, parted by semicolons, so that a pilot stays one row however many
  // there are.
  for (const ReviewFlag& flag : review.Flags) flags += (flags.empty() ? "" : "; ") + flag.Words;
  AppendCsvField(out, flags);
  // Hex digits hold neither commas nor quotes, so the digest needs no quoting.
  out += ',' + facts.Sha256 + ',';
  AppendCsvFile(out, facts.CopyOf.Identical);
  out += ',';
  AppendCsvFile(out, facts.CopyOf.Renamed);
  out += "\r\n";
}

// --- json: everything above ---

// A statistics block's totals as the value of a field whose object's fields are `indent` - 2
// spaces in.
void JsonStatistics(std::string& out, const Statistics& stats, int indent) {
  const Totals t = TotalsOf(stats);
  JsonObject fields(out, indent, JsonObject::AsValue{});
  fields.Number("kills", t.Kills);
  // Writes into the same string as `fields`, so it has to be closed before `fields` gets its next
  // entry.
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
    // With no craft written, a bare brace takes the place of Close, right after the opening one.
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
  // Zeros are kept, unlike in Levels, because the position tells the level: counts of 0, 2 and 1
  // become [0, 2, 1], two awards of level 2 and one of level 3.
  for (std::size_t i = 0; i < counts.size(); ++i) out += (i > 0 ? ", " : "") + Decimal(counts[i]);
  out += "]";
}

// A file as a json string; none as null.
void JsonFile(std::string& out, std::string_view file) {
  if (file.empty()) {
    out += "null";
  } else {
    AppendJsonString(out, ShownPath(file));
  }
}

// Key hands back the string to append to, and `out` is that same string, so the code changes
// freely between the two. A value must therefore be complete, nested objects closed, before the
// next field is asked for. Texts come in unescaped, since none of the Escapes are used for json.
void AppendJson(std::string& out, std::string_view path, const Career& c, const Review& review,
                const std::vector<RuleOutcome>& rules, const FileFacts& facts) {
  JsonObject fields(out, 4);
  fields.String("file", ShownPath(path)).String("sha256", facts.Sha256);
  JsonFile(fields.Key("copyOf"), facts.CopyOf.Identical);
  JsonFile(fields.Key("renamedCopyOf"), facts.CopyOf.Renamed);
  fields.String("name", Utf8(FieldText(c.Name))).Number("rating", c.Rating);
  // Narrowed only within a byte's range, for the same reason as in DocumentOf.
  const std::optional<std::string_view> rating =
      c.Rating >= 0 && c.Rating <= 255 ? RatingName(static_cast<std::uint8_t>(c.Rating))
                                       : std::nullopt;
  if (rating) {
    fields.String("ratingName", *rating);
  } else {
    // Written as null rather than left out, so the key is there for a rating without a name too.
    fields.Key("ratingName") += "null";
  }
  fields.String("rankName", Utf8(FieldText(c.RankName)))
      .Number("missionsFlown", c.MissionsFlown)
      .Number("totalScore", c.TotalScore)
      .Number("bestScores", review.BestScores);
  // The line break is opened only when entries follow, so an empty list reads as [] on one line;
  // the flags and rules below do the same.
  fields.Key("missions") += review.Flown.empty() ? "[" : "[\n";
  for (std::size_t i = 0; i < review.Flown.size(); ++i) {
    const FlownMission& m = review.Flown[i];
    if (i > 0) out += ",\n";
    JsonObject mission(out, 8);
    mission.String("category", CategoryToken(m.Category)).Number("mission", m.Number);
    // Without the game's lists the key is missing altogether, not null.
    if (facts.Lists != nullptr) {
      mission.String("title",
                     (*facts.Lists)[static_cast<std::size_t>(m.Category) - 1].Title(m.Number));
    }
    mission.Number("flown", m.Record.Flown)
        .Number("completed", m.Record.Completed)
        .Number("failed", m.Record.Failed)
        .Number("bestScore", m.Record.BestScore)
        .Number("bestTimeSeconds", m.Record.BestTime);
    mission.Close();
  }
  out += review.Flown.empty() ? "]" : "\n    ]";
  JsonStatistics(fields.Key("career"), c.Lifetime, 6);
  fields.Key("sides") += "[";
  // Sides not flown are skipped, so the index cannot tell whether a comma is due: if the second
  // side is the first one written, it must not get one.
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
    // Two more than the 8 of `entry`, as the career's 6 is two more than the 4 of the outer
    // object.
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
  // An empty array when there are no outcomes, where the document leaves its rules section out.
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

// The file's digest, and the earlier files of the run it copies; `file` is an iterator of
// `files`.
bool Digests(std::span<const std::uint8_t> bytes, const FileList& files,
             const FileList::Iterator& file, Copies& copies, FileFacts& facts) {
  // The digest without the names: a copy of the few bytes they lie in, blanked, then the rest
  // as it is.
  std::array<std::uint8_t, kNamesEnd> head{};
  // A file shorter than kNamesEnd is copied whole, and the second part below is then empty.
  const std::size_t headSize = std::min(bytes.size(), head.size());
  std::copy_n(bytes.begin(), headSize, head.begin());
  // Blanked in the copy: the file's own bytes have to stay as they are for the digest of the
  // whole.
  BlankNames(head.data(), headSize);
  // Hashed one after the other as a single input, so files that differ only in the blanked bytes
  // get the same digest without the rest being copied.
  const std::span<const std::uint8_t> unnamed[] = {{head.data(), headSize},
                                                   bytes.subspan(headSize)};
  os::Sha256Digest whole{};
  os::Sha256Digest blanked{};
  // Returns before anything is recorded, so a file without digests is never named later as the one
  // another file copies.
  if (!os::Sha256(bytes.data(), bytes.size(), whole) || !os::Sha256(unnamed, blanked)) {
    return false;
  }
  facts.Sha256 = os::HexOf(whole);
  // Looks among the files added before and adds this one, so the order of the arguments decides
  // which file counts as the copy. The number stored is the file's place in the list, which At
  // turns back into a name.
  const Copies::Earlier earlier =
      copies.Add(static_cast<Copies::File>(file.Argument()), whole, blanked);
  if (earlier.Identical) facts.CopyOf.Identical = files.At(*earlier.Identical);
  if (earlier.Renamed) facts.CopyOf.Renamed = files.At(*earlier.Renamed);
  return true;
}

std::optional<MissionCategory> OneCategory(std::string_view token) {
  const std::vector<MissionCategory> categories = CategoriesOf(token);
  // Refuses a word that stands for several categories as well as an unknown one, since a battle
  // lies in a single category.
  if (categories.size() != 1) return std::nullopt;
  return categories.front();
}

}  // namespace

// Checks the options before the output is opened, so that a usage error leaves an earlier file
// alone. Then it takes one file at a time through reading, digests, review, rules and layout, and
// writes it out before the next. A file that fails is reported and skipped; output that cannot be
// written ends the run.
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
  // Must live until the return, because the run writes through it. On an early return its
  // destructor drops an unfinished temporary file and leaves the earlier one in place.
  std::unique_ptr<OutputFile> output;
  if (const auto status = SendOutput(run, args, output)) return *status;
  // Written before any file is read, so the header is there even when none of them can be.
  if (format == Format::Csv && !run.Out(kCsvHeader)) return run.Status();
  if (format == Format::Html && !run.Out(kHtmlHead)) return run.Status();
  Listing listing(run, format);
  bool ruleFailed = false;
  // Kept across the whole loop, like the lists below: copies are found against the files of
  // earlier turns, and folders are looked up once.
  Copies copies;
  GameLists lists(run.Surroundings().places);
  // An iterator instead of a range loop, because Digests needs the file's place among the
  // arguments as well as its name.
  for (auto file = args.Files.begin(); file != args.Files.end(); ++file) {
    const std::string_view path = *file;
    CareerRead read;
    std::span<const std::uint8_t> bytes;
    if (!run.ReadCareer(path, read, &bytes)) continue;
    FileFacts facts;
    if (!Digests(bytes, args.Files, file, copies, facts)) {
      run.Fail(path, "the system gave no SHA-256 of it");
      continue;
    }
    facts.Lists = lists.For(path);
    const Review review = ReviewCareer(*read.Pilot);
    const std::vector<RuleOutcome> outcomes = CheckRules(*read.Pilot, review, rules);
    // Once set it stays set, so one failed rule of one pilot decides the exit status of the run.
    for (const RuleOutcome& outcome : outcomes) ruleFailed = ruleFailed || !outcome.Passed;
    // Asked for only once the file is read and digested, so a file passed over above begins no
    // entry in the listing.
    std::string& out = listing.Next();
    switch (format) {
      case Format::Json:
        AppendJson(out, path, *read.Pilot, review, outcomes, facts);
        break;
      case Format::Csv:
        AppendCsvRow(out, path, *read.Pilot, review, facts);
        break;
      case Format::Html:
        AppendHtml(out, path,
                   DocumentOf(*read.Pilot, review, outcomes, facts, {HtmlText, HtmlPath}), facts);
        break;
      case Format::Markdown:
        AppendMarkdown(
            out, path,
            DocumentOf(*read.Pilot, review, outcomes, facts, {MarkdownText, MarkdownPath}), facts);
        break;
      case Format::Text:
      case Format::Txt:
        AppendText(out, path,
                   DocumentOf(*read.Pilot, review, outcomes, facts, {EscapedText, PathField}),
                   facts);
        break;
    }
    if (!listing.Commit()) return run.Status();
  }
  // The page is closed before the listing is ended, while the output still takes text.
  if (format == Format::Html && !run.Out(kHtmlEnd)) return run.Status();
  const int status = listing.End();
  // A rule that failed, every file read.
  return status == kExitSuccess && ruleFailed ? kExitRuleFailed : status;
}

}  // namespace quorvex::cli
