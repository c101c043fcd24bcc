// Names for screen readers, from the design: the system's own accessible object for a
// control, with the designed name.
#pragma once

#include <windows.h>

#include <string>

namespace quorvex {

// From now on `control`'s client object, as screen readers ask for it (WM_GETOBJECT), is the
// system's standard one for its class with `name` as its name; every other answer stays the
// system's. False if the control could not be given it.
bool NameForScreenReaders(HWND control, const std::wstring& name);

}  // namespace quorvex
