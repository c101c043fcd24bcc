// The program's boxes on Win32, each modal over all of the program's windows and centred on
// the screen.
#pragma once

#include <windows.h>

#include <string>

namespace quorvex::win32 {

// The designed pixels (96 per inch) at the system's DPI.
int Scaled(int pixels);

// Registers a window class of this program on the button-face background; again does nothing.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HICON icon = nullptr);

// Runs a message loop for `box` until `done` is set; the program's other windows are disabled
// meanwhile. Dialog keys (Tab, Enter, Escape) go to the box.
void RunModal(HWND box, const bool& done);

// An "Information" box with one "&OK" button, answered by Enter and by Escape.
void ShowInformationBox(const std::wstring& text);
// An "Information" box with "&Yes" and "Abort": true only for Yes (Enter). Escape does
// nothing; closing the box answers Abort.
bool AskYesOrAbortBox(const std::wstring& text);
// The standard error box: the program's name as caption, a stop icon, one OK button.
void ShowErrorBox(const std::wstring& text);

}  // namespace quorvex::win32
