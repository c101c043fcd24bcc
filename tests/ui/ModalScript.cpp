#include "tests/ui/ModalScript.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace quorvex::test {
namespace {

constexpr int kPollMs = 1;
constexpr qint64 kStuckMs = 10000;

void Unexpected(QWidget* window, const char* wanted) {
  std::string detail;
  if (auto* box = qobject_cast<QMessageBox*>(window)) detail = box->text().toStdString();
  if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
    detail = "file name " +
             dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text().toStdString();
    for (const QString& file : dialog->selectedFiles())
      detail += ", selected " + file.toStdString();
  }
  ADD_FAILURE() << "expected " << wanted << ", found " << window->metaObject()->className() << " \""
                << window->windowTitle().toStdString() << "\" " << detail;
  if (auto* dialog = qobject_cast<QDialog*>(window)) {
    dialog->reject();
  } else {
    window->close();
  }
}

}  // namespace

ModalScript::ModalScript() {
  timer_.setInterval(kPollMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  timer_.start();
}

ModalScript::~ModalScript() {
  timer_.stop();
}

ModalScript& ModalScript::Then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

ModalScript& ModalScript::Repeat(int times, const std::function<void(ModalScript&)>& steps) {
  for (int i = 0; i < times; ++i) steps(*this);
  return *this;
}

void ModalScript::Tick() {
  if (steps_.empty()) return;
  QWidget* window = QApplication::activeModalWidget();
  if (window == nullptr || !window->isVisible()) {
    lastGone_ = true;
    return;
  }
  // The same window again only counts once it has been away in between. One that stays up
  // unanswered that long means a step did not do what it should: fail and close it.
  if (window == last_ && !lastGone_) {
    if (!stuck_.isValid()) stuck_.start();
    if (stuck_.elapsed() > kStuckMs) {
      stuck_.invalidate();
      Unexpected(window, "the window to close after its step");
    }
    return;
  }
  stuck_.invalidate();
  Step step = std::move(steps_.front());
  steps_.pop_front();
  last_ = window;
  lastGone_ = false;
  ++handled_;
  step(window);
}

ModalScript::Step ChooseFile(const std::string& path) {
  return [path](QWidget* window) {
    auto* dialog = qobject_cast<QFileDialog*>(window);
    if (dialog == nullptr) return Unexpected(window, "a file dialog");
    // A file selected in the dialog's views counts before the typed name, and an earlier
    // choice may still be selected there when the dialog comes back.
    for (auto* view : dialog->findChildren<QAbstractItemView*>()) view->clearSelection();
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QFile::decodeName(QByteArray::fromStdString(path)));
    // Queued: an accept that opens a box of its own must not run inside this step, whose timer
    // cannot fire again until the step returns.
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  };
}

ModalScript::Step CancelDialog() {
  return [](QWidget* window) {
    auto* dialog = qobject_cast<QFileDialog*>(window);
    if (dialog == nullptr) return Unexpected(window, "a file dialog");
    dialog->reject();
  };
}

ModalScript::Step Press(const QString& button) {
  return [button](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (box == nullptr) return Unexpected(window, "a message box");
    for (QAbstractButton* candidate : box->buttons()) {
      if (candidate->text() == button) return candidate->click();
    }
    ADD_FAILURE() << "no button " << button.toStdString() << " on " << box->text().toStdString();
    box->reject();
  };
}

ModalScript::Step Expect(const QString& title, const QString& text, const QString& button) {
  const ModalScript::Step press = Press(button);
  return [=](QWidget* window) {
    EXPECT_EQ(window->windowTitle().toStdString(), title.toStdString());
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
      EXPECT_EQ(box->text().toStdString(), text.toStdString());
    }
    press(window);
  };
}

ModalScript::Step Checked(std::function<void(QWidget*)> check, ModalScript::Step step) {
  return [check, step](QWidget* window) {
    check(window);
    step(window);
  };
}

}  // namespace quorvex::test
