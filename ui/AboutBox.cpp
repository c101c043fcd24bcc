#include "ui/AboutBox.h"

#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include "behaviour/Contacts.h"
#include "behaviour/WindowBehaviour.h"
#include "ui/Messages.h"
#include "ui/Readability.h"
#include "ui/Resources.h"
#include "ui/ui_AboutBox.h"

namespace {

QUrl MailLink(const char* address) {
  return QUrl(QStringLiteral("mailto:") + address);
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TAboutBox>()),
      openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  quorvex::PrepareWindowResources();
  ui_->setupUi(this);
  setFixedSize(size());
  setWindowIcon(quorvex::ProgramIcon());
  // Stretched in whole pixels for the device, so that it stays sharp at any scale.
  ui_->ProgramIcon->setScaledContents(false);
  ui_->ProgramIcon->setPixmap(
      quorvex::ProgramPicture(ui_->ProgramIcon->size(), devicePixelRatioF()));
  ui_->OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  // On the button face, but in the link's own colour: a background role alone would make Qt
  // pick the button's text colour for it.
  ui_->Label2->setBackgroundRole(QPalette::Button);
  ui_->Label2->setForegroundRole(QPalette::WindowText);
  // These labels fit their text; the others keep their designed width.
  for (QLabel* label : {ui_->CreditLabel, ui_->Label1, ui_->Label2, ui_->Label3, ui_->Label4}) {
    label->adjustSize();
  }
  quorvex::KeepTextReadable(this, quorvex::AboutBoxDesign());
  quorvex::NameForScreenReaders(this, quorvex::AboutBoxDesign());
  ui_->Label1->installEventFilter(this);
  ui_->Label2->installEventFilter(this);
  connect(ui_->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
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

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == ui_->Label1) Label1Click();
    if (watched == ui_->Label2) Label2Click();
  }
  return QDialog::eventFilter(watched, event);
}

void TAboutBox::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::PaletteChange)
    quorvex::KeepTextReadable(this, quorvex::AboutBoxDesign());
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  // The OK button is no cancel button, so Escape does nothing.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = this->screen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  ui_->OKButton->setFocus();
}
