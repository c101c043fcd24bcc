// The Backups box on Win32: a pilot's backups (or every pilot's), newest first, with Restore,
// Show folder and Close; what the buttons do is the behaviour's.
#pragma once

#include <string>
#include <vector>

#include "behaviour/WindowBehaviour.h"

namespace quorvex::win32 {

// Shows the box modally over the active window and returns when it is closed (Close,
// Escape, the close box, Alt+F4) or a restore has been done. `rows` in UTF-8.
void ShowBackupsBox(const std::vector<std::string>& rows, const BackupsActions& actions);

}  // namespace quorvex::win32
