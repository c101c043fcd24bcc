#include "behaviour/WindowBehaviour.h"

#include <exception>
#include <utility>

#include "backup/Backup.h"
#include "game/Game.h"
#include "game/GameFinder.h"
#include "os/Clock.h"
#include "os/File.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "os/Process.h"
#include "pilot/Paths.h"
#include "text/Windows1252.h"

namespace quorvex {
namespace {

const std::string kQuestion = "No pilot file loaded! Load one now?";
// The open dialog's refusals, also of a file given from outside.
const std::string kCannotWriteMessage =
    "\nThis file cannot be opened for writing.\nChoose another file.";
const std::string kNotFoundMessage =
    "\nFile not found.\nPlease verify the correct file name was given.";

// The name field of the open dialog: the file chosen last, by its name where the dialog
// starts in its folder.
std::string NameFieldFor(const std::string& lastFile, const std::string& folder) {
  const std::string lastFolder = FolderOfFile(lastFile);
  if (DialogFolder(lastFolder) != folder) return lastFile;
  return lastFile.substr(lastFolder.size());
}

// 253754 as "253,754".
std::string Grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string BackupTime(const FoundBackup& backup) {
  return os::LocalTimeText(os::SecondsSinceEpoch(backup.Name.Time));
}

// A row of the Backups box: its time, the name and rating it holds and its size; the pilot
// it came from first when the box lists every pilot's.
std::string BackupRow(const FoundBackup& backup, bool withPilot) {
  std::string row = withPilot ? backup.Pilot + " - " : std::string();
  row += BackupTime(backup) + " - ";
  PilotRecord pilot;
  if (ReadPilotFile(backup.Path, pilot) == 0) {
    row += Windows1252ToUtf8(NameText(pilot.Name));
    const std::optional<std::string_view> rating = RatingName(pilot.Rating);
    row += ", " + (rating ? std::string(*rating) : "rating " + std::to_string(pilot.Rating));
  } else {
    row += "cannot be read";
  }
  os::FileStamp stamp;
  if (!os::StampOf(backup.Path, stamp).Failed()) row += " - " + Grouped(stamp.Length) + " bytes";
  return row;
}

bool FolderExists(const std::string& path) {
  const std::string folder = FolderOfFile(path);
  return folder.empty() || os::Exists(folder);
}

}  // namespace

Surroundings ProgramSurroundings(const os::Places& places) {
  // A new settings file starts where the game is.
  return {BackupRoot(places), [] { return os::ProcessRunning(kGameImage); },
          [places] { return FirstStartFolder(FindGames(places), kDirectoryMaxLength); },
          places.Home};
}

std::string MissingFolderMessage(const std::string& path) {
  return path + "\nThis folder does not exist.\nCheck the name and try again.";
}

WindowBehaviour::WindowBehaviour(WindowFace& face, std::string cfgFileName, std::string startFile,
                                 Surroundings around)
    : face_(face),
      around_(std::move(around)),
      cfgFileName_(std::move(cfgFileName)),
      startFile_(std::move(startFile)) {
  SetOpenDialogFolder(DesignedDialogFolder());
}

bool RunGuarded(const std::function<void()>& work,
                const std::function<void(const std::string&)>& showError) {
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    showError(std::string(error.what()) + ".");
  } catch (...) {
    showError("Unknown error.");
  }
  return false;
}

bool WindowBehaviour::Guarded(const std::function<void()>& work) {
  return RunGuarded(work, [this](const std::string& text) { face_.ShowError(text); });
}

std::string WindowBehaviour::GameFolderOnce() {
  if (!gameFolder_) gameFolder_ = around_.GameFolder ? around_.GameFolder() : std::string();
  return *gameFolder_;
}

void WindowBehaviour::FormCreate() {
  // Read, entered once more, and read again, as the window always started.
  (void)EnterFolder(ReadStoredSettings());
  ReadStoredSettings();
  AutoLoadBlocked = false;
}

void WindowBehaviour::FormDestroy() {
  // The window is gone from the screen: a note shows at once.
  windowShown_ = true;
  WriteSettings(lastChosenFolder_.empty() ? openDialogFolder_ : lastChosenFolder_);
}

std::string WindowBehaviour::ReadStoredSettings() {
  const LoadedSettings loaded = LoadSettings(cfgFileName_, face_.CustomOnly(), face_.SkipEmpty(),
                                             [this] { return GameFolderOnce(); });
  if (!loaded.WriteFailure.empty()) NoteSettings(loaded.WriteFailure);
  ApplySettings(loaded.Values);
  const std::string folder = StartFolder(loaded.Values.Directory);
  SetOpenDialogFolder(folder);
  return folder;
}

std::string WindowBehaviour::StartFolder(const std::string& stored) {
  // No folder stored: the dialog starts where the program is.
  if (stored.empty()) return stored;
  const std::string failed = EnterFolder(stored);
  if (failed.empty()) {
    if (HoldsPilotFile(stored)) return stored;
    // The home folder of a first start before the game was installed, say.
    const std::string game = GameFolderOnce();
    if (!game.empty() && HoldsPilotFile(game) && EnterFolder(game).empty()) return game;
    return stored;
  }
  // An unmounted drive, a deleted prefix, a moved game: this run opens elsewhere.
  std::string instead = GameFolderOnce();
  if (instead.empty() || !EnterFolder(instead).empty()) instead = around_.Home;
  if (instead.empty() || !EnterFolder(instead).empty()) os::CurrentDirectory(instead);
  if (!folderNoted_) {
    folderNoted_ = true;
    Note(MissingFolderNote(stored, failed, instead));
  }
  return instead;
}

void WindowBehaviour::Note(std::string text) {
  if (windowShown_) {
    face_.ShowInformation(text);
  } else {
    waitingNotes_.push_back(std::move(text));
  }
}

void WindowBehaviour::ShowWaitingNotes() {
  windowShown_ = true;
  for (const std::string& text : std::exchange(waitingNotes_, {})) face_.ShowInformation(text);
}

void WindowBehaviour::NoteSettings(const std::string& reason) {
  if (settingsNoted_) return;
  settingsNoted_ = true;
  Note(SettingsNote(cfgFileName_, reason));
}

void WindowBehaviour::WriteSettings(const std::string& folder) {
  if (const std::string failed =
          SaveSettings(cfgFileName_, folder, face_.CustomOnly(), face_.SkipEmpty());
      !failed.empty()) {
    NoteSettings(failed);
  }
}

void WindowBehaviour::Timer1Timer() {
  if (!PilotLoaded && !AutoLoadBlocked) LoadPilotLoop(std::exchange(startFile_, {}));
}

void WindowBehaviour::LoadPilot1Click() {
  LoadPilotLoop({});
}

void WindowBehaviour::FormDragDrop(const std::string& fileName) {
  LoadPilotLoop(fileName);
}

void WindowBehaviour::LoadPilotLoop(std::string given) {
  // The window is on the screen by now: what was noted at the start shows over it.
  ShowWaitingNotes();
  // Each Yes starts the command afresh; a loop, so that any number of them costs no stack.
  for (;;) {
    if (LoadPilotOnce(given) != LoadResult::NotLoaded) return;
    given.clear();
    if (!face_.AskYesOrAbort(kQuestion)) {
      face_.CloseWindow();
      return;
    }
  }
}

WindowBehaviour::LoadResult WindowBehaviour::LoadPilotOnce(const std::string& given) {
  PilotLoaded = false;
  AutoLoadBlocked = true;
  // Neither settings that cannot be read or written nor a stored folder that is gone keep a
  // pilot from loading.
  ReadStoredSettings();
  std::string fileName;
  const bool chosen = given.empty() ? ChooseOpenFile(fileName) : TakeGivenFile(given, fileName);
  if (!chosen) return LoadResult::NotLoaded;
  // The chosen pilot's folder is where the player works from now on, as a plain open dialog
  // makes it: Save TXT starts there, not in the program's own folder, which may be read-only.
  os::ChangeDirectory(os::ParentFolder(fileName));
  lastChosenFolder_ = FolderOfFile(fileName);
  WriteSettings(lastChosenFolder_);

  // Read into a copy, so that the shown pilot, the record and the file Save Pilot writes
  // stay one pilot when the load fails.
  PilotRecord loaded = pilot_;
  // Taken before the read: a change while it reads shows as a change at the next save.
  os::FileStamp stamp;
  (void)os::StampOf(fileName, stamp);
  const unsigned failed = ReadPilotFile(fileName, loaded);
  if (failed > 0) {
    face_.ShowInformation(std::to_string(failed) + " Errors while loading file!");
    return LoadResult::NotLoaded;
  }
  pilot_ = loaded;
  loadedFileName_ = fileName;
  loadedStamp_ = stamp;
  backedUp_ = false;
  face_.SetTitle(std::string(kProgramTitle) + " - " + fileName);
  PilotLoaded = true;
  face_.SetPilotName(NameText(pilot_.Name));
  face_.SetRatingEntry(RatingEntry(pilot_.Rating));
  return LoadResult::Loaded;
}

bool WindowBehaviour::ChooseOpenFile(std::string& fileName) {
  const std::string name = NameFieldFor(openDialogFileName_, openDialogFolder_);
  for (;;) {
    const std::optional<std::string> chosen = face_.ChooseOpenFile(openDialogFolder_, name);
    if (!chosen || chosen->empty()) return false;
    fileName = *chosen;
    // Both loading and saving open the file for writing; refuse one that cannot be.
    if (CanOpenPilotFile(fileName)) break;
    face_.ShowInformation(fileName + kCannotWriteMessage);
  }
  openDialogFileName_ = fileName;
  // From now on the dialog belongs in the chosen file's folder; the end stores that one.
  SetOpenDialogFolder(FolderOfFile(fileName));
  return true;
}

bool WindowBehaviour::TakeGivenFile(const std::string& given, std::string& fileName) {
  // Refused as the dialog refuses such a file; the caller goes on as after a cancel.
  if (!CanOpenPilotFile(given)) {
    face_.ShowInformation(given + (os::Exists(given) ? kCannotWriteMessage : kNotFoundMessage));
    return false;
  }
  fileName = given;
  openDialogFileName_ = given;
  SetOpenDialogFolder(FolderOfFile(given));
  return true;
}

void WindowBehaviour::ApplySettings(const Settings& settings) {
  face_.SetCustomOnly(settings.CustomOnly);
  face_.SetSkipEmpty(settings.SkipEmpty);
}

void WindowBehaviour::SetOpenDialogFolder(const std::string& folder) {
  openDialogFolder_ = DialogFolder(folder);
}

void WindowBehaviour::SavePilot1Click() {
  // Nothing the player typed is changed on the way to the file.
  if (const std::optional<char32_t> unheld = face_.PilotNameUnheld()) {
    face_.ShowInformation(UnheldNameNote(*unheld));
    return;
  }
  const auto name = NameBytes(face_.PilotName());
  // A typed text that names no entry, in any letter case, keeps the stored rating.
  const std::optional<std::uint8_t> named = RatingNamed(face_.RatingText());
  const std::uint8_t rating = RatingToSave(named ? *named : -1, pilot_.Rating);
  PilotHold hold;
  if (!ReadyToSave(hold)) return;
  pilot_.Name = name;
  pilot_.Rating = rating;
  // Before any pilot was loaded there is no file: the empty name opens nothing and the save
  // fails every step.
  const unsigned failed = WritePilotFields(loadedFileName_, name, rating);
  // What this save wrote is no other program's change.
  if (hold.Held()) (void)os::StampOf(loadedFileName_, loadedStamp_);
  if (failed > 0) {
    face_.ShowInformation(std::to_string(failed) + " Errors while saving file!");
    PilotLoaded = false;
  }
}

bool WindowBehaviour::ReadyToSave(PilotHold& hold) {
  // Before any pilot was loaded there is nothing to keep: the save fails as it always did.
  if (loadedFileName_.empty()) return true;
  if (around_.GameRunning && around_.GameRunning() && !face_.AskYesOrNo(kGameRunningQuestion)) {
    return false;
  }
  // One writer at a time, from the backup to the write. A pilot that cannot be opened is not
  // held: the save fails and says so, as it did.
  if (hold.Take(loadedFileName_) == AnotherWriterText(loadedFileName_)) {
    face_.ShowInformation(BusyPilotNote(loadedFileName_));
    return false;
  }
  // Another program wrote it since it was loaded: those bytes are in no backup yet.
  if (hold.Held() && hold.Stamp() != loadedStamp_) backedUp_ = false;
  if (backedUp_) return true;
  // A pilot that cannot be written needs no copy: the save fails and says so, as it did.
  if (os::MayWrite(loadedFileName_).Failed()) return true;
  const BackupOutcome backup = BackUpPilot(around_.BackupRoot, loadedFileName_, os::UtcNow());
  if (backup.What != BackupOutcome::Result::Failed) {
    backedUp_ = true;
    return true;
  }
  return face_.AskYesOrNo("No backup of the pilot could be made (" + backup.Error + ").\n" +
                          kNoBackupQuestion);
}

void WindowBehaviour::ShowReport(MissionCategory category) {
  face_.ShowMissionView();
  face_.SetReportText(
      JoinReportLines(BuildMissionReport(pilot_, category, face_.CustomOnly(), face_.SkipEmpty())));
}

void WindowBehaviour::Button5Click() {
  std::string folder;
  if (os::CurrentDirectory(folder).Failed()) folder.clear();
  std::string name;
  std::string path;
  for (;;) {
    const std::optional<std::string> chosen = face_.ChooseSaveFile(folder, name);
    if (!chosen || chosen->empty()) return;
    path = *chosen;
    if (FolderExists(path)) break;
    // A dialog that has already closed: tell the player, and show it again with that name.
    face_.ShowInformation(MissingFolderMessage(path));
    name = path;
  }
  Guarded([&] { SaveReportText(SplitReportText(face_.ReportText()), path); });
}

void WindowBehaviour::Button4Click() {
  face_.SetReportText({});
}

void WindowBehaviour::BackupsClick() {
  // A pilot that failed to load is no pilot's backups to list.
  const bool onePilot = PilotLoaded && !loadedFileName_.empty();
  const FoundBackups found =
      FindBackups(around_.BackupRoot, onePilot ? std::vector<std::string>{loadedFileName_}
                                               : std::vector<std::string>{});
  if (!found.Unreadable.empty()) {
    face_.ShowInformation("Some backups cannot be listed (" + found.Unreadable + ").");
  }
  std::vector<std::string> rows;
  for (const FoundBackup& backup : found.Backups) rows.push_back(BackupRow(backup, !onePilot));
  auto chosen = [&found](std::optional<std::size_t> row) -> const FoundBackup* {
    return row && *row < found.Backups.size() ? &found.Backups[*row] : nullptr;
  };
  face_.ShowBackups(rows, {[&](std::optional<std::size_t> row) {
                             const FoundBackup* backup = chosen(row);
                             return backup != nullptr && RestoreBackup(*backup);
                           },
                           [&](std::optional<std::size_t> row) { ShowFolderOf(chosen(row)); }});
}

bool WindowBehaviour::RestoreBackup(const FoundBackup& backup) {
  if (!face_.AskYesOrNo(RestoreQuestion(BackupTime(backup), backup.Pilot))) return false;
  if (around_.GameRunning && around_.GameRunning() && !face_.AskYesOrNo(kGameRunningQuestion)) {
    return false;
  }
  if (const os::PathKind kind = os::KindOf(backup.Pilot); kind != os::PathKind::Regular) {
    face_.ShowInformation(backup.Pilot + ": " + std::string(os::KindText(kind)) +
                          "; nothing was restored.");
    return false;
  }
  const RestoreOutcome restored =
      RestorePilot(around_.BackupRoot, backup.Path, backup.Pilot, os::UtcNow(), false);
  switch (restored.What) {
    case RestoreOutcome::Result::Restored:
      // What the pilot holds now is that backup: shown as a pilot loaded.
      LoadPilotOnce(backup.Pilot);
      return true;
    case RestoreOutcome::Result::Busy:
      face_.ShowInformation(BusyPilotNote(backup.Pilot));
      return false;
    case RestoreOutcome::Result::NoBackup:
      face_.ShowInformation("No backup of what the pilot holds could be made (" + restored.Error +
                            "); nothing was restored.");
      return false;
    case RestoreOutcome::Result::Failed:
      break;
  }
  face_.ShowError(restored.Error +
                  (restored.SavedAs.empty() ? std::string()
                                            : "; what it held before is in " + restored.SavedAs) +
                  ".");
  return false;
}

void WindowBehaviour::ShowFolderOf(const FoundBackup* backup) {
  const std::string folder =
      backup != nullptr ? os::ParentFolder(backup->Path) : around_.BackupRoot;
  if (folder.empty()) return;
  if (const std::string failed = ShowBackupFolder(folder); !failed.empty()) {
    face_.ShowInformation(failed);
  }
}

bool WindowBehaviour::Run(Command command, std::optional<MissionCategory> category) {
  switch (command) {
    case Command::LoadPilot:
      LoadPilot1Click();
      return true;
    case Command::SavePilot:
      SavePilot1Click();
      return true;
    case Command::ShowReport:  // Button2Click, Button3Click, … by the button's category
      if (category) ShowReport(*category);
      return true;
    case Command::SaveText:
      Button5Click();
      return true;
    case Command::ClearReport:
      Button4Click();
      return true;
    case Command::Backups:
      BackupsClick();
      return true;
    case Command::None:
      return true;
    default:
      return false;
  }
}

}  // namespace quorvex
