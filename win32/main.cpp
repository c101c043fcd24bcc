// quorvex.exe's entry: the options in a message box (a windowed program has no console), the
// settings file's place, the main window and its message loop, and exit code 0 however the
// window was closed.
// windows.h first: the other system headers build on it.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "backup/Backup.h"
#include "behaviour/Arguments.h"
#include "behaviour/Design.h"
#include "game/Game.h"
#include "game/GameFinder.h"
#include "os/Environment.h"
#include "os/File.h"
#include "os/Path.h"
#include "os/Process.h"
#include "pilot/Paths.h"
#include "pilot/Settings.h"
#include "text/Wide.h"
#include "version/Version.h"
#include "win32/MainWindow.h"
#include "win32/Messages.h"
#include "win32/WindowHelpers.h"

namespace {

constexpr int kUsageError = 2;
// The file the installer writes beside the copy it installed.
constexpr char kInstalledMarker[] = "quorvex.installed";

void ShowText(const std::string& text, UINT icon) {
  MessageBoxW(nullptr, quorvex::WideFromUtf8(text).c_str(),
              quorvex::WideFromUtf8(quorvex::kProgramTitle).c_str(), MB_OK | icon);
}

std::string AbsolutePath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return quorvex::Utf8FromWide(path);
  std::wstring full(size, L'\0');
  full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
  return quorvex::Utf8FromWide(full);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> given;
  for (int i = 1; i < count; ++i) given.push_back(quorvex::Utf8FromWide(arguments[i]));
  LocalFree(arguments);
  const quorvex::ProgramRequest request =
      quorvex::ReadProgramArguments(given, quorvex::kThisPlatform);
  switch (request.What) {
    case quorvex::ProgramRequest::Action::UsageError:
      ShowText("quorvex: " + request.Error + "\n" + quorvex::ProgramUsage(quorvex::kThisPlatform),
               MB_ICONERROR);
      return kUsageError;
    case quorvex::ProgramRequest::Action::Help:
      ShowText(quorvex::ProgramUsage(quorvex::kThisPlatform), MB_ICONINFORMATION);
      return 0;
    case quorvex::ProgramRequest::Action::Version:
      ShowText(std::string("quorvex ") + quorvex::kVersion, MB_ICONINFORMATION);
      return 0;
    case quorvex::ProgramRequest::Action::ShowBackups: {
      const std::string failed =
          quorvex::ShowBackupFolder(quorvex::BackupRoot(quorvex::os::ReadPlaces("")));
      if (failed.empty()) return 0;
      ShowText("quorvex: " + failed, MB_ICONERROR);
      return 1;
    }
    case quorvex::ProgramRequest::Action::Run:
      break;
  }
  // Absolute now: loading changes the current folder.
  const std::string startFile =
      request.File.empty() ? std::string() : AbsolutePath(quorvex::WideFromUtf8(request.File));

  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // The thread's apartment, for what screen readers ask of the controls and for the shell's
  // file dialogs.
  struct Apartment {
    const bool joined =
        SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    ~Apartment() {
      if (joined) CoUninitialize();
    }
  } apartment;
  // The installer leaves a marker beside the copy it installs, which keeps its settings under
  // %APPDATA%. Any other copy is portable wherever it can write beside itself.
  const std::string executable = quorvex::os::ExecutablePath();
  const std::string folder = quorvex::os::ParentFolder(executable);
  const bool installed = quorvex::os::Exists(quorvex::FolderOfFile(executable) + kInstalledMarker);
  // The environment, read once.
  const quorvex::os::Places places = quorvex::os::ReadPlaces(installed ? folder : std::string());
  try {
    // Save Pilot's backups and its look for the game, as the CLI's; a new settings file
    // starts where the game is.
    quorvex::Surroundings around{quorvex::BackupRoot(places),
                                 [] { return quorvex::os::ProcessRunning(quorvex::kGameImage); },
                                 [&] {
                                   return quorvex::FirstStartFolder(quorvex::FindGames(places),
                                                                    quorvex::kDirectoryMaxLength);
                                 },
                                 places.Home};
    quorvex::win32::TForm1 form(quorvex::ChooseCfgFileName(places), startFile, std::move(around));
    form.Show(showCommand);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (IsDialogMessageW(form.Handle(), &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  } catch (const quorvex::win32::WindowCreationError& error) {
    // Without its window the program can do nothing: say why, and end.
    quorvex::win32::ShowErrorBox(quorvex::WideFromUtf8(error.what()) + L".");
    return 1;
  }
  return 0;
}
