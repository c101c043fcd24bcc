// The program's entry: the options, the settings file's place, the main window (which reads
// the settings as it is created and writes them as it goes), its message loop, and exit code
// 0 however the window was closed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backup/Backup.h"
#include "behaviour/Arguments.h"
#include "behaviour/Design.h"
#include "game/Game.h"
#include "game/GameFinder.h"
#include "os/Environment.h"
#include "os/Path.h"
#include "os/Process.h"
#include "pilot/Settings.h"
#include "ui/MainWindow.h"
#include "ui/Resources.h"
#include "version/Version.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kNoDisplay = 1;

// While the window system is being reached: what Qt says of its platform plugin is held back,
// and its fatal message, when no display can be opened, becomes one line of ours.
QtMessageHandler g_previousHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>> g_platformMessages;

void StartUpMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const bool platform =
      context.category != nullptr && std::string_view(context.category).substr(0, 6) == "qt.qpa";
  if (type == QtFatalMsg) {
    // The platform's own words for why; Qt's fatal text only says that no plugin would start.
    QString reason = message.section('\n', 0, 0);
    for (const auto& [kind, text] : g_platformMessages) {
      if (kind == QtWarningMsg || kind == QtCriticalMsg) reason = text;
    }
    std::fprintf(stderr, "quorvex: cannot open a display (%s); quorvex-cli works without one\n",
                 reason.trimmed().toLocal8Bit().constData());
    std::_Exit(kNoDisplay);
  }
  if (platform) {
    g_platformMessages.emplace_back(type, message);
    return;
  }
  g_previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
  // The environment, read once.
  const quorvex::os::Places places = quorvex::os::ReadPlaces(QUORVEX_INSTALL_BINDIR);
  // The options are answered before any connection to a window system, so that they work
  // with no display.
  quorvex::ProgramRequest request = quorvex::ReadProgramArguments(
      std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), quorvex::kThisPlatform);
  switch (request.What) {
    case quorvex::ProgramRequest::Action::UsageError:
      std::fprintf(stderr, "quorvex: %s\n%s", request.Error.c_str(),
                   quorvex::ProgramUsage(quorvex::kThisPlatform).c_str());
      return kUsageError;
    case quorvex::ProgramRequest::Action::Help:
      std::fputs(quorvex::ProgramUsage(quorvex::kThisPlatform).c_str(), stdout);
      return 0;
    case quorvex::ProgramRequest::Action::Version:
      std::printf("quorvex %s\n", quorvex::kVersion);
      return 0;
    case quorvex::ProgramRequest::Action::ShowBackups: {
      const std::string failed = quorvex::ShowBackupFolder(quorvex::BackupRoot(places));
      if (failed.empty()) return 0;
      std::fprintf(stderr, "quorvex: %s\n", failed.c_str());
      return kNoDisplay;
    }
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

  g_previousHandler = qInstallMessageHandler(StartUpMessages);
  // Qt reads its own options alone: a FILE such as "-reverse" after "--" stays ours.
  char programName[] = "quorvex";
  std::vector<char*> toolkitArguments = {argc > 0 ? argv[0] : programName};
  for (std::string& option : request.ToolkitOptions) toolkitArguments.push_back(option.data());
  int toolkitCount = static_cast<int>(toolkitArguments.size());
  toolkitArguments.push_back(nullptr);
  QApplication application(toolkitCount, toolkitArguments.data());
  qInstallMessageHandler(g_previousHandler);
  for (const auto& [type, text] : g_platformMessages) {
    g_previousHandler(type, QMessageLogContext(), text);
  }
  // Style and font before the first widget, so that nothing is polished twice.
  quorvex::PrepareWindowResources();
  // Save Pilot's backups and its look for the game, as the CLI's; a new settings file starts
  // where the game is.
  quorvex::Surroundings around{
      quorvex::BackupRoot(places), [] { return quorvex::os::ProcessRunning(quorvex::kGameImage); },
      [&] {
        return quorvex::FirstStartFolder(quorvex::FindGames(places), quorvex::kDirectoryMaxLength);
      },
      places.Home};
  TForm1 form(quorvex::ChooseCfgFileName(places), startFile, std::move(around));
  form.show();
  QApplication::exec();
  return 0;
}
