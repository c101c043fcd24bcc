// The program's boxes on Win32 as the design tables have them, each modal over the active
// window and centred on its screen's work area, run by the system's dialog manager.
#pragma once

#include <windows.h>

#include <string>

#include "behaviour/Design.h"

namespace quorvex::win32 {

// Shows `text` in the box `box` is designed as, and returns the answer. The error box is the
// system's own, titled and iconed as designed.
Answer ShowBox(Box box, const std::wstring& text);

// An "Information" box with one "&OK" button, answered by Enter, by Escape and by closing it.
void ShowInformationBox(const std::wstring& text);
// An "Information" box with "&Yes" and "Abort": true only for Yes (Enter). Escape does
// nothing; closing the box answers Abort.
bool AskYesOrAbortBox(const std::wstring& text);
// The warning before a save, with "&Yes" and "&No": true only for Yes.
bool AskYesOrNoBox(const std::wstring& text);
// The standard error box: the program's name as caption, a stop icon, one OK button.
void ShowErrorBox(const std::wstring& text);

}  // namespace quorvex::win32
