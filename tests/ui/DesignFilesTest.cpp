// The Qt windows against the shared design tables, field by field: the designs (.ui, kept for
// Designer) as uic makes them, and the windows as the program builds them, with their fonts,
// flags, screen-reader names, commands and boxes. What the tables say is held to the designed
// values in tests/behaviour/DesignTest.cpp; here only that both Qt forms say the same.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <string>

#include "behaviour/Design.h"
#include "tests/support/ExpectedTexts.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/ModalScript.h"
#include "tests/ui/WindowFixture.h"
#include "ui/AboutBox.h"
#include "ui/BackupsBox.h"
#include "ui/DesignedWidgets.h"
#include "ui/MainWindow.h"
#include "ui/Messages.h"
#include "ui/Resources.h"
#include "ui/Windows1252.h"
#include "ui/ui_AboutBox.h"
#include "ui/ui_BackupsBox.h"
#include "ui/ui_MainWindow.h"
#include "ui/ui_MissionView.h"
#include "version/Version.h"

namespace quorvex {
namespace {

// Walks the design tables row by row, finds each widget by its object name and compares its class,
// font, place, caption and state with the row. `ExpectAsDesigned` does this for one window, with
// small helpers turning Qt values into text that reads well in a failure. The three per-window
// functions add the title and the Tab order, and menus or box size where the window has them. Each
// runs once on the bare uic form and once on the program's own window, and `Form` switches off the
// checks that only the built one is held to. The last tests press every command and message box,
// queueing a `ModalScript` first because the call that opens a modal window returns only after it
// has closed.
const char* QtClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Notebook:
      return "QTabWidget";
    case ControlKind::Page:
      return "QWidget";
    case ControlKind::GroupBox:
      return "QGroupBox";
    case ControlKind::Edit:
      return "QLineEdit";
    case ControlKind::ComboBox:
      return "QComboBox";
    case ControlKind::CheckBox:
      return "QCheckBox";
    case ControlKind::Button:
      return "QPushButton";
    case ControlKind::Memo:
      return "QPlainTextEdit";
    case ControlKind::Label:
    case ControlKind::Picture:
      return "QLabel";
    case ControlKind::Panel:
      return "QFrame";
    case ControlKind::List:
      return "QListWidget";
  }
  return "";
}

// The casts go by base class, so the button case serves check boxes as well as push buttons. Kinds
// without a case here, such as a combo box, list or notebook, give an empty string, and the
// comparison in `ExpectAsDesigned` then needs an empty caption in the table too.
std::string CaptionOf(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return button->text().toStdString();
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(widget))
    return group->title().toStdString();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text().toStdString();
  return {};
}

// Fonts are compared as text, for instance "Liberation Sans 8 bold", so a failure shows both fonts
// in full. Only family, point size, bold and underline count; a difference in italics or weight
// beyond bold goes unnoticed.
std::string Described(const QFont& font) {
  return font.family().toStdString() + " " + std::to_string(font.pointSize()) +
         (font.bold() ? " bold" : "") + (font.underline() ? " underlined" : "");
}

// Which of the two Qt forms of a design is read.
enum class Form { UiFile, Built };

// The caption the .ui holds: the table's, but for the build's version, which the program sets.
std::string UiCaption(std::string_view caption) {
  std::string text(caption);
  // The blank in front is part of what is searched for and goes with the version: if `kVersion`
  // were "1.2", "Name 1.2" would become "Name", with no blank left at the end. Only the first
  // match is erased, and a caption without the version comes back unchanged.
  const std::string version = std::string(" ") + kVersion;
  if (const auto at = text.find(version); at != std::string::npos) text.erase(at, version.size());
  return text;
}

// `widget` stands above every sibling it overlaps.
bool AboveWhatItOverlaps(const QWidget* widget) {
  const QObjectList& siblings = widget->parentWidget()->children();
  // Qt keeps sibling widgets in stacking order in the children list, the last on top, so only
  // those after `widget` can cover it. Children that are not widgets take up places in the list
  // too and are passed over by the cast.
  const auto own = siblings.indexOf(const_cast<QWidget*>(widget));
  for (qsizetype i = own + 1; i < siblings.size(); ++i) {
    const auto* other = qobject_cast<const QWidget*>(siblings[i]);
    if (other != nullptr && other->geometry().intersects(widget->geometry())) return false;
  }
  return true;
}

// Every control of `design` in `top` as the table has it. `topName` stands for the table's
// empty parent.
void ExpectAsDesigned(const WindowDesign& design, QWidget& top, const char* topName, Form form) {
  for (const Control& control : design.Controls) {
    SCOPED_TRACE(std::string(control.Name));
    // The search goes through all levels below `top`, so a control inside the wrong container is
    // still found here and is caught by the parent check further down. A missing control ends the
    // whole function, leaving the rows after it unchecked.
    auto* widget = top.findChild<QWidget*>(QString::fromUtf8(control.Name));
    ASSERT_NE(widget, nullptr);
    const unsigned flags = control.Flags;
    // `inherits` also accepts subclasses, which lets the built window use widgets of its own
    // derived from the Qt class. It is equally loose for a Panel: a QLabel is a QFrame and would
    // pass.
    EXPECT_TRUE(widget->inherits(QtClassOf(control.Kind))) << widget->metaObject()->className();
    EXPECT_EQ(widget->toolTip().toStdString(), control.ToolTip);
    if (form == Form::Built) {
      EXPECT_EQ(widget->accessibleName().toStdString(), control.AccessibleName);
      EXPECT_EQ(widget->accessibleDescription().toStdString(), control.ToolTip);
    }
    if (control.Kind == ControlKind::Page) {
      // A page's parent and caption are its notebook's.
      auto* tabs = top.findChild<QTabWidget*>(QString::fromUtf8(control.Parent));
      ASSERT_NE(tabs, nullptr);
      // `indexOf` gives -1 when the widget is not a page of this notebook. The table's `TabOrder`
      // is the page's index counted from 0, and it is dereferenced unchecked, so each Page row
      // must have one.
      const int index = tabs->indexOf(widget);
      EXPECT_EQ(index, *control.TabOrder);
      EXPECT_EQ(tabs->tabText(index).toStdString(), control.Caption);
      // The checks below do not fit a page: QTabWidget puts its pages into an inner stacked
      // widget, so the direct parent is not the notebook the table names, and the notebook's
      // layout decides the geometry.
      continue;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      // The notebook's font is its tabs'; uic cannot give a tab bar one.
      if (form == Form::Built) {
        EXPECT_EQ(Described(tabs->tabBar()->font()), Described(QtFont(control.Font)));
      }
    } else {
      EXPECT_EQ(Described(widget->font()), Described(QtFont(control.Font)));
    }
    const std::string parent = control.Parent.empty() ? topName : std::string(control.Parent);
    EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), parent);
    const Rect place = control.Place;
    // A control with `kFitsText` keeps its designed corner but takes its size from the text once
    // the program builds it. A row at 10,20 sized 50 x 13 whose size hint is 61 x 15 is expected
    // at 10,20 sized 61 x 15; the .ui form is still held to 50 x 13.
    const bool fitted = form == Form::Built && (flags & kFitsText);
    EXPECT_EQ(widget->geometry(),
              QRect(place.Left, place.Top, fitted ? widget->sizeHint().width() : place.Width,
                    fitted ? widget->sizeHint().height() : place.Height));
    if (control.Kind != ControlKind::Memo && control.Kind != ControlKind::Picture) {
      EXPECT_EQ(CaptionOf(widget),
                form == Form::UiFile ? UiCaption(control.Caption) : std::string(control.Caption));
    }
    // Most flags from here on are compared in both directions: a property that is on without its
    // flag fails just as one that is off despite it. A new flag should be tested the same way, or
    // a stray setting in the .ui passes unseen.
    if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
      EXPECT_EQ(check->isChecked(), (flags & kChecked) != 0);
    }
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) {
      EXPECT_EQ(memo->isReadOnly(), (flags & kReadOnly) != 0);
      EXPECT_EQ(memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn,
                (flags & kVerticalScroll) != 0);
      EXPECT_EQ(memo->lineWrapMode() == QPlainTextEdit::WidgetWidth, (flags & kWrapsLines) != 0);
      if (form == Form::Built) {
        EXPECT_EQ(memo->toPlainText().toStdString(),
                  flags & kShowsHelpText ? test::HelpTextJoinedBy("\n") : "");
      }
    }
    if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
      EXPECT_EQ(box->isEditable(), (flags & kTypable) != 0);
      EXPECT_EQ(box->maxVisibleItems(), control.VisibleRows);
      if (form == Form::Built) {
        // Has to stop the function on a mismatch, since the loop uses the box's count to index the
        // table's items.
        ASSERT_EQ(box->count(), static_cast<int>(control.Items.size()));
        for (int i = 0; i < box->count(); ++i) {
          EXPECT_EQ(ToWindows1252(box->itemText(i)), control.Items[static_cast<std::size_t>(i)]);
        }
        // -1 is Qt's index for no entry. A QComboBox without placeholder text makes its first
        // entry current when it is filled, so the selection has to be cleared after filling for
        // this to hold.
        EXPECT_EQ(box->currentIndex(), -1);
      }
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
      EXPECT_EQ(button->isDefault(), (flags & kDefaultButton) != 0);
    }
    // A Picture is a QLabel as well; the test of the kind keeps the wrapping, alignment and
    // background checks off it.
    if (const auto* label = qobject_cast<const QLabel*>(widget);
        label != nullptr && control.Kind == ControlKind::Label) {
      EXPECT_EQ(label->wordWrap(), (flags & kWrapsLines) != 0);
      EXPECT_EQ((label->alignment() & Qt::AlignHCenter) != 0, (flags & kCentred) != 0);
      EXPECT_EQ(label->autoFillBackground(), (flags & kOnButtonFace) != 0);
      // A background role is no property a .ui can hold.
      if (form == Form::Built && (flags & kOnButtonFace)) {
        EXPECT_EQ(label->backgroundRole(), QPalette::Button);
      }
      // One direction only: a transparent label must lie above what it overlaps, while a label
      // without the flag may lie anywhere in the stack.
      if (flags & kTransparent) {
        EXPECT_TRUE(AboveWhatItOverlaps(label));
      }
    }
    if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
      EXPECT_EQ(list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn,
                (flags & kVerticalScroll) != 0);
    }
    if (control.Kind == ControlKind::Panel) {
      const auto* frame = static_cast<const QFrame*>(widget);
      // The flag stands for one exact pair, a Box shape with a Sunken shadow. A panel without the
      // flag passes with any other pair, not only with no frame.
      const bool bevelled =
          frame->frameShape() == QFrame::Box && frame->frameShadow() == QFrame::Sunken;
      EXPECT_EQ(bevelled, (flags & kRaisedInLowered) != 0);
    }
  }
}

// The controls Tab reaches in `top`, in the order it reaches them, from `first` on.
std::string FocusChain(QWidget& top, const Control* first) {
  // `first` must name a widget inside `top`. Qt's focus chain is a ring through all widgets of the
  // window, hidden pages included, so the walk ends when it is back at `start`. Widgets that take
  // focus by click alone are left out. As the ring runs on past the designed stops, callers
  // compare only the beginning of the result.
  auto* start = top.findChild<QWidget*>(QString::fromUtf8(first->Name));
  std::string chain;
  QWidget* widget = start;
  do {
    // Parts of a control (the combo box's field) have no name of their own.
    if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty()) {
      chain += widget->objectName().toStdString() + " ";
    }
    widget = widget->nextInFocusChain();
  } while (widget != start && widget != nullptr);
  return chain;
}

// What the table says Tab reaches: every control that takes focus, page by page.
std::string TabStops(const WindowDesign& design, std::initializer_list<const char*> parents) {
  // Each name is followed by a blank, the same form `FocusChain` gives, so cutting the chain to
  // the length of this string ends on a whole name. The order of `parents` matters: the pages'
  // stops are joined in the order given.
  std::string stops;
  for (const char* parent : parents) {
    for (const Control* control : CreationOrder(design, parent)) {
      // A label or picture in the order only keeps its place in it, but for a link.
      const bool shown =
          (control->Kind == ControlKind::Label || control->Kind == ControlKind::Picture) &&
          control->Click == Command::None;
      // Group boxes, panels and pages may have a `TabOrder` too, but they hold other controls and
      // are no stops themselves. A label or picture counts only when it has a command to give.
      const bool focusable =
          control->TabOrder.has_value() && control->Kind != ControlKind::GroupBox &&
          control->Kind != ControlKind::Panel && control->Kind != ControlKind::Page && !shown;
      if (focusable) stops += std::string(control->Name) + " ";
    }
  }
  return stops;
}

void ExpectMainWindowAsDesigned(QMainWindow& window, Form form) {
  const WindowDesign& design = MainWindowDesign();
  EXPECT_EQ(window.windowTitle().toStdString(), design.Title);
  ExpectAsDesigned(design, window, "centralwidget", form);
  const std::string stops = TabStops(design, {"EditSelectPage", "MissionViewPage"});
  // The chain begins at RTCheck, so the table's first stop must be that control as well, and the
  // second page's stops must follow directly on the first page's.
  EXPECT_EQ(FocusChain(window, FindControl(design, "RTCheck")).substr(0, stops.size()), stops);
  for (const MenuItem& item : MainMenuDesign()) {
    SCOPED_TRACE(std::string(item.Name));
    // A row without a `Menu` is a menu in the bar; a row with one is an action, and it must sit in
    // exactly the menu named.
    if (item.Menu.empty()) {
      auto* menu = window.findChild<QMenu*>(QString::fromUtf8(item.Name));
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ(menu->title().toStdString(), item.Caption);
    } else {
      auto* action = window.findChild<QAction*>(QString::fromUtf8(item.Name));
      ASSERT_NE(action, nullptr);
      EXPECT_EQ(action->text().toStdString(), item.Caption);
      EXPECT_TRUE(action->shortcut().isEmpty());
      auto* menu = window.findChild<QMenu*>(QString::fromUtf8(item.Menu));
      ASSERT_NE(menu, nullptr);
      EXPECT_TRUE(menu->actions().contains(action));
    }
  }
}

void ExpectAboutBoxAsDesigned(QDialog& box, Form form) {
  const WindowDesign& design = AboutBoxDesign();
  EXPECT_EQ(box.windowTitle().toStdString(), design.Title);
  EXPECT_EQ(box.size(), QSize(design.ClientWidth, design.ClientHeight));
  ExpectAsDesigned(design, box, "TAboutBox", form);
  const std::string stops = TabStops(design, {""});
  // The stops are spelled out because the next check compares only as many characters as `stops`
  // has: were the table to yield no stops, an empty beginning would equal an empty string and the
  // check would pass. The Backups box does the same.
  EXPECT_EQ(stops, "Label1 Label2 OKButton ");
  EXPECT_EQ(FocusChain(box, FindControl(design, "Label1")).substr(0, stops.size()), stops);
}

void ExpectBackupsBoxAsDesigned(QDialog& box, Form form) {
  const WindowDesign& design = BackupsBoxDesign();
  EXPECT_EQ(box.windowTitle().toStdString(), design.Title);
  EXPECT_EQ(box.size(), QSize(design.ClientWidth, design.ClientHeight));
  ExpectAsDesigned(design, box, "TBackupsBox", form);
  const std::string stops = TabStops(design, {""});
  EXPECT_EQ(stops, "BackupList RestoreButton ShowFolderButton CloseButton ");
  EXPECT_EQ(FocusChain(box, FindControl(design, "BackupList")).substr(0, stops.size()), stops);
  // The label's access key takes the list.
  EXPECT_EQ(box.findChild<QLabel*>("BackupsLabel")->buddy(), box.findChild<QWidget*>("BackupList"));
}

TEST(DesignFiles, MainWindowUiIsTheDesign) {
  QMainWindow window;
  Ui::TForm1 ui;
  ui.setupUi(&window);
  // The Mission View page's controls are a design of their own, made into its page.
  Ui::TMissionView page;
  // Must come after the window's own `setupUi`, which creates `MissionViewPage`, and before the
  // comparison, which looks up this page's controls by name inside the window.
  page.setupUi(ui.MissionViewPage);
  // uic gives a top-level window its size alone; the place is the window's business.
  EXPECT_EQ(window.size(), QSize(MainWindowDesign().ClientWidth, MainWindowDesign().ClientHeight));
  ExpectMainWindowAsDesigned(window, Form::UiFile);
}

TEST(DesignFiles, AboutBoxUiIsTheDesign) {
  // A plain QDialog rather than the program's own class, so that only what uic generates is
  // measured and nothing the program sets afterwards can hide a difference. The Backups box test
  // does likewise.
  QDialog box;
  Ui::TAboutBox ui;
  ui.setupUi(&box);
  ExpectAboutBoxAsDesigned(box, Form::UiFile);
}

TEST(DesignFiles, BackupsBoxUiIsTheDesign) {
  QDialog box;
  Ui::TBackupsBox ui;
  ui.setupUi(&box);
  ExpectBackupsBoxAsDesigned(box, Form::UiFile);
}

using BuiltWindowTest = test::MainWindowFixture;

TEST_F(BuiltWindowTest, TheMainWindowIsTheTable) {
  ExpectMainWindowAsDesigned(Create(), Form::Built);
  // Enter types nothing where the table says so, and a line break elsewhere.
  for (const Control& control : MainWindowDesign().Controls) {
    auto* memo = form_->findChild<QPlainTextEdit*>(QString::fromUtf8(control.Name));
    if (memo == nullptr || memo->isReadOnly()) continue;
    SCOPED_TRACE(std::string(control.Name));
    memo->setPlainText("ab");
    // `setPlainText` leaves the cursor at the start, where Return would give "\nab" instead of the
    // "ab\n" expected below.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), control.Flags & kEnterStartsNoLine ? "ab" : "ab\n");
  }
}

TEST_F(BuiltWindowTest, TheAboutBoxIsTheTable) {
  TAboutBox about;
  ExpectAboutBoxAsDesigned(about, Form::Built);
}

TEST_F(BuiltWindowTest, TheBackupsBoxIsTheTable) {
  // Left at its defaults, as the test only looks at the box and presses nothing. Declared before
  // the box, it also outlives it.
  const BackupsActions actions;
  TBackupsBox box(nullptr, {"a row"}, actions);
  ExpectBackupsBoxAsDesigned(box, Form::Built);
}

// Each control and menu item gives the command the table names, a category button its
// category: clicked, the report is that category's.
TEST_F(BuiltWindowTest, EveryCommandOfTheTable) {
  const std::string pilot = dir_.File("ace.plt");
  test::WindowSample().WriteTo(pilot);
  Create();
  {
    // The step is queued before the trigger, which does not return until the dialog is closed. The
    // inner block ends this script before the loops below start their own.
    test::ModalScript script;
    script.Then(test::ChooseFile(pilot));
    Find<QAction>("LoadPilot1")->trigger();
    ASSERT_TRUE(script.Done());
  }
  ASSERT_TRUE(form_->PilotLoaded);
  auto* tabs = Find<QTabWidget>("tabs");
  WindowFace& face = *form_;
  for (const Control& control : MainWindowDesign().Controls) {
    if (control.Click == Command::None) continue;
    SCOPED_TRACE(std::string(control.Name));
    auto* button = Find<QAbstractButton>(control.Name);
    ASSERT_NE(button, nullptr);
    // Gives every command something to change: without it the check after Clear would pass on a
    // report that was empty all along.
    face.SetReportText("earlier");
    test::ModalScript script;
    switch (control.Click) {
      case Command::ShowReport:
        // Leaves the report's page first, so that ending up on it is the button's doing. The table
        // must give each `ShowReport` control a category, which is dereferenced here unchecked.
        tabs->setCurrentIndex(0);
        button->click();
        EXPECT_EQ(tabs->currentWidget()->objectName(), "MissionViewPage");
        EXPECT_EQ(face.ReportText(), test::WindowSampleReport(*control.Category, false));
        break;
      case Command::SaveText:
        script.Then(
            test::Checked([](QWidget* window) { EXPECT_EQ(window->objectName(), "SaveDialog2"); },
                          test::CancelDialog()));
        button->click();
        EXPECT_TRUE(script.Done());
        break;
      case Command::ClearReport:
        button->click();
        EXPECT_EQ(face.ReportText(), "");
        break;
      // A command newly used in the table fails here until it gets a case of its own; the menu
      // loop below has the same guard.
      default:
        ADD_FAILURE() << "a command the test does not know";
    }
  }
  for (const MenuItem& item : MainMenuDesign()) {
    // Exit would end the program's event loop; `MainWindowTest` covers it by itself.
    if (item.Click == Command::None || item.Click == Command::Exit) continue;
    SCOPED_TRACE(std::string(item.Name));
    test::ModalScript script;
    switch (item.Click) {
      case Command::LoadPilot:
        script.Then(
            test::Checked([](QWidget* window) { EXPECT_EQ(window->objectName(), "OpenDialog1"); },
                          test::ChooseFile(pilot)));
        break;
      case Command::About:
        script.Then(
            test::Checked([](QWidget* window) { EXPECT_EQ(window->objectName(), "AboutBox"); },
                          [](QWidget* window) { QTest::keyClick(window, Qt::Key_Return); }));
        break;
      // Queues no step, as saving is expected to open no dialog; `Done()` then holds for an empty
      // script. The name is changed right before the trigger, so no other command can come between
      // the two.
      case Command::SavePilot:
        face.SetPilotName("Biggs");
        break;
      case Command::Backups:
        script.Then(test::Checked(
            [](QWidget* window) { EXPECT_EQ(window->objectName(), "BackupsBox"); },
            [](QWidget* window) { window->findChild<QPushButton*>("CloseButton")->click(); }));
        break;
      default:
        ADD_FAILURE() << "a command the test does not know";
    }
    Find<QAction>(item.Name)->trigger();
    EXPECT_TRUE(script.Done());
  }
  // The name stands at the very start of the pilot file. The sample's is "Wedge", so the first
  // byte turns from 'W' to 'B' only if "Biggs" was really written.
  EXPECT_EQ(test::ReadBytes(pilot)[0], 'B') << "Save Pilot wrote the name";
}

// Each box as the table has it: title, icon, buttons left to right with their captions, the
// default, and what Escape and the close box answer.
TEST(DesignedBoxes, EveryBoxIsTheTable) {
  enum class Key { Enter, Escape, Close };
  // The boxes are listed by hand, so a new `Box` value is tested only once it is added here. Each
  // key needs a fresh box, because it normally closes the one it is pressed in.
  for (const Box box : {Box::Information, Box::YesOrAbort, Box::Error, Box::YesOrNo}) {
    const BoxDesign& design = BoxDesignOf(box);
    SCOPED_TRACE(std::string(design.Title) + " " + std::to_string(design.Buttons.size()));
    for (const Key key : {Key::Enter, Key::Escape, Key::Close}) {
      test::ModalScript script;
      bool stayed = false;
      script.Then([&](QWidget* window) {
        auto* shown = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(shown, nullptr);
        // A box titled with the program's title is expected to show the application's name; when
        // that name is empty, or the box has another title, the table's own title is expected.
        const QString title =
            design.Title == kProgramTitle ? QCoreApplication::applicationName() : "";
        EXPECT_EQ(shown->windowTitle().toStdString(),
                  title.isEmpty() ? std::string(design.Title) : title.toStdString());
        EXPECT_EQ(shown->icon(), design.Icon == BoxIcon::Error     ? QMessageBox::Critical
                                 : design.Icon == BoxIcon::Warning ? QMessageBox::Warning
                                                                   : QMessageBox::Information);
        QList<QAbstractButton*> buttons = shown->buttons();
        // QMessageBox does not promise its buttons in the order they appear, so they are sorted by
        // their left edge, measured in the box's own coordinates, before being matched to the
        // table by index.
        std::sort(buttons.begin(), buttons.end(), [shown](QAbstractButton* a, QAbstractButton* b) {
          return a->mapTo(shown, QPoint()).x() < b->mapTo(shown, QPoint()).x();
        });
        ASSERT_EQ(buttons.size(), static_cast<qsizetype>(design.Buttons.size()));
        for (std::size_t i = 0; i < design.Buttons.size(); ++i) {
          EXPECT_EQ(buttons[static_cast<qsizetype>(i)]->text().toStdString(),
                    design.Buttons[i].Caption);
          EXPECT_EQ(buttons[static_cast<qsizetype>(i)] == shown->defaultButton(),
                    design.Buttons[i].Gives == design.Default);
        }
        if (key == Key::Close) {
          shown->close();
        } else {
          QTest::keyClick(shown, key == Key::Enter ? Qt::Key_Return : Qt::Key_Escape);
        }
        // Read inside the step, while `ShowBox` is still waiting. A box that ignored the key would
        // keep it waiting for good, so Enter is pressed to close it.
        stayed = shown->isVisible();
        if (stayed) QTest::keyClick(shown, Qt::Key_Return);
      });
      const Answer answer = ShowBox(box, QStringLiteral("text"));
      EXPECT_TRUE(script.Done());
      switch (key) {
        case Key::Enter:
          EXPECT_EQ(answer, design.Default);
          break;
        case Key::Escape:
          // A box with no `Escape` answer in the table must stay open. The Enter sent afterwards
          // then closes it with the default, which is why `value_or` falls back to
          // `design.Default`.
          EXPECT_EQ(stayed, !design.Escape.has_value()) << "Escape";
          EXPECT_EQ(answer, design.Escape.value_or(design.Default));
          break;
        case Key::Close:
          // Unlike Escape, closing the window must always end the box, and its answer has a table
          // field of its own.
          EXPECT_FALSE(stayed);
          EXPECT_EQ(answer, design.Closed);
          break;
      }
    }
  }
}

}  // namespace
}  // namespace quorvex
