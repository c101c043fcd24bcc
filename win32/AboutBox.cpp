#include "win32/AboutBox.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "behaviour/Contacts.h"
#include "pilot/Version.h"
#include "win32/Messages.h"
#include "win32/Resources.h"
#include "win32/Text.h"

namespace quorvex::win32 {
namespace {

constexpr wchar_t kAboutClass[] = L"QuorvexAbout";
constexpr int kClientWidth = 298;
constexpr int kClientHeight = 213;
constexpr COLORREF kLinkColour = RGB(0, 0, 160);
// Where Panel1's children are measured from.
constexpr int kPanelLeft = 8;
constexpr int kPanelTop = 8;

enum ControlId { kOkButton = IDOK, kLabel1 = 201, kLabel2 = 202 };

struct AboutState {
  bool done = false;
  HWND label1 = nullptr;
  HWND label2 = nullptr;
  HFONT bold = nullptr;
  HFONT link = nullptr;
};

void OpenMailLink(const char* address) {
  // No verb: the link's default action. Nothing is shown when it fails.
  ShellExecuteW(nullptr, nullptr, WideFromUtf8(std::string("mailto:") + address).c_str(), nullptr,
                nullptr, SW_SHOWNORMAL);
}

LRESULT CALLBACK AboutProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<AboutState*>(GetWindowLongPtrW(box, GWLP_USERDATA));
  if (state == nullptr) return DefWindowProcW(box, message, wParam, lParam);
  switch (message) {
    case DM_GETDEFID:
      return MAKELRESULT(kOkButton, DC_HASDEFID);
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kOkButton:  // OKButtonClick
          state->done = true;
          break;
        case kLabel1:  // Label1Click
          if (HIWORD(wParam) == STN_CLICKED) OpenMailLink(AuthorMailAddress);
          break;
        case kLabel2:  // Label2Click
          if (HIWORD(wParam) == STN_CLICKED) OpenMailLink(ContributorMailAddress);
          break;
        default:  // Escape does not close the box
          break;
      }
      return 0;
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      const auto control = reinterpret_cast<HWND>(lParam);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(
          dc, control == state->label1 || control == state->label2 ? kLinkColour : RGB(0, 0, 0));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == state->label1 ||
          reinterpret_cast<HWND>(wParam) == state->label2) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      return DefWindowProcW(box, message, wParam, lParam);
    case WM_CLOSE:
      state->done = true;
      return 0;
    default:
      return DefWindowProcW(box, message, wParam, lParam);
  }
}

// A label of the box. `width` 0 sizes it to its text, as the labels whose width is not fixed.
HWND AddLabel(HWND box, HFONT font, const wchar_t* text, int left, int top, int width, int height,
              DWORD style, int id = 0) {
  if (width == 0) {
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    width = size.cx;
  } else {
    width = Scaled(width);
  }
  HWND label = CreateWindowExW(
      0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX | style, Scaled(kPanelLeft + left),
      Scaled(kPanelTop + top), width, Scaled(height), box,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return label;
}

}  // namespace

void ShowAboutBox() {
  RegisterWindowClass(kAboutClass, AboutProc, ProgramIconHandle());
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  AboutState state;
  HWND box = CreateWindowExW(exStyle, kAboutClass, L"About ", style,
                             (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                             (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                             GetActiveWindow(), nullptr, instance, nullptr);
  state.bold = CreateFontW(-Scaled(11), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                           L"MS Sans Serif");
  state.link = CreateFontW(-Scaled(11), 0, 0, 0, FW_BOLD, FALSE, TRUE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                           L"MS Sans Serif");

  // Panel1: a lowered outer and a raised inner line.
  CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, Scaled(kPanelLeft),
                  Scaled(kPanelTop), Scaled(281), Scaled(161), box, nullptr, instance, nullptr);
  // ProgramIcon: the picture stretched to fill its control.
  HWND picture =
      CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL,
                      Scaled(kPanelLeft + 8), Scaled(kPanelTop + 8), Scaled(65), Scaled(57), box,
                      nullptr, instance, nullptr);
  SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(ProgramIconHandle()), 0);
  AddLabel(box, state.bold, L"Quorvex", 2, 16, 276, 13, SS_CENTER);      // ProductName
  const std::wstring version = L"Version " + WideFromUtf8(kVersion);
  AddLabel(box, state.bold, version.c_str(), 2, 40, 275, 13, SS_CENTER);  // Version
  AddLabel(box, state.bold, L"Programmed by:", 8, 80, 0, 13, 0);
  state.label1 = AddLabel(box, state.link, L"Brannoc", 103, 77, 0, 13, SS_NOTIFY, kLabel1);
  AddLabel(box, state.bold, L"Special thanx to", 7, 104, 0, 13, 0);  // Label3
  state.label2 = AddLabel(box, state.link, L"Quellin", 106, 104, 0, 13, SS_NOTIFY, kLabel2);
  AddLabel(box, state.bold, L"who helped me", 153, 104, 0, 13, 0);  // Label4
  AddLabel(box, state.bold, L"understand XvT pilot files and for testing this program!", 8, 118,
           268, 31, 0);  // Comments, wrapped at word boundaries
  HWND ok =
      CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                      Scaled(111), Scaled(178), Scaled(77), Scaled(27), box,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOkButton)), instance, nullptr);
  SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(state.bold), FALSE);
  SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));

  ShowWindow(box, SW_SHOW);
  SetFocus(ok);
  RunModal(box, state.done);
  DestroyWindow(box);
  DeleteObject(state.bold);
  DeleteObject(state.link);
}

}  // namespace quorvex::win32
