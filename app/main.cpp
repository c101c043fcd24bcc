// The program's entry: the options, the settings file's place, the main window (which reads
// the settings as it is created and writes them as it goes), its message loop, and exit code
// 0 however the window was closed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "behaviour/Arguments.h"
#include "behaviour/Design.h"
#include "pilot/OsFile.h"
#include "pilot/Settings.h"
#include "pilot/Version.h"
#include "ui/MainWindow.h"
#include "ui/Resources.h"

namespace {

constexpr int kUsageError = 2;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char* argv[]) {
  // The options are answered before any connection to a window system, so that they work
  // with no display.
  const quorvex::ProgramRequest request = quorvex::ReadProgramArguments(
      std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), quorvex::kThisPlatform);
  switch (request.What) {
    case quorvex::ProgramRequest::Action::UsageError:
      std::fprintf(stderr, "quorvex: %s\n%s", request.Error.c_str(), quorvex::kProgramUsage);
      return kUsageError;
    case quorvex::ProgramRequest::Action::Help:
      std::fputs(quorvex::kProgramUsage, stdout);
      return 0;
    case quorvex::ProgramRequest::Action::Version:
      std::printf("quorvex %s\n", quorvex::kVersion);
      return 0;
    case quorvex::ProgramRequest::Action::Run:
      break;
  }
  // Absolute now: loading changes the current folder.
  std::string startFile;
  if (!request.File.empty()) {
    startFile = QFile::encodeName(QDir::toNativeSeparators(QDir::current().absoluteFilePath(
                                      QFile::decodeName(QByteArray::fromStdString(request.File)))))
                    .toStdString();
  }

  const quorvex::SettingsPlaces places{quorvex::os::ExecutablePath(), QUORVEX_INSTALL_BINDIR,
                                       Environment("XDG_CONFIG_HOME"), Environment("HOME"),
                                       Environment("APPDATA")};
  QApplication application(argc, argv);
  // Style and font before the first widget, so that nothing is polished twice.
  quorvex::PrepareWindowResources();
  TForm1 form(quorvex::ChooseCfgFileName(places), startFile);
  form.show();
  QApplication::exec();
  return 0;
}
