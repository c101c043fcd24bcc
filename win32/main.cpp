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
#include "os/Environment.h"
#include "os/File.h"
#include "os/Path.h"
#include "pilot/Paths.h"
#include "pilot/Settings.h"
#include "text/Wide.h"
#include "win32/MainWindow.h"
#include "win32/Messages.h"
#include "win32/WindowHelpers.h"

namespace {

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

// The arguments after the program's name, in UTF-8.
std::vector<std::string> CommandLineArguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> given;
  if (arguments == nullptr) return given;
  for (int i = 1; i < count; ++i) given.push_back(quorvex::Utf8FromWide(arguments[i]));
  LocalFree(arguments);
  return given;
}

// The user's places as this copy sees them: the installer leaves a marker beside the copy it
// installs, which keeps its settings under %APPDATA%; any other copy is portable wherever it
// can write beside itself.
quorvex::os::Places ReadOwnPlaces() {
  const std::string executable = quorvex::os::ExecutablePath();
  const bool installed = quorvex::os::Exists(quorvex::FolderOfFile(executable) + kInstalledMarker);
  return quorvex::os::ReadPlaces(installed ? quorvex::os::ParentFolder(executable) : std::string());
}

// The thread's apartment, for what screen readers ask of the controls and for the shell's
// file dialogs.
class Apartment {
 public:
  Apartment()
      : joined_(
            SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
  }
  ~Apartment() {
    if (joined_) CoUninitialize();
  }
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;

 private:
  const bool joined_;
};

// The window and its message loop; the exit code.
int RunWindow(const std::string& startFile, const quorvex::os::Places& places, int showCommand) {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const Apartment apartment;
  try {
    quorvex::win32::TForm1 form(quorvex::ChooseCfgFileName(places), startFile,
                                quorvex::ProgramSurroundings(places));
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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  const quorvex::ProgramRequest request =
      quorvex::ReadProgramArguments(CommandLineArguments(), quorvex::kThisPlatform);
  // The environment, read once.
  const quorvex::os::Places places = ReadOwnPlaces();
  if (const auto answer = quorvex::AnswerWithoutWindow(request, quorvex::kThisPlatform,
                                                       quorvex::BackupRoot(places))) {
    if (!answer->Text.empty()) {
      ShowText(answer->Text, answer->Error ? MB_ICONERROR : MB_ICONINFORMATION);
    }
    return answer->Status;
  }
  // Absolute now: loading changes the current folder.
  return RunWindow(
      request.File.empty() ? std::string() : AbsolutePath(quorvex::WideFromUtf8(request.File)),
      places, showCommand);
}
