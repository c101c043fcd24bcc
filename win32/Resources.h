// The resources compiled into quorvex.exe (quorvex.rc).
#pragma once

#define QUORVEX_ICON 1

#ifndef RC_INVOKED
#include <windows.h>

namespace quorvex::win32 {

// The program's icon at the system's icon size.
HICON ProgramIconHandle();

}  // namespace quorvex::win32
#endif
