#include "ui/Messages.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace quorvex {
namespace {

const QString kInformationTitle = QStringLiteral("Information");

// A question box on which Escape does nothing; closing it still answers its escape button.
class QuestionBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) return;
    QMessageBox::keyPressEvent(event);
  }
};

}  // namespace

void ShowErrorBox(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                  QMessageBox::Ok);
  box.exec();
}

void ShowInformation(const QString& text) {
  QMessageBox box(QMessageBox::Information, kInformationTitle, text);
  QPushButton* ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

bool AskYesOrAbort(const QString& text) {
  QuestionBox box(QMessageBox::Information, kInformationTitle, text);
  // One role for both: every platform lays out the buttons of one action role in the order
  // they were added, where a Yes and a Reject role swap places on GNOME.
  QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::ActionRole);
  QPushButton* abort = box.addButton(QStringLiteral("Abort"), QMessageBox::ActionRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(abort);
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace quorvex
