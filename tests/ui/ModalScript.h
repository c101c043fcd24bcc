// Answers the modal windows a test's action opens, in order, from inside their own event loops.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>

namespace quorvex::test {

class ModalScript {
 public:
  // A step acts on the modal window that is up when its turn comes.
  using Step = std::function<void(QWidget*)>;

  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  ModalScript& Then(Step step);
  ModalScript& Repeat(int times, const std::function<void(ModalScript&)>& steps);
  // True when every step has run.
  bool Done() const { return steps_.empty(); }
  int Handled() const { return handled_; }

 private:
  void Tick();
  std::deque<Step> steps_;
  QTimer timer_;
  QPointer<QWidget> last_;
  QElapsedTimer stuck_;
  bool lastGone_ = true;
  int handled_ = 0;
};

// Steps for the dialogs and boxes of the program. A step that meets another kind of window
// than it expects fails the test and closes that window, so that nothing waits forever.
ModalScript::Step ChooseFile(const std::string& path);
ModalScript::Step CancelDialog();
// Clicks the button of a message box with this text ("&OK", "&Yes", "Abort", …).
ModalScript::Step Press(const QString& button);
// Checks the box's title and text, then clicks `button`.
ModalScript::Step Expect(const QString& title, const QString& text, const QString& button);
// Runs `check` on the window, then `step`.
ModalScript::Step Checked(std::function<void(QWidget*)> check, ModalScript::Step step);

}  // namespace quorvex::test
