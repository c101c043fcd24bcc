// One start of a Win32 window, closed at its first idle moment: the queue empty once the
// window is shown and painted. "form SETTINGS.cfg OUT" is the program's main window as
// quorvex.exe makes it (COM joined first, a settings file present); built with QUORVEX_BARE,
// "bare OUT" is a plain window of the same size and style with the same menu, manifest and
// fonts, and nothing else. Writes to OUT the milliseconds from the process's creation to the
// window made ("built"), to the first idle moment ("idle") and to the window gone ("closed").
#include <windows.h>

#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef QUORVEX_BARE
#include "win32/MainWindow.h"
#endif

namespace {

double MsSinceCreation() {
  FILETIME created{};
  FILETIME unused{};
  GetProcessTimes(GetCurrentProcess(), &created, &unused, &unused, &unused);
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

// Runs the messages until the queue is empty once, then closes `window` and runs them to the
// end.
void RunToIdleAndClose(HWND window, double built, const wchar_t* out) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  const double idle = MsSinceCreation();
  PostMessageW(window, WM_CLOSE, 0, 0);
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  const double closed = MsSinceCreation();
  if (FILE* file = _wfopen(out, L"w")) {
    std::fprintf(file, "built %.3f\nidle %.3f\nclosed %.3f\n", built, idle, closed);
    std::fclose(file);
  }
}

#ifdef QUORVEX_BARE
LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The program's menu: File (Load Pilot, Save Pilot, Exit) and Info (About).
HMENU ProgramMenu() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 1, L"Load Pilot");
  AppendMenuW(file, MF_STRING, 2, L"Save Pilot");
  AppendMenuW(file, MF_STRING, 3, L"Exit");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");
  HMENU info = CreatePopupMenu();
  AppendMenuW(info, MF_STRING, 4, L"About");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(info), L"Info");
  return bar;
}
#endif

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The C runtime's split of the command line: no other library loaded for it.
  const int count = __argc;
  wchar_t** args = __wargv;
#ifdef QUORVEX_BARE
  if (count != 3 || std::wcscmp(args[1], L"bare") != 0) return 2;
  const wchar_t* out = args[2];
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = BareProc;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = L"QuorvexBare";
  RegisterClassExW(&type);
  // The designed client area (544 x 314 at 96 DPI) at the system's DPI, with the same frame.
  const UINT dpi = GetDpiForSystem();
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame{0, 0, MulDiv(544, static_cast<int>(dpi), 96), MulDiv(314, static_cast<int>(dpi), 96)};
  AdjustWindowRectExForDpi(&frame, style, TRUE, 0, dpi);
  HWND window = CreateWindowExW(0, L"QuorvexBare", L"Quorvex", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                ProgramMenu(), instance, nullptr);
  // The program's fonts: Liberation Sans at its two sizes, bold, underlined, and the report's.
  const struct {
    const wchar_t* face;
    int pixels;
    bool bold;
    bool underline;
  } fonts[] = {{L"Liberation Sans", 13, false, false},
               {L"Liberation Sans", 13, true, false},
               {L"Liberation Sans", 13, true, true},
               {L"Liberation Serif", 12, false, false}};
  for (const auto& font : fonts) {
    CreateFontW(-MulDiv(font.pixels, static_cast<int>(dpi), 96), 0, 0, 0,
                font.bold ? FW_BOLD : FW_NORMAL, FALSE, font.underline, FALSE, DEFAULT_CHARSET,
                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, font.face);
  }
  const double built = MsSinceCreation();
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  RunToIdleAndClose(window, built, out);
#else
  (void)instance;
  if (count != 4 || std::wcscmp(args[1], L"form") != 0) return 2;
  const wchar_t* out = args[3];
  // As quorvex.exe: COM joined for the screen readers' names, then the window.
  const bool joined =
      SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  {
    const int size = WideCharToMultiByte(CP_UTF8, 0, args[2], -1, nullptr, 0, nullptr, nullptr);
    std::string cfg(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, args[2], -1, cfg.data(), size, nullptr, nullptr);
    quorvex::win32::TForm1 form(cfg, {});
    const double built = MsSinceCreation();
    form.Show(SW_SHOWNORMAL);
    RunToIdleAndClose(form.Handle(), built, out);
  }
  if (joined) CoUninitialize();
#endif
  return 0;
}
