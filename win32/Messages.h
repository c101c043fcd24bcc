// The program's boxes on Win32, each modal over the active window and centred on the screen,
// run by the system's dialog manager.
#pragma once

#include <windows.h>

#include <string>

namespace quorvex::win32 {

// An "Information" box with one "&OK" button, answered by Enter, by Escape and by closing it.
void ShowInformationBox(const std::wstring& text);
// An "Information" box with "&Yes" and "Abort": true only for Yes (Enter). Escape does
// nothing; closing the box answers Abort.
bool AskYesOrAbortBox(const std::wstring& text);
// The standard error box: the program's name as caption, a stop icon, one OK button.
void ShowErrorBox(const std::wstring& text);

}  // namespace quorvex::win32
