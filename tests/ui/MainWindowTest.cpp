#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <fnmatch.h>
#include <sys/stat.h>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "backup/Backup.h"
#include "behaviour/Contacts.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "pilot/Settings.h"
#include "tests/support/ExpectedTexts.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/DrawnIcons.h"
#include "tests/ui/ModalScript.h"
#include "tests/ui/WindowFixture.h"
#include "ui/AboutBox.h"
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
const QString kAsk = QString::fromLatin1(test::kLoadQuestion);
constexpr int kWaitMs = 10000;

QString Q(const std::string& bytes) {
  return QString::fromStdString(bytes);
}

// Every test has its own folder, settings file and current folder.
class MainWindowTest : public test::MainWindowFixture {
 protected:
  void Trigger(const char* action) { Find<QAction>(action)->trigger(); }

  // Load Pilot from the menu, choosing `path` in the dialog; nothing else may come up.
  void LoadFromMenu(const std::string& path) {
    // The script comes first: trigger() returns only once the dialog is closed. A load that fails
    // would bring up a further box and leave PilotLoaded false.
    ModalScript script;
    script.Then(ChooseFile(path));
    Trigger("LoadPilot1");
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(form_->PilotLoaded);
  }

  // The window as its behaviour sees it.
  WindowFace& Face() { return *form_; }
  std::string MemoBytes() { return Face().ReportText(); }

  // A real-size pilot file with scores in several categories.
  std::string WritePilot(const std::string& name, PilotImage image = Sample()) {
    // Overwrites the file of an earlier call, so in a loop each round starts from the same bytes.
    // The image comes by value and a test can change it beforehand, as with
    // Sample().Rating(value).
    const std::string path = dir_.File(name);
    image.WriteTo(path);
    return path;
  }

  static PilotImage Sample() { return test::WindowSample(); }
};

// What the design's table, which the window's own design test holds it to, does not say: the
// first page shown, an empty report, the list's rows as high as designed, and both pages where
// the notebook's page area begins.
TEST_F(MainWindowTest, DesignOfTheControls) {
  Create();
  const WindowDesign& design = MainWindowDesign();
  auto* tabs = Find<QTabWidget>("tabs");
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "");
  EXPECT_EQ(Find<QComboBox>("RatingBox")->view()->sizeHintForRow(0),
            FindControl(design, "RatingBox")->ItemHeight);
  for (const Control* page : CreationOrder(design, "tabs")) {
    EXPECT_EQ(Find<QWidget>(page->Name)->mapTo(tabs, QPoint(0, 0)),
              QPoint(page->Place.Left, page->Place.Top))
        << page->Name;
  }
  // The tabs' captions in their own small font.
  EXPECT_EQ(tabs->tabBar()->font().family(), "Liberation Sans");
  EXPECT_EQ(tabs->tabBar()->font().pointSize(), 8);
}

TEST_F(MainWindowTest, WindowMenuAndTabOrder) {
  TForm1& form = Create();
  const WindowDesign& design = MainWindowDesign();
  const QSize client(design.ClientWidth, design.ClientHeight);
  EXPECT_EQ(form.windowTitle().toStdString(), design.Title);
  // The menu bar above the controls, all of them within the window.
  EXPECT_EQ(form.centralWidget()->geometry(), QRect(QPoint(0, form.menuBar()->height()), client));
  EXPECT_EQ(form.height(), form.menuBar()->height() + client.height());
  // The program's icon, as the build drew it for each size a desktop may ask.
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    EXPECT_EQ(FirstDifference(form.windowIcon()
                                  .pixmap(QSize(size, size), 1.0)
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32),
                              DrawnIcon(size)),
              "")
        << size;
  }
  EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "the window is not resizable";
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  ASSERT_TRUE(design.Position.has_value());
  EXPECT_EQ(form.pos(), QPoint(design.Position->Left, design.Position->Top))
      << "the designed place, where the window fits";

  // The menus in the bar and their items in the table's order.
  std::vector<std::string> designed;
  for (const MenuItem& item : MainMenuDesign()) {
    designed.push_back((item.Menu.empty() ? "" : std::string(item.Menu) + "/") +
                       std::string(item.Name) + " " + std::string(item.Caption));
  }
  std::vector<std::string> shown;
  for (const QAction* entry : form.menuBar()->actions()) {
    const QMenu* menu = entry->menu();
    ASSERT_NE(menu, nullptr);
    shown.push_back(menu->objectName().toStdString() + " " + menu->title().toStdString());
    for (const QAction* action : menu->actions()) {
      shown.push_back(menu->objectName().toStdString() + "/" + action->objectName().toStdString() +
                      " " + action->text().toStdString());
    }
  }
  EXPECT_EQ(shown, designed);

  // Tab in the report moves on, as everywhere else, and types nothing.
  auto* memo = Find<QPlainTextEdit>("Memo1");
  Find<QTabWidget>("tabs")->setCurrentIndex(1);
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(form.focusWidget(), Find<QWidget>("Button5"));
  QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(form.focusWidget(), Find<QWidget>("Button4"));
  EXPECT_EQ(memo->toPlainText(), "");
}

// Run twice: on a 1280 x 1024 screen, and at scale 2 (MainWindowAtScaleTwo), where the screen
// is 640 x 512 and the designed place would leave most of the window off it.
TEST_F(MainWindowTest, WindowIsWholeOnTheScreen) {
  TForm1& form = Create();
  const QRect area = form.screen()->availableGeometry();
  EXPECT_TRUE(area.contains(form.frameGeometry()))
      << "off the screen: " << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
      << form.frameGeometry().width() << "x" << form.frameGeometry().height();
  if (qEnvironmentVariable("QT_SCALE_FACTOR") == "2") {
    ASSERT_EQ(area, QRect(0, 0, 640, 512));
    EXPECT_EQ(form.frameGeometry().right(), 639) << "moved left by the least amount";
    EXPECT_EQ(form.pos().y(), 99) << "where it fits, it keeps the designed place";
  } else {
    ASSERT_EQ(area, QRect(0, 0, 1280, 1024));
    EXPECT_EQ(form.pos(),
              QPoint(MainWindowDesign().Position->Left, MainWindowDesign().Position->Top));
  }
}

// Qt's raster engine hands a tall fill to a pool of threads, whose start would cost the first
// frame time and memory for a few pixels. The About box has the one framed box.
TEST_F(MainWindowTest, TheFirstFramesStartNoThread) {
  // Linux lists each thread of the process as an entry of this folder.
  auto threads = [] {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(begin(tasks), end(tasks));
  };
  // Counted before the window exists, so that a thread started while building it would show as
  // well.
  const auto before = threads();
  TForm1& form = Create();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // repaint() paints at once instead of queueing an update, so the drawing is over before the
  // threads are counted.
  form.repaint();
  TAboutBox about(&form);
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  about.repaint();
  EXPECT_EQ(threads(), before);
}

// Drawn in bands, every control gives the pixels the style it stands on gives drawn whole:
// each control of both windows and each part of it (frames, viewports, scroll bars), each
// drawn alone, once in our style and once in its base.
TEST_F(MainWindowTest, TheBandsDrawWhatTheBaseStyleDraws) {
  TForm1& form = Create();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  TAboutBox about(&form);
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  // The application's style must be a proxy, as its base is what the drawing is compared with.
  auto* designed = dynamic_cast<QProxyStyle*>(QApplication::style());
  ASSERT_NE(designed, nullptr);
  QStyle* base = designed->baseStyle();
  // Paints one widget without its children, as DrawChildren is not among the flags; a child is
  // compared in a round of its own. The transparent fill gives pixels that nothing paints the same
  // value in both images.
  auto alone = [](QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
  };
  int tall = 0;
  for (auto [top, design] : {std::pair<QWidget*, const WindowDesign*>{&form, &MainWindowDesign()},
                             {&about, &AboutBoxDesign()}}) {
    for (const Control& control : design->Controls) {
      // The pages are where the design puts them, not where the base style would.
      if (control.Kind == ControlKind::Notebook || control.Kind == ControlKind::Page) continue;
      auto* widget = top->findChild<QWidget*>(QString::fromUtf8(control.Name));
      ASSERT_NE(widget, nullptr);
      // On its page, shown.
      auto* tabs = form.findChild<QTabWidget*>("tabs");
      // For a control of the About box no page is an ancestor, and the tabs stay as they are.
      for (int page = 0; page < tabs->count(); ++page) {
        if (tabs->widget(page)->isAncestorOf(widget)) tabs->setCurrentIndex(page);
      }
      // Reaches down through all levels, so controls inside a group box or panel come up under it
      // and again in their own row.
      QList<QWidget*> parts = widget->findChildren<QWidget*>();
      parts.prepend(widget);
      for (QWidget* part : parts) {
        // Hidden parts, such as a scroll bar that is not needed, are left out.
        if (!part->isVisible()) continue;
        SCOPED_TRACE(std::string(control.Name) + " " + part->metaObject()->className());
        if (part->height() > 64) ++tall;
        const QImage banded = alone(part);
        part->setStyle(base);
        const QImage whole = alone(part);
        // Null returns the widget to the application's style. A part can come up more than once,
        // and left in the base style it would then be compared with itself.
        part->setStyle(nullptr);
        EXPECT_EQ(banded, whole);
      }
    }
  }
  // Without this the test could pass with no part high enough to be drawn in more than one band.
  EXPECT_GE(tall, 8) << "the parts taller than a band";
}

// Each memo's frame is whole where the window draws it, at any scale (also run at 1.25, 1.5
// and 2): where the memo's edges fall within a device pixel, its four lines are still drawn,
// each in the frame's colour, within a device pixel of the edge.
TEST_F(MainWindowTest, TheMemosFramesAreWhole) {
  TForm1& form = Create();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* tabs = Find<QTabWidget>("tabs");
  for (const char* name : {"Memo2", "Memo1"}) {
    SCOPED_TRACE(name);
    auto* memo = Find<QPlainTextEdit>(name);
    for (int page = 0; page < tabs->count(); ++page) {
      if (tabs->widget(page)->isAncestorOf(memo)) tabs->setCurrentIndex(page);
    }
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The base style's frame, drawn alone on whole pixels, where its top line is whole.
    auto* designed = dynamic_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(designed, nullptr);
    memo->setStyle(designed->baseStyle());
    const QImage alone = memo->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    memo->setStyle(nullptr);
    const qreal ratio = shot.devicePixelRatio();
    const QRectF place(QPointF(memo->mapTo(&form, QPoint(0, 0))) * ratio,
                       QSizeF(memo->size()) * ratio);
    // Does a line of the edge's colour run along it, within a device pixel of where it falls?
    const auto line = [&](bool across, qreal at, QRgb colour, const char* edge) {
      const int from = qRound(across ? place.left() : place.top()) + 4;
      const int to = qRound(across ? place.right() : place.bottom()) - 4;
      std::string seen;
      for (int offset = -1; offset <= 1; ++offset) {
        const int fixed = qFloor(at) + offset;
        int matching = 0;
        for (int along = from; along < to; ++along) {
          const QRgb pixel = across ? shot.pixel(along, fixed) : shot.pixel(fixed, along);
          if (pixel == colour) ++matching;
        }
        if (matching == to - from) return;
        seen += " " + std::to_string(fixed) + ":" + std::to_string(matching) + "/" +
                std::to_string(to - from);
      }
      ADD_FAILURE() << "the " << edge << " line at " << at << " is not whole:" << seen << " colour "
                    << std::hex << colour;
    };
    const QRgb frame = alone.pixel(alone.width() / 2, 0);
    line(true, place.top(), frame, "top");
    line(true, place.bottom() - 1, frame, "bottom");
    line(false, place.left(), frame, "left");
    line(false, place.right() - 1, frame, "right");
  }
}

TEST_F(MainWindowTest, HelpText) {
  Create();
  const QStringList lines = Find<QPlainTextEdit>("Memo2")->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 26);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(lines[i].toStdString(), test::kHelpLines[i]) << i + 1;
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
        EXPECT_EQ(open->nameFilters().join('|'), "Pilot File (*.[pP][lL][tT])|All Files (*)");
        EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(open->directory().absolutePath().toStdString(), dir_.Path());
      },
      ChooseFile(pilot)));
  // Started before the window, so the measured time includes making and showing it.
  clock.start();
  TForm1& form = Create(true);
  EXPECT_EQ(form.findChild<QTimer*>("Timer1")->interval(), 500);
  // Created silently from the current folder and the designed check box states.
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path(), 0, 1));
  EXPECT_FALSE(form.PilotLoaded);

  // Runs the event loop, in which the timer ticks and the script answers the dialog.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.PilotLoaded; }, kWaitMs));
  // The timer is set to 500 ms; the bounds leave room for an early tick and a slow machine.
  EXPECT_GE(dialogAfterMs, 400) << "the dialog comes about half a second after the window";
  EXPECT_LE(dialogAfterMs, 1500) << "the dialog comes about half a second after the window";
  // After the load the same folder is stored with a slash at its end.
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path() + "/", 0, 1));

  // Later ticks do nothing.
  QSignalSpy ticks(form.findChild<QTimer*>("Timer1"), &QTimer::timeout);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 3; }, kWaitMs));
  EXPECT_EQ(script.Handled(), 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, CancelAndAbortEndTheProgramWithTheSettingsWritten) {
  ModalScript script;
  // Cancelling the dialog brings the question, and Abort there closes the window.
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
  // Done() alone could hold before the window is hidden, so the wait asks for both.
  ASSERT_TRUE(QTest::qWaitFor([&] { return script.Done() && !form.isVisible(); }, kWaitMs));

  // Whatever the file holds, the end writes it once more.
  test::WriteBytes(cfg_, Bytes(3, 'x'));
  form_.reset();
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path(), 0, 1));
}

// The loaded pilot in the title and the boxes; the load error and the question as boxes.
TEST_F(MainWindowTest, LoadShowsThePilotAndAFailedLoadKeepsIt) {
  const std::string good = WritePilot("ace.plt");
  const std::string shortFile = dir_.File("short.plt");
  // Shorter than a real pilot file, so the load fails. Its name and rating differ from the first
  // pilot's, so that values taken from it would show below.
  PilotImage(20000).Name("Short").Rating(2).WriteTo(shortFile);
  TForm1& form = Create();
  LoadFromMenu(good);
  EXPECT_EQ(form.windowTitle(), Q("Quorvex - " + good));
  EXPECT_EQ(Find<QLineEdit>("PilotName")->text(), "Wedge");
  EXPECT_EQ(Find<QComboBox>("RatingBox")->currentIndex(), 9);

  ModalScript script;
  // One Load Pilot brings three windows in a row: the dialog, the error and the question. Escape
  // closes the error but not the question, which needs its button pressed.
  script.Then(ChooseFile(shortFile))
      .Then(Checked(
          [](QWidget* box) {
            EXPECT_EQ(qobject_cast<QMessageBox*>(box)->text().toStdString(),
                      test::LoadErrorsText(1));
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
  // The failed load clears the flag, yet title, name and rating still show the pilot loaded
  // before.
  EXPECT_FALSE(form.PilotLoaded);
  EXPECT_EQ(form.windowTitle(), Q("Quorvex - " + good));
  EXPECT_EQ(Find<QLineEdit>("PilotName")->text(), "Wedge");
  EXPECT_EQ(Find<QComboBox>("RatingBox")->currentIndex(), 9);
}

// The name box and the rating box as the behaviour reads them: chosen or typed, and a
// character the game's set cannot hold.
TEST_F(MainWindowTest, SavePilotReadsTheNameAndRatingBoxes) {
  auto name = [&] { return Find<QLineEdit>("PilotName"); };
  auto rating = [&] { return Find<QComboBox>("RatingBox"); };
  struct Case {
    const char* label;
    QString name;
    std::function<void()> chooseRating;
    const char* storedName;
    std::uint8_t storedRating;
  };
  const Case cases[] = {
      {"an entry", "Hobbie", [&] { rating()->setCurrentIndex(24); }, "Hobbie", 24},
      {"a typed name of an entry", "Tycho", [&] { rating()->setEditText("Jedi Master"); }, "Tycho",
       24},
      {"a typed name of no entry", "Tycho", [&] { rating()->setEditText("Grand Admiral"); },
       "Tycho", 9},
      {"a typed name in another letter case", "Tycho",
       [&] { rating()->setEditText("top ACE 1st order"); }, "Tycho", 19},
      {"cleared rating", "", [&] { rating()->setCurrentIndex(-1); }, "", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string pilot = WritePilot("ace.plt");
    Create();
    LoadFromMenu(pilot);
    name()->setText(c.name);
    c.chooseRating();
    Trigger("SavePilot1");
    EXPECT_EQ(test::ReadBytes(pilot), Sample().Name(c.storedName).Rating(c.storedRating).Bytes());
  }
  // A character beyond the set is refused, named in a box, and nothing is written.
  const std::string pilot = WritePilot("ace.plt");
  Create();
  LoadFromMenu(pilot);
  name()->setText(QStringLiteral("\u03A9mega"));
  rating()->setCurrentIndex(3);
  ModalScript script;
  script.Then([](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("The name holds \"\u03A9\" (U+03A9), which XvT's pilot "
                                          "names cannot hold: they are written in "
                                          "Windows-1252.\nNothing was saved."));
    QTest::keyClick(box, Qt::Key_Return);
  });
  Trigger("SavePilot1");
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(test::ReadBytes(pilot), Sample().Bytes());
}
// What the start notes (a stored folder that is gone) shows over the window, its own box, at the
// first Load Pilot: never behind it.
TEST_F(MainWindowTest, TheStartsNoteShowsOverTheWindow) {
  test::WriteBytes(cfg_, test::SettingsRecordBytes(dir_.File("gone"), 0, 1));
  TForm1& form = Create(true);
  QWidget* owner = nullptr;
  QString text;
  ModalScript script;
  script.Then([&](QWidget* box) {
    owner = box->parentWidget();
    text = qobject_cast<QMessageBox*>(box) != nullptr ? qobject_cast<QMessageBox*>(box)->text()
                                                      : QString();
    QTest::keyClick(box, Qt::Key_Return);
  });
  script.Then(CancelDialog());
  script.Then(Press("Abort"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, kWaitMs));
  EXPECT_EQ(owner, &form);
  EXPECT_TRUE(text.startsWith("The pilot dialog cannot open in the folder")) << text.toStdString();
}

// While the game runs Save Pilot asks first, in a warning whose Enter (No) writes nothing and
// whose Yes saves, with the backup made.
TEST_F(MainWindowTest, SavePilotWarnsWhileTheGameRuns) {
  const std::string pilot = WritePilot("ace.plt");
  form_ = std::make_unique<TForm1>(cfg_, std::string(),
                                   Surroundings{backups_, [] { return true; }, {}, {}});
  form_->AutoLoadBlocked = true;
  form_->show();
  test::MakeEveryPage(*form_);
  LoadFromMenu(pilot);
  Find<QLineEdit>("PilotName")->setText("Hobbie");
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "Enter");
    ModalScript script;
    script.Then([yes](QWidget* window) {
      auto* box = qobject_cast<QMessageBox*>(window);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text().toStdString(), kGameRunningQuestion);
      EXPECT_EQ(box->icon(), QMessageBox::Warning);
      if (!yes) return QTest::keyClick(box, Qt::Key_Return);
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == "&Yes") button->click();
      }
    });
    Trigger("SavePilot1");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(test::ReadBytes(pilot), yes ? Sample().Name("Hobbie").Bytes() : Sample().Bytes());
  }
  std::vector<std::string> copies;
  EXPECT_FALSE(
      os::ListFolder(os::JoinPath(backups_, PilotBackupFolderName(pilot)), copies).Failed());
  EXPECT_EQ(copies.size(), 2u) << "the copy and its note";
}

// Backups..., through the window: the box lists the copy Save Pilot made; Restore, Yes, puts
// it back byte for byte, backs up what the pilot held first, closes the box and shows the
// restored pilot.
TEST_F(MainWindowTest, BackupsRestoresACopyThroughTheBox) {
  const std::string pilot = WritePilot("ace.plt");
  Create();
  LoadFromMenu(pilot);
  Find<QLineEdit>("PilotName")->setText("Hobbie");
  Trigger("SavePilot1");
  ASSERT_EQ(test::ReadBytes(pilot), Sample().Name("Hobbie").Bytes());
  ModalScript script;
  script
      .Then([](QWidget* window) {
        ASSERT_EQ(window->objectName(), "BackupsBox");
        auto* list = window->findChild<QListWidget*>("BackupList");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 1);
        EXPECT_TRUE(list->item(0)->text().endsWith(" - Wedge, Veteran 3rd Grade - 253,754 bytes"))
            << list->item(0)->text().toStdString();
        EXPECT_EQ(list->currentRow(), 0);
        // Whether the box is active yet is the window system's: its focus child is ours.
        EXPECT_EQ(window->focusWidget(), list) << "the list takes the keyboard first";
        // Enter presses Restore, once this step has returned: the question it asks is the
        // script's next step.
        QTimer::singleShot(0, list, [list] { QTest::keyClick(list, Qt::Key_Return); });
      })
      .Then([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().startsWith("Restore the copy of ")) << box->text().toStdString();
        EXPECT_TRUE(box->text().contains(QString::fromStdString(pilot)));
        for (QAbstractButton* button : box->buttons()) {
          if (button->text() == "&Yes") button->click();
        }
      });
  Trigger("Backups1");
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(test::ReadBytes(pilot), Sample().Bytes());
  EXPECT_EQ(Find<QLineEdit>("PilotName")->text(), "Wedge");
  EXPECT_EQ(form_->findChild<QWidget*>("BackupsBox"), nullptr) << "the box stayed";
  std::vector<std::string> copies;
  ASSERT_FALSE(os::ListFolder(BackupFolderOf(backups_, pilot), copies).Failed());
  std::sort(copies.begin(), copies.end());
  ASSERT_EQ(copies.size(), 3u) << "two copies and their note";
  EXPECT_EQ(test::ReadBytes(os::JoinPath(BackupFolderOf(backups_, pilot), copies[1])),
            Sample().Name("Hobbie").Bytes())
      << "what the pilot held before the restore";
}

TEST_F(MainWindowTest, RatingsWithoutANameSelectNoEntry) {
  // The last entry is 24, so 25 is the first value without a name and 255 the highest a byte
  // holds.
  for (const std::uint8_t value : {std::uint8_t{25}, std::uint8_t{30}, std::uint8_t{255}}) {
    SCOPED_TRACE(int{value});
    const std::string pilot = WritePilot("odd.plt", Sample().Rating(value));
    Create();
    // Selects an entry beforehand, so that the -1 below is the load's work and not the state at
    // start.
    Find<QComboBox>("RatingBox")->setCurrentIndex(5);
    LoadFromMenu(pilot);
    EXPECT_EQ(Find<QComboBox>("RatingBox")->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>("RatingBox")->currentText(), "");
  }
}

// The dialog opens in the folder it is given, with the name given and nothing typed before.
TEST_F(MainWindowTest, OpenDialogShowsItsFolderAndName) {
  const std::string first = dir_.File("first");
  const std::string second = dir_.File("second");
  std::filesystem::create_directory(first);
  std::filesystem::create_directory(second);
  const std::string ace = WritePilot("first/ace.plt");
  const std::string bee = WritePilot("first/bee.plt");
  const std::string wing = WritePilot("second/wing.plt");
  // Written before the window is made, so that it starts with this folder as the stored one.
  test::WriteBytes(cfg_, test::SettingsRecordBytes(first, 0, 1));

  auto dialogShows = [](const std::string& folder, const QString& name) {
    // Captures copies, as the step runs after dialogShows has returned and its parameters are
    // gone.
    return [=](QWidget* window) {
      auto* dialog = qobject_cast<QFileDialog*>(window);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->directory().absolutePath().toStdString(), folder);
      EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), name);
    };
  };
  // Leaves text in the name field, which the next showing must not bring back.
  auto typeAndCancel = [](QWidget* window) {
    qobject_cast<QFileDialog*>(window)->findChild<QLineEdit*>("fileNameEdit")->setText("junk");
    qobject_cast<QFileDialog*>(window)->reject();
  };
  Create();
  std::filesystem::current_path(dir_.Path());  // the stored folder is not the current one
  // A file selected in the list and then cancelled is not selected at the next showing, where
  // it would count before the name in the field.
  auto selectAndCancel = [&](QWidget* window) {
    auto* dialog = qobject_cast<QFileDialog*>(window);
    // As a player clicks it: once the list has been read.
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    // The file dialog's model reads the folder in the background; selecting before both files are
    // listed could miss the row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 2; }));
    QAbstractItemModel* files = list->model();
    for (int row = 0; row < files->rowCount(list->rootIndex()); ++row) {
      const QModelIndex index = files->index(row, 0, list->rootIndex());
      if (index.data().toString() == "bee.plt") {
        list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
      }
    }
    ASSERT_TRUE(list->selectionModel()->hasSelection());
    dialog->reject();
  };
  auto nothingSelected = [](QWidget* window) {
    for (auto* view : window->findChildren<QAbstractItemView*>()) {
      if (view->selectionModel() != nullptr) {
        EXPECT_FALSE(view->selectionModel()->hasSelection()) << view->objectName().toStdString();
      }
    }
  };
  ModalScript script;
  // Cancelling brings the question and Yes opens the dialog again, so one trigger runs five steps:
  // typed text, Yes, a selected file, Yes, and a load. Both leftovers must be gone when the dialog
  // returns.
  script.Then(Checked(dialogShows(first, ""), typeAndCancel))
      .Then(Press("&Yes"))
      .Then(Checked(dialogShows(first, ""), selectAndCancel))
      .Then(Press("&Yes"))
      .Then(Checked(nothingSelected, Checked(dialogShows(first, ""), ChooseFile(ace))));
  Trigger("LoadPilot1");
  EXPECT_TRUE(script.Done());

  ModalScript again;
  // After ace.plt was loaded its name is offered, and typing over it and cancelling does not
  // change that.
  again.Then(Checked(dialogShows(first, "ace.plt"), typeAndCancel))
      .Then(Press("&Yes"))
      .Then(Checked(dialogShows(first, "ace.plt"), ChooseFile(wing)));
  Trigger("LoadPilot1");
  EXPECT_TRUE(again.Done());
}

// A native dialog matches a filter's patterns as written, letter case included, as fnmatch
// does: each filter must take a name in either case.
TEST_F(MainWindowTest, FiltersMatchEitherLetterCase) {
  auto matches = [](const QStringList& filters, const char* name) {
    // Only the first filter is tried, as the second, All Files, takes any name.
    const QString filter = filters.first();
    // Keeps what is between the brackets: "Pilot File (*.[pP][lL][tT])" gives "*.[pP][lL][tT]".
    const QString patterns = filter.mid(filter.indexOf('(') + 1).chopped(1);
    for (const QString& pattern : patterns.split(' ')) {
      if (::fnmatch(pattern.toUtf8().constData(), name, 0) == 0) return true;
    }
    return false;
  };
  QStringList pilotFilters;
  QStringList textFilters;
  Create();
  ModalScript open;
  open.Then([&](QWidget* window) {
        pilotFilters = qobject_cast<QFileDialog*>(window)->nameFilters();
        // The player reads the filter's name; its patterns are for the dialog.
        auto* types = window->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->itemText(0), "Pilot File");
        qobject_cast<QFileDialog*>(window)->reject();
      })
      .Then(Press("Abort"));
  Trigger("LoadPilot1");
  ModalScript save;
  save.Then([&](QWidget* window) {
    textFilters = qobject_cast<QFileDialog*>(window)->nameFilters();
    qobject_cast<QFileDialog*>(window)->reject();
  });
  Find<QPushButton>("Button5")->click();
  ASSERT_TRUE(open.Done() && save.Done());
  for (const char* name : {"ace.plt", "ACE.PLT", "Ace.Plt"})
    EXPECT_TRUE(matches(pilotFilters, name)) << name;
  // The pattern has to match up to the end of the name, so neither a further extension nor a
  // shortened one passes.
  for (const char* name : {"ace.txt", "ace.plt.bak", "ace.pl"})
    EXPECT_FALSE(matches(pilotFilters, name)) << name;
  for (const char* name : {"notes.txt", "REPORT.TXT", "Log.Txt"})
    EXPECT_TRUE(matches(textFilters, name)) << name;
  EXPECT_FALSE(matches(textFilters, "ace.plt"));
}

// Load Pilot chosen before the first tick: a dialog left open past the tick gets no second
// one stacked on it.
TEST_F(MainWindowTest, TimerStacksNoSecondDialog) {
  const std::string pilot = WritePilot("ace.plt");
  Create(true);
  QWidget* stacked = nullptr;
  QFileDialog* dialog = nullptr;
  // Fires inside the dialog's own event loop, which Trigger enters below. By 1200 ms a timer of
  // 500 ms has had time to tick while the dialog was open.
  QTimer::singleShot(1200, form_.get(), [&] {
    QWidget* up = QApplication::activeModalWidget();
    dialog = qobject_cast<QFileDialog*>(up);
    if (dialog == nullptr) {
      // Closes what lies on top and then the file dialogs, or Trigger would not return and the
      // test would hang.
      stacked = up;
      if (auto* box = qobject_cast<QDialog*>(up)) box->reject();
      for (auto* open : form_->findChildren<QFileDialog*>()) open->reject();
      return;
    }
    ChooseFile(pilot)(dialog);
  });
  Trigger("LoadPilot1");
  EXPECT_EQ(stacked, nullptr) << "something was stacked on the open dialog";
  EXPECT_NE(dialog, nullptr);
  EXPECT_TRUE(form_->PilotLoaded);
  // Later ticks do nothing either.
  QSignalSpy ticks(form_->findChild<QTimer*>("Timer1"), &QTimer::timeout);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 2; }, kWaitMs));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Each button asks for its own category, with the check boxes as they stand, on the report's
// page.
// What no one sees at start is made when first needed: the Mission View page's controls when
// the page is first shown or given a report, the About box when it is first opened.
TEST_F(MainWindowTest, TheMissionViewPageAndTheAboutBoxAreMadeOnFirstUse) {
  const std::string path = WritePilot("ace.plt");
  for (const bool byTab : {true, false}) {
    SCOPED_TRACE(byTab ? "its tab chosen" : "a report given");
    form_ = std::make_unique<TForm1>(cfg_, std::string(), Surroundings{backups_, {}, {}, {}});
    form_->AutoLoadBlocked = true;
    form_->show();
    EXPECT_EQ(form_->findChild<QPlainTextEdit*>("Memo1"), nullptr);
    EXPECT_EQ(form_->findChild<QPushButton*>("Button5"), nullptr);
    EXPECT_EQ(form_->findChild<QDialog*>("AboutBox"), nullptr);
    if (byTab) {
      Find<QTabWidget>("tabs")->setCurrentIndex(1);
    } else {
      LoadFromMenu(path);
      Find<QPushButton>("Button2")->click();
      EXPECT_EQ(MemoBytes(), test::WindowSampleReport(MissionCategory::RebelTraining, false));
    }
    auto* memo = Find<QPlainTextEdit>("Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->geometry(), QRect(92, 5, 436, 276));
    EXPECT_EQ(memo->accessibleName(), "Mission report");
    EXPECT_EQ(memo->font().family(), "Liberation Serif");
    for (const char* name : {"Memo1", "Button5", "Button4"}) {
      EXPECT_TRUE(Find<QWidget>(name)->isVisible()) << name;
    }
    // Its buttons work once made.
    Find<QPushButton>("Button4")->click();
    EXPECT_EQ(memo->toPlainText(), "");
  }
}

TEST_F(MainWindowTest, CategoryButtonsShowTheirReports) {
  const std::string path = WritePilot("ace.plt");
  Create();
  LoadFromMenu(path);
  struct Case {
    const char* button;
    MissionCategory category;
    bool customOnly;
  };
  const Case cases[] = {
      {"Button2", MissionCategory::RebelTraining, false},
      {"Button3", MissionCategory::RebelMelee, false},
      {"Button6", MissionCategory::RebelCombat, false},
      {"Button10", MissionCategory::ImperialTraining, false},
      {"Button1", MissionCategory::ImperialMelee, true},
      {"Button17", MissionCategory::ImperialCombat, false},
  };
  auto* tabs = Find<QTabWidget>("tabs");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    tabs->setCurrentIndex(0);
    Find<QPlainTextEdit>("Memo1")->setPlainText("earlier text");
    Find<QCheckBox>("RTCheck")->setChecked(c.customOnly);
    Find<QCheckBox>("RMCheck")->setChecked(true);
    Find<QPushButton>(c.button)->click();
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Mission View");
    EXPECT_EQ(MemoBytes(), test::WindowSampleReport(c.category, c.customOnly));
  }
  // Without "Skip empty missions" every mission is listed, one line each: Imperial Combat's
  // 250 below two.
  Find<QCheckBox>("RMCheck")->setChecked(false);
  Find<QCheckBox>("RTCheck")->setChecked(false);
  Find<QPushButton>("Button17")->click();
  EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText().split('\n').size(), 252);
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
  QTest::keyClick(memo, Qt::Key_Return);                     // Enter starts no new line
  QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier);  // nor does the keypad's
  const std::string edited = MemoBytes();
  // " edited" has seven characters with its space; a line break from either Enter would push it
  // off the end.
  ASSERT_EQ(edited.substr(edited.size() - 7), " edited");

  ModalScript script;
  script.Then(Checked(
      [&](QWidget* window) {
        auto* save = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->objectName(), "SaveDialog2");
        EXPECT_EQ(save->nameFilters().join('|'), "Text Files (*.[tT][xX][tT])|All Files (*)");
        EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(save->testOption(QFileDialog::DontConfirmOverwrite));
        // With no default suffix a name typed without an extension is kept as it is, as the file
        // "cleared" shows further down.
        EXPECT_EQ(save->defaultSuffix(), "");
        EXPECT_EQ(save->directory().absolutePath().toStdString(), test::CurrentDir());
      },
      ChooseFile(report)));
  Find<QPushButton>("Button5")->click();
  EXPECT_TRUE(script.Done());
  // These are the report's bytes as the behaviour gives them, not the memo's Unicode text with its
  // plain line feeds.
  EXPECT_EQ(test::ReadBytes(report), Bytes(edited.begin(), edited.end()));

  Find<QPushButton>("Button4")->click();
  EXPECT_EQ(memo->toPlainText(), "");
  ModalScript again;
  again.Then(ChooseFile(cleared));
  Find<QPushButton>("Button5")->click();
  EXPECT_TRUE(again.Done());
  EXPECT_TRUE(test::ReadBytes(cleared).empty()) << "no default extension, no bytes";

  // The dialog, kept from its first use, starts in the current folder of each use.
  const std::string elsewhere = dir_.File("elsewhere");
  std::filesystem::create_directory(elsewhere);
  std::filesystem::current_path(elsewhere);
  ModalScript cancelled;
  cancelled.Then(Checked(
      [&](QWidget* window) {
        EXPECT_EQ(qobject_cast<QFileDialog*>(window)->directory().absolutePath().toStdString(),
                  elsewhere);
      },
      CancelDialog()));
  Find<QPushButton>("Button5")->click();
  EXPECT_TRUE(cancelled.Done());
}

// The folder must exist: the dialog says so and stays open, and nothing is created.
TEST_F(MainWindowTest, SaveDialogRefusesANameInAMissingFolder) {
  Create();
  Find<QPushButton>("Button2")->click();
  const std::string missing = dir_.File("missing/report.txt");
  QFileDialog* dialog = nullptr;
  // Lives outside the step, because the count is read in a later one; it can only be made once the
  // dialog exists.
  std::unique_ptr<QSignalSpy> finished;
  ModalScript script;
  script
      .Then([&](QWidget* window) {
        dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        finished = std::make_unique<QSignalSpy>(dialog, &QDialog::finished);
        // Accepting this name does not close the dialog; it puts up a message of its own, which is
        // the next step.
        ChooseFile(missing)(window);
      })
      .Then(Checked(
          [&](QWidget*) {
            EXPECT_EQ(finished->count(), 0) << "the dialog stays open behind the message";
            EXPECT_TRUE(dialog->isVisible());
          },
          Expect(kInfo, Q(missing) + "\nThis folder does not exist.\nCheck the name and try again.",
                 "&OK")))
      .Then(CancelDialog());
  Find<QPushButton>("Button5")->click();
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(test::Exists(dir_.File("missing")));
}

TEST_F(MainWindowTest, SaveTxtReportsAFileItCannotCreate) {
  Create();
  // No pilot is loaded, yet the button puts a text into the memo; the last check needs it to be
  // there.
  Find<QPushButton>("Button2")->click();
  const std::string closed = dir_.File("closed");
  std::filesystem::create_directory(closed);
  ::chmod(closed.c_str(), 0555);
  // Without this, a test run as root would create the file in spite of the folder's mode. It lasts
  // to the end of the test, so the save runs under it.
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

// A file from the command line is taken at the first tick in place of the first dialog.
TEST_F(MainWindowTest, StartFileIsLoadedInPlaceOfTheFirstDialog) {
  const std::string good = WritePilot("ace.plt");
  // Empty on purpose: it stays at 0 handled windows if the file is loaded without a dialog.
  ModalScript script;
  // AutoLoadBlocked stays unset, because it is the timer's first tick that takes the file.
  form_ = std::make_unique<TForm1>(cfg_, good);
  form_->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form_->PilotLoaded; }, kWaitMs));
  // Later ticks open nothing: the file took the first dialog's place.
  QSignalSpy ticks(form_->findChild<QTimer*>("Timer1"), &QTimer::timeout);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 2; }, kWaitMs));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(script.Handled(), 0);
  EXPECT_EQ(form_->windowTitle(), Q("Quorvex - " + good));
  EXPECT_EQ(Find<QLineEdit>("PilotName")->text(), "Wedge");
}

TEST_F(MainWindowTest, DroppedFileIsLoaded) {
  const std::string pilot = WritePilot("ace.plt");
  TForm1& form = Create();
  EXPECT_TRUE(form.acceptDrops());
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Q(pilot))});
  // In real use Qt delivers a drop only after the drag was accepted, so both events are sent and
  // the first is checked.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  // Waits, so it does not matter whether the load runs within the drop event or after it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.PilotLoaded; }, kWaitMs));
  EXPECT_EQ(form.windowTitle(), Q("Quorvex - " + pilot));
}

TEST_F(MainWindowTest, ExitEndsTheLoopWithCodeZeroAndWritesTheSettings) {
  TForm1& form = Create();
  Find<QCheckBox>("RTCheck")->setChecked(true);
  // Queued to run inside exec(); an Exit before the loop has started would leave nothing to end
  // it.
  QTimer::singleShot(0, &form, [&] { Trigger("Exit1"); });
  EXPECT_EQ(QApplication::exec(), 0);
  form_.reset();
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path(), 1, 1));
}

TEST_F(MainWindowTest, EveryByteSurvivesTheNameBoxAndTheMemo) {
  std::string all;
  // Zero is left out. The counter is an int, so that it can pass 255 and end the loop.
  for (int byte = 1; byte <= 255; ++byte) all += static_cast<char>(byte);
  Create();
  auto* name = Find<QLineEdit>("PilotName");
  Face().SetPilotName(all);
  // Shown as Windows-1252: the euro sign, the curly quotes, an e with an acute accent.
  EXPECT_EQ(name->text().mid(0x80 - 1, 1), QStringLiteral("\u20AC"));
  EXPECT_EQ(name->text().mid(0x91 - 1, 2), QStringLiteral("\u2018\u2019"));
  EXPECT_EQ(name->text().mid(0xE9 - 1, 1), QStringLiteral("\u00E9"));
  // Read back as bytes, the whole range must be the same, with the five values that Windows-1252
  // leaves unassigned.
  EXPECT_EQ(Face().PilotName(), all);
  auto* memo = Find<QPlainTextEdit>("Memo1");
  // CR LF breaks the line; a CR or an LF alone shows as its picture and is kept.
  Face().SetReportText("A\r\nB\rC\nD");
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("A\nB\u240DC\u240AD"));
  // The loose CR and LF inside the full range, a line break at the end and a text of nothing but
  // line breaks are each put in and read back.
  for (const std::string& text : {all, std::string("A\r\nB\rC\nD\r\n"), std::string("\r\n\r\n")}) {
    Face().SetReportText(text);
    EXPECT_EQ(Face().ReportText(), text);
  }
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
    // Collects the links instead of opening them, so no mail program starts.
    about->SetUrlOpener([&](const QUrl& url) { opened.push_back(url.toString()); });
    // In the middle of the 1280 x 1024 screen, within the frame's few pixels (the window it
    // belongs to is centred elsewhere).
    const QPoint centre = about->geometry().center();
    // The screen's columns run from 0 to 1279 and its rows from 0 to 1023, so the middle rounds
    // down to 639 and 511.
    EXPECT_LE(std::abs(centre.x() - 639), 3) << centre.x();
    EXPECT_LE(std::abs(centre.y() - 511), 3) << centre.y();
    // Only the left button follows a link.
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
      QTest::mouseClick(about->findChild<QWidget*>("Label1"), other);
      QTest::mouseClick(about->findChild<QWidget*>("Label2"), other);
    }
    // Read before the left clicks, so a link followed by the other buttons cannot be mistaken for
    // theirs.
    EXPECT_TRUE(opened.empty());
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
    // The box is made once and kept, so the pointer from the first showing is compared here.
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
