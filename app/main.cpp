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
#include "os/Environment.h"
#include "pilot/Settings.h"
#include "ui/MainWindow.h"
#include "ui/Resources.h"

namespace {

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

// The FILE given, as an absolute path: loading changes the current folder.
std::string AbsoluteStartFile(const std::string& file) {
  if (file.empty()) return {};
  return QFile::encodeName(QDir::toNativeSeparators(QDir::current().absoluteFilePath(
                               QFile::decodeName(QByteArray::fromStdString(file)))))
      .toStdString();
}

// The window and its message loop, on a toolkit given its own options alone: a FILE such as
// "-reverse" after "--" stays ours.
int RunWindow(char* programName, std::vector<std::string>& toolkitOptions,
              const std::string& startFile, const quorvex::os::Places& places) {
  g_previousHandler = qInstallMessageHandler(StartUpMessages);
  std::vector<char*> toolkitArguments = {programName};
  for (std::string& option : toolkitOptions) toolkitArguments.push_back(option.data());
  int toolkitCount = static_cast<int>(toolkitArguments.size());
  toolkitArguments.push_back(nullptr);
  QApplication application(toolkitCount, toolkitArguments.data());
  qInstallMessageHandler(g_previousHandler);
  for (const auto& [type, text] : g_platformMessages) {
    g_previousHandler(type, QMessageLogContext(), text);
  }
  // Style and font before the first widget, so that nothing is polished twice.
  quorvex::PrepareWindowResources();
  TForm1 form(quorvex::ChooseCfgFileName(places), startFile, quorvex::ProgramSurroundings(places));
  form.show();
  QApplication::exec();
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The environment, read once.
  const quorvex::os::Places places = quorvex::os::ReadPlaces(QUORVEX_INSTALL_BINDIR);
  // The options are answered before any connection to a window system, so that they work
  // with no display.
  quorvex::ProgramRequest request = quorvex::ReadProgramArguments(
      std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), quorvex::kThisPlatform);
  if (const auto answer = quorvex::AnswerWithoutWindow(request, quorvex::kThisPlatform,
                                                       quorvex::BackupRoot(places))) {
    std::FILE* stream = answer->Error ? stderr : stdout;
    std::fputs(answer->Text.c_str(), stream);
    if (!answer->Text.empty() && answer->Text.back() != '\n') std::fputc('\n', stream);
    return answer->Status;
  }
  char programName[] = "quorvex";
  return RunWindow(argc > 0 ? argv[0] : programName, request.ToolkitOptions,
                   AbsoluteStartFile(request.File), places);
}
