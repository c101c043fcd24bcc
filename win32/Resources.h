// The resources compiled into quorvex.exe (quorvex.rc).
#pragma once

#define QUORVEX_ICON 1
#define QUORVEX_PICTURE 2

#ifndef RC_INVOKED
#include <windows.h>

namespace quorvex::win32 {

// The program's icon at the system's icon size.
HICON ProgramIconHandle();
// The About box's picture (30 x 30 as designed) stretched to `width` x `height` device pixels,
// each of them one of its own (no colour blended); the caller deletes it.
HBITMAP ProgramPicture(int width, int height);

}  // namespace quorvex::win32
#endif
