// What an installer's window shows, for installer-test, which compiles it: each visible
// top-level window whose title begins with the argument, then each visible control within it,
// a line each: its class and its text, and for a check box whether it is ticked.
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static void PrintUtf8(const wchar_t* text) {
  char bytes[8192];
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL) > 0) {
    fputs(bytes, stdout);
  }
}

static BOOL CALLBACK Control(HWND control, LPARAM unused) {
  (void)unused;
  if (!IsWindowVisible(control)) return TRUE;
  wchar_t type[64] = L"", text[4096] = L"";
  GetClassNameW(control, type, 64);
  DWORD_PTR length = 0;
  // The page's controls belong to the installer's process: the text crosses over by message.
  if (!SendMessageTimeoutW(control, WM_GETTEXT, 4096, (LPARAM)text, SMTO_ABORTIFHUNG, 5000,
                           &length)) {
    length = 0;
  }
  text[length < 4096 ? length : 4095] = L'\0';
  for (wchar_t* at = text; *at; ++at) {
    if (*at == L'\r' || *at == L'\n') *at = L' ';
  }
  PrintUtf8(type);
  fputs("\t", stdout);
  PrintUtf8(text);
  const LONG kind = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  if (wcscmp(type, L"Button") == 0 && (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX)) {
    fputs(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "\tticked" : "\tunticked",
          stdout);
  }
  fputs("\n", stdout);
  return TRUE;
}

static BOOL CALLBACK Window(HWND window, LPARAM prefix) {
  wchar_t title[256] = L"";
  GetWindowTextW(window, title, 256);
  const wchar_t* wanted = (const wchar_t*)prefix;
  if (!IsWindowVisible(window) || wcsncmp(title, wanted, wcslen(wanted)) != 0) return TRUE;
  fputs("window\t", stdout);
  PrintUtf8(title);
  fputs("\n", stdout);
  EnumChildWindows(window, Control, 0);
  return TRUE;
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fputs("usage: page-texts TITLE_PREFIX\n", stderr);
    return 2;
  }
  EnumWindows(Window, (LPARAM)argv[1]);
  return fflush(stdout) == 0 ? 0 : 1;
}
