// The About box on Win32: the program, its version and its credits, with the two names as
// mail links.
#pragma once

namespace quorvex::win32 {

// Shows the box modally and returns when it is closed (OK, Enter, the close box, Alt+F4).
void ShowAboutBox();

}  // namespace quorvex::win32
