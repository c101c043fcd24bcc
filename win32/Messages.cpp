#include "win32/Messages.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "behaviour/WindowBehaviour.h"
#include "win32/Text.h"

namespace quorvex::win32 {
namespace {

constexpr wchar_t kBoxClass[] = L"QuorvexBox";
constexpr int kFirstButtonId = 100;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;

struct BoxButton {
  std::wstring caption;
  int answer;
};

struct BoxState {
  std::vector<BoxButton> buttons;
  std::size_t defaultButton = 0;
  std::optional<int> escapeAnswer;  // none: Escape does nothing
  int closeAnswer = 0;
  int answer = 0;
  bool done = false;
};

void Answer(BoxState& state, int answer) {
  state.answer = answer;
  state.done = true;
}

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA));
  if (state == nullptr) return DefWindowProcW(box, message, wParam, lParam);
  switch (message) {
    case DM_GETDEFID:
      return MAKELRESULT(kFirstButtonId + state->defaultButton, DC_HASDEFID);
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDCANCEL) {
        // Escape; the title bar's close comes as WM_CLOSE.
        if (state->escapeAnswer) Answer(*state, *state->escapeAnswer);
      } else if (id == IDOK) {
        Answer(*state, state->buttons[state->defaultButton].answer);
      } else if (id >= kFirstButtonId &&
                 id < kFirstButtonId + static_cast<int>(state->buttons.size())) {
        Answer(*state, state->buttons[static_cast<std::size_t>(id - kFirstButtonId)].answer);
      }
      return 0;
    }
    case WM_CLOSE:
      Answer(*state, state->closeAnswer);
      return 0;
    default:
      return DefWindowProcW(box, message, wParam, lParam);
  }
}

HFONT MessageFont() {
  static HFONT font = [] {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }();
  return font;
}

int ShowBox(const std::wstring& title, const std::wstring& text, LPCWSTR icon, BoxState state) {
  RegisterWindowClass(kBoxClass, BoxProc);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const int margin = Scaled(kMargin);
  const int iconSize = GetSystemMetrics(SM_CXICON);
  const int buttonWidth = Scaled(kButtonWidth);
  const int buttonHeight = Scaled(kButtonHeight);

  // The text's size in the message font, wrapped at a third of the screen.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MessageFont());
  RECT textRect{0, 0, GetSystemMetrics(SM_CXSCREEN) / 3, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);

  const int buttonsWidth = static_cast<int>(state.buttons.size()) * (buttonWidth + margin) - margin;
  const int textLeft = margin + iconSize + margin;
  const int clientWidth = std::max<int>(textLeft + textRect.right, buttonsWidth) + margin;
  const int contentHeight = std::max<int>(iconSize, textRect.bottom);
  const int clientHeight = margin + contentHeight + margin + buttonHeight + margin;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  HWND box = CreateWindowExW(exStyle, kBoxClass, title.c_str(), style,
                             (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                             (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                             GetActiveWindow(), nullptr, instance, nullptr);
  SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));

  HWND picture = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, margin,
                                 margin, iconSize, iconSize, box, nullptr, instance, nullptr);
  SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, icon)), 0);
  HWND label = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX,
                               textLeft, margin + (contentHeight - textRect.bottom) / 2,
                               textRect.right, textRect.bottom, box, nullptr, instance, nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(MessageFont()), FALSE);
  int left = (clientWidth - buttonsWidth) / 2;
  HWND defaultButton = nullptr;
  for (std::size_t i = 0; i < state.buttons.size(); ++i) {
    const bool isDefault = i == state.defaultButton;
    HWND button = CreateWindowExW(
        0, L"BUTTON", state.buttons[i].caption.c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), left,
        clientHeight - margin - buttonHeight, buttonWidth, buttonHeight, box,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstButtonId + i)), instance, nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(MessageFont()), FALSE);
    if (isDefault) defaultButton = button;
    left += buttonWidth + margin;
  }
  MessageBeep(MB_ICONINFORMATION);
  ShowWindow(box, SW_SHOW);
  SetFocus(defaultButton);
  RunModal(box, state.done);
  DestroyWindow(box);
  return state.answer;
}

}  // namespace

int Scaled(int pixels) {
  static const int dpi = [] {
    HDC dc = GetDC(nullptr);
    const int value = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return value > 0 ? value : 96;
  }();
  return MulDiv(pixels, dpi, 96);
}

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HICON icon) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = procedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  type.hIcon = icon;
  type.lpszClassName = name;
  // A second registration fails harmlessly: the class is there.
  RegisterClassExW(&type);
}

void RunModal(HWND box, const bool& done) {
  // Every other window of the program waits, as behind a system modal box.
  std::vector<HWND> disabled;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) {
        auto* windows = reinterpret_cast<std::vector<HWND>*>(list);
        if (IsWindowEnabled(window) && IsWindowVisible(window)) windows->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&disabled));
  disabled.erase(std::remove(disabled.begin(), disabled.end(), box), disabled.end());
  for (HWND window : disabled) EnableWindow(window, FALSE);
  MSG message;
  while (!done) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT belongs to the outer loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got < 0) break;
    if (!IsDialogMessageW(box, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  for (HWND window : disabled) EnableWindow(window, TRUE);
}

void ShowInformationBox(const std::wstring& text) {
  BoxState state;
  state.buttons = {{L"&OK", IDOK}};
  state.escapeAnswer = IDOK;
  state.closeAnswer = IDOK;
  ShowBox(L"Information", text, IDI_INFORMATION, state);
}

bool AskYesOrAbortBox(const std::wstring& text) {
  BoxState state;
  state.buttons = {{L"&Yes", IDYES}, {L"Abort", IDABORT}};
  state.closeAnswer = IDABORT;
  return ShowBox(L"Information", text, IDI_INFORMATION, state) == IDYES;
}

void ShowErrorBox(const std::wstring& text) {
  MessageBoxW(nullptr, text.c_str(), WideFromUtf8(kProgramTitle).c_str(),
              MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace quorvex::win32
