#include "win32/Messages.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "behaviour/Design.h"
#include "text/Wide.h"
#include "win32/WindowHelpers.h"

namespace quorvex::win32 {
namespace {

constexpr wchar_t kBoxClass[] = L"QuorvexBox";
constexpr int kFirstButtonId = 100;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 12;
constexpr int kLabelMargin = 2;

// The answers' identifiers: what EndDialog returns.
int IdOf(Answer answer) {
  switch (answer) {
    case Answer::Ok:
      return IDOK;
    case Answer::Yes:
      return IDYES;
    case Answer::No:
      return IDNO;
    case Answer::Abort:
      return IDABORT;
  }
  return IDOK;
}

struct BoxState {
  const BoxDesign* design = nullptr;
  std::wstring text;
  // The box's font, made for its DPI and deleted with the box.
  mutable HFONT font = nullptr;
};

// The system's message font at `dpi`; the caller deletes it.
HFONT MessageFont(int dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  // The metrics are the system DPI's.
  metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, DpiOf(nullptr));
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

// The size of `text` as `label` draws it: on its own device context, in its font, wrapped at a
// third of the screen, with the margins a static control keeps inside its edges.
SIZE TextSize(HWND label, HFONT font, const std::wstring& text, int dpi) {
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, font);
  RECT rect{0, 0, GetSystemMetrics(SM_CXSCREEN) / 3, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  return {rect.right + 2 * Scaled(kLabelMargin, dpi), rect.bottom};
}

LPCWSTR SystemIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error:
      return IDI_ERROR;
    case BoxIcon::Warning:
      return IDI_WARNING;
    case BoxIcon::Information:
      break;
  }
  return IDI_INFORMATION;
}

// The design's buttons in a row centred along the bottom of the box's client area, wherever
// it now is: a window manager may make a small box wider than it asked to be.
void PlaceButtons(HWND box, const BoxDesign& design, int dpi) {
  RECT client;
  GetClientRect(box, &client);
  const int margin = Scaled(kMargin, dpi);
  const int width = Scaled(kButtonWidth, dpi);
  const int height = Scaled(kButtonHeight, dpi);
  const int count = static_cast<int>(design.Buttons.size());
  int left = (client.right - (count * (width + margin) - margin)) / 2;
  for (int i = 0; i < count; ++i) {
    SetWindowPos(GetDlgItem(box, kFirstButtonId + i), nullptr, left,
                 client.bottom - margin - height, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    left += width + margin;
  }
}

// The design's buttons, placed by PlaceButtons; the default one has the focus.
void MakeButtons(HWND box, const BoxDesign& design, HFONT font, int dpi) {
  const auto buttons = design.Buttons;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const bool isDefault = buttons[i].Gives == design.Default;
    const int id = kFirstButtonId + static_cast<int>(i);
    HWND button =
        Made(CreateWindowExW(0, L"BUTTON", WideFromUtf8(buttons[i].Caption).c_str(),
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                 (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                             0, 0, 0, 0, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr),
             "box's button");
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (isDefault) {
      SendMessageW(box, DM_SETDEFID, static_cast<WPARAM>(id), 0);
      SetFocus(button);
    }
  }
  PlaceButtons(box, design, dpi);
}

// The icon, the text and the buttons, the box sized around them at the DPI of the window it
// is shown over.
void MakeBox(HWND box, const BoxState& state, HFONT& font) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const int dpi = DpiOf(GetWindow(box, GW_OWNER));
  font = MessageFont(dpi);
  const int margin = Scaled(kMargin, dpi);
  const int iconSize = GetSystemMetrics(SM_CXICON);

  // The label first, so that its text is measured as the label will draw it.
  HWND label =
      Made(CreateWindowExW(0, L"STATIC", state.text.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0,
                           0, 0, 0, box, nullptr, instance, nullptr),
           "box's text");
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  const SIZE text = TextSize(label, font, state.text, dpi);

  const int buttonCount = static_cast<int>(state.design->Buttons.size());
  const int buttonsWidth = buttonCount * (Scaled(kButtonWidth, dpi) + margin) - margin;
  const int textLeft = margin + iconSize + margin;
  const int contentHeight = std::max<int>(iconSize, text.cy);
  const SIZE client{std::max<int>(textLeft + text.cx, buttonsWidth) + margin,
                    margin + contentHeight + margin + Scaled(kButtonHeight, dpi) + margin};
  PlaceDialog(box, client.cx, client.cy);

  HWND picture =
      Made(CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, margin, margin,
                           iconSize, iconSize, box, nullptr, instance, nullptr),
           "box's icon");
  SendMessageW(picture, STM_SETICON,
               reinterpret_cast<WPARAM>(LoadIconW(nullptr, SystemIcon(state.design->Icon))), 0);
  SetWindowPos(label, nullptr, textLeft, margin + (contentHeight - text.cy) / 2, text.cx, text.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  MakeButtons(box, *state.design, font, dpi);
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<const BoxState*>(GetWindowLongPtrW(box, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<const BoxState*>(lParam);
      SetWindowLongPtrW(box, DWLP_USER, lParam);
      try {
        MakeBox(box, *state, state->font);
      } catch (const WindowCreationError&) {
        EndDialog(box, -1);
      }
      MessageBeep(MB_ICONINFORMATION);
      return FALSE;  // the focus is on the default button
    case WM_COMMAND: {
      if (state == nullptr) return FALSE;
      const BoxDesign& design = *state->design;
      const int id = LOWORD(wParam);
      if (id == IDCANCEL) {
        // Escape alone: the close box comes as WM_CLOSE.
        if (design.Escape) EndDialog(box, IdOf(*design.Escape));
      } else if (id == IDOK) {
        EndDialog(box, IdOf(design.Default));
      } else if (id >= kFirstButtonId &&
                 id < kFirstButtonId + static_cast<int>(design.Buttons.size())) {
        EndDialog(box, IdOf(design.Buttons[static_cast<std::size_t>(id - kFirstButtonId)].Gives));
      }
      return TRUE;
    }
    case WM_CLOSE:
      if (state != nullptr) EndDialog(box, IdOf(state->design->Closed));
      return TRUE;
    case WM_SIZE:
      if (state != nullptr) PlaceButtons(box, *state->design, DpiOf(GetWindow(box, GW_OWNER)));
      return FALSE;
    default:
      return FALSE;
  }
}

int RunBox(const BoxState& state) {
  RegisterDialogClass(kBoxClass);
  const int answer = static_cast<int>(RunDialog(kBoxClass, WideFromUtf8(state.design->Title),
                                                BoxProc, reinterpret_cast<LPARAM>(&state)));
  if (state.font != nullptr) DeleteObject(state.font);
  return answer;
}

Answer AnswerOf(int id, const BoxDesign& design) {
  for (const BoxButton& button : design.Buttons) {
    if (IdOf(button.Gives) == id) return button.Gives;
  }
  return design.Closed;
}

// The system's own box for a design, where ours cannot be made or the design is its.
int SystemBox(const BoxDesign& design, const std::wstring& text, UINT extra) {
  const UINT icon = design.Icon == BoxIcon::Error     ? MB_ICONERROR
                    : design.Icon == BoxIcon::Warning ? MB_ICONWARNING
                                                      : MB_ICONINFORMATION;
  const UINT buttons = design.Buttons.size() > 1 ? MB_YESNO : MB_OK;
  // Enter's answer is the design's there too.
  const UINT second =
      design.Buttons.size() > 1 && design.Buttons[1].Gives == design.Default ? MB_DEFBUTTON2 : 0;
  return MessageBoxW(nullptr, text.c_str(), WideFromUtf8(design.Title).c_str(),
                     buttons | icon | second | extra);
}

}  // namespace

Answer ShowBox(Box box, const std::wstring& text) {
  const BoxDesign& design = BoxDesignOf(box);
  if (box == Box::Error) return AnswerOf(SystemBox(design, text, MB_TASKMODAL), design);
  BoxState state;
  state.design = &design;
  state.text = text;
  const int answer = RunBox(state);
  // A box that cannot be made still says its text, in the system's own box.
  if (answer == -1) return AnswerOf(SystemBox(design, text, 0), design);
  return AnswerOf(answer, design);
}

void ShowInformationBox(const std::wstring& text) {
  ShowBox(Box::Information, text);
}

bool AskYesOrAbortBox(const std::wstring& text) {
  return ShowBox(Box::YesOrAbort, text) == Answer::Yes;
}

bool AskYesOrNoBox(const std::wstring& text) {
  return ShowBox(Box::YesOrNo, text) == Answer::Yes;
}

void ShowErrorBox(const std::wstring& text) {
  ShowBox(Box::Error, text);
}

}  // namespace quorvex::win32
