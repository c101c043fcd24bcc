// The Qt designs (.ui, kept for Designer) against the shared design tables: every control's
// kind, parent, place, caption, tooltip and state, and the tab order, as the files make them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <string>

#include "behaviour/Design.h"
#include "ui/ui_AboutBox.h"
#include "ui/ui_MainWindow.h"

namespace quorvex {
namespace {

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
  }
  return "";
}

std::string CaptionOf(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return button->text().toStdString();
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title().toStdString();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text().toStdString();
  return {};
}

// Every control of `design` in `top`, as the .ui made it. `topName` stands for the table's
// empty parent.
void ExpectAsDesigned(const WindowDesign& design, QWidget& top, const char* topName) {
  for (const Control& control : design.Controls) {
    SCOPED_TRACE(std::string(control.Name));
    auto* widget = top.findChild<QWidget*>(QString::fromUtf8(control.Name));
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->inherits(QtClassOf(control.Kind))) << widget->metaObject()->className();
    EXPECT_EQ(widget->toolTip().toStdString(), control.ToolTip);
    if (control.Kind == ControlKind::Page) {
      // A page's parent and caption are its notebook's.
      auto* tabs = top.findChild<QTabWidget*>(QString::fromUtf8(control.Parent));
      ASSERT_NE(tabs, nullptr);
      const int index = tabs->indexOf(widget);
      EXPECT_EQ(index, *control.TabOrder);
      EXPECT_EQ(tabs->tabText(index).toStdString(), control.Caption);
      continue;
    }
    const std::string parent = control.Parent.empty() ? topName : std::string(control.Parent);
    EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), parent);
    const Rect place = control.Place;
    EXPECT_EQ(widget->geometry(), QRect(place.Left, place.Top, place.Width, place.Height));
    if (control.Kind != ControlKind::Memo && control.Kind != ControlKind::Picture) {
      EXPECT_EQ(CaptionOf(widget), control.Caption);
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
      EXPECT_EQ(check->isChecked(), (control.Flags & kChecked) != 0);
    }
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) {
      EXPECT_EQ(memo->isReadOnly(), (control.Flags & kReadOnly) != 0);
    }
    if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
      EXPECT_EQ(box->isEditable(), (control.Flags & kTypable) != 0);
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
      EXPECT_EQ(button->isDefault(), (control.Flags & kDefaultButton) != 0);
    }
  }
}

// The controls Tab reaches in `top`, in the order it reaches them, from `first` on.
std::string FocusChain(QWidget& top, const Control* first) {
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
  std::string stops;
  for (const char* parent : parents) {
    for (const Control* control : CreationOrder(design, parent)) {
      const bool focusable = control->TabOrder.has_value() &&
                             control->Kind != ControlKind::GroupBox &&
                             control->Kind != ControlKind::Panel && control->Kind != ControlKind::Page;
      if (focusable) stops += std::string(control->Name) + " ";
    }
  }
  return stops;
}

TEST(DesignFiles, MainWindowUiIsTheDesign) {
  QMainWindow window;
  Ui::TForm1 ui;
  ui.setupUi(&window);
  const WindowDesign& design = MainWindowDesign();
  EXPECT_EQ(window.windowTitle().toStdString(), design.Title);
  // uic gives a top-level window its size alone; the place is the window's business.
  EXPECT_EQ(window.size(), QSize(design.ClientWidth, design.ClientHeight));
  ExpectAsDesigned(design, window, "centralwidget");
  const std::string stops = TabStops(design, {"EditSelectPage", "MissionViewPage"});
  EXPECT_EQ(FocusChain(window, FindControl(design, "RTCheck")).substr(0, stops.size()), stops);
  for (const MenuItem& item : MainMenuDesign()) {
    SCOPED_TRACE(std::string(item.Name));
    if (item.Menu.empty()) {
      auto* menu = window.findChild<QMenu*>(QString::fromUtf8(item.Name));
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ(menu->title().toStdString(), item.Caption);
    } else {
      auto* action = window.findChild<QAction*>(QString::fromUtf8(item.Name));
      ASSERT_NE(action, nullptr);
      EXPECT_EQ(action->text().toStdString(), item.Caption);
      EXPECT_TRUE(action->shortcut().isEmpty());
    }
  }
}

TEST(DesignFiles, AboutBoxUiIsTheDesign) {
  QDialog box;
  Ui::TAboutBox ui;
  ui.setupUi(&box);
  const WindowDesign& design = AboutBoxDesign();
  EXPECT_EQ(box.windowTitle().toStdString(), design.Title);
  EXPECT_EQ(box.size(), QSize(design.ClientWidth, design.ClientHeight));
  ExpectAsDesigned(design, box, "TAboutBox");
  EXPECT_EQ(TabStops(design, {""}), "OKButton ");
  EXPECT_TRUE(ui.OKButton->focusPolicy() & Qt::TabFocus);
}

}  // namespace
}  // namespace quorvex
