// The program's entry: the main window (which reads the settings as it is created and writes
// them as it goes), its message loop, and exit code 0 however the window was closed.
#include <QApplication>

#include "pilot/OsFile.h"
#include "pilot/Settings.h"
#include "ui/MainWindow.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TForm1 form(quorvex::CfgFileNameFor(quorvex::os::ExecutablePath()));
  form.show();
  QApplication::exec();
  return 0;
}
