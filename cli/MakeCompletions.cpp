// Writes quorvex-cli's completions for bash, zsh and fish from its table of commands, options
// and values, so that none of them repeats a token by hand. Run by the build.
// Usage: make_completions OUTPUT_FOLDER
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/Table.h"
#include "pilot/PilotFile.h"

namespace {

using quorvex::cli::Choice;
using quorvex::cli::Commands;
using quorvex::cli::CommandSpec;
using quorvex::cli::FileArguments;
using quorvex::cli::OptionSpec;
using quorvex::cli::Takes;

constexpr char kMade[] = "made by the build from quorvex-cli's own table; do not edit";

// `text` in single quotes for a shell, its own single quotes closed and escaped.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Tokens(const OptionSpec& option) {
  std::string tokens;
  for (const Choice& choice : option.Choices) {
    tokens += (tokens.empty() ? "" : " ") + std::string(choice.Token);
  }
  return tokens;
}

std::string CommandNames() {
  std::string names;
  for (const CommandSpec& command : Commands()) {
    names += (names.empty() ? "" : " ") + std::string(command.Name);
  }
  return names;
}

// The helpers the completion calls: a word without its quoting, and the files to offer.
constexpr std::string_view kBashHelpers =
    R"SH(# Names are offered as they are, one a line, and bash quotes what it inserts (-o filenames),
# within the quote the word opens if it opens one: a name with spaces, quotes or $ stays one
# argument.
# REPLY: the word as typed with its quoting taken away ("sp\ a", "'sp a" and "\"sp a" are "sp a").
_quorvex_cli_dequote() {
  local word=$1 quote="" c i
  REPLY=""
  for ((i = 0; i < ${#word}; i++)); do
    c=${word:i:1}
    if [[ -z $quote && ( $c == "'" || $c == '"' ) ]]; then
      quote=$c
    elif [[ -n $quote && $c == "$quote" ]]; then
      quote=""
    elif [[ $c == '\' && $quote != "'" && ( -z $quote || ${word:i+1:1} == [\$\`\"\\] ) ]]; then
      ((i++))
      REPLY+=${word:i:1}
    else
      REPLY+=$c
    fi
  done
}
_quorvex_cli_files() {
  local file home="" restore
  compopt -o filenames 2>/dev/null
  _quorvex_cli_dequote "$cur"
  # The names that begin with what was typed, nothing in it taken for a pattern; "~/" is the
  # home folder, and stays so in what goes in.
  [[ $REPLY == "~/"* ]] && home=$HOME && REPLY=${REPLY:1}
  restore=$(shopt -p nullglob)
  shopt -s nullglob
  for file in "$home$REPLY"*; do
    if [[ $1 == all || -d $file || ${file,,} == *.plt ]]; then
      COMPREPLY+=("${home:+"~"}${file#"$home"}")
    fi
  done
  eval "$restore"
}
)SH";

// The arm of the case on "command:previous word" that completes the value of `option`; none
// for a flag.
std::string BashValueArm(const CommandSpec& command, const OptionSpec& option) {
  const std::string label = "    " + std::string(command.Name) + ":" + std::string(option.Name);
  switch (option.Value) {
    case Takes::OneOf:
      return label + ")\n      COMPREPLY=($(compgen -W " + Quoted(Tokens(option)) +
             " -- \"$cur\"))\n      return ;;\n";
    case Takes::Rating: {
      // The word as typed without its quoting ("Jedi\ M", "\"jedi m"), the names as they
      // are: bash quotes them as it does file names.
      std::string arm = label +
                        ")\n      local IFS=$'\\n' name\n      compopt -o filenames 2>/dev/null\n"
                        "      _quorvex_cli_dequote \"$cur\"\n      for name in";
      for (const std::string_view rating : quorvex::RatingNames) arm += " " + Quoted(rating);
      return arm +
             "; do\n        [[ ${name,,} == \"${REPLY,,}\"* ]] && COMPREPLY+=(\"$name\")\n"
             "      done\n      return ;;\n";
    }
    case Takes::OutputFile:
      return label + ")\n      _quorvex_cli_files all\n      return ;;\n";
    case Takes::Text:
      return label + ")\n      return ;;\n";
    case Takes::Nothing:
      break;
  }
  return {};
}

// The arms of the case on the command that offer its options.
std::string BashOptionArms() {
  std::string arms;
  for (const CommandSpec& command : Commands()) {
    std::string options;
    for (const OptionSpec& option : command.Options) options += std::string(option.Name) + " ";
    arms += "      " + std::string(command.Name) + ") COMPREPLY=($(compgen -W " +
            Quoted(options + "--help") + " -- \"$cur\")) ;;\n";
  }
  return arms;
}

std::string Bash() {
  std::string out = "# bash completion for quorvex-cli, " + std::string(kMade) + ".\n";
  out += kBashHelpers;
  std::string pattern;
  for (const CommandSpec& command : Commands()) {
    pattern += (pattern.empty() ? "" : " | ") + std::string(command.Name);
  }
  out +=
      "_quorvex_cli() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} command=\"\" word\n"
      "  for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
      "    case $word in " +
      pattern +
      ") command=$word; break ;; esac\n  done\n  COMPREPLY=()\n  case $command:$prev in\n";
  for (const CommandSpec& command : Commands()) {
    for (const OptionSpec& option : command.Options) out += BashValueArm(command, option);
  }
  out += "  esac\n  if [[ -z $command ]]; then\n    COMPREPLY=($(compgen -W " +
         Quoted(CommandNames() + " --help --version -h") +
         " -- \"$cur\"))\n    return\n  fi\n  if [[ $cur == -* ]]; then\n    case $command in\n";
  out += BashOptionArms() + "    esac\n    return\n  fi\n";
  for (const CommandSpec& command : Commands()) {
    if (command.Files == FileArguments::None) {
      out += "  [[ $command == " + std::string(command.Name) + " ]] && return\n";
    }
  }
  out +=
      "  # Pilot files, .plt in any letter case, and the folders that may hold them.\n"
      "  _quorvex_cli_files pilots\n}\ncomplete -F _quorvex_cli quorvex-cli\n";
  return out;
}

std::string Zsh() {
  std::string out =
      "#compdef quorvex-cli\n# zsh completion for quorvex-cli, " + std::string(kMade) + ".\n";
  out += "local -a ratings\nratings=(";
  for (const std::string_view rating : quorvex::RatingNames) out += Quoted(rating) + " ";
  out.back() = ')';
  out +=
      "\n# The ratings' names, in any letter case as the program takes them.\n"
      "_quorvex_cli_ratings() {\n  compadd \"$@\" -M 'm:{a-zA-Z}={A-Za-z}' -a ratings\n}\n";
  out +=
      "# Pilot files in any letter case, and folders; nothing else, when nothing matches.\n"
      "_quorvex_cli_pilots() {\n  _path_files -g '*.(#i)plt(-.)'\n  _path_files -/\n}\n";
  out += "if (( CURRENT == 2 )); then\n  _values 'command'";
  for (const CommandSpec& command : Commands()) {
    std::string help(command.Help);
    if (!help.empty() && help.back() == '.') help.pop_back();
    out += " \\\n    " + Quoted(std::string(command.Name) + "[" + help + "]");
  }
  out += "\n  return\nfi\ncase $words[2] in\n";
  for (const CommandSpec& command : Commands()) {
    out += "  " + std::string(command.Name) + ")\n    _arguments";
    for (const OptionSpec& option : command.Options) {
      std::string help(option.Help.empty() ? option.Name.substr(2) : option.Help);
      for (char& c : help) {
        if (c == '[' || c == ']' || c == ':') c = ' ';
      }
      std::string described =
          (option.Repeatable ? "*" : "") + std::string(option.Name) + "[" + help + "]";
      switch (option.Value) {
        case Takes::OneOf:
          described += ":" + std::string(option.ValueName) + ":(" + Tokens(option) + ")";
          break;
        case Takes::Rating:
          described += ":rating:_quorvex_cli_ratings";
          break;
        case Takes::OutputFile:
          described += ":file:_files";
          break;
        case Takes::Text:
          described += ":" + std::string(option.ValueName) + ":";
          break;
        case Takes::Nothing:
          break;
      }
      out += " \\\n      " + Quoted(described);
    }
    if (command.Files != FileArguments::None) {
      out += std::string(" \\\n      ") + (command.Files != FileArguments::One
                                               ? "'*:pilot file:_quorvex_cli_pilots'"
                                               : "':pilot file:_quorvex_cli_pilots'");
    }
    out += " ;;\n";
  }
  out += "esac\n";
  return out;
}

std::string Fish() {
  std::string out = "# fish completion for quorvex-cli, " + std::string(kMade) + ".\n";
  out += "set -l commands " + CommandNames() + "\n";
  out += R"(# Pilot files, .plt in any letter case, and folders, for the word being typed, its
# escapes and quotes taken away (fish quotes what it inserts).
function __quorvex_cli_pilots
    for path in (__fish_complete_path (commandline -ct | string unescape))
        set -l name (string split -f1 \t -- $path)
        if string match -qr '/$' -- $name; or string match -qir '\.plt$' -- $name
            echo $name
        end
    end
end
complete -c quorvex-cli -f
complete -c quorvex-cli -s h -l help -d 'Show the help'
complete -c quorvex-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'Show the version'
)";
  for (const CommandSpec& command : Commands()) {
    std::string help(command.Help);
    if (!help.empty() && help.back() == '.') help.pop_back();
    out += "complete -c quorvex-cli -n \"not __fish_seen_subcommand_from $commands\" -a " +
           std::string(command.Name) + " -d " + Quoted(help) + "\n";
  }
  for (const CommandSpec& command : Commands()) {
    const std::string when = "-n '__fish_seen_subcommand_from " + std::string(command.Name) + "'";
    for (const OptionSpec& option : command.Options) {
      std::string line =
          "complete -c quorvex-cli " + when + " -l " + std::string(option.Name.substr(2));
      switch (option.Value) {
        case Takes::OneOf:
          line += " -x -a " + Quoted(Tokens(option));
          break;
        case Takes::Rating: {
          std::string ratings;
          for (const std::string_view rating : quorvex::RatingNames) {
            ratings += (ratings.empty() ? "" : "\\n") + std::string(rating);
          }
          line += " -x -a \"(printf '" + ratings + "\\n')\"";
          break;
        }
        case Takes::OutputFile:
          line += " -r -F";
          break;
        case Takes::Text:
          line += " -x";
          break;
        case Takes::Nothing:
          break;
      }
      if (!option.Help.empty() && option.Value == Takes::Nothing)
        line += " -d " + Quoted(option.Help);
      out += line + "\n";
    }
    if (command.Files != FileArguments::None) {
      out += "complete -c quorvex-cli " + when + " -a '(__quorvex_cli_pilots)'\n";
    }
  }
  return out;
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  if (!file) std::fprintf(stderr, "make_completions: cannot write %s\n", path.c_str());
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_completions OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool written = Write(folder + "/quorvex-cli.bash", Bash()) &&
                       Write(folder + "/_quorvex-cli", Zsh()) &&
                       Write(folder + "/quorvex-cli.fish", Fish());
  return written ? 0 : 1;
}
