// The main window in Qt: its controls, dialogs and boxes. What it does is the shared
// WindowBehaviour's; each handler here hands its event on.
#pragma once

#include <QFileDialog>
#include <QMainWindow>
#include <memory>
#include <string>

#include "behaviour/WindowBehaviour.h"

class QTimer;
class TAboutBox;

namespace Ui {
class TForm1;
class TMissionView;
}  // namespace Ui

namespace quorvex {
// Builds the window as designed into `window`: its controls with their fonts, texts, colours
// and names, its icon and its size; none of what the program does. The Mission View page stays
// empty until BuildMissionView fills it.
void BuildDesignedWindow(QMainWindow* window, Ui::TForm1& ui);
// Fills the Mission View page of a window BuildDesignedWindow built, as designed; nothing of
// what the program does.
void BuildMissionView(QMainWindow* window, Ui::TForm1& ui, Ui::TMissionView& page);
}  // namespace quorvex

class TForm1 : public QMainWindow, public quorvex::WindowFace {
  Q_OBJECT

  // First, so that the two public flags below can name its state.
  quorvex::WindowBehaviour behaviour_;

 public:
  // `cfgFileName` is the settings file the window reads and writes for the whole run. A
  // `startFile` is loaded in place of the first automatic dialog, as if chosen in it.
  explicit TForm1(std::string cfgFileName, std::string startFile = {},
                  quorvex::Surroundings around = {}, QWidget* parent = nullptr);
  // Writes the settings once more (FormDestroy).
  ~TForm1() override;

  bool& PilotLoaded = behaviour_.PilotLoaded;
  bool& AutoLoadBlocked = behaviour_.AutoLoadBlocked;

 public slots:
  void Timer1Timer();
  void Exit1Click();
  void About1Click();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  // What a designed control or menu item gives: the behaviour's commands, Exit and About.
  void Run(quorvex::Command command, std::optional<quorvex::MissionCategory> category);
  void PlaceOnScreen();
  // The Mission View page's controls, made when the page is first shown or written to: it
  // alone needs the report's font.
  Ui::TMissionView& MissionView();
  QFileDialog* MakeDialog(const QString& name, QFileDialog::AcceptMode mode,
                          const QStringList& filters);
  QFileDialog* OpenDialog();
  QFileDialog* SaveDialog();

  // WindowFace: the controls, dialogs and boxes of this window.
  std::optional<std::string> ChooseOpenFile(const std::string& folder,
                                            const std::string& name) override;
  std::optional<std::string> ChooseSaveFile(const std::string& folder,
                                            const std::string& name) override;
  void ShowInformation(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool AskYesOrAbort(const std::string& text) override;
  bool AskYesOrNo(const std::string& text) override;
  void SetTitle(const std::string& title) override;
  void CloseWindow() override;
  bool CustomOnly() override;
  void SetCustomOnly(bool checked) override;
  bool SkipEmpty() override;
  void SetSkipEmpty(bool checked) override;
  std::string PilotName() override;
  std::optional<char32_t> PilotNameUnheld() override;
  void SetPilotName(const std::string& name) override;
  std::string RatingText() override;
  void SetRatingEntry(int entry) override;
  std::string ReportText() override;
  void SetReportText(const std::string& text) override;
  void ShowMissionView() override;
  void ShowBackups(const std::vector<std::string>& rows,
                   const quorvex::BackupsActions& actions) override;

  std::unique_ptr<Ui::TForm1> ui_;
  std::unique_ptr<Ui::TMissionView> missionView_;
  QFileDialog* OpenDialog1 = nullptr;
  QFileDialog* SaveDialog2 = nullptr;
  QTimer* Timer1 = nullptr;
  TAboutBox* AboutBox = nullptr;
  bool placedWithFrame_ = false;
};
