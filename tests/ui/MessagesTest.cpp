#include "ui/Messages.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include "tests/support/ExpectedTexts.h"
#include "tests/ui/ModalScript.h"

namespace quorvex {
namespace {

QAbstractButton* ButtonOf(QMessageBox* box, const QString& text) {
  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

// Also run under Xvfb with GNOME's button layout (QuestionBoxUnderGnome), where a Yes role
// and a reject role would change places.
TEST(Messages, QuestionShowsYesLeftOfAbortAndEnterAnswersYes) {
  test::ModalScript script;
  script.Then([](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Information");
    EXPECT_EQ(box->text(), test::kLoadQuestion);
    QAbstractButton* yes = ButtonOf(box, "&Yes");
    QAbstractButton* abort = ButtonOf(box, "Abort");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(abort, nullptr);
    EXPECT_EQ(box->buttons().size(), 2);
    EXPECT_LT(yes->mapTo(box, QPoint(0, 0)).x(), abort->mapTo(box, QPoint(0, 0)).x());
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_TRUE(AskYesOrAbort(QString::fromLatin1(test::kLoadQuestion)));
  EXPECT_TRUE(script.Done());
}

// The warning before a save says yes only to its Yes: Enter answers No.
TEST(Messages, TheWarningAnswersYesOnlyToItsYes) {
  for (const bool clickYes : {true, false}) {
    test::ModalScript script;
    script.Then([clickYes](QWidget* window) {
      auto* box = qobject_cast<QMessageBox*>(window);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text().toStdString(), kGameRunningQuestion);
      QAbstractButton* yes = ButtonOf(box, "&Yes");
      ASSERT_NE(yes, nullptr);
      if (clickYes) {
        yes->click();
      } else {
        QTest::keyClick(box, Qt::Key_Return);
      }
    });
    EXPECT_EQ(AskYesOrNo(QString::fromUtf8(kGameRunningQuestion)), clickYes);
    EXPECT_TRUE(script.Done());
  }
}

}  // namespace
}  // namespace quorvex
