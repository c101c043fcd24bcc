// The program's entry: the options, the settings file's place, the main window (which reads
// the settings as it is created and writes them as it goes), its message loop, and exit code
// 0 however the window was closed.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "behaviour/WindowBehaviour.h"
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
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  const QCommandLineOption help(QStringLiteral("help"));
  const QCommandLineOption version(QStringLiteral("version"));
  parser.addOption(help);
  parser.addOption(version);
  parser.addPositionalArgument(QStringLiteral("FILE"), QString());
  // parse(), not process(): process() ends the program with status 1 on its own.
  if (!parser.parse(arguments) || parser.positionalArguments().size() > 1) {
    const QString error = parser.positionalArguments().size() > 1 ? QStringLiteral("only one FILE")
                                                                  : parser.errorText();
    std::fprintf(stderr, "quorvex: %s\n%s", error.toLocal8Bit().constData(),
                 quorvex::kProgramUsage);
    return kUsageError;
  }
  if (parser.isSet(help)) {
    std::fputs(quorvex::kProgramUsage, stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("quorvex %s\n", quorvex::kVersion);
    return 0;
  }
  // Absolute now: loading changes the current folder.
  std::string startFile;
  if (!parser.positionalArguments().isEmpty()) {
    startFile = QFile::encodeName(QDir::toNativeSeparators(QDir::current().absoluteFilePath(
                                      parser.positionalArguments().first())))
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
