// What the main window does, whatever draws it: the start and the end, the timer, Load Pilot
// with its question loop, Save Pilot, the reports, Save TXT and Clear. A window implements
// WindowFace and calls the handler of the same name for each of its events.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backup/Backup.h"
#include "behaviour/Design.h"
#include "os/Environment.h"
#include "os/File.h"
#include "pilot/MissionReport.h"
#include "pilot/PilotFile.h"
#include "pilot/PilotHold.h"
#include "pilot/Settings.h"

namespace quorvex {

// The timer's interval: the first Load Pilot comes this long after the window.
inline constexpr int kTimerIntervalMs = 500;

// What the Backups box's buttons do, for the row chosen (none when none is): true from Restore
// when a backup was put back and its pilot loaded, and the box is to close.
struct BackupsActions {
  std::function<bool(std::optional<std::size_t>)> Restore;
  std::function<void(std::optional<std::size_t>)> ShowFolder;
};

// Texts are the program's narrow strings: paths as the file system's names (UTF-8 on
// Windows), the rest ASCII. The pilot's name and the report are the file's own Windows-1252
// bytes; a window converts them at its controls.
class WindowFace {
 public:
  virtual ~WindowFace() = default;

  // The open dialog, started in `folder` with `name` in its name field; it takes only an
  // existing file. The chosen path, or nothing after a cancel.
  virtual std::optional<std::string> ChooseOpenFile(const std::string& folder,
                                                    const std::string& name) = 0;
  // The save dialog, started in `folder`; the chosen path, or nothing after a cancel. `name`
  // is empty, or the choice the dialog is shown again for.
  virtual std::optional<std::string> ChooseSaveFile(const std::string& folder,
                                                    const std::string& name) = 0;
  // An "Information" box with one OK button.
  virtual void ShowInformation(const std::string& text) = 0;
  // The error box, titled with the program's name; `text` as shown, its "." included.
  virtual void ShowError(const std::string& text) = 0;
  // The "Information" question with "&Yes" and "Abort": true only for Yes.
  virtual bool AskYesOrAbort(const std::string& text) = 0;
  // The warning before a save, with "&Yes" and "&No", No the default: true only for Yes.
  virtual bool AskYesOrNo(const std::string& text) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Closes the main window, which ends the program.
  virtual void CloseWindow() = 0;

  virtual bool CustomOnly() = 0;
  virtual void SetCustomOnly(bool checked) = 0;
  virtual bool SkipEmpty() = 0;
  virtual void SetSkipEmpty(bool checked) = 0;
  // The name field's text as Windows-1252 bytes (a character the set cannot hold as "?").
  virtual std::string PilotName() = 0;
  // The first character of the name field the set cannot hold, or none.
  virtual std::optional<char32_t> PilotNameUnheld() = 0;
  virtual void SetPilotName(const std::string& name) = 0;
  // The rating box's text, typed or chosen; SetRatingEntry(-1) selects none and empties it.
  virtual std::string RatingText() = 0;
  virtual void SetRatingEntry(int entry) = 0;
  // The report control's text, each line break as CR LF.
  virtual std::string ReportText() = 0;
  virtual void SetReportText(const std::string& text) = 0;
  // Brings the report's page to the front.
  virtual void ShowMissionView() = 0;
  // The Backups box over the main window, listing `rows` (UTF-8) with the first chosen, until
  // it is closed or Restore answers true; its buttons call `actions`.
  virtual void ShowBackups(const std::vector<std::string>& rows, const BackupsActions& actions) = 0;
};

// What the window depends on besides its settings file. Save Pilot: the backup folder (empty
// when the environment names none, so that no backup can be made) and whether the game runs
// (never, when not given). The game's folder, where one is found (none when not given or
// empty), asked at most once: where a new settings file starts the dialog, and where it opens
// when the stored folder is gone or holds no pilot file. The player's home folder, where it
// opens when the stored folder is gone and no game was found.
struct Surroundings {
  std::string BackupRoot;
  std::function<bool()> GameRunning;
  std::function<std::string()> GameFolder;
  std::string Home;
};

// What a program's window meets around it where `places` are the user's: the backups' folder,
// the game's process, and the first folder the game was found in.
Surroundings ProgramSurroundings(const os::Places& places);

class WindowBehaviour {
 public:
  // `cfgFileName` is the settings file for the whole run. A `startFile` is loaded in place of
  // the first automatic dialog, as if chosen in it. `face` must outlive the behaviour.
  WindowBehaviour(WindowFace& face, std::string cfgFileName, std::string startFile = {},
                  Surroundings around = {});

  bool PilotLoaded = false;
  // Set while Load Pilot runs and after it: the timer starts it only once.
  bool AutoLoadBlocked = false;

  void FormCreate();
  // Writes the settings once more, with the folder of the pilot chosen last; the window has
  // been hidden.
  void FormDestroy();
  void Timer1Timer();
  void LoadPilot1Click();
  void FormDragDrop(const std::string& fileName);
  void SavePilot1Click();
  void ShowReport(MissionCategory category);
  // Save TXT: the report control's text, byte for byte, to a file chosen in the save dialog.
  void Button5Click();
  // Clear: empties the report.
  void Button4Click();
  // Backups...: the loaded pilot's backups, or every pilot's when none is loaded, in the
  // Backups box, from which one is put back over its pilot and loaded, or its folder shown.
  void BackupsClick();
  // The command a designed control or menu item gives (a category button's with its
  // category). False for those that are the window's own: Exit, About and the About box's.
  bool Run(Command command, std::optional<MissionCategory> category);

  // The start folder of the next open dialog, as the settings will store it.
  const std::string& OpenDialogFolder() const { return openDialogFolder_; }

 private:
  enum class LoadResult { Loaded, NotLoaded };

  void LoadPilotLoop(std::string given);
  LoadResult LoadPilotOnce(const std::string& given);
  bool ChooseOpenFile(std::string& fileName);
  bool TakeGivenFile(const std::string& given, std::string& fileName);
  // Reads the settings, sets the check boxes from them and the dialog's start folder: the
  // stored one, or what stands in for it (StartFolder), which it returns.
  std::string ReadStoredSettings();
  // The folder the dialog starts in for a stored one, entered: the stored one while it can be
  // opened and holds a pilot file; else a found game folder holding one; a gone folder gives
  // way to the game's or the home folder, with a note.
  std::string StartFolder(const std::string& stored);
  void ApplySettings(const Settings& settings);
  void SetOpenDialogFolder(const std::string& folder);
  // RunGuarded with the window's error box.
  bool Guarded(const std::function<void()>& work);

  // Shows `text` in the information box, once the window is on the screen; until then it
  // waits, for the first Load Pilot.
  void Note(std::string text);
  void ShowWaitingNotes();
  // The settings file could not be written, for `reason`: told once a run.
  void NoteSettings(const std::string& reason);
  void WriteSettings(const std::string& folder);

  // Before a save writes: false when the player, asked, would rather not, or another program
  // writes the pilot. The game's question each time; the pilot then held for writing (`hold`)
  // and backed up the first time after each load, and again when another program changed it
  // since.
  bool ReadyToSave(PilotHold& hold);
  // The game's folder, looked for the first time it is asked.
  std::string GameFolderOnce();
  // The Backups box's Restore and Show folder for `backup`.
  bool RestoreBackup(const FoundBackup& backup);
  void ShowFolderOf(const FoundBackup* backup);

  WindowFace& face_;
  Surroundings around_;
  // A copy of the loaded pilot as it was is among the backups.
  bool backedUp_ = false;
  // The loaded pilot as it was read, to see another program's change before a save.
  os::FileStamp loadedStamp_;
  std::optional<std::string> gameFolder_;
  // Notes made before the window was on the screen; once it is, they show at once.
  std::vector<std::string> waitingNotes_;
  bool windowShown_ = false;
  bool settingsNoted_ = false;
  bool folderNoted_ = false;
  // The folder of the pilot chosen last, which the end stores.
  std::string lastChosenFolder_;
  std::string cfgFileName_;
  std::string startFile_;
  PilotRecord pilot_;
  // The file the shown pilot was loaded from: Save Pilot writes there and nowhere else.
  std::string loadedFileName_;
  // The open dialog's file chosen last and its start folder.
  std::string openDialogFileName_;
  std::string openDialogFolder_;
};

// Runs one handler's work. An error it raises ends the work there, and `showError` shows its
// message followed by "." (an error without one: "Unknown error."). No exception gets past
// it; false when one came.
bool RunGuarded(const std::function<void()>& work,
                const std::function<void(const std::string&)>& showError);

// The save dialog's refusal of a name whose folder does not exist.
std::string MissingFolderMessage(const std::string& path);

}  // namespace quorvex
