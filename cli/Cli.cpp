// The wiring: the command line read against the table, its options by CLI11 and its files
// where they are, and the chosen command run.
#include "cli/Cli.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "cli/Commands.h"
#include "os/Environment.h"
#include "text/Windows1252.h"
#include "version/Version.h"

namespace quorvex::cli {
namespace {

// Used for the help and for the usage errors below, so that both call the argument by the same
// name.
constexpr char kFileHelpName[] = "FILE";

// `command` and its options in `app`; its files never pass through CLI11, which would copy
// each, so FILE is there for --help alone.
CLI::App* AddCommand(CLI::App& app, const CommandSpec& command) {
  CLI::App* sub = app.add_subcommand(std::string(command.Name), std::string(command.Help));
  if (command.Files != FileArguments::None) {
    CLI::Option* files =
        sub->add_option(kFileHelpName)->description(std::string(command.FilesHelp));
    // To CLI11 a negative count means that many or more, so -1 shows as one or more files. The
    // real limits are checked in RunCli, after the parse.
    files->expected(command.Files == FileArguments::One ? 1 : -1);
  }
  sub->footer(CommandNotes(command));
  for (const OptionSpec& option : command.Options) {
    const std::string name(option.Name);
    if (option.Value == Takes::Nothing) {
      sub->add_flag(name)->description(OptionHelp(option));
      continue;
    }
    CLI::Option* added = sub->add_option(name)->description(OptionHelp(option))->expected(1);
    added->type_name(std::string(option.ValueName));
    // With TakeLast a repeated option is no error and the later value wins: "--format text
    // --format json" gives json. Only a repeatable option keeps all its values.
    added->multi_option_policy(option.Repeatable ? CLI::MultiOptionPolicy::TakeAll
                                                 : CLI::MultiOptionPolicy::TakeLast);
    if (option.Value == Takes::OneOf) {
      // A value outside the table's tokens makes the parse throw, which RunCli turns into a usage
      // error before the command starts.
      std::vector<std::string> tokens;
      for (const Choice& choice : option.Choices) tokens.emplace_back(choice.Token);
      added->check(CLI::IsMember(tokens));
    }
  }
  return sub;
}

// The command line split into what CLI11 reads (the program, the command and its options) and
// the files, which stay where they are.
struct Split {
  // Borrowed pointers to the caller's words, which must outlive the parse.
  std::vector<const char*> forParser;
  // One entry for each word of the command line, at the same index, the program and the command
  // included. FileList relies on the two lengths being equal.
  std::vector<bool> isFile;
  // When not empty, the split stopped at the offending word and the other two members are
  // incomplete.
  std::string error;
};

// Sorts the words by the command's own option table, which tells whether the word after an option
// is its value or a file. For "prog backups --keep 5 a.plt" the parser gets the first four words
// and isFile is true at index 4 alone.
Split SplitArguments(std::span<const char* const> args, const CommandSpec* command) {
  Split split;
  split.isFile.assign(args.size(), false);
  for (std::size_t i = 0; i < args.size() && i < 2; ++i) split.forParser.push_back(args[i]);
  if (command == nullptr) {
    // No command: --help, --version or a usage error, all CLI11's.
    for (std::size_t i = 2; i < args.size(); ++i) split.forParser.push_back(args[i]);
    return split;
  }
  bool optionsEnded = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-" is a single character and so counts as a file, as does an empty word.
    const bool looksLikeOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!looksLikeOption) {
      if (arg == "--" && !optionsEnded) {
        optionsEnded = true;
        continue;
      }
      split.isFile[i] = true;
      continue;
    }
    // Without a '=' find gives npos and the name is the whole word. "--format=json" gives
    // "--format", 8 characters against 13, and that difference tells below that the value is
    // already attached.
    const std::string_view name = arg.substr(0, arg.find('='));
    const OptionSpec* option = FindOption(*command, name);
    // The help options are CLI11's own and not in the table, so they are let through by name.
    if (option == nullptr && name != "--help" && name != "-h") {
      split.error = "'" + ValidUtf8(arg) + "' is no option of " + std::string(command->Name) +
                    "; a file whose name begins with '-' goes after '--', or as './" +
                    ValidUtf8(arg) + "'";
      return split;
    }
    split.forParser.push_back(args[i]);
    // Its value, when it takes one and was not given with '='.
    if (option != nullptr && option->Value != Takes::Nothing && name.size() == arg.size() &&
        i + 1 < args.size()) {
      // Taken whatever it looks like, and skipped by the loop so that it is not also marked as a
      // file. When the line ends at the option nothing is added, and CLI11 reports the missing
      // value.
      split.forParser.push_back(args[++i]);
    }
  }
  return split;
}

}  // namespace

// Keeps a span and not the words themselves, so the command line must outlive the list.
FileList::FileList(std::span<const char* const> args, std::vector<bool> isFile)
    : args_(args), isFile_(std::move(isFile)) {
  for (const bool file : isFile_) count_ += file ? 1 : 0;
}

// Gives `at` itself when that word is a file, so a caller must step past one file before asking
// for the next. With files at 2 and 4 of 5 words, Next(0) is 2, Next(3) is 4 and Next(5) is 5, the
// end.
std::size_t FileList::Next(std::size_t at) const {
  while (at < args_.size() && !isFile_[at]) ++at;
  return at;
}

// Goes by the presence of the key and not by its values, since a flag is stored with an empty
// list.
bool Arguments::Given(std::string_view option) const {
  return Values.count(option) > 0;
}

// The last value given, or else the default from the command's table. Without a command, or for an
// option not in its table, the result is an empty string.
std::string Arguments::Value(std::string_view option) const {
  if (const auto given = Values.find(option); given != Values.end() && !given->second.empty()) {
    return given->second.back();
  }
  const OptionSpec* found = Command != nullptr ? FindOption(*Command, option) : nullptr;
  return found != nullptr ? std::string(DefaultChoice(*found)) : std::string();
}

// The result has at least one element: when no value was given it holds the single default, which
// may be an empty string.
std::vector<std::string> Arguments::All(std::string_view option) const {
  if (const auto given = Values.find(option); given != Values.end() && !given->second.empty()) {
    return given->second;
  }
  return {Value(option)};
}

// Checks run from the outside in: the command word, the split, CLI11's parse, then the number of
// files. The command's Main is reached only when all have passed.
int RunCli(std::span<const char* const> args, Console& console) {
  Run run(console);
  CLI::App app{"Reads and edits the pilot files (.plt) of XvT.", std::string(kProgram)};
  app.set_version_flag("--version", std::string(kProgram) + " " + kVersion);
  app.require_subcommand(1);
  std::vector<std::pair<const CommandSpec*, CLI::App*>> subs;
  for (const CommandSpec& command : Commands())
    subs.emplace_back(&command, AddCommand(app, command));

  // A first word that is no command and no option is a command misspelt.
  const CommandSpec* command = args.size() > 1 ? FindCommand(args[1]) : nullptr;
  // An empty word or one beginning with '-' is left for CLI11 to answer, as it may be --help or
  // --version.
  if (args.size() > 1 && command == nullptr && args[1][0] != '\0' && args[1][0] != '-') {
    return run.Usage("unknown command '" + ValidUtf8(args[1]) + "'");
  }
  Split split = SplitArguments(args, command);
  if (!split.error.empty()) return run.Usage(split.error);
  try {
    // Help and version requests arrive as exceptions too. Both types derive from ParseError, so
    // their handlers must stand before its handler or they would be reported as usage errors.
    app.parse(static_cast<int>(split.forParser.size()), split.forParser.data());
  } catch (const CLI::CallForHelp& help) {
    std::ostringstream printed;
    std::ostringstream failed;
    // The help is gathered in a string first and written through `run`, so it takes the same way
    // out as a command's output.
    app.exit(help, printed, failed);
    if (run.Out(printed.str())) run.EndOutput();
    return run.Status();
  } catch (const CLI::CallForVersion& version) {
    if (run.Out(std::string(version.what()) + "\n")) run.EndOutput();
    return run.Status();
  } catch (const CLI::ParseError& error) {
    return run.Usage(error.what());
  }

  Arguments parsed;
  parsed.Command = command;
  parsed.Files = FileList(args, std::move(split.isFile));
  // CLI11 saw none of the files, so their number has to be checked here against the table.
  if (parsed.Files.empty() && command->Files != FileArguments::Any &&
      command->Files != FileArguments::None) {
    return run.Usage(std::string(kFileHelpName) + " is required");
  }
  if (command->Files == FileArguments::None && !parsed.Files.empty()) {
    return run.Usage(std::string(command->Name) + " takes no " + kFileHelpName + ", not \"" +
                     ValidUtf8(parsed.Files.front()) + "\"");
  }
  if (command->Files == FileArguments::One && parsed.Files.size() > 1) {
    return run.Usage(std::string(command->Name) + " takes one " + kFileHelpName);
  }
  for (const auto& [table, sub] : subs) {
    if (table != command) continue;
    for (const OptionSpec& option : table->Options) {
      // get_option throws for an unknown name, so the names must be those AddCommand registered;
      // both come from the same table.
      const CLI::Option* given = sub->get_option(std::string(option.Name));
      if (given->count() == 0) continue;
      // The lookup creates the entry even for a flag, whose list then stays empty. That entry is
      // what makes Given true.
      std::vector<std::string>& values = parsed.Values[option.Name];
      if (option.Value != Takes::Nothing) values = given->results();
    }
  }
  return command->Main(run, parsed);
}

// Runs the other overload on strings in memory, with the backup folder, the places and the answer
// to whether the game is running all chosen by the caller.
int RunCli(const std::vector<std::string>& args, std::string& out, std::string& err,
           const std::string& input, const std::string& backupRoot, bool gameRunning,
           const os::Places& places) {
  StringSink outSink(out);
  StringSink errSink(err);
  Console console{outSink,
                  errSink,
                  [&input](std::uint8_t* dest, std::size_t size, std::size_t& got, std::string&) {
                    // Each call copies from the beginning of the input and at most `size` bytes:
                    // 10 bytes of input and a buffer of 4 give 4.
                    got = std::min(size, input.size());
                    std::copy_n(input.begin(), got, dest);
                    return true;
                  },
                  backupRoot,
                  [gameRunning] { return gameRunning; },
                  places};
  std::vector<const char*> pointers;
  // The pointers stay good because `args` is neither changed nor destroyed during the run.
  for (const std::string& arg : args) pointers.push_back(arg.c_str());
  const int status = RunCli(pointers, console);
  outSink.Finish();
  errSink.Finish();
  return status;
}

}  // namespace quorvex::cli
