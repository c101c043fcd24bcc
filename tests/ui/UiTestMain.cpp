// The window tests run offscreen with Qt's own dialogs, which the tests can drive.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
  // Test discovery runs this at build time, where there is no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication application(argc, argv);
  // Tests close windows and run loops of their own; only Exit may end a loop.
  QApplication::setQuitOnLastWindowClosed(false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
