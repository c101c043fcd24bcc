#include "tests/ui/ModalScript.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace quorvex::test {
namespace {

constexpr int kPollMs = 5;

void Unexpected(QWidget* window, const char* wanted) {
  ADD_FAILURE() << "expected " << wanted << ", found " << window->metaObject()->className() << " \""
                << window->windowTitle().toStdString() << "\"";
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
  // The same window again only counts once it has been away in between.
  if (window == last_ && !lastGone_) return;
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
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QFile::decodeName(QByteArray::fromStdString(path)));
    QMetaObject::invokeMethod(dialog, "accept");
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
