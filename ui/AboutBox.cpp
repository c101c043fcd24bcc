/*
 * Shows the About dialog, whose controls, commands and colours are driven by the table
 * AboutBoxDesign returns. The constructor applies that table to the generated widgets and routes
 * commands to Run, which picks the click method. Link labels reach Run through eventFilter
 * instead, which also recolours them as the keyboard focus comes and goes. Both mail links end in
 * OpenLink, which calls openUrl_ under RunGuarded and shows a reported failure in an error box.
 */
#include "ui/AboutBox.h"

#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

#include "behaviour/Contacts.h"
#include "behaviour/WindowBehaviour.h"
#include "ui/DesignedWidgets.h"
#include "ui/Messages.h"
#include "ui/Readability.h"
#include "ui/Resources.h"
#include "ui/ui_AboutBox.h"

namespace {

QUrl MailLink(const char* address) {
  return QUrl(QStringLiteral("mailto:") + address);
}

}  // namespace

// CustomizeWindowHint turns off the default title bar hints, so only the title, system menu and
// close button named here are asked for.
TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TAboutBox>()),
      openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  quorvex::PrepareWindowResources();
  // Creates the widgets that the steps below reach through ui_ and findChild, so it has to come
  // before them.
  ui_->setupUi(this);
  quorvex::ApplyDesign(this, quorvex::AboutBoxDesign());
  // Fixes whatever size the design has left, so it must follow ApplyDesign.
  setFixedSize(size());
  setWindowIcon(quorvex::ProgramIcon());
  // Stretched in whole pixels for the device, so that it stays sharp at any scale.
  ui_->ProgramIcon->setScaledContents(false);
  ui_->ProgramIcon->setPixmap(
      quorvex::ProgramPicture(ui_->ProgramIcon->size(), devicePixelRatioF()));
  ui_->OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  quorvex::KeepTextReadable(this, quorvex::AboutBoxDesign());
  quorvex::NameForScreenReaders(this, quorvex::AboutBoxDesign());
  // The links are labels: their clicks come through the filter.
  for (const quorvex::Control& control : quorvex::AboutBoxDesign().Controls) {
    // Labels without a command are plain text and get no filter.
    if (control.Kind != quorvex::ControlKind::Label || control.Click == quorvex::Command::None) {
      continue;
    }
    // A name in the table with no matching label is passed over silently.
    if (auto* label = findChild<QLabel*>(QString::fromUtf8(control.Name))) {
      label->installEventFilter(this);
    }
  }
  quorvex::ConnectCommands(
      this, quorvex::AboutBoxDesign(),
      [this](quorvex::Command command, std::optional<quorvex::MissionCategory>) { Run(command); });
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::OKButtonClick() {
  accept();
}

void TAboutBox::Label1Click() {
  OpenLink(MailLink(quorvex::AuthorMailAddress));
}

void TAboutBox::Label2Click() {
  OpenLink(MailLink(quorvex::ContributorMailAddress));
}

void TAboutBox::OpenLink(const QUrl& url) {
  quorvex::RunGuarded([&] { openUrl_(url); },
                      [](const std::string& text) {
                        // Messages carry file names, in the file system's encoding.
                        quorvex::ShowErrorBox(QFile::decodeName(QByteArray::fromStdString(text)));
                      });
}

// Commands this dialog does not handle, None among them, fall to the default and do nothing, so
// callers need not sort them out first.
void TAboutBox::Run(quorvex::Command command) {
  switch (command) {
    case quorvex::Command::CloseAbout:
      OKButtonClick();
      break;
    case quorvex::Command::MailAuthor:
      Label1Click();
      break;
    case quorvex::Command::MailContributor:
      Label2Click();
      break;
    default:
      break;
  }
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  // A link with the keyboard shows it in the selection's colours, and gives them back after.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    // The cast holds because the constructor installs this filter on QLabels only; watching
    // another kind of widget would break it.
    auto* label = static_cast<QLabel*>(watched);
    const quorvex::Control* control =
        quorvex::FindControl(quorvex::AboutBoxDesign(), watched->objectName().toStdString());
    const bool focused = event->type() == QEvent::FocusIn;
    const bool onButton = control != nullptr && (control->Flags & quorvex::kOnButtonFace);
    // A label paints its background role only when auto-fill is on. Without focus it stays on just
    // for labels flagged kOnButtonFace; the others let the window show through.
    label->setAutoFillBackground(focused || onButton);
    label->setBackgroundRole(focused    ? QPalette::Highlight
                             : onButton ? QPalette::Button
                                        : QPalette::Window);
    label->setForegroundRole(focused ? QPalette::HighlightedText : QPalette::WindowText);
  }
  // A link follows a left click, and Enter or Space while it has the keyboard.
  const bool key = event->type() == QEvent::KeyPress &&
                   (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter ||
                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
  if (key || (event->type() == QEvent::MouseButtonRelease &&
              static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)) {
    const quorvex::Control* control =
        quorvex::FindControl(quorvex::AboutBoxDesign(), watched->objectName().toStdString());
    if (control != nullptr) Run(control->Click);
    // A key is used up here: passed on, Enter could reach the dialog and press its default button
    // as well. A mouse release still goes on to the base class.
    if (key) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TAboutBox::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The constructor's call covered only the palette of that moment, so a change of theme needs the
  // colours worked out again.
  if (event->type() == QEvent::PaletteChange)
    quorvex::KeepTextReadable(this, quorvex::AboutBoxDesign());
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  // The OK button is no cancel button, so Escape does nothing.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// Runs at each showing, so a dialog shown again is centred afresh and starts with the keyboard on
// OK, not on a link.
void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  quorvex::CentreOnOwnersScreen(this);
  ui_->OKButton->setFocus();
}
