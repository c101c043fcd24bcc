// The About box: names the program and its version and credits the author and a contributor,
// whose names open a new mail to them.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>
#include <memory>

#include "behaviour/Design.h"

namespace Ui {
class TAboutBox;
}

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  // Hands a link to the desktop; the result is not looked at.
  using UrlOpener = std::function<void(const QUrl&)>;

  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  // Replaces the desktop's mail program, for this box only.
  void SetUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

 public slots:
  void OKButtonClick();
  void Label1Click();
  void Label2Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // What a designed control of the box gives.
  void Run(quorvex::Command command);
  // Hands `url` on; an error it raises is shown in the error box.
  void OpenLink(const QUrl& url);

  std::unique_ptr<Ui::TAboutBox> ui_;
  UrlOpener openUrl_;
};
