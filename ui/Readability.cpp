#include "ui/Readability.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace quorvex {
namespace {

constexpr char kLinkProperty[] = "quorvexLink";
constexpr char kNamedBoxProperty[] = "quorvexNamedBox";

// The role of the colour a widget's text is drawn on: its own background where it fills it,
// else that of the nearest parent that does.
QPalette::ColorRole BackgroundRoleOf(const QWidget* widget) {
  for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
    if (at->autoFillBackground() || at->isWindow()) return at->backgroundRole();
  }
  return QPalette::Window;
}

// The palette's own text colour for a background: the one its theme made to read there.
QPalette::ColorRole TextRoleOn(QPalette::ColorRole background) {
  switch (background) {
    case QPalette::Base:
      return QPalette::Text;
    case QPalette::Button:
      return QPalette::ButtonText;
    default:
      return QPalette::WindowText;
  }
}

// Qt announces a label as static text; a clickable one is a link.
QAccessibleInterface* LinkInterface(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr || !widget->property(kLinkProperty).toBool()) return nullptr;
  (void)className;
  return new QAccessibleWidget(widget, QAccessible::Link);
}

// Qt's own interface for a combo box on Linux takes its current text as its name, so that
// a screen reader would say "Flight Cadet" for the rating box. This one gives its designed
// name as the name and its text as the value; its list and its typing field stay its
// children, and opening the list its action.
class NamedComboBox : public QAccessibleWidget {
 public:
  explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Value ? Box()->currentText() : QAccessibleWidget::text(t);
  }
  int childCount() const override { return Box()->lineEdit() != nullptr ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(Box()->view());
    if (index == 1 && Box()->lineEdit() != nullptr) {
      return QAccessible::queryAccessibleInterface(Box()->lineEdit());
    }
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Box()->view()->isVisible();
    state.editable = Box()->isEditable();
    return state;
  }
  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << showMenuAction();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction()) {
      Box()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* NamedInterface(const QString& className, QObject* object) {
  auto* box = qobject_cast<QComboBox*>(object);
  if (box == nullptr || !box->property(kNamedBoxProperty).toBool()) return nullptr;
  (void)className;
  return new NamedComboBox(box);
}

}  // namespace

Colour ToColour(const QColor& colour) {
  return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
          static_cast<std::uint8_t>(colour.blue())};
}

QColor ToQColor(const Colour& colour) {
  return {colour.Red, colour.Green, colour.Blue};
}

void KeepTextReadable(QWidget* top, const WindowDesign& design) {
  const QPalette palette = QApplication::palette();
  for (const Control& control : design.Controls) {
    if (!control.TextColour) continue;
    auto* widget = top->findChild<QWidget*>(QString::fromUtf8(control.Name));
    if (widget == nullptr) continue;
    // A memo draws its text on Base, a label on what lies below it; the text's own colour is
    // the palette's for that background.
    const bool memo = control.Kind == ControlKind::Memo;
    const QPalette::ColorRole role = memo ? QPalette::Text : QPalette::WindowText;
    const QPalette::ColorRole behind = memo ? QPalette::Base : BackgroundRoleOf(widget);
    const Colour background = ToColour(palette.color(behind));
    const Colour own = ToColour(palette.color(TextRoleOn(behind)));
    const Colour chosen = control.Click != Command::None
                              ? ReadableColour(*control.TextColour, background,
                                               {ToColour(palette.color(QPalette::Link)), own})
                              : ReadableColour(*control.TextColour, background, {own});
    QPalette adjusted = widget->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      adjusted.setColor(group, role, ToQColor(chosen));
    }
    widget->setPalette(adjusted);
  }
}

void NameForScreenReaders(QWidget* top, const WindowDesign& design) {
  static const bool installed = [] {
    QAccessible::installFactory(LinkInterface);
    QAccessible::installFactory(NamedInterface);
    return true;
  }();
  (void)installed;
  // The links and the combo boxes first, so that their names go to their own interfaces.
  for (const Control& control : design.Controls) {
    const bool link = control.Kind == ControlKind::Label && control.Click != Command::None;
    const bool box = control.Kind == ControlKind::ComboBox && !control.AccessibleName.empty();
    if (!link && !box) continue;
    auto* widget = top->findChild<QWidget*>(QString::fromUtf8(control.Name));
    if (widget == nullptr) continue;
    widget->setProperty(link ? kLinkProperty : kNamedBoxProperty, true);
    // One made before, of Qt's own kind, gives way to ours.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made == nullptr) continue;
    const bool ours =
        link ? made->role() == QAccessible::Link : dynamic_cast<NamedComboBox*>(made) != nullptr;
    if (!ours) {
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
  }
  for (const Control& control : design.Controls) {
    auto* widget = top->findChild<QWidget*>(QString::fromUtf8(control.Name));
    if (widget == nullptr) continue;
    if (!control.AccessibleName.empty()) {
      widget->setAccessibleName(QString::fromUtf8(control.AccessibleName));
    }
    if (!control.ToolTip.empty()) {
      widget->setAccessibleDescription(QString::fromUtf8(control.ToolTip));
    }
  }
}

}  // namespace quorvex
