#include "win32/WindowHelpers.h"

#include <vector>

#include "text/Wide.h"
#include "win32/Accessible.h"

namespace quorvex::win32 {

int DpiOf(HWND window) {
  // Windows 10's call, where the system has it.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  // Looked up once at run time rather than linked, so the program still starts where user32.dll
  // has no such function.
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (window != nullptr && dpiForWindow != nullptr) {
    if (const UINT dpi = dpiForWindow(window); dpi > 0) return static_cast<int>(dpi);
  }
  // Reached for a null window, a missing call or an answer of 0: the screen's own device context
  // tells the DPI.
  HDC dc = GetDC(nullptr);
  const int value = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return value > 0 ? value : 96;
}

int Scaled(int pixels, int dpi) {
  // MulDiv rounds to the nearest pixel instead of cutting off: 75 at 120 DPI is 93.75 and gives
  // 94.
  return MulDiv(pixels, dpi, 96);
}

Rect Scaled(const Rect& designed, int dpi) {
  // Each value is rounded by itself, so a right edge can differ by a pixel: Left 1 and Width 1 at
  // 144 DPI end at 4, while 2 scaled is 3.
  return {Scaled(designed.Left, dpi), Scaled(designed.Top, dpi), Scaled(designed.Width, dpi),
          Scaled(designed.Height, dpi)};
}

namespace {

// A class of this program on the button-face background; a second registration fails
// harmlessly: the class is there.
void RegisterClassOf(const wchar_t* name, WNDPROC procedure, int windowBytes, HICON icon) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = procedure;
  type.cbWndExtra = windowBytes;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  type.hIcon = icon;
  type.lpszClassName = name;
  RegisterClassExW(&type);
}

}  // namespace

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HICON icon) {
  RegisterClassOf(name, procedure, 0, icon);
}

void RegisterDialogClass(const wchar_t* name, HICON icon) {
  // DefDlgProcW keeps its dialog data in these extra bytes, the DWLP_USER slot among them.
  RegisterClassOf(name, DefDlgProcW, DLGWINDOWEXTRA, icon);
}

DesignFonts::~DesignFonts() {
  Delete();
}

DesignFonts& DesignFonts::operator=(DesignFonts&& other) noexcept {
  // Its own fonts go first, or their handles would be lost when the array is overwritten.
  Delete();
  dpi_ = other.dpi_;
  fonts_ = other.fonts_;
  // Emptied so that each handle keeps one owner and the other's destructor deletes none of them.
  other.fonts_ = {};
  return *this;
}

void DesignFonts::Delete() {
  for (HFONT& font : fonts_) {
    if (font != nullptr) DeleteObject(font);
    font = nullptr;
  }
}

HFONT DesignFonts::Get(DesignFont font) {
  // The enum's value is the slot. A font that could not be made leaves null there and is tried
  // again on the next call; the handle stays this object's to delete.
  HFONT& made = fonts_[static_cast<std::size_t>(font)];
  if (made == nullptr) made = MakeFont(font, dpi_);
  return made;
}

HFONT MakeFont(DesignFont font, int dpi) {
  const std::wstring face = WideFromUtf8(FontFace(font));
  // The negative height asks for the characters' height, not the taller cell's.
  return CreateFontW(
      -Scaled(FontPixels(font), dpi), 0, 0, 0, FontIsBold(font) ? FW_BOLD : FW_NORMAL, FALSE,
      FontIsUnderlined(font) ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
}

COLORREF ColourRef(const Colour& colour) {
  return RGB(colour.Red, colour.Green, colour.Blue);
}

std::wstring TextOf(HWND window) {
  // One more than the length, for the null that GetWindowTextW writes; the resize then keeps just
  // the characters copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

HWND Made(HWND window, std::string_view what) {
  if (window == nullptr) {
    throw WindowCreationError("The " + std::string(what) + " cannot be made (system error " +
                              std::to_string(GetLastError()) + ")");
  }
  return window;
}

INT_PTR RunDialog(const wchar_t* className, std::wstring_view title, DLGPROC procedure,
                  LPARAM parameter) {
  // A DLGTEMPLATE with no controls, then its menu (none), class and title as UTF-16 strings.
  // Size and place come in WM_INITDIALOG, in pixels rather than dialog units.
  std::vector<WORD> units(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  // Good only until the first push_back, which may move the vector's storage; the header is filled
  // in before that.
  auto* header = reinterpret_cast<DLGTEMPLATE*>(units.data());
  // Without DS_SETFONT the template ends after its title, with no font data to follow.
  header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  header->dwExtendedStyle = WS_EX_CONTROLPARENT;
  units.push_back(0);
  for (const wchar_t* c = className; *c != L'\0'; ++c) units.push_back(static_cast<WORD>(*c));
  units.push_back(0);
  for (const wchar_t c : title) units.push_back(static_cast<WORD>(c));
  units.push_back(0);
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                 reinterpret_cast<const DLGTEMPLATE*>(units.data()),
                                 GetActiveWindow(), procedure, parameter);
}

void PlaceDialog(HWND dialog, int width, int height) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
  // The frame grows outwards from the client area, so left and top can turn negative and the outer
  // size is a difference of edges.
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int outerWidth = frame.right - frame.left;
  const int outerHeight = frame.bottom - frame.top;
  // The work area of the screen its owner is on: no task bar under it.
  HWND owner = GetWindow(dialog, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTOPRIMARY),
                  &monitor);
  const RECT& work = monitor.rcWork;
  const Rect place =
      CentreOnScreen({0, 0, outerWidth, outerHeight},
                     {work.left, work.top, work.right - work.left, work.bottom - work.top});
  SetWindowPos(dialog, nullptr, place.Left, place.Top, outerWidth, outerHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

ControlWindow WindowFor(const Control& control) {
  ControlWindow window;
  const unsigned flags = control.Flags;
  switch (control.Kind) {
    case ControlKind::GroupBox:
      window.ClassName = L"BUTTON";
      window.Style |= BS_GROUPBOX;
      break;
    case ControlKind::CheckBox:
      window.ClassName = L"BUTTON";
      window.Style |= WS_TABSTOP | BS_AUTOCHECKBOX;
      break;
    case ControlKind::Button:
      window.ClassName = L"BUTTON";
      window.Style |= WS_TABSTOP | (flags & kDefaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      break;
    case ControlKind::Edit:
      window.ClassName = L"EDIT";
      window.Style |= WS_TABSTOP | ES_AUTOHSCROLL;
      window.ExStyle = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::ComboBox:
      // Drawn by the window so that its rows can be as high as designed.
      window.ClassName = L"COMBOBOX";
      window.Style |= WS_TABSTOP | WS_VSCROLL | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS |
                      (flags & kTypable ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
      break;
    case ControlKind::Memo:
      window.ClassName = L"EDIT";
      // Lines wrap at the right edge unless the text may scroll sideways.
      window.Style |= WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                      (flags & kVerticalScroll ? WS_VSCROLL : 0) |
                      (flags & kWrapsLines ? 0 : ES_AUTOHSCROLL | WS_HSCROLL) |
                      (flags & kReadOnly ? ES_READONLY : 0);
      window.ExStyle = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::Panel:
      // A lowered outer and a raised inner line.
      if (flags & kRaisedInLowered) window.Style |= SS_ETCHEDFRAME;
      break;
    case ControlKind::Picture:
      // A bitmap made at the control's size (ProgramPicture), which it takes as it is.
      window.Style |= SS_BITMAP;
      break;
    case ControlKind::Label:
      // A caption that marks an access key with "&" names the control after it; any other is
      // shown as written.
      window.Style |= (control.Caption.find('&') != std::string_view::npos ? 0 : SS_NOPREFIX) |
                      (flags & kCentred      ? SS_CENTER
                       : flags & kWrapsLines ? SS_LEFT
                                             : SS_LEFTNOWORDWRAP);
      if (control.Click != Command::None) window.Style |= SS_NOTIFY;
      break;
    case ControlKind::List:
      window.ClassName = L"LISTBOX";
      window.Style |= WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                      (flags & kVerticalScroll ? WS_VSCROLL | LBS_DISABLENOSCROLL : 0);
      window.ExStyle = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::Notebook:
    case ControlKind::Page:
      break;
  }
  // A transparent label is drawn after the picture below it, and over it.
  if (flags & kTransparent) window.ExStyle |= WS_EX_TRANSPARENT;
  return window;
}

HWND MakeControl(HWND parent, const Control& control, const ControlWindow& window,
                 const Rect& place, int id, HFONT font) {
  const std::wstring text = WideFromUtf8(control.Caption);
  HWND made =
      Made(CreateWindowExW(window.ExStyle, window.ClassName, text.empty() ? nullptr : text.c_str(),
                           window.Style, place.Left, place.Top, place.Width, place.Height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr),
           control.Name);
  SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // A control without a label of its own to be named by has a name of its own.
  if (!control.AccessibleName.empty()) {
    NameForScreenReaders(made, WideFromUtf8(control.AccessibleName));
  }
  return made;
}

}  // namespace quorvex::win32
