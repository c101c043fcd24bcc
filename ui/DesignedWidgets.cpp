/*
 * Turns the design tables into properties of widgets that the .ui code has already made, matching
 * table rows to widgets by object name. Applying a design sets fonts, places, texts and flags;
 * connecting it afterwards ties clicks and menu choices to one command runner. A name with no
 * widget is passed over, so a table may describe controls that are made later. The connections
 * keep references into the tables, which must therefore outlive them.
 */
#include "ui/DesignedWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include "ui/DesignedGeometry.h"
#include "ui/Resources.h"
#include "ui/Windows1252.h"

namespace quorvex {
namespace {

// For the tables' UTF-8 texts; the length is passed because a string_view need not end in a null.
// Combo box items and the help text are Windows-1252 and go through FromWindows1252 instead.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Enter starts no new line in the memo it watches.
class EnterStartsNoLine : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Returning true ends the event before the memo sees it. Key_Return is the main key,
      // Key_Enter the one on the keypad.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

QRect ToQRect(const Rect& rect) {
  return {rect.Left, rect.Top, rect.Width, rect.Height};
}

void ApplyToMemo(QPlainTextEdit* memo, unsigned flags) {
  memo->setReadOnly(flags & kReadOnly);
  memo->setVerticalScrollBarPolicy(flags & kVerticalScroll ? Qt::ScrollBarAlwaysOn
                                                           : Qt::ScrollBarAlwaysOff);
  memo->setLineWrapMode(flags & kWrapsLines ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // The memo is the filter's parent and deletes it.
  if (flags & kEnterStartsNoLine) memo->installEventFilter(new EnterStartsNoLine(memo));
  if (flags & kShowsHelpText) memo->setPlainText(FromWindows1252(HelpText()));
}

void ApplyToLabel(QLabel* label, const Control& control) {
  const unsigned flags = control.Flags;
  // Other kinds of control may also be QLabels; their content is left as the .ui made it.
  if (control.Kind == ControlKind::Label) label->setText(Text(control.Caption));
  label->setWordWrap(flags & kWrapsLines);
  if (flags & kCentred) {
    label->setAlignment(Qt::AlignCenter);
  } else {
    // Wrapped text starts at the top, as the design shows it.
    label->setAlignment(Qt::AlignLeft | (flags & kWrapsLines ? Qt::AlignTop : Qt::AlignVCenter));
  }
  // On the button face, but in the label's own colour: a background role alone would make Qt
  // pick the button's text colour for it.
  label->setAutoFillBackground(flags & kOnButtonFace);
  if (flags & kOnButtonFace) {
    label->setBackgroundRole(QPalette::Button);
    label->setForegroundRole(QPalette::WindowText);
  }
  // Puts the label above its siblings, so that none of them covers it.
  if (flags & kTransparent) label->raise();
  // Last, since the size depends on the text, wrapping and font set before; it replaces the
  // designed width and height but keeps the top left corner.
  if (flags & kFitsText) label->adjustSize();
}

// The font is set first, because a label that fits its text is measured with it further down. The
// parent's tab widget is looked up from the top, as it may lie outside the part being designed.
void ApplyToControl(QWidget* top, QWidget* widget, const Control& control,
                    const WindowDesign& design) {
  if (control.Font != design.Font) {
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      // The notebook's font is its tabs'; its pages keep the window's.
      tabs->tabBar()->setFont(QtFont(control.Font));
    } else {
      widget->setFont(QtFont(control.Font));
    }
  }
  widget->setToolTip(Text(control.ToolTip));
  if (control.Kind == ControlKind::Page) {
    if (auto* tabs = top->findChild<QTabWidget*>(Text(control.Parent))) {
      tabs->setTabText(tabs->indexOf(widget), Text(control.Caption));
    }
    // A page has no place of its own to set: its tab widget lays it out.
    return;
  }
  widget->setGeometry(ToQRect(control.Place));
  const unsigned flags = control.Flags;
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) ApplyToMemo(memo, flags);
  if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(Text(control.Caption));
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(Text(control.Caption));
    button->setChecked(flags & kChecked);
  }
  if (auto* push = qobject_cast<QPushButton*>(widget)) push->setDefault(flags & kDefaultButton);
  if (auto* box = qobject_cast<QComboBox*>(widget)) {
    box->setEditable(flags & kTypable);
    // Items are appended, so a design applied twice to the same box would list them twice.
    for (const std::string_view item : control.Items) box->addItem(FromWindows1252(item));
    if (control.ItemHeight > 0) SetListRowHeight(box, control.ItemHeight);
    if (control.VisibleRows > 0) box->setMaxVisibleItems(control.VisibleRows);
    // Adding the first item to an empty box makes it current; -1 leaves the box with nothing
    // chosen.
    box->setCurrentIndex(-1);
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) ApplyToLabel(label, control);
  if (auto* list = qobject_cast<QListWidget*>(widget)) {
    list->setVerticalScrollBarPolicy(flags & kVerticalScroll ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAsNeeded);
  }
  if (control.Kind == ControlKind::Panel) {
    // The cast is unchecked: a control of kind Panel must be a QFrame in the .ui file.
    auto* frame = static_cast<QFrame*>(widget);
    frame->setFrameShape(flags & kRaisedInLowered ? QFrame::Box : QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Sunken);
    // A sunken box draws two lines with the mid line between them, so the border is 1 + 0 + 1 = 2
    // pixels thick.
    frame->setLineWidth(1);
    frame->setMidLineWidth(0);
  }
}

}  // namespace

void ApplyDesign(QWidget* top, const WindowDesign& design) {
  top->setWindowTitle(Text(design.Title));
  for (const Control& control : design.Controls) {
    if (auto* widget = top->findChild<QWidget*>(Text(control.Name))) {
      ApplyToControl(top, widget, control, design);
    }
  }
}

// Searches below the part only, so controls elsewhere in the window are not given their items and
// filters again. The window's title is left alone.
void ApplyDesignWithin(QWidget* top, QWidget* part, const WindowDesign& design) {
  for (const Control& control : design.Controls) {
    if (auto* widget = part->findChild<QWidget*>(Text(control.Name))) {
      ApplyToControl(top, widget, control, design);
    }
  }
}

void ApplyMenuDesign(QWidget* window) {
  for (const MenuItem& item : MainMenuDesign()) {
    // A row that names no menu is itself a menu and gets a title; the others are actions within
    // one.
    if (item.Menu.empty()) {
      if (auto* menu = window->findChild<QMenu*>(Text(item.Name)))
        menu->setTitle(Text(item.Caption));
    } else if (auto* action = window->findChild<QAction*>(Text(item.Name))) {
      action->setText(Text(item.Caption));
    }
  }
}

void CentreOnOwnersScreen(QWidget* box) {
  const QWidget* owner =
      box->parentWidget() != nullptr ? box->parentWidget()->window() : QApplication::activeWindow();
  // The active window may be the box itself, which then counts as having no owner.
  const QScreen* screen = owner != nullptr && owner != box ? owner->screen() : box->screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const Rect place = CentreOnScreen({0, 0, box->width(), box->height()},
                                    {area.x(), area.y(), area.width(), area.height()});
  box->move(place.Left, place.Top);
}

void ConnectCommands(QWidget* top, const WindowDesign& design, const CommandRunner& run) {
  for (const Control& control : design.Controls) {
    if (control.Click == Command::None) continue;
    auto* button = top->findChild<QAbstractButton*>(Text(control.Name));
    if (button == nullptr) continue;
    // The runner is copied but the table row is held by reference, so the row must last as long as
    // the connection. Connecting the same button twice would run its command twice per click.
    QObject::connect(button, &QAbstractButton::clicked, top,
                     [run, &control] { run(control.Click, control.Category); });
  }
}

void ConnectMenuCommands(QWidget* window, const CommandRunner& run) {
  for (const MenuItem& item : MainMenuDesign()) {
    if (item.Click == Command::None) continue;
    auto* action = window->findChild<QAction*>(Text(item.Name));
    if (action == nullptr) continue;
    // Menu items carry no mission category, so the runner gets none.
    QObject::connect(action, &QAction::triggered, window,
                     [run, &item] { run(item.Click, std::nullopt); });
  }
}

}  // namespace quorvex
