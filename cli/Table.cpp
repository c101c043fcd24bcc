/*
 * Holds the command line's grammar as compile-time data and answers questions about it. Format and
 * category tokens feed the choice lists, those feed the option lists, and kCommands ties options,
 * notes and the function to run to a command's name. The links are spans and views into static
 * storage, so an array must be defined before the one that refers to it. The lookups search these
 * arrays in order and hand back pointers or views into them, or null or empty when nothing
 * matches. The help text is composed from the same entries, so an option's choices and default
 * show there as the table has them.
 */
#include "cli/Table.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "cli/Commands.h"
#include "os/Path.h"

namespace quorvex::cli {
namespace {

struct FormatEntry {
  Format Value;
  std::string_view Token;
};
// The one place where a format and its token are paired: TokenOf reads it one way and FormatOf the
// other. A Format without a row here would get an empty token, and the choice lists below would
// offer that empty token.
constexpr std::array<FormatEntry, 6> kFormats = {{
    {Format::Text, "text"},
    {Format::Txt, "txt"},
    {Format::Csv, "csv"},
    {Format::Json, "json"},
    {Format::Markdown, "markdown"},
    {Format::Html, "html"},
}};

struct CategoryEntry {
  MissionCategory Category;
  std::string_view Token;
};
// Sized by kCategoryCount, so a row too many does not compile, while a row too few leaves a last
// entry with an empty token. The order of the rows is the order in which --category's choices are
// listed.
constexpr std::array<CategoryEntry, kCategoryCount> kCategoryTokens = {{
    {MissionCategory::RebelTraining, "rebel-training"},
    {MissionCategory::RebelMelee, "rebel-melee"},
    {MissionCategory::RebelCombat, "rebel-combat"},
    {MissionCategory::ImperialTraining, "imperial-training"},
    {MissionCategory::ImperialMelee, "imperial-melee"},
    {MissionCategory::ImperialCombat, "imperial-combat"},
}};

// Constexpr so that the choice lists below can take their tokens from kFormats while compiling,
// rather than spell them a second time. The view points at a string literal and stays valid for
// the whole run.
constexpr std::string_view TokenOf(Format format) {
  for (const FormatEntry& entry : kFormats) {
    if (entry.Value == format) return entry.Token;
  }
  return {};
}

// Text stands first because DefaultChoice takes the first choice of an option that is not
// repeatable. OptionHelp makes of this list "text (tab-separated, the default) or json". show,
// backups and locate share it, so a format added here is offered by the three of them.
constexpr std::array kShowFormats = {
    Choice{TokenOf(Format::Text), "tab-separated"},
    Choice{TokenOf(Format::Json), ""},
};
// Reads in the help as "text (the default), txt (the window's Save TXT bytes), csv or json".
constexpr std::array kReportFormats = {
    Choice{TokenOf(Format::Text), ""},
    Choice{TokenOf(Format::Txt), "the window's Save TXT bytes"},
    Choice{TokenOf(Format::Csv), ""},
    Choice{TokenOf(Format::Json), ""},
};
// The six categories and "all", which is the default: the last of them.
constexpr std::array<Choice, kCategoryCount + 1> kCategories = [] {
  std::array<Choice, kCategoryCount + 1> choices{};
  // Same order as kCategoryTokens, filling indexes 0 to kCategoryCount - 1. That leaves the last
  // slot for "all", where DefaultChoice looks for a repeatable option's default.
  for (std::size_t i = 0; i < kCategoryCount; ++i) choices[i] = {kCategoryTokens[i].Token, ""};
  choices[kCategoryCount] = {kAllCategoriesToken, ""};
  return choices;
}();

constexpr std::string_view kOutputHelp =
    "Write to this file instead of standard output (- for standard output)";

// A CommandSpec keeps only a span of these, as an OptionSpec does of its choices, so such arrays
// live at namespace scope: a local array would leave the span dangling.
constexpr std::array kShowOptions = {
    OptionSpec{"--format", Takes::OneOf, "FORMAT", "", kShowFormats},
    OptionSpec{"--output", Takes::OutputFile, "FILE", kOutputHelp},
};
// The true that ends --category's row is Repeatable. It does two things: it marks the option as
// one that may be given more than once, and it makes DefaultChoice take the last choice, "all",
// instead of the first.
constexpr std::array kReportOptions = {
    OptionSpec{"--category", Takes::OneOf, "CATEGORY", "may be repeated", kCategories, true},
    OptionSpec{"--custom-only", Takes::Nothing, "",
               "Leave out the game's own missions (Training 1-7, Melee 1-11, Combat 1-16)"},
    OptionSpec{"--skip-empty", Takes::Nothing, "", "Leave out missions with 0 score and 0 time"},
    OptionSpec{"--format", Takes::OneOf, "FORMAT", "", kReportFormats},
    OptionSpec{"--output", Takes::OutputFile, "FILE", kOutputHelp},
};
// set's and restore's: both refuse to write while the game runs.
constexpr OptionSpec kForceOption{"--force", Takes::Nothing, "", "Write even while XvT runs"};
// Where the backups go, in this system's words.
constexpr std::string_view kBackupFolderNote =
    os::kWindowsConventions
        ? "Before it writes, set copies the whole file into the backup folder "
          "(%LOCALAPPDATA%\\Quorvex\\Backups), unless the newest copy there holds the same "
          "bytes; it keeps the first copy and the newest ten, numbered in the order made."
        : "Before it writes, set copies the whole file into the backup folder "
          "($XDG_DATA_HOME/quorvex/backups, ~/.local/share/quorvex/backups when that is unset), "
          "unless the newest copy there holds the same bytes; it keeps the first copy and the "
          "newest ten, numbered in the order made.";
// --rating is the one option with Takes::Rating. That kind makes OptionHelp add the range to "The
// new rating", and makes CommandNotes close set's help with the list of rating names.
constexpr std::array kSetOptions = {
    OptionSpec{"--name", Takes::Text, "NAME",
               "The new name: at most 12 characters of Windows-1252"},
    OptionSpec{"--rating", Takes::Rating, "RATING", "The new rating"},
    kForceOption,
    OptionSpec{"--no-backup", Takes::Nothing, "", "Write even when no backup can be made"},
};

constexpr std::string_view kUndefinedBytes =
    "Names are UTF-8. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, "
    "0x9D) show as the control characters of the same numbers, U+0081 and so on.";
// The first text is wrapped in std::string_view because std::array deduces its type from its
// elements, which must agree: a bare literal beside kUndefinedBytes would not compile. With bare
// literals alone the array would hold char pointers, which do not convert to the span of views
// that CommandSpec::Notes is.
constexpr std::array kShowNotes = {
    std::string_view("text: the path, the name, the rating byte, the rating's name (or none) "
                     "and the failed steps (0), separated by tabs; a tab, CR, LF or backslash "
                     "in a name is written as \\t, \\r, \\n or \\\\."),
    kUndefinedBytes,
};
// A quoted text in these notes is kept on one line by Wrapped, spaces included, so the quotes must
// come in pairs. The best time's example follows from 16-bit signed reading: 65535 - 65536 = -1,
// and 32768 - 65536 = -32768.
constexpr std::array kReportNotes = {
    std::string_view("text: the lines as the window shows them; more than one report is headed "
                     "by \"== FILE: Category\"."),
    std::string_view("txt: Windows-1252, CR LF between lines and none after the last: the "
                     "name, \"Total Score: T\", then \"Mission N - Score: S - Best Time: M:SS\" "
                     "per mission. One file and one category only."),
    std::string_view("csv: RFC 4180, UTF-8, CR LF, under the header "
                     "file,name,category,mission,score,best_time_seconds,best_time. Its category "
                     "is one of the six, never all: with all, each row names its own."),
    std::string_view("json: an array with an object per file: file, name, rating, ratingName "
                     "and reports, each with category, total and missions."),
    std::string_view("Each side has 100 Training, 250 Melee and 250 Combat missions. A squadron "
                     "club's battle installed into Training 1-7 counts among the game's own "
                     "numbers, so --custom-only leaves it out."),
    std::string_view("A best time is the low 16 bits of the stored one read as signed seconds: "
                     "65535 prints as 0:0-1, the lowest, -32768, as 0:0-32768."),
    kUndefinedBytes,
};
// The exit statuses, the five seconds and the message quoted here are plain text, not taken from
// constants. Whoever changes what set does must change these words by hand.
constexpr std::array kSetNotes = {
    std::string_view("Both are checked before the file is opened; what is not given is written "
                     "back as it was read. No other byte changes but the one after the name, "
                     "where the game may keep a 13th character: a new name sets it to zero."),
    kBackupFolderNote,
    std::string_view("One writer at a time: while another program writes the file, set waits up "
                     "to five seconds, then fails with \"another program is writing FILE\"; a "
                     "file replaced or changed since set read it is not written."),
    std::string_view("Exit status 3: XvT (z_xvt__.exe) is running as this user, which writes "
                     "its pilot files again when it ends; 4: no backup could be made. Nothing is "
                     "written then."),
};

// --keep is Takes::Text, so the table itself puts no limit on N, and the 10 in its help is only
// words: no default is stored here, and DefaultChoice gives an empty view for it.
constexpr std::array kBackupsOptions = {
    OptionSpec{"--format", Takes::OneOf, "FORMAT", "", kShowFormats},
    OptionSpec{"--output", Takes::OutputFile, "FILE", kOutputHelp},
    OptionSpec{"--prune", Takes::Nothing, "",
               "Remove all but each pilot's first copy and its newest ones, and list none"},
    OptionSpec{"--keep", Takes::Text, "N", "With --prune: how many newest copies stay (10)"},
    OptionSpec{"--gone", Takes::Nothing, "",
               "With --prune: remove every copy of the pilots that are no longer there"},
};
constexpr std::array kBackupsNotes = {
    std::string_view("text: the time the copy was made, in local time, the name, the rating "
                     "byte and its name (or none) inside the copy, the pilot file it came from "
                     "and the copy's own path, separated by tabs, newest first."),
    std::string_view("json: an array with an object per copy: time, utc, name, rating, "
                     "ratingName, pilot and backup."),
    std::string_view("A copy is a plain pilot file: quorvex-cli restore BACKUP puts one back "
                     "into the pilot it came from, after a copy of what that pilot holds."),
};

constexpr std::array kRestoreOptions = {
    kForceOption,
    OptionSpec{"--no-backup", Takes::Nothing, "",
               "Write even when no backup of what the file holds can be made"},
};
constexpr std::array kRestoreNotes = {
    std::string_view("The backup's bytes go into the pilot file it came from (the one its "
                     "folder's pilot.txt names), or into FILE, in place: the file keeps its "
                     "links, owner and rights. What the file held is backed up first, so a "
                     "restore can be undone with another."),
    std::string_view("Exit status 3: XvT (z_xvt__.exe) is running as this user; 4: no backup "
                     "of what the file holds could be made. Nothing is written then. Another "
                     "program writing the file is waited for as set waits."),
};

constexpr std::array kLocateOptions = {
    OptionSpec{"--format", Takes::OneOf, "FORMAT", "", kShowFormats},
    OptionSpec{"--output", Takes::OutputFile, "FILE", kOutputHelp},
    OptionSpec{"--verbose", Takes::Nothing, "",
               "Name every place that gave nothing, not only those that could not be read"},
};
// The system's text is picked by a constant rather than by the preprocessor, so both texts are
// compiled on every system. Both arms are string views for the sake of the array's deduced type.
constexpr std::array kLocateNotes = {
    os::kWindowsConventions
        ? std::string_view("Looks where players keep XvT: in Steam's libraries, the registry's "
                           "Steam, GOG and CD entries, C:\\GOG Games on each fixed drive and "
                           "the VirtualStore. A folder holds the game when it holds z_xvt__.exe.")
        : std::string_view("Looks where players keep XvT: in Steam's libraries (~/.steam/steam, "
                           "$XDG_DATA_HOME/Steam, the Flatpak and Snap Steams), in $WINEPREFIX "
                           "and ~/.wine, and in Heroic's, Lutris's and Bottles' folders. A folder "
                           "holds the game when it holds z_xvt__.exe."),
    std::string_view("text: per pilot file (.plt) a line of the folder, where it was found, the "
                     "file's name, the pilot's name, the rating byte and its name (or none), "
                     "separated by tabs; a folder with no pilots has a line with the last four "
                     "empty, a file too short to hold a name and rating \"not a complete pilot "
                     "file\" in the last."),
    std::string_view("json: an array with an object per folder: folder, source and pilots, each "
                     "with file, name, rating and ratingName (null for a file too short)."),
    std::string_view("Each place that is there but could not be read is named on standard "
                     "error with the reason (with --verbose every place that gave nothing). "
                     "Exit status 0: a folder was found; 1: none was."),
};

// Text is first and so the default. The txt format is not offered here: a token being in kFormats
// does not make it a choice of every command.
constexpr std::array kReviewFormats = {
    Choice{TokenOf(Format::Text), ""},
    Choice{TokenOf(Format::Markdown), "headings and tables, for club reports"},
    Choice{TokenOf(Format::Html), "one page"},
    Choice{TokenOf(Format::Csv), "a row per pilot"},
    Choice{TokenOf(Format::Json), ""},
};
// --battle is Takes::Text, since a range cannot be listed as choices. The table carries its shape
// only as the value name and the help, and checks nothing of it.
constexpr std::array kReviewOptions = {
    OptionSpec{"--format", Takes::OneOf, "FORMAT", "", kReviewFormats},
    OptionSpec{"--output", Takes::OutputFile, "FILE", kOutputHelp},
    OptionSpec{"--battle", Takes::Text, "CATEGORY:FIRST-LAST",
               "A club battle: only these missions of one category flown, all of them"},
    OptionSpec{"--once", Takes::Nothing, "",
               "Each mission of the battle (or each flown) flown once"},
    OptionSpec{"--completed", Takes::Nothing, "",
               "Each mission of the battle (or each flown) completed"},
    OptionSpec{"--no-friendly-kills", Takes::Nothing, "", "No friendly craft killed"},
};
constexpr std::array kReviewNotes = {
    std::string_view("text: per pilot the file's SHA-256, the first earlier file of the run it "
                     "is a copy of (identical bytes) or a renamed copy of (identical but for the "
                     "name, the multiplayer game and host names), the name (up to the 13 "
                     "characters the game shows), the "
                     "rating and the rank name the game stored, the missions flown, the total "
                     "score beside the sum of the best scores, each side's score, each category's "
                     "missions flown (times flown, completed, failed, best score and best time), "
                     "the statistics of the whole career and of each side flown, the awards, "
                     "the flags and the rules."),
    std::string_view("Where the pilot lies in the game's folder (one that holds z_xvt__.exe), or "
                     "the game is found as locate finds it, each mission's title from the "
                     "game's lists (Train, Melee and Combat's .LST files) stands beside its "
                     "number."),
    std::string_view("Flags: missions flown in more than one category, a mission flown more "
                     "than once or not completed, friendly craft killed, a count the game keeps "
                     "that does not add up, and a total unlike the sum of the best scores."),
    std::string_view("markdown: the same as headings, tables and lists, for club reports "
                     "written in Markdown; what a pilot or a path holds of its markup escaped."),
    std::string_view("html: the same as one page, a section per pilot, with no script and "
                     "nothing from the network, in the reader's light or dark colours and black "
                     "on white in print."),
    std::string_view("csv: RFC 4180, UTF-8, CR LF, a row per pilot under a header naming its "
                     "columns: file, name, rating, the missions flown in each of the six "
                     "categories, best_scores, total, flags, sha256, copy_of and "
                     "renamed_copy_of; the flags joined by \"; \"."),
    std::string_view("json: an array with an object per file: file, sha256, copyOf, "
                     "renamedCopyOf, name, rating, ratingName, rankName, missionsFlown, "
                     "totalScore, bestScores, missions, career, sides, flags and rules."),
    std::string_view("A rule is a PASS or a FAIL line per pilot. CATEGORY is one of "
                     "rebel-training, rebel-melee, rebel-combat, imperial-training, "
                     "imperial-melee and imperial-combat; a club battle installed into Training "
                     "1-4 is imperial-training:1-4, say."),
    std::string_view("Exit status 0: every pilot passed every rule given; 5: a rule failed and "
                     "every file was read; 1: a file could not be read or is no whole pilot "
                     "file."),
    kUndefinedBytes,
};

constexpr std::string_view kPilotFiles = "Pilot files; - reads one from standard input";
// A row here is enough for Commands, FindCommand and OptionTakesValue to know a command. The
// fields are given by position, so their order must follow CommandSpec's. An option's name has to
// take a value in every command that has it or in none, because OptionTakesValue answers by the
// name alone.
constexpr std::array kCommands = {
    CommandSpec{"show", RunShow, "Shows each pilot's name and rating.", FileArguments::Many,
                kPilotFiles, kShowOptions, kShowNotes},
    CommandSpec{"report", RunReport, "Lists the score and best time of each mission.",
                FileArguments::Many, kPilotFiles, kReportOptions, kReportNotes},
    CommandSpec{"set", RunSet, "Writes a new name or rating into a pilot file.", FileArguments::One,
                "Pilot file", kSetOptions, kSetNotes},
    CommandSpec{"backups", RunBackups,
                "Lists the copies set and the window made before writing, newest first.",
                FileArguments::Any, "Pilot files whose copies to list; every pilot's when none",
                kBackupsOptions, kBackupsNotes},
    CommandSpec{"restore", RunRestore, "Puts a backup back into its pilot file.",
                FileArguments::Many,
                "The backup, then the pilot file to put it into when not its own", kRestoreOptions,
                kRestoreNotes},
    CommandSpec{"locate", RunLocate, "Lists the folders holding XvT and the pilots in them.",
                FileArguments::None, "", kLocateOptions, kLocateNotes},
    CommandSpec{"review", RunReview,
                "Reviews each pilot's whole career as a squadron club's officer does.",
                FileArguments::Many, kPilotFiles, kReviewOptions, kReviewNotes},
};

// Counted in bytes by Wrapped, which equals columns as long as the text is ASCII.
constexpr std::size_t kHelpColumns = 80;

// `paragraph` broken at spaces into lines of at most kHelpColumns, each ended by a newline.
std::string Wrapped(std::string_view paragraph) {
  std::string wrapped;
  // Offset in `wrapped` at which the current line begins, so wrapped.size() - lineStart is that
  // line's length so far.
  std::size_t lineStart = 0;
  while (!paragraph.empty()) {
    // A quoted text is a word: it is what a user types.
    std::size_t space = 0;
    // A space ends the word only outside quotes. A quote that is never closed would make the rest
    // of the paragraph one word, and so one line of any length.
    for (bool quoted = false; space < paragraph.size() && (quoted || paragraph[space] != ' ');
         ++space) {
      if (paragraph[space] == '"') quoted = !quoted;
    }
    const std::string_view word = paragraph.substr(0, space);
    // Nothing is on the line yet. Then the word goes in without a space or a break before it, so a
    // word longer than a line gets a line of its own rather than an empty line ahead of it.
    const bool fresh = wrapped.size() == lineStart;
    // The 1 is the space that would join the word to the line. With 74 columns used, a word of 5
    // gives 74 + 1 + 5 = 80 and stays, while one of 6 gives 81 and starts the next line.
    if (!fresh && wrapped.size() - lineStart + 1 + word.size() > kHelpColumns) {
      wrapped += '\n';
      lineStart = wrapped.size();
    } else if (!fresh) {
      wrapped += ' ';
    }
    wrapped += word;
    // Drops the word and the space after it. The last word has no such space, and removing more
    // than the view holds is undefined, hence the min.
    paragraph.remove_prefix(std::min(space + 1, paragraph.size()));
  }
  return wrapped + '\n';
}

// Joins the names in RatingNames' own order, so a name's position, counted from 0, is the number
// ParseRating accepts for the same rating. The help and RatingsInWords both take the list from
// here and cannot differ.
std::string RatingNamesInOrder() {
  std::string names;
  for (const std::string_view name : RatingNames) {
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return names;
}

}  // namespace

std::span<const CommandSpec> Commands() {
  return kCommands;
}

// The match is exact, letter case included. The pointer leads into kCommands, so it stays valid
// for the whole run and is not the caller's to free; null means no such command.
const CommandSpec* FindCommand(std::string_view name) {
  for (const CommandSpec& command : kCommands) {
    if (command.Name == name) return &command;
  }
  return nullptr;
}

// Searches this command's options only, so a name that another command takes gives null here. The
// pointer leads into the array behind command.Options.
const OptionSpec* FindOption(const CommandSpec& command, std::string_view name) {
  for (const OptionSpec& option : command.Options) {
    if (option.Name == name) return &option;
  }
  return nullptr;
}

// Goes by the name alone because ExpandedArguments asks before any command has been recognised.
// "--keep" therefore gives true whatever command it is typed after, "--force" gives false as a
// flag, and a text that is no option gives false too.
bool OptionTakesValue(std::string_view name) {
  for (const CommandSpec& command : kCommands) {
    const OptionSpec* option = FindOption(command, name);
    if (option != nullptr && option->Value != Takes::Nothing) return true;
  }
  return false;
}

std::string_view DefaultChoice(const OptionSpec& option) {
  // The first, but for --category's "all", the last.
  if (option.Choices.empty()) return {};
  // A repeatable option must list its default last and any other its default first: "all" for
  // --category, "text" for --format. The check for no choices has to come before, since front()
  // and back() of an empty span are undefined.
  return option.Repeatable ? option.Choices.back().Token : option.Choices.front().Token;
}

// The order is the table's notes, then the ratings. A command without notes or a rating gives an
// empty string.
std::string CommandNotes(const CommandSpec& command) {
  std::string notes;
  // Paragraphs apart by an empty line.
  const auto add = [&notes](std::string_view paragraph) {
    // Wrapped ends its text with a newline, so one more makes the empty line. None is added before
    // the first paragraph.
    if (!notes.empty()) notes += '\n';
    notes += Wrapped(paragraph);
  };
  for (const std::string_view paragraph : command.Notes) add(paragraph);
  // Found from the kind of value, not from the command's or option's name, so another command
  // given a Takes::Rating option would get the list as well.
  const bool takesRating =
      std::any_of(command.Options.begin(), command.Options.end(),
                  [](const OptionSpec& o) { return o.Value == Takes::Rating; });
  if (takesRating) {
    // Built from RatingNames rather than written among the notes, so that the range and the names
    // follow that array. It passes through `add` and is wrapped like the notes.
    add("Ratings, 0 to " + std::to_string(kHighestRating) + " in order: " + RatingNamesInOrder() +
        ".");
  }
  return notes;
}

std::string OptionHelp(const OptionSpec& option) {
  // A rating has no Choices to list, so its range is put after the help text: "The new rating: 0
  // to", the highest rating, "or its name, in any case".
  if (option.Value == Takes::Rating) {
    return std::string(option.Help) + ": 0 to " + std::to_string(kHighestRating) +
           " or its name, in any case";
  }
  if (option.Value != Takes::OneOf) return std::string(option.Help);
  std::string help;
  const std::string_view fallback = DefaultChoice(option);
  for (std::size_t i = 0; i < option.Choices.size(); ++i) {
    const Choice& choice = option.Choices[i];
    // A comma between choices and "or" before the last: for --category the list ends in
    // "imperial-combat or all (the default)".
    if (i > 0) help += i + 1 == option.Choices.size() ? " or " : ", ";
    help += choice.Token;
    std::string said(choice.Help);
    // The default is marked by comparing tokens, so the tokens within one option must differ. A
    // choice with help of its own gets both, as in "(tab-separated, the default)"; one with
    // neither gets no brackets.
    if (choice.Token == fallback) said += std::string(said.empty() ? "" : ", ") + "the default";
    if (!said.empty()) help += " (" + said + ")";
  }
  // The option's own help follows its choices, so --category's ends in "; may be repeated".
  if (!option.Help.empty()) help += "; " + std::string(option.Help);
  return help;
}

std::string_view FormatToken(Format format) {
  return TokenOf(format);
}

// Knows the six tokens of kFormats, whatever the command: "html" gives a format here although show
// does not offer it. Whether a command takes a token is for its option's Choices to say.
std::optional<Format> FormatOf(std::string_view token) {
  for (const FormatEntry& entry : kFormats) {
    if (entry.Token == token) return entry.Value;
  }
  return std::nullopt;
}

// The inverse of CategoriesOf for a single category; a value without a row gives an empty view.
std::string_view CategoryToken(MissionCategory category) {
  for (const CategoryEntry& entry : kCategoryTokens) {
    if (entry.Category == category) return entry.Token;
  }
  return {};
}

std::vector<MissionCategory> CategoriesOf(std::string_view token) {
  // "all" has no row in kCategoryTokens, so it must be answered before the search, which would
  // otherwise return it as unknown.
  if (token == kAllCategoriesToken) return {kAllCategories.begin(), kAllCategories.end()};
  for (const CategoryEntry& entry : kCategoryTokens) {
    if (entry.Token == token) return {entry.Category};
  }
  // An empty vector is the sign of an unknown token; a known one gives at least one category.
  return {};
}

std::optional<std::uint8_t> ParseRating(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Only a text that is a number to its last character counts as one. "12" is taken here, while
  // "12x" stops after two characters and is looked up as a name. So is a number too large for an
  // int, which from_chars reports as an error.
  if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
    // Checked before the cast, which would turn 256 into 0. A whole number out of range, -1
    // included, is refused at once and not tried as a name.
    if (value >= 0 && value <= kHighestRating) return static_cast<std::uint8_t>(value);
    return std::nullopt;
  }
  return RatingNamed(text);
}

// Follows kHighestRating and RatingNames, so these words name the same range that ParseRating
// checks.
std::string RatingsInWords() {
  return "0 to " + std::to_string(kHighestRating) + ", or one of: " + RatingNamesInOrder();
}

}  // namespace quorvex::cli
