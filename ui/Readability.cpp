#include "ui/Readability.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace quorvex {
namespace {

constexpr char kLinkProperty[] = "quorvexLink";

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
    return true;
  }();
  (void)installed;
  // The links first, so that their names go to their link interfaces.
  for (const Control& control : design.Controls) {
    if (control.Kind != ControlKind::Label || control.Click == Command::None) continue;
    auto* widget = top->findChild<QWidget*>(QString::fromUtf8(control.Name));
    if (widget == nullptr) continue;
    widget->setProperty(kLinkProperty, true);
    // One made before, as static text, gives way to the link's.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made != nullptr && made->role() != QAccessible::Link) {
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
