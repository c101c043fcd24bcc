#include "cli/Cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "pilot/IoError.h"
#include "pilot/MissionReport.h"
#include "pilot/OsFile.h"
#include "pilot/Paths.h"
#include "pilot/PilotFile.h"
#include "pilot/Version.h"
#include "pilot/Windows1252.h"

namespace quorvex::cli {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kProgram[] = "quorvex-cli";
constexpr char kUsageHint[] = "Run 'quorvex-cli --help' for more.";
constexpr char kAllCategoriesToken[] = "all";
constexpr char kStandardStream[] = "-";
constexpr std::size_t kNameCharacters = kNameSize;
constexpr int kHighestRating = 24;
// Output is written whenever this much has gathered.
constexpr std::size_t kOutputBuffer = 64 * 1024;

// What the output is made as; the tokens are --format's.
enum class Format { Text, Txt, Csv, Json };

struct FormatToken {
  std::string_view Token;
  Format Value;
};

constexpr std::array<FormatToken, 4> kFormatTokens = {{
    {"text", Format::Text},
    {"txt", Format::Txt},
    {"csv", Format::Csv},
    {"json", Format::Json},
}};

// The tokens of `formats`, for --format's check.
std::vector<std::string> FormatChoices(std::initializer_list<Format> formats) {
  std::vector<std::string> choices;
  for (const Format format : formats) {
    for (const FormatToken& entry : kFormatTokens) {
      if (entry.Value == format) choices.emplace_back(entry.Token);
    }
  }
  return choices;
}

Format FormatOf(std::string_view token) {
  for (const FormatToken& entry : kFormatTokens) {
    if (entry.Token == token) return entry.Value;
  }
  return Format::Text;
}

struct CategoryToken {
  std::string_view Token;
  MissionCategory Category;
};

constexpr std::array<CategoryToken, kCategoryCount> kCategoryTokens = {{
    {"rebel-training", MissionCategory::RebelTraining},
    {"rebel-melee", MissionCategory::RebelMelee},
    {"rebel-combat", MissionCategory::RebelCombat},
    {"imperial-training", MissionCategory::ImperialTraining},
    {"imperial-melee", MissionCategory::ImperialMelee},
    {"imperial-combat", MissionCategory::ImperialCombat},
}};

std::string_view TokenOf(MissionCategory category) {
  for (const CategoryToken& entry : kCategoryTokens) {
    if (entry.Category == category) return entry.Token;
  }
  return {};
}

// A file named on the command line as the output shows it: valid UTF-8, and on a system
// whose names may hold them, with tab, CR, LF and backslash escaped where the format is lines
// of fields.
std::string ShownPath(const std::string& path) {
  return ValidUtf8(path);
}

// Tab, CR, LF and backslash as \t, \r, \n and \\, so that a field stays on its line.
std::string Escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\\':
        escaped += "\\\\";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// A path as a field of a text line: Windows names hold none of the escaped characters but
// the backslash, their separator, which stays as it is.
std::string PathField(const std::string& path) {
  return os::kHasDriveLetters ? ShownPath(path) : Escaped(ShownPath(path));
}

// The output --output names: a temporary file beside it that takes its place once everything
// is written, or the target itself where it is a device, a FIFO or a terminal.
class OutputFile : public TextSink {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  ~OutputFile() override { Abandon(); }

  // Creates the file to write; false with Failure() set when it cannot be made.
  bool Open() {
    const std::string target = os::FollowLinks(path_);
    const os::PathKind kind = os::KindOf(target);
    if (kind == os::PathKind::Directory) return Fail("Is a directory");
    // A device or the like (/dev/stdout among them) takes the bytes as they come.
    direct_ = kind == os::PathKind::Other || path_.rfind("/dev/", 0) == 0 ||
              (os::kHasDriveLetters == false && target.rfind("/proc/", 0) == 0);
    if (direct_) return Made(file_.Create(path_));
    target_ = target;
    replacing_ = kind == os::PathKind::Regular;
    // A name of our own in the target's folder, so that the rename stays on one file system.
    const std::string folder = FolderOfFile(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      temporary_ =
          folder + "." + std::string(kProgram) + "-" + std::to_string(NextSerial()) + ".tmp";
      const os::OsError made = file_.CreateNew(temporary_);
      if (!made.Failed()) {
        os::RemoveOnSignal(temporary_);
        return true;
      }
      if (os::KindOf(temporary_) == os::PathKind::Absent) {
        temporary_.clear();
        return Made(made);
      }
    }
    temporary_.clear();
    return Fail(IoError(kIoAccessDenied).what());
  }

  bool Put(std::string_view text, bool = false) override {
    if (failed_) return false;
    if (buffer_.size() + text.size() < kOutputBuffer) {
      buffer_ += text;
      return true;
    }
    // Enough for a write: what is held, then the new text as it stands, uncopied.
    return Flush() && Write(text);
  }

  bool Finish() override {
    if (failed_ || !Flush()) return false;
    if (const os::OsError closed = file_.Close(); closed.Failed()) return Made(closed);
    if (temporary_.empty()) return true;
    if (replacing_) os::CopyAccessRights(target_, temporary_);
    if (const os::OsError moved = os::MoveIntoPlace(temporary_, target_); moved.Failed()) {
      return Made(moved);
    }
    temporary_.clear();
    os::RemoveOnSignal({});
    return true;
  }

  // The earlier file stays as it was: the temporary one goes.
  void Abandon() {
    file_.Close();
    if (temporary_.empty()) return;
    os::RemoveFile(temporary_);
    temporary_.clear();
    os::RemoveOnSignal({});
  }

  std::string Failure() const override { return failure_; }

 private:
  static unsigned NextSerial() {
    static unsigned serial = static_cast<unsigned>(std::hash<const void*>{}(&serial));
    return ++serial;
  }

  bool Flush() {
    const bool written = Write(buffer_);
    buffer_.clear();
    return written;
  }
  bool Write(std::string_view text) {
    if (text.empty()) return true;
    const os::Transfer written =
        file_.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return !written.Error.Failed() || Made(written.Error);
  }

  bool Made(const os::OsError& error) {
    if (!error.Failed()) return true;
    return Fail(IoError::FromOs(error).what());
  }
  bool Fail(std::string reason) {
    failed_ = true;
    failure_ = std::move(reason);
    Abandon();
    return false;
  }

  std::string path_;
  std::string target_;
  std::string temporary_;
  bool direct_ = false;
  bool replacing_ = false;
  os::File file_;
  std::string buffer_;
  bool failed_ = false;
  std::string failure_;
};

// One run's output and the status it ends with.
class Run {
 public:
  explicit Run(Console& console) : console_(console), out_(&console.out) {}

  // Sends further output to `sink`, which `name` names in messages.
  void OutputTo(TextSink& sink, std::string name) {
    out_ = &sink;
    outputName_ = std::move(name);
  }

  // Output as it is made; false once the output has failed, when nothing more need be made.
  bool Out(std::string_view text, bool windows1252 = false) {
    if (outputFailed_) return false;
    if (out_->Put(text, windows1252)) return true;
    OutputFailed();
    return false;
  }
  bool FinishOutput() {
    if (outputFailed_) return false;
    if (out_->Finish()) return true;
    OutputFailed();
    return false;
  }

  void Fail(const std::string& file, const std::string& reason) {
    Say(std::string(kProgram) + ": " + PathField(file) + ": " + reason + "\n");
    status = kExitFileFailed;
  }
  int Usage(const std::string& message) {
    Say(std::string(kProgram) + ": " + message + "\n" + kUsageHint + "\n");
    return kExitUsage;
  }
  void Say(const std::string& text) { console_.err.Put(text); }

  bool ReadInput(std::string& bytes, std::string& reason) {
    return console_.readInput(bytes, reason);
  }

  int status = kExitSuccess;

 private:
  void OutputFailed() {
    outputFailed_ = true;
    status = kExitFileFailed;
    // A reader that went away is no error to tell of.
    const std::string reason = out_->Failure();
    if (!reason.empty()) Fail(outputName_, reason);
  }

  Console& console_;
  TextSink* out_;
  std::string outputName_ = "standard output";
  bool outputFailed_ = false;
};

// Reads `path` ("-": standard input) for reading only into `pilot`; on failure says why and
// returns false.
bool ReadPilot(Run& run, const std::string& path, PilotRecord& pilot) {
  if (path == kStandardStream) {
    std::string bytes;
    std::string reason;
    if (!run.ReadInput(bytes, reason)) {
      run.Fail(path, reason);
      return false;
    }
    if (DecodePilotStart(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), pilot) >
        0) {
      run.Fail(path, "not a complete pilot file (" + std::to_string(bytes.size()) + " bytes, " +
                         std::to_string(kPilotBytesNeeded) + " needed)");
      return false;
    }
    return true;
  }
  // Windows hands patterns to the program; one that matched nothing names no file.
  if (os::kHasDriveLetters && path.find_first_of("*?") != std::string::npos) {
    run.Fail(path, IoError(kIoFileNotFound).what());
    return false;
  }
  thread_local std::vector<std::uint8_t> bytes(kPilotBytesNeeded);
  std::size_t got = 0;
  if (const os::OsError error = os::ReadStart(path, bytes.data(), bytes.size(), got);
      error.Failed()) {
    // Asked only now, so that a pilot costs no more than its open, read and close.
    const bool folder = os::KindOf(path) == os::PathKind::Directory;
    run.Fail(path, folder ? "Is a directory" : IoError::FromOs(error).what());
    return false;
  }
  if (DecodePilotStart(bytes.data(), got, pilot) > 0) {
    run.Fail(path, "not a complete pilot file (" + std::to_string(got) + " bytes, " +
                       std::to_string(kPilotBytesNeeded) + " needed)");
    return false;
  }
  return true;
}

std::string NameUtf8(const PilotRecord& pilot) {
  return Windows1252ToUtf8(NameText(pilot.Name));
}

Json RatingNameJson(std::uint8_t rating) {
  const auto name = RatingName(rating);
  return name ? Json(std::string(*name)) : Json(nullptr);
}

// A JSON array written element by element, as `dump(2)` would write it whole.
class JsonArray {
 public:
  explicit JsonArray(Run& run) : run_(run) {}
  bool Add(const Json& element) {
    std::string text = first_ ? "[\n" : ",\n";
    first_ = false;
    const std::string dumped = element.dump(2, ' ', false, Json::error_handler_t::replace);
    // Each line one level further in.
    std::size_t start = 0;
    while (start <= dumped.size()) {
      const std::size_t end = std::min(dumped.find('\n', start), dumped.size());
      text += "  ";
      text.append(dumped, start, end - start);
      if (end < dumped.size()) text += '\n';
      start = end + 1;
    }
    return run_.Out(text);
  }
  bool Close() { return run_.Out(first_ ? "[]\n" : "\n]\n"); }

 private:
  Run& run_;
  bool first_ = true;
};

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
void AppendCsvField(std::string& row, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    row += field;
    return;
  }
  row += '"';
  for (const char c : field) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

// Whether the output names one of the inputs: that would destroy it while it is read.
bool OutputIsAnInput(const std::string& output, const std::vector<std::string>& files) {
  return std::any_of(files.begin(), files.end(), [&](const std::string& file) {
    return file != kStandardStream && os::SameFile(output, file);
  });
}

void Show(Run& run, const std::vector<std::string>& files, Format format) {
  JsonArray all(run);
  for (const std::string& path : files) {
    PilotRecord pilot;
    if (!ReadPilot(run, path, pilot)) continue;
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
    if (!written) return;
  }
  if (format == Format::Json && !all.Close()) return;
  run.FinishOutput();
}

struct ReportOptions {
  std::vector<MissionCategory> categories;
  bool customOnly = false;
  bool skipEmpty = false;
  Format format = Format::Text;
};

void AppendTextReport(std::string& text, const std::string& path, const PilotRecord& pilot,
                      MissionCategory category, const ReportOptions& options, bool headed) {
  if (headed) text += "== " + PathField(path) + ": " + std::string(DisplayName(category)) + "\n";
  const auto lines = BuildMissionReport(pilot, category, options.customOnly, options.skipEmpty);
  // The window shows the name line in Windows-1252; the rest is ASCII.
  text += Escaped(NameUtf8(pilot)) + "\n";
  for (std::size_t i = 1; i < lines.size(); ++i) text += lines[i] + "\n";
}

// The csv rows of one category; `fileAndName` is the first two fields and their commas.
void AppendCsvRows(std::string& text, const std::string& fileAndName, const PilotRecord& pilot,
                   MissionCategory category, const ReportOptions& options) {
  std::string prefix = fileAndName;
  prefix += TokenOf(category);
  prefix += ',';
  for (const ListedMission& mission :
       ListedMissions(pilot, category, options.customOnly, options.skipEmpty)) {
    text += prefix;
    AppendDecimal(text, mission.Number);
    text += ',';
    AppendDecimal(text, mission.Score);
    text += ',';
    AppendDecimal(text, PrintedSeconds(mission.BestTime));
    text += ',';
    AppendTime(text, mission.BestTime);
    text += "\r\n";
  }
}

Json JsonReport(const PilotRecord& pilot, MissionCategory category, const ReportOptions& options) {
  const auto missions = ListedMissions(pilot, category, options.customOnly, options.skipEmpty);
  Json listed = Json::array();
  for (const ListedMission& mission : missions) {
    listed.push_back({{"mission", mission.Number},
                      {"score", mission.Score},
                      {"bestTimeSeconds", PrintedSeconds(mission.BestTime)},
                      {"bestTime", TimeText(mission.BestTime)}});
  }
  return {{"category", std::string(TokenOf(category))},
          {"total", ReportTotal(missions)},
          {"missions", std::move(listed)}};
}

// Each file's rows go out once that file is read, so that memory does not grow with them.
void Report(Run& run, const std::vector<std::string>& files, const ReportOptions& options) {
  const bool headed = files.size() * options.categories.size() > 1;
  if (options.format == Format::Csv &&
      !run.Out("file,name,category,mission,score,best_time_seconds,best_time\r\n")) {
    return;
  }
  JsonArray all(run);
  std::string text;
  for (const std::string& path : files) {
    PilotRecord pilot;
    if (!ReadPilot(run, path, pilot)) {
      // A txt report of a file that failed is no report: an earlier output file stays.
      if (options.format == Format::Txt) return;
      continue;
    }
    text.clear();
    std::string fileAndName;
    if (options.format == Format::Csv) {
      AppendCsvField(fileAndName, ShownPath(path));
      fileAndName += ',';
      AppendCsvField(fileAndName, NameUtf8(pilot));
      fileAndName += ',';
    }
    Json reports = Json::array();
    for (const MissionCategory category : options.categories) {
      switch (options.format) {
        case Format::Text:
          AppendTextReport(text, path, pilot, category, options, headed);
          break;
        case Format::Txt:
          text = JoinReportLines(
              BuildMissionReport(pilot, category, options.customOnly, options.skipEmpty));
          break;
        case Format::Csv:
          AppendCsvRows(text, fileAndName, pilot, category, options);
          break;
        case Format::Json:
          reports.push_back(JsonReport(pilot, category, options));
          break;
      }
    }
    const bool written = options.format == Format::Json
                             ? all.Add({{"file", ShownPath(path)},
                                        {"name", NameUtf8(pilot)},
                                        {"rating", pilot.Rating},
                                        {"ratingName", RatingNameJson(pilot.Rating)},
                                        {"reports", std::move(reports)}})
                             : run.Out(text, options.format == Format::Txt);
    if (!written) return;
  }
  if (options.format == Format::Json && !all.Close()) return;
  run.FinishOutput();
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// A rating given as 0-24 or as a name in any letter case.
std::optional<std::uint8_t> ParseRating(const std::string& text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
    if (value >= 0 && value <= kHighestRating) return static_cast<std::uint8_t>(value);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < RatingNames.size(); ++i) {
    if (Lowered(RatingNames[i]) == Lowered(text)) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

std::string ValidRatings() {
  std::string names;
  for (const std::string_view name : RatingNames)
    names += (names.empty() ? "" : ", ") + std::string(name);
  return "0 to 24, or one of: " + names;
}

// The number of characters of valid UTF-8 text.
std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The arguments of set, checked before any file is touched; a usage error's text otherwise.
struct SetValues {
  std::optional<std::array<std::uint8_t, kNameSize>> name;
  std::optional<std::uint8_t> rating;
};

std::optional<std::string> CheckSet(const std::string& path, const std::optional<std::string>& name,
                                    const std::optional<std::string>& ratingText,
                                    SetValues& values) {
  if (path == kStandardStream) return "set writes into a file: standard input is none";
  if (!name && !ratingText) return "set needs --name or --rating";
  if (name) {
    const std::optional<std::string> bytes = Utf8ToWindows1252(*name);
    if (!bytes) {
      return "name \"" + ValidUtf8(*name) + "\" has a character outside Windows-1252";
    }
    if (CharacterCount(*name) > kNameCharacters) {
      return "name \"" + *name + "\" is longer than 12 characters";
    }
    values.name = NameBytes(*bytes);
  }
  if (ratingText) {
    values.rating = ParseRating(*ratingText);
    if (!values.rating) {
      return "unknown rating \"" + ValidUtf8(*ratingText) + "\"; the ratings are " + ValidRatings();
    }
  }
  return std::nullopt;
}

void Set(Run& run, const std::string& path, const SetValues& values) {
  // The read-write open the window's load makes, since the file is written next.
  if (os::KindOf(path) == os::PathKind::Directory) return run.Fail(path, "Is a directory");
  {
    os::File probe;
    if (const os::OsError error = probe.OpenExisting(path); error.Failed()) {
      return run.Fail(path, IoError::FromOs(error).what());
    }
  }
  PilotRecord pilot;
  if (const unsigned failed = ReadPilotFile(path, pilot); failed > 0) {
    return run.Fail(path, std::to_string(failed) + " errors while loading file");
  }
  // What is not given is written back as it was read, every byte of the name included.
  const unsigned failed = WritePilotFields(path, values.name.value_or(pilot.Name),
                                           values.rating.value_or(pilot.Rating));
  if (failed > 0) run.Fail(path, std::to_string(failed) + " errors while saving file");
}

std::vector<std::string> CategoryChoices() {
  std::vector<std::string> choices;
  for (const CategoryToken& entry : kCategoryTokens) choices.emplace_back(entry.Token);
  choices.emplace_back(kAllCategoriesToken);
  return choices;
}

std::vector<MissionCategory> Categories(const std::vector<std::string>& tokens) {
  std::vector<MissionCategory> categories;
  for (const std::string& token : tokens) {
    if (token == kAllCategoriesToken) {
      categories.insert(categories.end(), kAllCategories.begin(), kAllCategories.end());
      continue;
    }
    for (const CategoryToken& entry : kCategoryTokens) {
      if (entry.Token == token) categories.push_back(entry.Category);
    }
  }
  return categories;
}

constexpr std::array<std::string_view, 3> kCommands = {"show", "report", "set"};

}  // namespace

int RunCli(const std::vector<std::string>& args, Console& console) {
  Run run(console);
  CLI::App app{"Reads and edits the pilot files (.plt) of XvT.", kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " + kVersion);
  app.require_subcommand(1);

  std::vector<std::string> files;
  std::string formatToken = "text";
  std::string output;

  CLI::App* show = app.add_subcommand("show", "Shows each pilot's name and rating.");
  show->add_option("FILE", files, "Pilot files; - reads one from standard input")->required();
  show->add_option("--format", formatToken, "text (tab-separated, the default) or json")
      ->check(CLI::IsMember(FormatChoices({Format::Text, Format::Json})));
  show->add_option("--output", output,
                   "Write to this file instead of standard output (- for standard output)");

  std::vector<std::string> categoryTokens;
  ReportOptions options;
  CLI::App* report = app.add_subcommand("report", "Lists the score and best time of each mission.");
  report->add_option("FILE", files, "Pilot files; - reads one from standard input")->required();
  report
      ->add_option("--category", categoryTokens,
                   "rebel-training, rebel-melee, rebel-combat, imperial-training, "
                   "imperial-melee, imperial-combat or all (the default); may be repeated")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(CLI::IsMember(CategoryChoices()));
  report->add_flag("--custom-only", options.customOnly, "Leave out the game's own missions");
  report->add_flag("--skip-empty", options.skipEmpty, "Leave out missions with 0 score and 0 time");
  report
      ->add_option("--format", formatToken,
                   "text (the default), txt (the window's Save TXT bytes), csv or json")
      ->check(CLI::IsMember(FormatChoices({Format::Text, Format::Txt, Format::Csv, Format::Json})));
  report->add_option("--output", output,
                     "Write to this file instead of standard output (- for standard output)");

  std::string setFile;
  std::optional<std::string> name;
  std::optional<std::string> rating;
  CLI::App* set = app.add_subcommand("set", "Writes a new name or rating into a pilot file.");
  set->add_option("FILE", setFile, "Pilot file")->required();
  set->add_option("--name", name, "The new name: at most 12 characters of Windows-1252");
  set->add_option("--rating", rating, "The new rating: 0 to 24 or its name, in any case");

  // A first word that is no command and no option is a command misspelt.
  if (args.size() > 1 && !args[1].empty() && args[1][0] != '-' &&
      std::find(kCommands.begin(), kCommands.end(), args[1]) == kCommands.end()) {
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
    return run.status;
  } catch (const CLI::CallForVersion& version) {
    if (run.Out(std::string(version.what()) + "\n")) run.FinishOutput();
    return run.status;
  } catch (const CLI::ParseError& error) {
    return run.Usage(error.what());
  }

  const Format format = FormatOf(formatToken);
  std::unique_ptr<OutputFile> outputFile;
  if (*show || *report) {
    if (!output.empty() && output != kStandardStream && OutputIsAnInput(output, files)) {
      return run.Usage("--output " + ShownPath(output) + " is one of the input files");
    }
    if (*report) {
      if (categoryTokens.empty()) categoryTokens.emplace_back(kAllCategoriesToken);
      options.categories = Categories(categoryTokens);
      options.format = format;
      if (format == Format::Txt && (files.size() != 1 || options.categories.size() != 1 ||
                                    categoryTokens.front() == kAllCategoriesToken)) {
        return run.Usage("--format txt needs exactly one FILE and one --category other than all");
      }
    }
    if (!output.empty() && output != kStandardStream) {
      outputFile = std::make_unique<OutputFile>(output);
      run.OutputTo(*outputFile, output);
      if (!outputFile->Open()) {
        run.Fail(output, outputFile->Failure());
        return run.status;
      }
    }
  }

  if (*show) {
    Show(run, files, format);
  } else if (*report) {
    Report(run, files, options);
  } else if (*set) {
    SetValues values;
    if (const auto wrong = CheckSet(setFile, name, rating, values)) return run.Usage(*wrong);
    Set(run, setFile, values);
  }
  return run.status;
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
