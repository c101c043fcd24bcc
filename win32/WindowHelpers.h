// What every window of the program needs from Win32: designed pixels at the screen's DPI, its
// window and dialog classes, the designed fonts, and modal dialogs on the system's dialog
// manager made from in-memory templates.
#pragma once

#include <windows.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "behaviour/Design.h"

namespace quorvex::win32 {

// The DPI Windows gives `window`: its monitor's, for a program aware of each monitor; the
// system's where there is no window or the system cannot tell.
int DpiOf(HWND window);
// The designed pixels (96 per inch) at `dpi`.
int Scaled(int pixels, int dpi);
Rect Scaled(const Rect& designed, int dpi);

// Registers a window class of this program on the button-face background; again does nothing.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HICON icon = nullptr);
// The same for a dialog class: the system's dialog procedure and its window bytes, so that
// DialogBoxIndirectParamW can make windows of it.
void RegisterDialogClass(const wchar_t* name, HICON icon = nullptr);

// A designed font at `dpi`; the caller deletes it.
HFONT MakeFont(DesignFont font, int dpi);
// The designed fonts a window uses at its DPI, each made when first asked for, all deleted
// with it.
class DesignFonts {
 public:
  explicit DesignFonts(int dpi) : dpi_(dpi) {}
  ~DesignFonts();
  DesignFonts(const DesignFonts&) = delete;
  DesignFonts& operator=(const DesignFonts&) = delete;
  // Takes the other's fonts; its own go.
  DesignFonts& operator=(DesignFonts&& other) noexcept;
  HFONT Get(DesignFont font);
  int Dpi() const { return dpi_; }

 private:
  void Delete();
  int dpi_;
  std::array<HFONT, 5> fonts_{};
};
COLORREF ColourRef(const Colour& colour);

std::wstring TextOf(HWND window);

// Raised when a window of the program cannot be made; the entry shows it and ends.
class WindowCreationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// `window`, or WindowCreationError naming `what` and the system's error when it is null.
HWND Made(HWND window, std::string_view what);

// The Win32 control a designed control is: its window class and styles.
struct ControlWindow {
  const wchar_t* ClassName = L"STATIC";
  DWORD Style = WS_CHILD | WS_VISIBLE;
  DWORD ExStyle = 0;
};
ControlWindow WindowFor(const Control& control);
// Makes `control` as `window` in `parent` at `place` (device pixels: a combo box's height
// holds its dropped list), with its id, caption, font and the name a screen reader calls it;
// WindowCreationError when it cannot be made.
HWND MakeControl(HWND parent, const Control& control, const ControlWindow& window,
                 const Rect& place, int id, HFONT font);

// Runs a modal dialog of class `className` titled `title`, with no controls of its own: the
// procedure makes them in WM_INITDIALOG, where PlaceDialog gives the box its size. Owned by
// the active window, which waits meanwhile. Returns EndDialog's answer, or -1 when the box
// could not be made.
INT_PTR RunDialog(const wchar_t* className, std::wstring_view title, DLGPROC procedure,
                  LPARAM parameter);
// Gives `dialog` a client area of `width` x `height` device pixels, centred on the work area
// of its owner's screen.
void PlaceDialog(HWND dialog, int width, int height);

}  // namespace quorvex::win32
