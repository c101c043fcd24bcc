#include "behaviour/WindowBehaviour.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "backup/Backup.h"
#include "os/File.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "pilot/IoError.h"
#include "pilot/Paths.h"
#include "tests/behaviour/FakeWindow.h"
#include "tests/support/ExpectedTexts.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

using test::Bytes;
using test::Choose;
using test::FakeWindow;
using test::kAbort;
using test::kCancel;
using test::kYes;
using test::PilotImage;

const std::string kSep(1, os::kPathSeparator);
const std::string kAsk = std::string("ask ") + test::kLoadQuestion;

std::string CannotWrite(const std::string& path) {
  return "info " + path + "\nThis file cannot be opened for writing.\nChoose another file.";
}

// Every test has its own folder, current folder and settings file, and one window.
class WindowBehaviourTest : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::current_path(dir_.Path()); }

  WindowBehaviour& Create(const std::string& startFile = {}) {
    window_ = FakeWindow();
    behaviour_ =
        std::make_unique<WindowBehaviour>(window_, cfg_, startFile,
                                          Surroundings{backups_, [this] { return gameRunning_; },
                                                       [this] {
                                                         ++gameSearches_;
                                                         return gameFolder_;
                                                       },
                                                       home_});
    behaviour_->FormCreate();
    return *behaviour_;
  }

  // Load Pilot from the menu, choosing `path` in the dialog; nothing else may come up.
  void LoadFromMenu(const std::string& path) {
    window_.script = {Choose(path)};
    window_.log.clear();
    behaviour_->LoadPilot1Click();
    EXPECT_TRUE(window_.script.empty());
    EXPECT_TRUE(behaviour_->PilotLoaded);
    ASSERT_EQ(window_.log.size(), 2u);
    EXPECT_EQ(window_.log[1], "title Quorvex - " + path);
  }

  std::string WritePilot(const std::string& name, PilotImage image = Sample()) {
    const std::string path = dir_.File(name);
    image.WriteTo(path);
    return path;
  }

  static PilotImage Sample() { return test::WindowSample(); }

  test::CurrentDirGuard cwd_;
  test::TempDir dir_;
  std::string cfg_ = dir_.File("quorvex.cfg");
  FakeWindow window_;
  std::string backups_ = dir_.File("backups");
  bool gameRunning_ = false;
  // The game's folder as the search finds it, and how often it was asked.
  std::string gameFolder_;
  int gameSearches_ = 0;
  // The player's home folder.
  std::string home_ = dir_.File("home");
  std::unique_ptr<WindowBehaviour> behaviour_;
};

// From the start to the first pilot: the settings file made on first start, the first
// dialog at the timer, the refusals, the question loop and a file given at start-up.
TEST_F(WindowBehaviourTest, StartUpToTheFirstPilot) {
  const std::string good = WritePilot("ace.plt");
  const std::string shortFile = dir_.File("short.plt");
  PilotImage(20000).WriteTo(shortFile);
  const std::string readOnly = WritePilot("readonly.plt");
  test::MakeReadOnly(readOnly);
  const std::string missing = dir_.File("missing.plt");
  const std::string open = "open " + dir_.Path() + "|";
  const std::string loadedGood = "title Quorvex - " + good;
  struct Case {
    const char* label;
    std::string startFile;
    std::deque<test::Answer> script;
    std::vector<std::string> log;
    bool loaded;
  };
  const Case cases[] = {
      {"chosen in the first dialog", "", {Choose(good)}, {open, loadedGood}, true},
      {"cancel, then Abort", "", {kCancel, kAbort}, {open, kAsk, "close"}, false},
      {"cancel, Yes, chosen",
       "",
       {kCancel, kYes, Choose(good)},
       {open, kAsk, open, loadedGood},
       true},
      {"a short file, then Yes",
       "",
       {Choose(shortFile), kYes, Choose(good)},
       {open, "info " + test::LoadErrorsText(1), kAsk, open + "short.plt", loadedGood},
       true},
      {"a read-only file is refused in the dialog",
       "",
       {Choose(readOnly), Choose(good)},
       {open, CannotWrite(readOnly), open, loadedGood},
       true},
      {"an empty choice is a cancel", "", {Choose(""), kAbort}, {open, kAsk, "close"}, false},
      {"a start file", good, {}, {loadedGood}, true},
      {"a missing start file",
       missing,
       {kAbort},
       {"info " + missing + "\nFile not found.\nPlease verify the correct file name was given.",
        kAsk, "close"},
       false},
      {"a read-only start file, then Yes",
       readOnly,
       {kYes, Choose(good)},
       {CannotWrite(readOnly), kAsk, open, loadedGood},
       true},
      {"a short start file",
       shortFile,
       {kAbort},
       {"info " + test::LoadErrorsText(1), kAsk, "close"},
       false},
  };
  test::FilePermissionsObeyed obeyed;
  ASSERT_FALSE(test::CanOpenForWriting(readOnly)) << "the read-only case would not test anything";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(cfg_);
    WindowBehaviour& behaviour = Create(c.startFile);
    // Made silently from the current folder and the designed check boxes.
    EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path(), 0, 1));
    EXPECT_TRUE(window_.log.empty());
    EXPECT_FALSE(behaviour.PilotLoaded);
    window_.script = c.script;
    behaviour.Timer1Timer();
    EXPECT_EQ(window_.log, c.log);
    EXPECT_TRUE(window_.script.empty());
    EXPECT_EQ(behaviour.PilotLoaded, c.loaded);
    // Later ticks do nothing, loaded or not.
    window_.log.clear();
    behaviour.Timer1Timer();
    behaviour.Timer1Timer();
    EXPECT_TRUE(window_.log.empty());
    if (c.loaded) {
      EXPECT_EQ(window_.pilotName, "Wedge");
      EXPECT_EQ(window_.ratingEntry, 9);
      EXPECT_EQ(window_.ratingText, "Veteran 3rd Grade");
      EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path() + kSep, 0, 1))
          << "the settings keep the pilot's folder";
    }
    behaviour_.reset();
  }
}

// Where the dialog opens: a new settings file starts where the game is found; a stored folder
// is the player's and stays while it holds a pilot file, gives way to a found game folder that
// holds one when it holds none (a first start before the game was installed), and when it is
// gone (an unmounted drive, a deleted prefix) this run opens in the game's folder or the home
// folder, with one note naming it. The search runs once a run at most.
TEST_F(WindowBehaviourTest, WhereTheDialogOpens) {
  const std::string game = dir_.File("game");
  const std::string gameWithPilots = dir_.File("game with pilots");
  const std::string stored = dir_.File("stored");
  const std::string storedWithPilots = dir_.File("stored with pilots");
  const std::string gone = dir_.File("gone");
  for (const std::string& folder : {game, gameWithPilots, stored, storedWithPilots, home_}) {
    std::filesystem::create_directories(folder);
  }
  Sample().WriteTo(gameWithPilots + "/test0.plt");
  Sample().WriteTo(storedWithPilots + "/ACE.PLT");
  const auto note = [&](const std::string& instead) {
    return "info The pilot dialog cannot open in the folder it opened in last time:\n" + gone +
           "\n(No such folder).\nIt opens in " + instead + " instead.";
  };
  struct Case {
    const char* label;
    test::Bytes settings;  // none: no file
    std::string found;
    std::string kept;   // in the settings file after the start
    std::string opens;  // the dialog's folder
    int searches;
    std::string note;  // before the dialog; empty for none
    bool noHome = false;
  };
  const Case cases[] = {
      {"no settings, the game found", {}, game, game, game, 1, ""},
      {"no settings, nothing found", {}, "", dir_.Path(), dir_.Path(), 1, ""},
      {"a settings file cut short is made anew", test::Bytes(20, 'x'), game, game, game, 1, ""},
      {"a stored folder with pilots stays", test::SettingsRecordBytes(storedWithPilots, 0, 1),
       gameWithPilots, storedWithPilots, storedWithPilots, 0, ""},
      {"a stored folder with none, no game with pilots", test::SettingsRecordBytes(stored, 0, 1),
       game, stored, stored, 1, ""},
      {"a stored folder with none, a game with pilots", test::SettingsRecordBytes(stored, 0, 1),
       gameWithPilots, stored, gameWithPilots, 1, ""},
      {"a stored folder gone, a game found", test::SettingsRecordBytes(gone, 0, 1), game, gone,
       game, 1, note(game)},
      {"a stored folder gone, nothing found", test::SettingsRecordBytes(gone, 0, 1), "", gone,
       home_, 1, note(home_)},
      {"a stored folder gone, no home either", test::SettingsRecordBytes(gone, 0, 1), "", gone,
       dir_.Path(), 1, note(dir_.Path()), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::current_path(dir_.Path());
    std::filesystem::remove(cfg_);
    if (!c.settings.empty()) test::WriteBytes(cfg_, c.settings);
    gameFolder_ = c.found;
    gameSearches_ = 0;
    const std::string home = home_;
    if (c.noHome) home_.clear();
    WindowBehaviour& behaviour = Create();
    home_ = home;
    EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(c.kept, 0, 1));
    EXPECT_TRUE(window_.log.empty()) << "nothing shows before the window";
    window_.script = {kCancel, kYes, kCancel, kAbort};
    behaviour.Timer1Timer();
    std::vector<std::string> expected = {
        "open " + c.opens + "|", "ask No pilot file loaded! Load one now?", "open " + c.opens + "|",
        "ask No pilot file loaded! Load one now?", "close"};
    // Once a run, over the window.
    if (!c.note.empty()) expected.insert(expected.begin(), c.note);
    EXPECT_EQ(window_.log, expected);
    EXPECT_EQ(test::CurrentDir(), c.opens);
    EXPECT_EQ(gameSearches_, c.searches);
    // The end keeps the folder the run opened in: never the gone one.
    behaviour.FormDestroy();
    EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(c.opens, 0, 1));
    behaviour_.reset();
  }
}

// QuestionLoopOnASmallStack runs this with many more answers under a stack limit that a
// command calling itself for each Yes would overflow.
TEST_F(WindowBehaviourTest, YesManyTimesInARow) {
  const char* count = std::getenv("QUORVEX_YES_COUNT");
  const int answers = count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : 100;
  WindowBehaviour& behaviour = Create();
  window_.script.clear();
  for (int i = 0; i < answers; ++i) {
    window_.script.push_back(kCancel);
    window_.script.push_back(kYes);
  }
  window_.script.push_back(kCancel);
  window_.script.push_back(kAbort);
  behaviour.LoadPilot1Click();
  EXPECT_TRUE(window_.script.empty());
  ASSERT_EQ(window_.log.size(), static_cast<std::size_t>(2 * answers + 3));
  EXPECT_EQ(window_.log.back(), "close");
}

TEST_F(WindowBehaviourTest, AFailedLoadKeepsTheShownPilot) {
  const std::string good = WritePilot("ace.plt");
  const std::string shortFile = dir_.File("short.plt");
  PilotImage(20000).Name("Short").Rating(2).WriteTo(shortFile);
  WindowBehaviour& behaviour = Create();
  LoadFromMenu(good);
  window_.script = {Choose(shortFile), kAbort};
  behaviour.LoadPilot1Click();
  EXPECT_FALSE(behaviour.PilotLoaded);
  EXPECT_EQ(window_.pilotName, "Wedge");
  EXPECT_EQ(window_.ratingEntry, 9);
  behaviour.ShowReport(MissionCategory::RebelMelee);
  EXPECT_EQ(window_.report, test::WindowSampleReport(MissionCategory::RebelMelee, false));

  // The shown pilot is still the one Save Pilot writes, to the file it came from.
  window_.pilotName = "Janson";
  behaviour.SavePilot1Click();
  EXPECT_EQ(test::ReadBytes(good), Sample().Name("Janson").Bytes());
  EXPECT_EQ(test::ReadBytes(shortFile), PilotImage(20000).Name("Short").Rating(2).Bytes());
  behaviour.ShowReport(MissionCategory::RebelTraining);
  EXPECT_EQ(window_.report.substr(0, 7), "Janson\r");
}

TEST_F(WindowBehaviourTest, SavePilotStoresTheEditedNameAndRating) {
  // Each case loads a pilot whose stored rating is `loaded`, edits, and saves. A rating the box
  // names no entry for keeps the stored byte.
  struct Case {
    const char* label;
    std::uint8_t loaded;
    std::string name;
    std::string ratingText;
    const char* storedName;
    std::uint8_t storedRating;
  };
  const Case cases[] = {
      {"an entry", 9, "Hobbie", "Jedi Master", "Hobbie", 24},
      {"fifteen characters", 9, "ABCDEFGHIJKLMNO", "Target Drone", "ABCDEFGHIJKL", 0},
      {"a typed name of no entry", 9, "Tycho", "Grand Admiral", "Tycho", 9},
      {"a rating in another letter case", 9, "Tycho", "jedi master", "Tycho", 24},
      {"cleared rating", 9, "", "", "", 9},
      {"a rating the box cannot show, name edited", 30, "Janson", "", "Janson", 30},
      {"the highest byte", 255, "Janson", "", "Janson", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string pilot = WritePilot("ace.plt", Sample().Rating(c.loaded));
    Create();
    LoadFromMenu(pilot);
    window_.pilotName = c.name;
    window_.ratingText = c.ratingText;
    behaviour_->SavePilot1Click();
    EXPECT_EQ(test::ReadBytes(pilot), Sample().Name(c.storedName).Rating(c.storedRating).Bytes());
    // And again, unchanged: the record holds what was saved.
    behaviour_->SavePilot1Click();
    EXPECT_EQ(test::ReadBytes(pilot), Sample().Name(c.storedName).Rating(c.storedRating).Bytes());
    // Then only the name, with no entry: the rating saved first stays.
    window_.pilotName = "Wes";
    window_.ratingText = "";
    behaviour_->SavePilot1Click();
    EXPECT_EQ(test::ReadBytes(pilot), Sample().Name("Wes").Rating(c.storedRating).Bytes());
    EXPECT_EQ(window_.log.size(), 2u) << "no box";
  }
}

// The names in the folder of one pilot's backups, sorted, pilot.txt left out.
std::vector<std::string> BackupsIn(const std::string& root, const std::string& pilot) {
  std::vector<std::string> names;
  (void)os::ListFolder(os::JoinPath(root, PilotBackupFolderName(pilot)), names);
  names.erase(std::remove(names.begin(), names.end(), "pilot.txt"), names.end());
  std::sort(names.begin(), names.end());
  return names;
}

// Before the first save after each load, a copy of the pilot as it was; before every save, the
// question while the game runs; and when no copy can be made, the question whether to save
// without one. No, the default, writes nothing.
TEST_F(WindowBehaviourTest, SavePilotBacksUpFirstAndAsksWhenItMust) {
  const std::string pilot = WritePilot("ace.plt");
  // A file where a folder should be, in each system's words.
#ifdef _WIN32
  const std::string notAFolder = "No such folder: ";
#else
  const std::string notAFolder = "Not a directory: ";
#endif
  const std::string noBackup = "warn No backup of the pilot could be made (" + notAFolder +
                               os::JoinPath(dir_.File("blocked"), PilotBackupFolderName(pilot)) +
                               ").\nSave without a backup?";
  const std::string game = std::string("warn ") + kGameRunningQuestion;
  test::WriteBytes(dir_.File("blocked"), {1});
  struct Case {
    const char* label;
    bool gameRunning;
    bool blocked;
    std::vector<bool> answers;
    std::vector<std::string> asked;
    bool saved;
    std::size_t backups;
  };
  const Case cases[] = {
      {"a copy first, no question", false, false, {}, {}, true, 1},
      {"the game runs: No", true, false, {false}, {game}, false, 0},
      {"the game runs: Yes, then the copy", true, false, {true}, {game}, true, 1},
      {"no copy can be made: No", false, true, {false}, {noBackup}, false, 0},
      {"no copy can be made: Yes", false, true, {true}, {noBackup}, true, 0},
      {"the game's question first", true, true, {true, true}, {game, noBackup}, true, 0},
      {"the game's No asks no more", true, true, {false}, {game}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(dir_.File("backups"));
    Sample().WriteTo(pilot);
    gameRunning_ = c.gameRunning;
    backups_ = c.blocked ? dir_.File("blocked") : dir_.File("backups");
    Create();
    LoadFromMenu(pilot);
    window_.log.clear();
    window_.script.clear();
    for (const bool answer : c.answers) window_.script.push_back(answer);
    window_.pilotName = "Hobbie";
    behaviour_->SavePilot1Click();
    EXPECT_EQ(window_.log, c.asked);
    EXPECT_TRUE(window_.script.empty());
    EXPECT_EQ(test::ReadBytes(pilot), c.saved ? Sample().Name("Hobbie").Bytes() : Sample().Bytes());
    const std::vector<std::string> copies = BackupsIn(dir_.File("backups"), pilot);
    ASSERT_EQ(copies.size(), c.backups);
    if (c.backups > 0) {
      EXPECT_EQ(test::ReadBytes(os::JoinPath(
                    os::JoinPath(dir_.File("backups"), PilotBackupFolderName(pilot)), copies[0])),
                Sample().Bytes())
          << "the copy is not the pilot before the save";
    }
  }

  // Later saves of one load make no more copies; the first save after the next load does.
  std::filesystem::remove_all(dir_.File("backups"));
  Sample().WriteTo(pilot);
  gameRunning_ = false;
  backups_ = dir_.File("backups");
  Create();
  LoadFromMenu(pilot);
  window_.pilotName = "Hobbie";
  behaviour_->SavePilot1Click();
  // The game may have started since: every save asks again, though no copy is made.
  gameRunning_ = true;
  window_.log.clear();
  window_.script = {true};
  window_.pilotName = "Wes";
  behaviour_->SavePilot1Click();
  EXPECT_EQ(window_.log, std::vector<std::string>{game});
  EXPECT_EQ(BackupsIn(backups_, pilot).size(), 1u);
  gameRunning_ = false;
  LoadFromMenu(pilot);
  window_.pilotName = "Tycho";
  behaviour_->SavePilot1Click();
  EXPECT_EQ(BackupsIn(backups_, pilot).size(), 2u);
  EXPECT_EQ(test::ReadBytes(pilot), Sample().Name("Tycho").Bytes());
}

// Backups...: the loaded pilot's copies; Restore asks, then asks while the game runs, and No
// to either puts nothing back; Yes backs up what the pilot holds and then writes the copy's
// bytes into it, and loads it.
TEST_F(WindowBehaviourTest, BackupsRestoreAfterItsQuestionsAndCanBeUndone) {
  const std::string pilot = WritePilot("ace.plt");
  const std::string game = std::string("warn ") + kGameRunningQuestion;
  const Bytes hobbie = Sample().Name("Hobbie").Bytes();
  struct Case {
    const char* label;
    bool gameRunning;
    std::vector<bool> answers;
    bool restored;
  };
  const Case cases[] = {
      {"Yes", false, {true}, true},
      {"No, the default", false, {false}, false},
      {"the game runs: No", true, {true, false}, false},
      {"the game runs: Yes", true, {true, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(backups_);
    Sample().WriteTo(pilot);
    gameRunning_ = false;
    Create();
    LoadFromMenu(pilot);
    window_.pilotName = "Hobbie";
    behaviour_->SavePilot1Click();
    ASSERT_EQ(test::ReadBytes(pilot), hobbie);
    gameRunning_ = c.gameRunning;
    window_.log.clear();
    for (const bool answer : c.answers) window_.script.push_back(answer);
    bool closes = false;
    window_.onBackups = [&](const BackupsActions& actions) { closes = actions.Restore(0); };
    ASSERT_TRUE(behaviour_->Run(Command::Backups, std::nullopt));
    EXPECT_TRUE(window_.script.empty());
    ASSERT_EQ(window_.backupRows.size(), 1u);
    const std::string& row = window_.backupRows[0];
    EXPECT_TRUE(std::regex_match(
        row,
        std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d - Wedge, Veteran 3rd Grade - 253,754 bytes)")))
        << row;
    std::vector<std::string> expected = {
        "backups 1", "warn " + RestoreQuestion(row.substr(0, row.find(" - ")), pilot)};
    if (c.gameRunning) expected.push_back(game);
    if (c.restored) expected.push_back("title Quorvex - " + pilot);
    EXPECT_EQ(window_.log, expected);
    EXPECT_EQ(closes, c.restored);
    EXPECT_EQ(test::ReadBytes(pilot), c.restored ? Sample().Bytes() : hobbie);
    const std::vector<std::string> copies = BackupsIn(backups_, pilot);
    ASSERT_EQ(copies.size(), c.restored ? 2u : 1u);
    if (c.restored) {
      // The newest copy holds what the restore wrote over: undone by restoring it.
      EXPECT_EQ(test::ReadBytes(os::JoinPath(BackupFolderOf(backups_, pilot), copies[1])), hobbie);
      EXPECT_EQ(window_.pilotName, "Wedge") << "the restored pilot is not shown";
    }
  }
}

// With no pilot loaded, or one that failed to load, every pilot's copies, each with its
// pilot; a folder that cannot be read is told and the rest still listed; Show folder opens
// the chosen copy's folder, or the backups' folder with none chosen.
TEST_F(WindowBehaviourTest, BackupsOfEveryPilotWithoutOneLoaded) {
  const std::string a = WritePilot("a.plt");
  const std::string b = WritePilot("b.plt");
  ASSERT_EQ(BackUpPilot(backups_, a, {2026, 12, 26, 10, 15, 0}).What, BackupOutcome::Result::Made);
  ASSERT_EQ(BackUpPilot(backups_, b, {2026, 12, 26, 10, 16, 0}).What, BackupOutcome::Result::Made);
  Create();
  behaviour_->BackupsClick();
  ASSERT_EQ(window_.backupRows.size(), 2u);
  EXPECT_EQ(window_.backupRows[0].rfind(b + " - ", 0), 0u) << window_.backupRows[0];
  EXPECT_EQ(window_.backupRows[1].rfind(a + " - ", 0), 0u) << window_.backupRows[1];
  // A failed load after a pilot was loaded is no pilot's either.
  LoadFromMenu(a);
  behaviour_->BackupsClick();
  EXPECT_EQ(window_.backupRows.size(), 1u) << "the loaded pilot's only";
  const std::string shortFile = dir_.File("short.plt");
  test::WriteBytes(shortFile, Bytes(100, 0));
  // Its count of errors, then No to loading another: the window would close.
  window_.script = {Choose(shortFile), kAbort};
  behaviour_->LoadPilot1Click();
  ASSERT_FALSE(behaviour_->PilotLoaded);
  window_.script.clear();
  behaviour_->BackupsClick();
  EXPECT_EQ(window_.backupRows.size(), 2u);
#ifndef _WIN32
  ::chmod(BackupFolderOf(backups_, a).c_str(), 0333);
  window_.log.clear();
  {
    const test::FilePermissionsObeyed obeyed;
    behaviour_->BackupsClick();
  }
  ::chmod(BackupFolderOf(backups_, a).c_str(), 0755);
  ASSERT_EQ(window_.log.size(), 2u);
  EXPECT_NE(window_.log[0].find("info Some backups cannot be listed ("), std::string::npos);
  EXPECT_NE(window_.log[0].find(BackupFolderOf(backups_, a)), std::string::npos) << window_.log[0];
  EXPECT_EQ(window_.backupRows.size(), 1u);

  // An opener of our own, which writes down what it was given.
  const std::string bin = dir_.File("bin");
  ASSERT_FALSE(os::MakeDirectories(bin).Failed());
  const std::string shown = dir_.File("shown");
  const std::string opener = "#!/bin/sh\nprintf '%s' \"$1\" > '" + shown + "'\n";
  test::WriteBytes(bin + "/xdg-open", Bytes(opener.begin(), opener.end()));
  ::chmod((bin + "/xdg-open").c_str(), 0755);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin + ":" + path).c_str(), 1);
  window_.onBackups = [](const BackupsActions& actions) { actions.ShowFolder(1); };
  behaviour_->BackupsClick();
  auto shownFolder = [&] {
    const Bytes bytes = test::ReadBytes(shown);
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(shownFolder(), BackupFolderOf(backups_, a));
  window_.onBackups = [](const BackupsActions& actions) { actions.ShowFolder(std::nullopt); };
  behaviour_->BackupsClick();
  EXPECT_EQ(shownFolder(), backups_);
  ::setenv("PATH", path.c_str(), 1);
#endif
}

TEST_F(WindowBehaviourTest, SavePilotFailuresAreCountedAndUnloadThePilot) {
  const std::string pilot = WritePilot("ace.plt");
  WindowBehaviour& behaviour = Create();
  // Before any pilot: there is no file, and every step fails.
  window_.pilotName = "Nobody";
  behaviour.SavePilot1Click();
  EXPECT_EQ(window_.log, (std::vector<std::string>{"info " + test::SaveErrorsText(5)}));

  // Made read-only since it was loaded: counted, and no copy made of what cannot change.
  LoadFromMenu(pilot);
  test::MakeReadOnly(pilot);
  window_.log.clear();
  {
    test::FilePermissionsObeyed obeyed;
    behaviour.SavePilot1Click();
  }
  EXPECT_EQ(window_.log, (std::vector<std::string>{"info " + test::SaveErrorsText(5)}));
  EXPECT_FALSE(behaviour.PilotLoaded);
  EXPECT_TRUE(BackupsIn(backups_, pilot).empty()) << "a copy of a pilot that cannot be written";
  std::filesystem::permissions(pilot, std::filesystem::perms::owner_all);

  LoadFromMenu(pilot);
  std::filesystem::remove(pilot);
  window_.log.clear();
  behaviour.SavePilot1Click();
  EXPECT_EQ(window_.log, (std::vector<std::string>{"info " + test::SaveErrorsText(5)}));
  EXPECT_FALSE(behaviour.PilotLoaded);
  EXPECT_FALSE(test::Exists(pilot)) << "a save creates no file";
  // The timer has done its one Load Pilot: it offers none now.
  window_.log.clear();
  behaviour.Timer1Timer();
  EXPECT_TRUE(window_.log.empty());
}

TEST_F(WindowBehaviourTest, RatingsWithoutANameSelectNoEntry) {
  for (const std::uint8_t value : {std::uint8_t{25}, std::uint8_t{30}, std::uint8_t{255}}) {
    SCOPED_TRACE(int{value});
    const std::string pilot = WritePilot("odd.plt", Sample().Rating(value));
    Create();
    window_.ratingEntry = 5;
    LoadFromMenu(pilot);
    EXPECT_EQ(window_.ratingEntry, -1);
  }
}

// The dialog starts in the stored folder and shows the file chosen last; from a choice on
// the program keeps that file's folder, also at the end.
TEST_F(WindowBehaviourTest, DialogFolderFollowsTheChosenFile) {
  const std::string first = dir_.File("first");
  const std::string second = dir_.File("second");
  std::filesystem::create_directory(first);
  std::filesystem::create_directory(second);
  const std::string ace = WritePilot("first" + kSep + "ace.plt");
  const std::string wing = WritePilot("second" + kSep + "wing.plt");
  // A longer file is only read, never rewritten, until a file is chosen.
  Bytes stored = test::SettingsRecordBytes(first, 0, 1);
  stored.resize(400, 'z');
  test::WriteBytes(cfg_, stored);

  WindowBehaviour& behaviour = Create();
  std::filesystem::current_path(dir_.Path());  // the stored folder is not the current one
  window_.script = {kCancel, kYes, Choose(ace)};
  behaviour.LoadPilot1Click();
  EXPECT_EQ(window_.log,
            (std::vector<std::string>{"open " + first + "|", kAsk, "open " + first + "|",
                                      "title Quorvex - " + ace}));
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(first + kSep, 0, 1));

  window_.log.clear();
  window_.script = {kCancel, kYes, Choose(wing)};
  behaviour.LoadPilot1Click();
  EXPECT_EQ(window_.log,
            (std::vector<std::string>{"open " + first + "|ace.plt", kAsk,
                                      "open " + first + "|ace.plt", "title Quorvex - " + wing}));
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(second + kSep, 0, 1));
  behaviour.FormDestroy();
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(second + kSep, 0, 1))
      << "the end keeps the folder of the pilot chosen last";

  // Stored elsewhere meanwhile: the dialog starts there, with the whole path of the last file;
  // after a cancel the end still keeps the folder of the pilot chosen last.
  test::WriteBytes(cfg_, test::SettingsRecordBytes(first, 0, 1));
  window_.log.clear();
  window_.script = {kCancel, kAbort};
  behaviour.LoadPilot1Click();
  EXPECT_EQ(window_.log[0], "open " + first + "|" + wing);
  behaviour.FormDestroy();
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(second + kSep, 0, 1));
}

// A file another program changed since it was loaded holds bytes no copy has: the save backs
// them up first, even after an earlier save of the load made its copy.
TEST_F(WindowBehaviourTest, APilotChangedSinceItsLoadIsBackedUpAnew) {
  const std::string pilot = WritePilot("ace.plt");
  Create();
  LoadFromMenu(pilot);
  window_.log.clear();
  window_.pilotName = "Hobbie";
  behaviour_->SavePilot1Click();
  ASSERT_EQ(BackupsIn(backups_, pilot).size(), 1u);
  // Our own save is no other program's change.
  window_.pilotName = "Wes";
  behaviour_->SavePilot1Click();
  EXPECT_EQ(BackupsIn(backups_, pilot).size(), 1u);
  // The game writes it meanwhile.
  const PilotImage played = Sample().Name("Wes").Rating(20);
  played.WriteTo(pilot);
  window_.pilotName = "Tycho";
  behaviour_->SavePilot1Click();
  const std::vector<std::string> copies = BackupsIn(backups_, pilot);
  ASSERT_EQ(copies.size(), 2u);
  const std::string folder = os::JoinPath(backups_, PilotBackupFolderName(pilot));
  std::vector<std::string> names;
  ASSERT_FALSE(os::ListFolder(folder, names).Failed());
  EXPECT_EQ(test::ReadBytes(os::JoinPath(folder, BackupsOf(names, "ace.plt").back().Name)),
            played.Bytes());
  EXPECT_EQ(test::ReadBytes(pilot), Sample().Name("Tycho").Bytes());
  EXPECT_TRUE(window_.log.empty());
}

// Nothing the player typed is changed on the way to the file: a name Windows-1252 cannot hold
// is refused, naming the character, before any copy or write; and one writer at a time.
TEST_F(WindowBehaviourTest, SavePilotRefusesWhatItCannotWriteAsTyped) {
  const std::string pilot = WritePilot("ace.plt");
  Create();
  LoadFromMenu(pilot);
  window_.log.clear();
  window_.pilotName = "?bbie";
  window_.pilotNameUnheld = U'\u0150';
  behaviour_->SavePilot1Click();
  EXPECT_EQ(window_.log,
            (std::vector<std::string>{
                "info The name holds \"\xC5\x90\" (U+0150), which XvT's pilot names cannot hold: "
                "they are written in Windows-1252.\nNothing was saved."}));
  EXPECT_EQ(test::ReadBytes(pilot), Sample().Bytes());
  EXPECT_TRUE(BackupsIn(backups_, pilot).empty());

  // Another program holds the pilot for writing past the wait.
  window_.log.clear();
  window_.pilotNameUnheld.reset();
  window_.pilotName = "Hobbie";
  os::File other;
  ASSERT_FALSE(other.OpenForReading(pilot).Failed());
  ASSERT_FALSE(other.LockForWriting(0).Failed());
  behaviour_->SavePilot1Click();
  EXPECT_EQ(window_.log, (std::vector<std::string>{"info Another program is writing " + pilot +
                                                   ".\nNothing was saved."}));
  EXPECT_EQ(test::ReadBytes(pilot), Sample().Bytes());
  EXPECT_TRUE(BackupsIn(backups_, pilot).empty());
  // Once it is done, the save goes ahead.
  other.Close();
  window_.log.clear();
  behaviour_->SavePilot1Click();
  EXPECT_TRUE(window_.log.empty());
  EXPECT_EQ(test::ReadBytes(pilot), Sample().Name("Hobbie").Bytes());
}

// However a pilot is chosen, its folder becomes the current one, so that Save TXT starts
// beside it rather than in the folder the program started in.
TEST_F(WindowBehaviourTest, SaveTxtStartsInTheChosenPilotsFolder) {
  const std::string start = dir_.File("start");
  const std::string game = dir_.File("game");
  std::filesystem::create_directory(start);
  std::filesystem::create_directory(game);
  const std::string pilot = WritePilot("game" + kSep + "ace.plt");
  enum class Way { Dialog, StartFile, Drop };
  for (const Way way : {Way::Dialog, Way::StartFile, Way::Drop}) {
    SCOPED_TRACE(static_cast<int>(way));
    std::filesystem::remove(cfg_);
    std::filesystem::current_path(start);
    WindowBehaviour& behaviour = Create(way == Way::StartFile ? pilot : std::string());
    window_.script = {};
    if (way == Way::Dialog) {
      window_.script = {Choose(pilot)};
      behaviour.LoadPilot1Click();
    } else if (way == Way::StartFile) {
      behaviour.Timer1Timer();
    } else {
      behaviour.FormDragDrop(pilot);
    }
    ASSERT_TRUE(behaviour.PilotLoaded);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(game));
    window_.log.clear();
    window_.script = {kCancel};
    behaviour.Button5Click();
    EXPECT_EQ(window_.log, (std::vector<std::string>{"save " + game + "|"}));
  }
}

TEST_F(WindowBehaviourTest, LoadPilotResetsTheCheckBoxesToTheStoredOptions) {
  const std::string pilot = WritePilot("ace.plt");
  test::WriteBytes(cfg_, test::SettingsRecordBytes(dir_.Path(), 0, 1));
  WindowBehaviour& behaviour = Create();
  window_.customOnly = true;
  window_.skipEmpty = false;
  bool customOnlyAtDialog = true;
  bool skipEmptyAtDialog = false;
  window_.onDialog = [&] {
    customOnlyAtDialog = window_.customOnly;
    skipEmptyAtDialog = window_.skipEmpty;
  };
  window_.script = {Choose(pilot)};
  behaviour.LoadPilot1Click();
  EXPECT_FALSE(customOnlyAtDialog);
  EXPECT_TRUE(skipEmptyAtDialog);
}

// A settings file that cannot be written, and a stored folder that is gone, stop no pilot from
// loading, from the dialog or from the command line: one note a run, shown over the window
// before the first dialog, names what failed; the settings file is never changed.
TEST_F(WindowBehaviourTest, NothingAboutTheSettingsStopsAPilot) {
  const std::string pilot = WritePilot("ace.plt");
  const std::string gone = dir_.File("gone");
  const std::string cannotWrite = "info The settings file cannot be written:\n" + cfg_ +
                                  "\n(File access denied).\nQuorvex works on, but the folder " +
                                  "and the options are not kept for the next start.";
  const std::string missing =
      "info The pilot dialog cannot open in the folder it opened in last "
      "time:\n" +
      gone + "\n(No such folder).\nIt opens in " + home_ + " instead.";
  std::filesystem::create_directories(home_);
  struct Case {
    const char* label;
    Bytes stored;
    bool readOnly;
    bool given;  // the pilot given on the command line, else chosen in the dialog
    std::string note;
    Bytes atEnd;
  };
  const Case cases[] = {
      {"a read-only settings file cut short", Bytes(5, 'x'), true, false, cannotWrite,
       Bytes(5, 'x')},
      {"a read-only settings file, a pilot given", test::SettingsRecordBytes(home_, 0, 1), true,
       true, cannotWrite, test::SettingsRecordBytes(home_, 0, 1)},
      {"a stored folder that is gone", test::SettingsRecordBytes(gone, 0, 1), false, false, missing,
       test::SettingsRecordBytes(dir_.Path() + kSep, 0, 1)},
      {"a stored folder that is gone, a pilot given", test::SettingsRecordBytes(gone, 0, 1), false,
       true, missing, test::SettingsRecordBytes(dir_.Path() + kSep, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::current_path(dir_.Path());
    std::filesystem::remove(cfg_);
    test::WriteBytes(cfg_, c.stored);
    if (c.readOnly) test::MakeReadOnly(cfg_);
    gameSearches_ = 0;
    {
      test::FilePermissionsObeyed obeyed;
      WindowBehaviour& behaviour = Create(c.given ? pilot : std::string());
      EXPECT_TRUE(window_.log.empty()) << "nothing shows before the window";
      window_.script.clear();
      if (!c.given) window_.script.push_back(Choose(pilot));
      behaviour.Timer1Timer();
      EXPECT_TRUE(behaviour.PilotLoaded);
      ASSERT_FALSE(window_.log.empty());
      EXPECT_EQ(window_.log.front(), c.note);
      EXPECT_EQ(window_.log.back(), "title Quorvex - " + pilot);
      // Once a run: not again at the next load, nor at the end.
      window_.log.clear();
      window_.script = {Choose(pilot)};
      behaviour.LoadPilot1Click();
      behaviour.FormDestroy();
      EXPECT_EQ(window_.log,
                (std::vector<std::string>{window_.log.front(), "title Quorvex - " + pilot}));
      EXPECT_EQ(window_.log.front().substr(0, 5), "open ");
      // However often the settings are read again, the game is looked for once a run.
      EXPECT_EQ(gameSearches_, 1);
    }
    EXPECT_EQ(test::ReadBytes(cfg_), c.atEnd);
    behaviour_.reset();
    std::filesystem::permissions(cfg_, std::filesystem::perms::owner_all);
  }
}

TEST_F(WindowBehaviourTest, TheEndWritesTheOptionsAsTheyStand) {
  WindowBehaviour& behaviour = Create();
  window_.customOnly = true;
  window_.skipEmpty = false;
  test::WriteBytes(cfg_, Bytes(3, 'x'));  // whatever the file holds
  behaviour.FormDestroy();
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path(), 1, 0));
  EXPECT_TRUE(window_.log.empty());
}

TEST_F(WindowBehaviourTest, CategoryButtonsShowTheirReports) {
  WindowBehaviour& behaviour = Create();
  LoadFromMenu(WritePilot("ace.plt"));
  // The Sample pilot with "Skip empty missions", each category with and without custom only.
  for (const test::SampleReport& c : test::kWindowSampleReports) {
    SCOPED_TRACE(std::string(DisplayName(c.Category)) + (c.CustomOnly ? " custom" : ""));
    window_.log.clear();
    window_.report = "earlier text";
    window_.customOnly = c.CustomOnly;
    window_.skipEmpty = true;
    behaviour.ShowReport(c.Category);
    EXPECT_EQ(window_.log, (std::vector<std::string>{"mission view"}));
    EXPECT_EQ(window_.report, c.Text);
  }
  // The name on the report is the one loaded, whatever the name box holds now.
  window_.pilotName = "Typed";
  behaviour.ShowReport(MissionCategory::ImperialCombat);
  EXPECT_EQ(window_.report, test::WindowSampleReport(MissionCategory::ImperialCombat, true));
}

TEST_F(WindowBehaviourTest, SaveTxtWritesTheReportByteForByteAndClearEmptiesIt) {
  const std::string report = dir_.File("report.txt");
  const std::string missing = dir_.File("missing") + kSep + "report.txt";
  const std::string closed = dir_.File("closed");
  std::filesystem::create_directory(closed);
  std::filesystem::permissions(
      closed, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const std::string inClosed = closed + kSep + "report.txt";
  const std::string text = "Wedge\r\nTotal Score: 0\r\n\x80\x81\r\rlone\n edited";
  const std::string save = "save " + dir_.Path() + "|";
  struct Case {
    const char* label;
    std::string memo;
    std::deque<test::Answer> script;
    std::vector<std::string> log;
    std::string file;
    std::optional<std::string> bytes;  // nothing: no file may be there
  };
  std::vector<Case> cases = {
      {"a report", text, {Choose(report)}, {save}, report, text},
      {"a cleared report", "", {Choose(report)}, {save}, report, ""},
      {"cancelled", text, {kCancel}, {save}, report, std::nullopt},
      {"a missing folder, chosen again and cancelled",
       text,
       {Choose(missing), kCancel},
       {save, "info " + missing + "\nThis folder does not exist.\nCheck the name and try again.",
        save + missing},
       missing,
       std::nullopt},
      {"a missing folder, then a good name",
       text,
       {Choose(missing), Choose(report)},
       {save, "info " + missing + "\nThis folder does not exist.\nCheck the name and try again.",
        save + missing},
       report,
       text},
      {"a folder's name",
       text,
       {Choose(closed)},
       {save, "error Cannot create file " + closed + "."},
       closed,
       std::nullopt},
  };
#ifndef _WIN32
  // A folder without write permission; Windows has no such folder for its owner.
  cases.push_back({"a file that cannot be created",
                   text,
                   {Choose(inClosed)},
                   {save, "error Cannot create file " + inClosed + "."},
                   inClosed,
                   std::nullopt});
#endif

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(report);
    WindowBehaviour& behaviour = Create();
    window_.report = c.memo;
    window_.script = c.script;
    {
      test::FilePermissionsObeyed obeyed;
      behaviour.Button5Click();
    }
    EXPECT_EQ(window_.log, c.log);
    EXPECT_TRUE(window_.script.empty());
    if (c.bytes) {
      EXPECT_EQ(test::ReadBytes(c.file), Bytes(c.bytes->begin(), c.bytes->end()));
    } else {
      EXPECT_FALSE(std::filesystem::is_regular_file(c.file));
    }
    EXPECT_EQ(window_.report, c.memo) << "the report keeps its text";
  }
  behaviour_->Button4Click();
  EXPECT_EQ(window_.report, "");
}

TEST_F(WindowBehaviourTest, EveryNameByteLoadsReportsAndSavesUnchanged) {
  const std::array<std::uint8_t, 12> odd = {0x80, 0x81, 0x8D, 0x9F, 0xA0, 0xFF,
                                            0x0A, 0x0D, 0x09, 0x01, 'A',  0xE9};
  PilotImage image = Sample();
  image.NameBytes(odd);
  const std::string path = WritePilot("odd.plt", image);
  WindowBehaviour& behaviour = Create();
  LoadFromMenu(path);
  EXPECT_EQ(window_.pilotName,
            "\x80\x81\x8D\x9F\xA0\xFF\n\r\t\x01"
            "A\xE9");
  behaviour.SavePilot1Click();
  EXPECT_EQ(test::ReadBytes(path), image.Bytes());
  behaviour.ShowReport(MissionCategory::ImperialCombat);
  EXPECT_EQ(window_.report,
            "\x80\x81\x8D\x9F\xA0\xFF\n\r\t\x01"
            "A\xE9\r\nTotal Score: 10\r\nMission 16 - Score: 9 - Best Time: 60:00\r\n"
            "Mission 250 - Score: 1 - Best Time: 0:00");
}

// A file dropped on the window or given at start-up is taken as a choice in the dialog: the
// next dialog shows it, and the end stores its folder.
TEST_F(WindowBehaviourTest, ADroppedOrGivenFileIsLoadedAsAChoiceInTheDialog) {
  const std::string game = dir_.File("game");
  std::filesystem::create_directory(game);
  const std::string pilot = WritePilot("game" + kSep + "ace.plt");
  for (const bool dropped : {true, false}) {
    SCOPED_TRACE(dropped ? "dropped" : "given");
    std::filesystem::current_path(dir_.Path());
    test::WriteBytes(cfg_, test::SettingsRecordBytes(dir_.Path(), 0, 1));
    WindowBehaviour& behaviour = Create(dropped ? "" : pilot);
    window_.script = {};
    if (dropped) {
      behaviour.FormDragDrop(pilot);
    } else {
      behaviour.Timer1Timer();
    }
    EXPECT_EQ(window_.log, (std::vector<std::string>{"title Quorvex - " + pilot}));
    EXPECT_TRUE(behaviour.PilotLoaded);
    EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(game + kSep, 0, 1));
    behaviour.FormDestroy();
    EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(game + kSep, 0, 1));
    // The next dialog shows it as the file chosen last.
    window_.log.clear();
    window_.script = {kCancel, kAbort};
    behaviour.LoadPilot1Click();
    EXPECT_EQ(window_.log[0], "open " + game + "|ace.plt");
    behaviour_.reset();
  }
}

// The timer offers the dialog only while no pilot is loaded and no Load Pilot has run.
TEST_F(WindowBehaviourTest, TheTimerWaitsForNeitherALoadedPilotNorAnEarlierLoad) {
  struct Case {
    bool loaded;
    bool blocked;
    bool opens;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false},
                        Case{false, true, false}, Case{true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.loaded) + std::to_string(c.blocked));
    WindowBehaviour& behaviour = Create();
    behaviour.PilotLoaded = c.loaded;
    behaviour.AutoLoadBlocked = c.blocked;
    window_.script = {kCancel, kAbort};
    behaviour.Timer1Timer();
    EXPECT_EQ(!window_.log.empty(), c.opens);
    behaviour_.reset();
  }
}

// The start enters the stored folder, once while reading the settings, once more on its own,
// and once more in the second reading; a folder stored relative shows each of them.
TEST_F(WindowBehaviourTest, TheStartEntersTheStoredFolderThreeTimes) {
  const std::string deep = dir_.File("a" + kSep + "a" + kSep + "a");
  std::filesystem::create_directories(deep);
  test::WriteBytes(cfg_, test::SettingsRecordBytes("a", 0, 1));
  Create();
  EXPECT_EQ(test::CurrentDir(), deep);
  EXPECT_TRUE(window_.log.empty());
}

// The one guard of every window: an error ends the work and is shown, followed by ".".
TEST(RunGuarded, ShowsWhatTheWorkRaisedAndLetsNothingPast) {
  struct Case {
    const char* label;
    std::function<void()> work;
    bool completed;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"nothing raised", [] {}, true, {}},
      {"an I/O error", [] { throw IoError(kIoPathNotFound); }, false, {"Invalid filename."}},
      {"another error",
       [] { throw std::runtime_error("Cannot create file x.txt"); },
       false,
       {"Cannot create file x.txt."}},
      {"not an error at all", [] { throw 42; }, false, {"Unknown error."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> shown;
    EXPECT_EQ(RunGuarded(c.work, [&](const std::string& text) { shown.push_back(text); }),
              c.completed);
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
}  // namespace quorvex
