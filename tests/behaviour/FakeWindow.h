// A window for the shared behaviour's tests: it answers dialogs and questions from a script
// and writes down every box, dialog, title and close in the order they came.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "behaviour/WindowBehaviour.h"

namespace quorvex::test {

// A dialog's answer: the path chosen, or nothing for a cancel.
using DialogAnswer = std::optional<std::string>;
// A question's answer: true for Yes.
using Answer = std::variant<DialogAnswer, bool>;

inline Answer Choose(const std::string& path) {
  return DialogAnswer(path);
}
inline const Answer kCancel = DialogAnswer();
inline const Answer kYes = true;
inline const Answer kAbort = false;

class FakeWindow : public WindowFace {
 public:
  // The answers still to give, first to last.
  std::deque<Answer> script;
  // Each call as "open FOLDER|NAME", "save FOLDER|NAME", "info TEXT", "error TEXT",
  // "ask TEXT", "title TEXT", "close" and "mission view".
  std::vector<std::string> log;
  // Runs as each dialog opens, before its answer is taken.
  std::function<void()> onDialog;
  // Presses the Backups box's buttons while it is open; none closes it at once.
  std::function<void(const BackupsActions&)> onBackups;
  // The Backups box's rows, as it showed them last.
  std::vector<std::string> backupRows;

  bool customOnly = false;
  bool skipEmpty = true;  // as the window is designed
  std::string pilotName;
  // A character the name field holds that Windows-1252 cannot.
  std::optional<char32_t> pilotNameUnheld;
  std::string ratingText;
  int ratingEntry = -1;
  std::string report;

  // Logs a question and gives the script's next answer to it.
  bool Answered(const std::string& asked) {
    log.push_back(asked);
    if (script.empty() || !std::holds_alternative<bool>(script.front())) {
      ADD_FAILURE() << "a question nobody scripted: " << asked;
      return false;
    }
    const bool yes = std::get<bool>(script.front());
    script.pop_front();
    return yes;
  }

  std::optional<std::string> ChooseOpenFile(const std::string& folder,
                                            const std::string& name) override {
    log.push_back("open " + folder + "|" + name);
    return NextDialogAnswer();
  }
  std::optional<std::string> ChooseSaveFile(const std::string& folder,
                                            const std::string& name) override {
    log.push_back("save " + folder + "|" + name);
    return NextDialogAnswer();
  }
  void ShowInformation(const std::string& text) override { log.push_back("info " + text); }
  void ShowError(const std::string& text) override { log.push_back("error " + text); }
  bool AskYesOrAbort(const std::string& text) override { return Answered("ask " + text); }
  bool AskYesOrNo(const std::string& text) override { return Answered("warn " + text); }
  void SetTitle(const std::string& title) override { log.push_back("title " + title); }
  void CloseWindow() override { log.push_back("close"); }
  bool CustomOnly() override { return customOnly; }
  void SetCustomOnly(bool checked) override { customOnly = checked; }
  bool SkipEmpty() override { return skipEmpty; }
  void SetSkipEmpty(bool checked) override { skipEmpty = checked; }
  std::string PilotName() override { return pilotName; }
  std::optional<char32_t> PilotNameUnheld() override { return pilotNameUnheld; }
  void SetPilotName(const std::string& name) override { pilotName = name; }
  std::string RatingText() override { return ratingText; }
  void SetRatingEntry(int entry) override {
    ratingEntry = entry;
    ratingText = entry >= 0 ? std::string(RatingNames[static_cast<std::size_t>(entry)]) : "";
  }
  std::string ReportText() override { return report; }
  void SetReportText(const std::string& text) override { report = text; }
  void ShowMissionView() override { log.push_back("mission view"); }
  void ShowBackups(const std::vector<std::string>& rows, const BackupsActions& actions) override {
    log.push_back("backups " + std::to_string(rows.size()));
    backupRows = rows;
    if (onBackups) onBackups(actions);
  }

 private:
  DialogAnswer NextDialogAnswer() {
    if (onDialog) onDialog();
    if (script.empty() || !std::holds_alternative<DialogAnswer>(script.front())) {
      ADD_FAILURE() << "a dialog nobody scripted: " << log.back();
      return {};
    }
    DialogAnswer answer = std::get<DialogAnswer>(script.front());
    script.pop_front();
    return answer;
  }
};

}  // namespace quorvex::test
