// quorvex-cli's commands, their options and the values those take: the one table that the
// parser, --help and the shell completions are all made from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pilot/PilotFile.h"

namespace quorvex::cli {

inline constexpr std::string_view kProgram = "quorvex-cli";
// A FILE of "-": standard input; an --output of "-": standard output.
inline constexpr std::string_view kStandardStream = "-";

// What the output is made as; the tokens are --format's.
enum class Format { Text, Txt, Csv, Json, Markdown, Html };

// One value an option takes, and what it means.
struct Choice {
  std::string_view Token;
  std::string_view Help;  // empty for none
};

// What an option takes.
enum class Takes {
  Nothing,     // a flag
  OneOf,       // a token of its choices
  Rating,      // 0 to the highest rating, or a rating's name in any letter case
  Text,        // anything
  OutputFile,  // a file to write, "-" for standard output
};

struct OptionSpec {
  std::string_view Name;  // "--format"
  Takes Value = Takes::Nothing;
  std::string_view ValueName;  // "FORMAT"; empty for a flag
  std::string_view Help;
  // For Takes::OneOf, in the order --help lists them; the first is the default.
  std::span<const Choice> Choices{};
  bool Repeatable = false;
};

class Run;
struct Arguments;
// A command's own work on what the parser read for it; the run's status, or a usage error's.
using CommandMain = int (*)(Run&, const Arguments&);

// What a command takes besides its options.
enum class FileArguments { Many, One, Any, None };

struct CommandSpec {
  std::string_view Name;
  CommandMain Main = nullptr;
  std::string_view Help;
  FileArguments Files = FileArguments::Many;
  std::string_view FilesHelp;
  std::span<const OptionSpec> Options{};
  // Facts --help states after the options, a paragraph each.
  std::span<const std::string_view> Notes{};
};

// The commands, in the order --help lists them.
std::span<const CommandSpec> Commands();
// The command of that name, or none.
const CommandSpec* FindCommand(std::string_view name);
// The option of `command` of that name, or none.
const OptionSpec* FindOption(const CommandSpec& command, std::string_view name);
// True when an option of that name, of any command, takes a value after it.
bool OptionTakesValue(std::string_view name);

// The choice an option takes when it is not given; empty for none.
std::string_view DefaultChoice(const OptionSpec& option);
// What --help prints after a command's options: its notes, then for a command that takes a
// rating the ratings in order, each paragraph wrapped within 80 columns.
std::string CommandNotes(const CommandSpec& command);
// An option's help as --help prints it: its text, then its choices and what they mean.
std::string OptionHelp(const OptionSpec& option);

// --format's token and format, both ways.
std::string_view FormatToken(Format format);
std::optional<Format> FormatOf(std::string_view token);

// --category's tokens: one a category, and "all" for the six.
inline constexpr std::string_view kAllCategoriesToken = "all";
std::string_view CategoryToken(MissionCategory category);
// The categories `token` stands for: one, the six, or none for no token of ours.
std::vector<MissionCategory> CategoriesOf(std::string_view token);

// The highest rating a pilot file's byte names.
inline constexpr int kHighestRating = static_cast<int>(RatingNames.size()) - 1;
// A rating given as 0 to kHighestRating or as a name in any letter case; none otherwise.
std::optional<std::uint8_t> ParseRating(std::string_view text);
// The ratings --rating takes, in words: "0 to 24, or one of: Target Drone, …".
std::string RatingsInWords();

}  // namespace quorvex::cli
