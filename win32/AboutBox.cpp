#include "win32/AboutBox.h"

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <string>
#include <string_view>

#include "behaviour/Contacts.h"
#include "behaviour/Design.h"
#include "text/Wide.h"
#include "win32/Accessible.h"
#include "win32/Resources.h"
#include "win32/WindowHelpers.h"

namespace quorvex::win32 {
namespace {

constexpr wchar_t kAboutClass[] = L"QuorvexAbout";
// The controls' identifiers: this one plus their place in the design.
constexpr int kFirstControlId = 200;

const Control* ControlOf(HWND window) {
  const int index = GetDlgCtrlID(window) - kFirstControlId;
  const auto controls = AboutBoxDesign().Controls;
  if (index < 0 || index >= static_cast<int>(controls.size())) return nullptr;
  return &controls[static_cast<std::size_t>(index)];
}

void OpenMailLink(const char* address) {
  // No verb: the link's default action. Nothing is shown when it fails.
  ShellExecuteW(nullptr, nullptr, WideFromUtf8(std::string("mailto:") + address).c_str(), nullptr,
                nullptr, SW_SHOWNORMAL);
}

// The width a label of `text` takes in `font`.
int TextWidth(HWND box, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  return size.cx;
}

// The controls of the design, in their order.
void MakeControls(HWND box, DesignFonts& fonts) {
  const WindowDesign& design = AboutBoxDesign();
  const int dpi = fonts.Dpi();
  PlaceDialog(box, Scaled(design.ClientWidth, dpi), Scaled(design.ClientHeight, dpi));
  HWND ok = nullptr;
  for (const Control* control : CreationOrder(design, "")) {
    Rect place = Scaled(PlaceOnPage(design, *control), dpi);
    ControlWindow window = WindowFor(*control);
    int id = kFirstControlId + static_cast<int>(control - design.Controls.data());
    if (control->Click == Command::CloseAbout) {
      // OKButton: the OK glyph beside its caption, drawn by the box.
      id = IDOK;
      window.Style = (window.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
    }
    if (control->Flags & kFitsText) {
      place.Width = TextWidth(box, fonts.Get(control->Font), WideFromUtf8(control->Caption));
    }
    HWND made = MakeControl(box, *control, window, place, id, fonts.Get(control->Font));
    if (control->Kind == ControlKind::Picture) {
      // The box deletes it as it closes (WM_DESTROY).
      SendMessageW(made, STM_SETIMAGE, IMAGE_BITMAP,
                   reinterpret_cast<LPARAM>(ProgramPicture(place.Width, place.Height)));
    }
    if (control->Flags & kDefaultButton) ok = made;
  }
  SendMessageW(box, DM_SETDEFID, IDOK, 0);
  SetFocus(ok);
}

// The OK glyph, a green tick, 12 by 10 designed pixels: 'g' is green, 'd' its dark edge.
constexpr std::array<const char*, 10> kOkGlyph = {
    "..........dd",  //
    ".........dgd",  //
    "........dggd",  //
    "d......dggd.",  //
    "dd....dggd..",  //
    "dgd..dggd...",  //
    "dggddggd....",  //
    ".dgggggd....",  //
    "..dgggd.....",  //
    "...ddd......",  //
};
constexpr COLORREF kGlyphGreen = RGB(0, 160, 0);
constexpr COLORREF kGlyphEdge = RGB(0, 96, 0);
// The glyph's left edge from the button's.
constexpr int kGlyphLeft = 2;

// OKButton as the toolkit's OK button draws it: its face, the glyph 2 pixels from the left,
// the caption centred in the space to the right of the glyph.
void DrawOkButton(const DRAWITEMSTRUCT& item, int dpi) {
  RECT face = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  // The default button's dark outline, then the push button inside it.
  FrameRect(item.hDC, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
  InflateRect(&face, -1, -1);
  DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  // The focus line first: the glyph lies over it, whole.
  if (focused) {
    RECT focus = face;
    InflateRect(&focus, -Scaled(3, dpi), -Scaled(3, dpi));
    DrawFocusRect(item.hDC, &focus);
  }
  const int shift = pressed ? 1 : 0;
  const int rows = static_cast<int>(kOkGlyph.size());
  const int columns = static_cast<int>(std::string_view(kOkGlyph[0]).size());
  const int left = item.rcItem.left + Scaled(kGlyphLeft, dpi) + shift;
  const int top =
      item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - Scaled(rows, dpi)) / 2 + shift;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const char pixel = kOkGlyph[static_cast<std::size_t>(y)][x];
      if (pixel == '.') continue;
      // Each designed pixel covers the device pixels between its scaled edges.
      const RECT square{left + Scaled(x, dpi), top + Scaled(y, dpi), left + Scaled(x + 1, dpi),
                        top + Scaled(y + 1, dpi)};
      HBRUSH brush = CreateSolidBrush(pixel == 'g' ? kGlyphGreen : kGlyphEdge);
      FillRect(item.hDC, &square, brush);
      DeleteObject(brush);
    }
  }
  RECT caption = item.rcItem;
  caption.left = left + Scaled(columns, dpi);
  OffsetRect(&caption, shift, shift);
  wchar_t text[16] = {};
  GetWindowTextW(item.hwndItem, text, 16);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(item.hDC, text, -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// A dialog procedure's answer to a message whose result is not its return value.
INT_PTR Result(HWND box, LRESULT result) {
  SetWindowLongPtrW(box, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR CALLBACK AboutProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(box, DWLP_USER, lParam);
      try {
        MakeControls(box, *reinterpret_cast<DesignFonts*>(lParam));
      } catch (const WindowCreationError&) {
        EndDialog(box, -1);
      }
      return FALSE;  // the focus is on OKButton
    case WM_COMMAND: {
      if (LOWORD(wParam) == IDOK) {  // OKButtonClick, and Enter
        EndDialog(box, IDOK);
        return TRUE;
      }
      // Escape (IDCANCEL) does not close the box.
      const Control* control = ControlOf(GetDlgItem(box, LOWORD(wParam)));
      if (control != nullptr && HIWORD(wParam) == STN_CLICKED) {
        if (control->Click == Command::MailAuthor) OpenMailLink(AuthorMailAddress);  // Label1Click
        if (control->Click == Command::MailContributor) {
          OpenMailLink(ContributorMailAddress);  // Label2Click
        }
      }
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const auto* fonts = reinterpret_cast<const DesignFonts*>(GetWindowLongPtrW(box, DWLP_USER));
      if (item->CtlID != IDOK || fonts == nullptr) return FALSE;
      DrawOkButton(*item, fonts->Dpi());
      return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      const Control* control = ControlOf(reinterpret_cast<HWND>(lParam));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, control != nullptr && control->TextColour ? ColourRef(*control->TextColour)
                                                                 : RGB(0, 0, 0));
      // No background where the design wants the picture below to show; the button face
      // where it asks for that; the box's own elsewhere.
      if (control != nullptr && (control->Flags & kTransparent)) {
        return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
      }
      if (control != nullptr && (control->Flags & kOnButtonFace)) {
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
      }
      return static_cast<INT_PTR>(GetClassLongPtrW(box, GCLP_HBRBACKGROUND));
    }
    case WM_SETCURSOR: {
      const Control* control = ControlOf(reinterpret_cast<HWND>(wParam));
      if (control == nullptr || control->Click == Command::None ||
          control->Kind != ControlKind::Label) {
        return FALSE;
      }
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return Result(box, TRUE);
    }
    case WM_CLOSE:  // the close box and Alt+F4
      EndDialog(box, IDOK);
      return TRUE;
    case WM_DESTROY:
      for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
           child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
          DeleteObject(
              reinterpret_cast<HGDIOBJ>(SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0)));
        }
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowAboutBox() {
  RegisterDialogClass(kAboutClass, ProgramIconHandle());
  // At the DPI of the window it is shown over.
  DesignFonts fonts(DpiOf(GetActiveWindow()));
  RunDialog(kAboutClass, WideFromUtf8(AboutBoxDesign().Title), AboutProc,
            reinterpret_cast<LPARAM>(&fonts));
}

}  // namespace quorvex::win32
