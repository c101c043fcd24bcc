#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "pilot/Settings.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/ModalScript.h"
#include "ui/AboutBox.h"
#include "ui/Contacts.h"
#include "ui/Windows1252.h"

namespace quorvex {
namespace {

using test::Bytes;
using test::CancelDialog;
using test::Checked;
using test::ChooseFile;
using test::Expect;
using test::ModalScript;
using test::PilotImage;
using test::Press;

const QString kInfo = QStringLiteral("Information");
const QString kAsk = QStringLiteral("No pilot file loaded! Load one now?");
constexpr int kWaitMs = 10000;

QString Q(const std::string& bytes) {
  return QString::fromStdString(bytes);
}

// Every test has its own folder, settings file and current folder.
class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::current_path(dir_.Path()); }

  // The window, shown; unless `autoLoad`, its timer will not start Load Pilot.
  TForm1& Create(bool autoLoad = false) {
    form_ = std::make_unique<TForm1>(cfg_);
    if (!autoLoad) form_->AutoLoadBlocked = true;
    form_->show();
    return *form_;
  }

  template <class T>
  T* Find(const char* name) {
    T* widget = form_->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr) ADD_FAILURE() << "no " << name;
    return widget;
  }

  void Trigger(const char* action) { Find<QAction>(action)->trigger(); }

  // Load Pilot from the menu, choosing `path` in the dialog; nothing else may come up.
  void LoadFromMenu(const std::string& path) {
    ModalScript script;
    script.Then(ChooseFile(path));
    Trigger("LoadPilot1");
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(form_->PilotLoaded);
  }

  std::string MemoBytes() {
    return MemoBytesFromText(Find<QPlainTextEdit>("Memo1")->document()->toRawText());
  }

  // A real-size pilot file with scores in several categories.
  std::string WritePilot(const std::string& name, PilotImage image = Sample()) {
    const std::string path = dir_.File(name);
    image.WriteTo(path);
    return path;
  }

  static PilotImage Sample() {
    PilotImage image;
    image.ClearMissions().Name("Wedge").Rating(9);
    image.Mission(MissionCategory::RebelTraining, 3, 1500, 125)
        .Mission(MissionCategory::RebelTraining, 9, 700, 61)
        .Mission(MissionCategory::RebelMelee, 12, -100, 0)
        .Mission(MissionCategory::RebelCombat, 17, 0, 65536)
        .Mission(MissionCategory::ImperialTraining, 150, 2147483647, 65535)
        .Mission(MissionCategory::ImperialMelee, 1, 10, 10)
        .Mission(MissionCategory::ImperialCombat, 16, 9, 3600);
    return image;
  }

  test::CurrentDirGuard cwd_;
  test::TempDir dir_;
  std::string cfg_ = dir_.File("quorvex.cfg");
  std::unique_ptr<TForm1> form_;
};

QString TextOf(QWidget* widget) {
  if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  return {};
}

TEST_F(MainWindowTest, DesignOfTheControls) {
  struct Control {
    const char* name;
    const char* kind;
    const char* parent;
    QRect geometry;
    const char* text;
    const char* toolTip;
  };
  const Control controls[] = {
      {"tabs", "QTabWidget", "centralwidget", {0, -2, 544, 315}, "", ""},
      {"GroupBox2", "QGroupBox", "EditSelectPage", {7, 5, 519, 61}, " Edit ", ""},
      {"PilotName", "QLineEdit", "GroupBox2", {10, 20, 121, 24}, "", "Pilot name"},
      {"RatingBox", "QComboBox", "GroupBox2", {145, 20, 145, 24}, "", "Pilot rating"},
      {"RTCheck",
       "QCheckBox",
       "EditSelectPage",
       {189, 260, 129, 17},
       "Get Custom only",
       "Skip original missions used by XvT (T=1-7, M=1-11, C=1-16))"},
      {"GroupBox1", "QGroupBox", "EditSelectPage", {350, 75, 181, 206}, " Get Mission Scores ", ""},
      {"Button2", "QPushButton", "GroupBox1", {11, 18, 159, 28}, "Rebel Training", ""},
      {"Button3", "QPushButton", "GroupBox1", {11, 48, 159, 28}, "Rebel Melee", ""},
      {"Button6", "QPushButton", "GroupBox1", {11, 78, 159, 28}, "Rebel Combat", ""},
      {"Button10", "QPushButton", "GroupBox1", {11, 108, 159, 28}, "Imperial Training", ""},
      {"Button1", "QPushButton", "GroupBox1", {11, 138, 159, 28}, "Imperial Melee", ""},
      {"Button17", "QPushButton", "GroupBox1", {11, 168, 159, 28}, "Imperial Combat", ""},
      {"RMCheck",
       "QCheckBox",
       "EditSelectPage",
       {24, 260, 156, 17},
       "Skip empty missions",
       "Skip missions with 0 score and 0 time"},
      {"Memo2", "QPlainTextEdit", "EditSelectPage", {9, 83, 335, 170}, "", ""},
      {"Memo1", "QPlainTextEdit", "MissionViewPage", {92, 5, 436, 276}, "", ""},
      {"Button5", "QPushButton", "MissionViewPage", {4, 6, 83, 30}, "Save TXT", ""},
      {"Button4", "QPushButton", "MissionViewPage", {4, 42, 83, 30}, "Clear", ""},
  };
  Create();
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    QWidget* widget = Find<QWidget>(c.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->inherits(c.kind)) << widget->metaObject()->className();
    EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), c.parent);
    EXPECT_EQ(widget->geometry(), c.geometry);
    EXPECT_EQ(TextOf(widget).toStdString(), c.text);
    EXPECT_EQ(widget->toolTip().toStdString(), c.toolTip);
  }

  auto* tabs = Find<QTabWidget>("tabs");
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Edit/Select");
  EXPECT_EQ(tabs->tabText(1), "Mission View");
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_FALSE(Find<QCheckBox>("RTCheck")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("RMCheck")->isChecked());
  EXPECT_TRUE(Find<QPlainTextEdit>("Memo2")->isReadOnly());
  EXPECT_FALSE(Find<QPlainTextEdit>("Memo1")->isReadOnly());
  EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "");

  auto* rating = Find<QComboBox>("RatingBox");
  EXPECT_TRUE(rating->isEditable());
  EXPECT_EQ(rating->currentIndex(), -1);
  ASSERT_EQ(rating->count(), 25);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(rating->itemText(i).toStdString(), RatingNames[i]);

}

TEST_F(MainWindowTest, WindowMenuAndTabOrder) {
  TForm1& form = Create();
  EXPECT_EQ(form.windowTitle(), "Quorvex");
  EXPECT_EQ(form.centralWidget()->size(), QSize(544, 314));
  EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "the window is not resizable";
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(form.pos(), QPoint(470, 99));

  const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> menus[] = {
      {"File1", {{"LoadPilot1", "Load Pilot"}, {"SavePilot1", "Save Pilot"}, {"Exit1", "Exit"}}},
      {"Info1", {{"About1", "About"}}},
  };
  const QList<QAction*> bar = form.menuBar()->actions();
  ASSERT_EQ(bar.size(), 2);
  for (int m = 0; m < 2; ++m) {
    const auto& [menuName, items] = menus[m];
    QMenu* menu = bar[m]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName().toStdString(), menuName);
    EXPECT_EQ(menu->title(), m == 0 ? "File" : "Info");
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(actions[i]->objectName().toStdString(), items[i].first);
      EXPECT_EQ(actions[i]->text().toStdString(), items[i].second);
      EXPECT_TRUE(actions[i]->shortcut().isEmpty());
    }
  }

  const QStringList order = {"RTCheck", "Button10", "Button17", "Button1",   "Button2",
                             "Button3", "Button6",  "RMCheck",  "PilotName", "RatingBox",
                             "Memo2",   "Memo1",    "Button5",  "Button4"};
  QStringList chain;
  QWidget* start = Find<QWidget>("RTCheck");
  for (QWidget* w = start; chain.size() < order.size(); w = w->nextInFocusChain()) {
    if (order.contains(w->objectName()) && !chain.contains(w->objectName())) {
      chain << w->objectName();
    }
    if (w->nextInFocusChain() == start) break;
  }
  EXPECT_EQ(chain, order);
}

TEST_F(MainWindowTest, HelpText) {
  Create();
  const QStringList lines = Find<QPlainTextEdit>("Memo2")->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 26);
  EXPECT_EQ(lines[0], "Quorvex - ver. 1.0");
  EXPECT_EQ(lines[2], AuthorMailAddress);
  EXPECT_EQ(lines[5], "You can change the name and rating of the pilot ");
  EXPECT_EQ(lines[13], "If the GET CUSTOM ONLY box is checked the ");
  EXPECT_EQ(lines[22], "              Quellin - Helped me understand XvT ");
  EXPECT_EQ(lines[23], "              pilot files. He also tested the proram.");
  EXPECT_EQ(lines[24], "              His help was very usefull.\t");
  EXPECT_EQ(lines[25], "");
  for (const int empty : {1, 3, 7, 12, 17, 20}) EXPECT_EQ(lines[empty], "") << empty;
}

TEST_F(MainWindowTest, FirstStartCreatesSettingsAndOpensTheDialogOnce) {
  const std::string pilot = WritePilot("ace.plt");
  ASSERT_FALSE(test::Exists(cfg_));
  QElapsedTimer clock;
  qint64 dialogAfterMs = -1;
  ModalScript script;
  script.Then(Checked(
      [&](QWidget* window) {
        dialogAfterMs = clock.elapsed();
        auto* open = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->objectName(), "OpenDialog1");
        EXPECT_EQ(open->nameFilters(), QStringList({"Pilot File (*.plt)", "All Files (*)"}));
        EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(open->directory().absolutePath().toStdString(), dir_.Path());
      },
      ChooseFile(pilot)));
  clock.start();
  TForm1& form = Create(true);
  // Created silently from the current folder and the designed check box states.
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path(), 0, 1));
  EXPECT_FALSE(form.PilotLoaded);

  ASSERT_TRUE(QTest::qWaitFor([&] { return form.PilotLoaded; }, kWaitMs));
  EXPECT_GE(dialogAfterMs, 400) << "the dialog comes about half a second after the window";
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path() + "/", 0, 1));

  // Later ticks do nothing.
  QSignalSpy ticks(form.findChild<QTimer*>("Timer1"), &QTimer::timeout);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 3; }, kWaitMs));
  EXPECT_EQ(script.Handled(), 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, CancelAndAbortEndTheProgramWithTheSettingsWritten) {
  ModalScript script;
  script.Then(CancelDialog())
      .Then(Checked(
          [](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->icon(), QMessageBox::Information);
            ASSERT_EQ(message->buttons().size(), 2);
            EXPECT_EQ(message->defaultButton()->text(), "&Yes");
          },
          Expect(kInfo, kAsk, "Abort")));
  TForm1& form = Create(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return script.Done() && !form.isVisible(); }, kWaitMs));

  // Whatever the file holds, the end writes it once more.
  test::WriteBytes(cfg_, Bytes(3, 'x'));
  form_.reset();
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path(), 0, 1));
}

TEST_F(MainWindowTest, LoadShowsThePilotAndAFailedLoadKeepsIt) {
  const std::string good = WritePilot("ace.plt");
  const std::string shortFile = dir_.File("short.plt");
  PilotImage(20000).Name("Short").Rating(2).WriteTo(shortFile);
  TForm1& form = Create();
  LoadFromMenu(good);
  EXPECT_EQ(form.windowTitle(), Q("Quorvex - " + good));
  EXPECT_EQ(Find<QLineEdit>("PilotName")->text(), "Wedge");
  EXPECT_EQ(Find<QComboBox>("RatingBox")->currentIndex(), 9);

  ModalScript script;
  script.Then(ChooseFile(shortFile))
      .Then(Checked(
          [](QWidget* box) {
            EXPECT_EQ(qobject_cast<QMessageBox*>(box)->text(), "1 Errors while loading file!");
          },
          [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }))
      .Then(Checked(
          [](QWidget* box) {
            QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_TRUE(box->isVisible()) << "Escape does not answer the question";
          },
          Expect(kInfo, kAsk, "Abort")));
  Trigger("LoadPilot1");
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(form.PilotLoaded);
  EXPECT_EQ(form.windowTitle(), Q("Quorvex - " + good));
  EXPECT_EQ(Find<QLineEdit>("PilotName")->text(), "Wedge");
  EXPECT_EQ(Find<QComboBox>("RatingBox")->currentIndex(), 9);

  // The shown pilot is still the one Save Pilot writes, to the file it came from.
  Find<QLineEdit>("PilotName")->setText("Janson");
  Trigger("SavePilot1");
  EXPECT_EQ(test::ReadBytes(good), Sample().Name("Janson").Bytes());
  EXPECT_EQ(test::ReadBytes(shortFile), PilotImage(20000).Name("Short").Rating(2).Bytes());
  Find<QPushButton>("Button2")->click();
  EXPECT_EQ(MemoBytes().substr(0, 7), "Janson\r");
}

TEST_F(MainWindowTest, SavePilotStoresTheEditedNameAndRating) {
  const std::string pilot = WritePilot("ace.plt");
  Create();
  LoadFromMenu(pilot);
  auto* name = Find<QLineEdit>("PilotName");
  auto* rating = Find<QComboBox>("RatingBox");

  struct Case {
    const char* label;
    QString name;
    std::function<void()> chooseRating;
    const char* storedName;
    std::uint8_t storedRating;
  };
  const Case cases[] = {
      {"an entry", "Hobbie", [&] { rating->setCurrentIndex(24); }, "Hobbie", 24},
      {"fifteen characters", "ABCDEFGHIJKLMNO", [&] { rating->setCurrentIndex(0); }, "ABCDEFGHIJKL",
       0},
      {"typed rating", "Tycho", [&] { rating->setEditText("Grand Admiral"); }, "Tycho", 255},
      {"cleared rating", "", [&] { rating->setCurrentIndex(-1); }, "", 255},
      {"beyond the set", QStringLiteral("\u03A9mega"), [&] { rating->setCurrentIndex(3); }, "?mega",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    name->setText(c.name);
    c.chooseRating();
    Trigger("SavePilot1");
    EXPECT_EQ(test::ReadBytes(pilot), Sample().Name(c.storedName).Rating(c.storedRating).Bytes());
  }
}

TEST_F(MainWindowTest, RatingsWithoutANameSelectNoEntry) {
  for (const std::uint8_t value : {std::uint8_t{25}, std::uint8_t{30}, std::uint8_t{255}}) {
    SCOPED_TRACE(int{value});
    const std::string pilot = WritePilot("odd.plt", Sample().Rating(value));
    Create();
    Find<QComboBox>("RatingBox")->setCurrentIndex(5);
    LoadFromMenu(pilot);
    EXPECT_EQ(Find<QComboBox>("RatingBox")->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>("RatingBox")->currentText(), "");
  }
}

TEST_F(MainWindowTest, SavePilotWritesOnlyTheFileTheShownPilotCameFrom) {
  const std::string first = WritePilot("first.plt");
  const std::string unread = WritePilot("unread.plt");
  // The settings file is a link, so that it can turn into a full disk halfway.
  const std::string real = dir_.File("real.cfg");
  std::filesystem::create_symlink(real, cfg_);
  Create();

  ModalScript before;
  before.Then(Expect(kInfo, "5 Errors while saving file!", "&OK"));
  Find<QLineEdit>("PilotName")->setText("Nobody");
  Trigger("SavePilot1");
  EXPECT_TRUE(before.Done()) << "before any load there is no file to write";

  LoadFromMenu(first);
  std::filesystem::remove(cfg_);
  std::filesystem::create_symlink("/dev/full", cfg_);
  ModalScript chosenNotRead;
  chosenNotRead.Then(ChooseFile(unread)).Then(Expect("Quorvex", "Disk full.", "OK"));
  Trigger("LoadPilot1");
  EXPECT_TRUE(chosenNotRead.Done());
  std::filesystem::remove(cfg_);
  std::filesystem::create_symlink(real, cfg_);

  EXPECT_EQ(form_->windowTitle(), Q("Quorvex - " + first));
  Find<QLineEdit>("PilotName")->setText("Janson");
  Trigger("SavePilot1");
  EXPECT_EQ(test::ReadBytes(first), Sample().Name("Janson").Bytes());
  EXPECT_EQ(test::ReadBytes(unread), Sample().Bytes());
}

TEST_F(MainWindowTest, OpenDialogRefusesAFileThatCannotBeWritten) {
  const std::string readOnly = WritePilot("readonly.plt");
  const std::string good = WritePilot("ace.plt");
  test::MakeReadOnly(readOnly);
  Create();
  test::FilePermissionsObeyed obeyed;
  ASSERT_FALSE(test::CanOpenForWriting(readOnly)) << "the read-only case would not test anything";
  ModalScript script;
  script.Then(ChooseFile(readOnly))
      .Then(Expect(kInfo,
                   Q(readOnly) + "\nThis file cannot be opened for writing.\nChoose another file.",
                   "&OK"))
      .Then(ChooseFile(good));
  Trigger("LoadPilot1");
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(form_->PilotLoaded);
  EXPECT_EQ(form_->windowTitle(), Q("Quorvex - " + good));
}

TEST_F(MainWindowTest, CategoryButtonsShowTheirReports) {
  const std::string path = WritePilot("ace.plt");
  PilotRecord pilot;
  ASSERT_EQ(ReadPilotFile(path, pilot), 0u);
  Create();
  LoadFromMenu(path);
  const std::pair<const char*, MissionCategory> buttons[] = {
      {"Button2", MissionCategory::RebelTraining}, {"Button3", MissionCategory::RebelMelee},
      {"Button6", MissionCategory::RebelCombat},   {"Button10", MissionCategory::ImperialTraining},
      {"Button1", MissionCategory::ImperialMelee}, {"Button17", MissionCategory::ImperialCombat},
  };
  auto* tabs = Find<QTabWidget>("tabs");
  for (const auto& [button, category] : buttons) {
    for (const bool customOnly : {false, true}) {
      for (const bool skipEmpty : {false, true}) {
        SCOPED_TRACE(std::string(button) + (customOnly ? " custom" : "") +
                     (skipEmpty ? " skip" : ""));
        tabs->setCurrentIndex(0);
        Find<QPlainTextEdit>("Memo1")->setPlainText("earlier text");
        Find<QCheckBox>("RTCheck")->setChecked(customOnly);
        Find<QCheckBox>("RMCheck")->setChecked(skipEmpty);
        Find<QPushButton>(button)->click();
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Mission View");
        EXPECT_EQ(MemoBytes(),
                  JoinReportLines(BuildMissionReport(pilot, category, customOnly, skipEmpty)));
      }
    }
  }
}

TEST_F(MainWindowTest, SaveTxtWritesTheMemoByteForByteAndClearEmptiesIt) {
  const std::string pilot = WritePilot("ace.plt");
  const std::string report = dir_.File("report.txt");
  const std::string cleared = dir_.File("cleared");
  Create();
  LoadFromMenu(pilot);
  Find<QPushButton>("Button2")->click();
  auto* memo = Find<QPlainTextEdit>("Memo1");
  memo->moveCursor(QTextCursor::End);
  QTest::keyClicks(memo, " edited");
  QTest::keyClick(memo, Qt::Key_Return);  // Enter starts no new line
  const std::string edited = MemoBytes();
  ASSERT_EQ(edited.substr(edited.size() - 7), " edited");

  ModalScript script;
  script.Then(Checked(
      [&](QWidget* window) {
        auto* save = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->objectName(), "SaveDialog2");
        EXPECT_EQ(save->nameFilters(), QStringList({"Text Files (*.txt)", "All Files (*)"}));
        EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(save->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(save->defaultSuffix(), "");
        EXPECT_EQ(save->directory().absolutePath().toStdString(), test::CurrentDir());
      },
      ChooseFile(report)));
  Find<QPushButton>("Button5")->click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(test::ReadBytes(report), Bytes(edited.begin(), edited.end()));

  Find<QPushButton>("Button4")->click();
  EXPECT_EQ(memo->toPlainText(), "");
  ModalScript again;
  again.Then(ChooseFile(cleared));
  Find<QPushButton>("Button5")->click();
  EXPECT_TRUE(again.Done());
  EXPECT_TRUE(test::ReadBytes(cleared).empty()) << "no default extension, no bytes";

  ModalScript cancelled;
  cancelled.Then(CancelDialog());
  Find<QPushButton>("Button5")->click();
  EXPECT_TRUE(cancelled.Done());
}

TEST_F(MainWindowTest, SaveTxtReportsAFileItCannotCreate) {
  Create();
  Find<QPushButton>("Button2")->click();
  const std::string closed = dir_.File("closed");
  std::filesystem::create_directory(closed);
  ::chmod(closed.c_str(), 0555);
  test::FilePermissionsObeyed obeyed;
  ModalScript script;
  script.Then(ChooseFile(closed + "/report.txt"))
      .Then(Checked(
          [](QWidget* box) {
            EXPECT_EQ(qobject_cast<QMessageBox*>(box)->icon(), QMessageBox::Critical);
          },
          Expect("Quorvex", Q("Cannot create file " + closed + "/report.txt."), "OK")));
  Find<QPushButton>("Button5")->click();
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(test::Exists(closed + "/report.txt"));
  EXPECT_NE(MemoBytes(), "") << "the memo keeps its text";
}

TEST_F(MainWindowTest, ReadOnlySettingsFileIsReportedAndNeverChanged) {
  const Bytes stored = test::SettingsRecordBytes(dir_.Path(), 1, 0);
  test::WriteBytes(cfg_, Bytes(5, 'x'));
  test::MakeReadOnly(cfg_);
  test::FilePermissionsObeyed obeyed;
  ASSERT_FALSE(test::CanOpenForWriting(cfg_)) << "the read-only case would not test anything";
  ModalScript script;
  script.Then(Expect("Quorvex", "I/O error 103.", "OK"))
      .Then(Expect("Quorvex", "I/O error 103.", "OK"))  // Load Pilot: no dialog opens
      .Then(Expect("Quorvex", "File access denied.", "OK"));
  TForm1& form = Create();
  Trigger("LoadPilot1");
  EXPECT_FALSE(form.PilotLoaded);
  EXPECT_TRUE(form.isVisible());
  form_.reset();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(test::ReadBytes(cfg_), Bytes(5, 'x'));
}

TEST_F(MainWindowTest, DeletedStoredFolderIsInvalidFilename) {
  const std::string gone = dir_.File("gone");
  test::WriteBytes(cfg_, test::SettingsRecordBytes(gone, 0, 1));
  ModalScript script;
  script.Then(Expect("Quorvex", "Invalid filename.", "OK"))
      .Then(Expect("Quorvex", "Invalid filename.", "OK"));
  Create();
  Trigger("LoadPilot1");
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(test::CurrentDir(), dir_.Path());
  // The end stores the folder the dialog was designed to start in.
  form_.reset();
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes("/", 0, 1));
}

TEST_F(MainWindowTest, LoadPilotResetsTheCheckBoxesToTheStoredOptions) {
  const std::string pilot = WritePilot("ace.plt");
  test::WriteBytes(cfg_, test::SettingsRecordBytes(dir_.Path(), 0, 1));
  Create();
  Find<QCheckBox>("RTCheck")->setChecked(true);
  Find<QCheckBox>("RMCheck")->setChecked(false);
  bool customOnlyAtDialog = true;
  bool skipEmptyAtDialog = false;
  ModalScript script;
  script.Then(Checked(
      [&](QWidget*) {
        customOnlyAtDialog = Find<QCheckBox>("RTCheck")->isChecked();
        skipEmptyAtDialog = Find<QCheckBox>("RMCheck")->isChecked();
      },
      ChooseFile(pilot)));
  Trigger("LoadPilot1");
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(customOnlyAtDialog);
  EXPECT_TRUE(skipEmptyAtDialog);
}

TEST_F(MainWindowTest, YesAThousandTimesInARow) {
  Create();
  ModalScript script;
  script.Repeat(1000, [](ModalScript& s) { s.Then(CancelDialog()).Then(Press("&Yes")); })
      .Then(CancelDialog())
      .Then([](QWidget* box) { box->close(); });  // from the title bar: not Yes
  Trigger("LoadPilot1");
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(script.Handled(), 2002);
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(MainWindowTest, ExitEndsTheLoopWithCodeZeroAndWritesTheSettings) {
  TForm1& form = Create();
  Find<QCheckBox>("RTCheck")->setChecked(true);
  QTimer::singleShot(0, &form, [&] { Trigger("Exit1"); });
  EXPECT_EQ(QApplication::exec(), 0);
  form_.reset();
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path(), 1, 1));
}

TEST_F(MainWindowTest, EveryByteSurvivesTheNameBoxAndTheMemo) {
  std::string all;
  for (int byte = 1; byte <= 255; ++byte) all += static_cast<char>(byte);
  Create();
  auto* name = Find<QLineEdit>("PilotName");
  name->setText(FromWindows1252(all));
  EXPECT_EQ(ToWindows1252(name->text()), all);
  auto* memo = Find<QPlainTextEdit>("Memo1");
  for (const std::string& text : {all, std::string("A\r\nB\rC\nD\r\n"), std::string("\r\n\r\n")}) {
    memo->setPlainText(MemoTextFromBytes(text));
    EXPECT_EQ(MemoBytes(), text);
  }

  // A name of awkward bytes loads, reports and saves unchanged.
  const std::array<std::uint8_t, 12> odd = {0x80, 0x81, 0x8D, 0x9F, 0xA0, 0xFF,
                                            0x0A, 0x0D, 0x09, 0x01, 'A',  0xE9};
  PilotImage image = Sample();
  image.NameBytes(odd);
  const std::string path = WritePilot("odd.plt", image);
  const std::string report = dir_.File("odd.txt");
  LoadFromMenu(path);
  Trigger("SavePilot1");
  EXPECT_EQ(test::ReadBytes(path), image.Bytes());
  Find<QPushButton>("Button17")->click();
  ModalScript script;
  script.Then(ChooseFile(report));
  Find<QPushButton>("Button5")->click();
  PilotRecord pilot;
  ASSERT_EQ(ReadPilotFile(path, pilot), 0u);
  const std::string expected =
      JoinReportLines(BuildMissionReport(pilot, MissionCategory::ImperialCombat, false, true));
  EXPECT_EQ(test::ReadBytes(report), Bytes(expected.begin(), expected.end()));
}

TEST_F(MainWindowTest, AboutBoxOpensMailLinksAndClosesOnEnter) {
  Create();
  std::vector<QString> opened;
  TAboutBox* about = nullptr;
  ModalScript script;
  script.Then([&](QWidget* box) {
    about = qobject_cast<TAboutBox*>(box);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->objectName(), "AboutBox");
    about->SetUrlOpener([&](const QUrl& url) { opened.push_back(url.toString()); });
    QTest::mouseClick(about->findChild<QWidget*>("Label1"), Qt::LeftButton);
    QTest::mouseClick(about->findChild<QWidget*>("Label2"), Qt::LeftButton);
    EXPECT_TRUE(about->isVisible()) << "a name click keeps the box open";
    EXPECT_EQ(about->focusWidget(), about->findChild<QWidget*>("OKButton"));
    QTest::keyClick(about, Qt::Key_Return);
  });
  Trigger("About1");
  EXPECT_TRUE(script.Done());
  ASSERT_NE(about, nullptr);
  EXPECT_FALSE(about->isVisible());
  // The same box comes back, closed by its OK button this time.
  ModalScript again;
  again.Then([&](QWidget* box) {
    EXPECT_EQ(box, about);
    QTest::mouseClick(about->findChild<QWidget*>("OKButton"), Qt::LeftButton);
  });
  Trigger("About1");
  EXPECT_TRUE(again.Done());
  EXPECT_FALSE(about->isVisible());
  EXPECT_EQ(opened, (std::vector<QString>{QString("mailto:") + AuthorMailAddress,
                                          QString("mailto:") + ContributorMailAddress}));
}

}  // namespace
}  // namespace quorvex
