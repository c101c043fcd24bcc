// The wiring: the table's commands and options made into CLI11's, the arguments read, and the
// chosen command run.
#include "cli/Cli.h"

#include <CLI/CLI.hpp>
#include <array>
#include <sstream>

#include "cli/Commands.h"
#include "pilot/Version.h"
#include "pilot/Windows1252.h"

namespace quorvex::cli {
namespace {

struct Entry {
  std::string_view Name;
  int (*Main)(Run&, const Arguments&);
};
constexpr std::array<Entry, 3> kMains = {{
    {"show", RunShow},
    {"report", RunReport},
    {"set", RunSet},
}};

// `command` and its options in `app`, its FILE arguments to go to `files`; the options'
// values are read from CLI11 once parsed.
CLI::App* AddCommand(CLI::App& app, const CommandSpec& command, std::vector<std::string>& files) {
  CLI::App* sub = app.add_subcommand(std::string(command.Name), std::string(command.Help));
  CLI::Option* file = sub->add_option("FILE", files, std::string(command.FilesHelp))->required();
  if (command.Files == FileArguments::One) file->expected(1);
  for (const OptionSpec& option : command.Options) {
    const std::string name(option.Name);
    if (option.Value == Takes::Nothing) {
      sub->add_flag(name)->description(OptionHelp(option));
      continue;
    }
    CLI::Option* added = sub->add_option(name)->description(OptionHelp(option))->expected(1);
    added->type_name(std::string(option.ValueName));
    added->multi_option_policy(option.Repeatable ? CLI::MultiOptionPolicy::TakeAll
                                                 : CLI::MultiOptionPolicy::TakeLast);
    if (option.Value == Takes::OneOf) {
      std::vector<std::string> tokens;
      for (const Choice& choice : option.Choices) tokens.emplace_back(choice.Token);
      added->check(CLI::IsMember(tokens));
    }
  }
  return sub;
}

}  // namespace

bool Arguments::Given(std::string_view option) const {
  return Values.count(option) > 0;
}

std::string Arguments::Value(std::string_view option) const {
  if (const auto given = Values.find(option); given != Values.end() && !given->second.empty()) {
    return given->second.back();
  }
  const OptionSpec* spec = Command != nullptr ? FindOption(*Command, option) : nullptr;
  return spec != nullptr ? std::string(DefaultChoice(*spec)) : std::string();
}

std::vector<std::string> Arguments::All(std::string_view option) const {
  if (const auto given = Values.find(option); given != Values.end() && !given->second.empty()) {
    return given->second;
  }
  return {Value(option)};
}

int RunCli(const std::vector<std::string>& args, Console& console) {
  Run run(console);
  CLI::App app{"Reads and edits the pilot files (.plt) of XvT.", std::string(kProgram)};
  app.set_version_flag("--version", std::string(kProgram) + " " + kVersion);
  app.require_subcommand(1);
  Arguments parsed;
  std::vector<std::pair<const CommandSpec*, CLI::App*>> subs;
  for (const CommandSpec& command : Commands()) {
    subs.emplace_back(&command, AddCommand(app, command, parsed.Files));
  }

  // A first word that is no command and no option is a command misspelt.
  if (args.size() > 1 && !args[1].empty() && args[1][0] != '-' && !FindCommand(args[1])) {
    return run.Usage("unknown command '" + ValidUtf8(args[1]) + "'");
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp& help) {
    std::ostringstream printed;
    std::ostringstream failed;
    app.exit(help, printed, failed);
    if (run.Out(printed.str())) run.FinishOutput();
    return run.Status();
  } catch (const CLI::CallForVersion& version) {
    if (run.Out(std::string(version.what()) + "\n")) run.FinishOutput();
    return run.Status();
  } catch (const CLI::ParseError& error) {
    return run.Usage(error.what());
  }

  for (const auto& [command, sub] : subs) {
    if (!*sub) continue;
    parsed.Command = command;
    for (const OptionSpec& option : command->Options) {
      const CLI::Option* given = sub->get_option(std::string(option.Name));
      if (given->count() == 0) continue;
      std::vector<std::string>& values = parsed.Values[option.Name];
      if (option.Value != Takes::Nothing) values = given->results();
    }
    for (const Entry& entry : kMains) {
      if (entry.Name == command->Name) return entry.Main(run, parsed);
    }
  }
  return run.Status();
}

int RunCli(const std::vector<std::string>& args, std::string& out, std::string& err,
           const std::string& input) {
  StringSink outSink(out);
  StringSink errSink(err);
  Console console{outSink, errSink, [&input](std::string& bytes, std::string&) {
                    bytes = input;
                    return true;
                  }};
  return RunCli(args, console);
}

}  // namespace quorvex::cli
