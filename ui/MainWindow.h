// The main window: loads and saves the pilot's name and rating, shows the mission reports and
// saves them as text. It holds no file logic: each handler collects values from its controls,
// calls the pilot library and shows the result.
#pragma once

#include <QFileDialog>
#include <QMainWindow>
#include <memory>
#include <string>

#include "pilot/MissionReport.h"
#include "pilot/PilotFile.h"
#include "pilot/Settings.h"

class QTimer;
class TAboutBox;

namespace Ui {
class TForm1;
}

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // `cfgFileName` is the settings file the window reads and writes for the whole run. A
  // `startFile` is loaded in place of the first automatic dialog, as if chosen in it.
  explicit TForm1(std::string cfgFileName, std::string startFile = {}, QWidget* parent = nullptr);
  // Writes the settings once more (FormDestroy).
  ~TForm1() override;

  bool PilotLoaded = false;
  bool AutoLoadBlocked = false;

 public slots:
  void Timer1Timer();
  void LoadPilot1Click();
  void SavePilot1Click();
  void Exit1Click();
  void About1Click();
  void Button2Click();
  void Button3Click();
  void Button6Click();
  void Button10Click();
  void Button1Click();
  void Button17Click();
  void Button5Click();
  void Button4Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  enum class LoadResult { Loaded, NotLoaded, Stopped };

  void FormCreate();
  void FormDestroy();
  void PlaceOnScreen();
  // Load Pilot with its question loop; the first pass takes `given` in place of the dialog
  // when it is not empty.
  void LoadPilotLoop(std::string given);
  // One pass of Load Pilot, from resetting the state to showing the loaded pilot.
  LoadResult LoadPilotOnce(const std::string& given);
  // A file given from outside (command line, drop) taken as the dialog would take it.
  bool TakeGivenFile(const std::string& given, std::string& fileName);
  // A file dropped on the window: Load Pilot with it.
  void FormDragDrop(const std::string& fileName);
  QFileDialog* MakeDialog(const QString& name, QFileDialog::AcceptMode mode,
                          const QStringList& filters);
  QFileDialog* OpenDialog();
  QFileDialog* SaveDialog();
  // Shows OpenDialog1 until the user picks a file that can be written, or cancels.
  bool ChooseOpenFile(std::string& fileName);
  void ApplySettings(const quorvex::Settings& settings);
  void SetOpenDialogFolder(const std::string& folder);
  void ShowReport(quorvex::MissionCategory category);

  std::unique_ptr<Ui::TForm1> ui_;
  std::string cfgFileName_;
  quorvex::PilotRecord pilot_;
  // The file the shown pilot was loaded from: Save Pilot writes there and nowhere else.
  std::string loadedFileName_;
  // The open dialog's current file name and start folder, as narrow paths.
  std::string openDialogFileName_;
  std::string openDialogFolder_;
  QFileDialog* OpenDialog1 = nullptr;
  QFileDialog* SaveDialog2 = nullptr;
  QTimer* Timer1 = nullptr;
  TAboutBox* AboutBox = nullptr;
  bool placedWithFrame_ = false;
  std::string startFile_;
};
