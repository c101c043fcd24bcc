#include "ui/Messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "ui/DesignedWidgets.h"

namespace quorvex {
namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A box as designed: Escape answers only where the design says, and it opens centred on its
// owner's screen, over the window it belongs to (the active one), never behind it.
class DesignedBox : public QMessageBox {
 public:
  DesignedBox(const BoxDesign& design, const QString& text)
      : QMessageBox(design.Icon == BoxIcon::Error     ? QMessageBox::Critical
                    : design.Icon == BoxIcon::Warning ? QMessageBox::Warning
                                                      : QMessageBox::Information,
                    design.Title == kProgramTitle ? QCoreApplication::applicationName()
                                                  : Text(design.Title),
                    text, QMessageBox::NoButton, QApplication::activeWindow()),
        design_(design) {
    // One role for all: every platform lays out the buttons of one action role in the order
    // they were added, where a Yes and a Reject role swap places on GNOME.
    for (const BoxButton& button : design.Buttons) {
      QPushButton* made = addButton(Text(button.Caption), QMessageBox::ActionRole);
      answers_.push_back({made, button.Gives});
      if (button.Gives == design.Default) setDefaultButton(made);
      // Qt answers both Escape and the close box with the escape button.
      if (button.Gives == design.Closed) setEscapeButton(made);
    }
  }

  Answer Run() {
    exec();
    for (const auto& [button, answer] : answers_) {
      if (clickedButton() == button) return answer;
    }
    return design_.Closed;
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && !design_.Escape) return;
    QMessageBox::keyPressEvent(event);
  }
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    CentreOnOwnersScreen(this);
  }

 private:
  const BoxDesign& design_;
  std::vector<std::pair<QAbstractButton*, Answer>> answers_;
};

}  // namespace

Answer ShowBox(Box box, const QString& text) {
  DesignedBox shown(BoxDesignOf(box), text);
  return shown.Run();
}

void ShowErrorBox(const QString& text) {
  ShowBox(Box::Error, text);
}

void ShowInformation(const QString& text) {
  ShowBox(Box::Information, text);
}

bool AskYesOrAbort(const QString& text) {
  return ShowBox(Box::YesOrAbort, text) == Answer::Yes;
}

bool AskYesOrNo(const QString& text) {
  return ShowBox(Box::YesOrNo, text) == Answer::Yes;
}

}  // namespace quorvex
