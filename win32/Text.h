// The one border between the program's narrow strings and Win32's UTF-16: paths and messages
// are UTF-8 inside the program, the pilot's name and the report are Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

namespace quorvex::win32 {

std::wstring WideFromUtf8(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

// Every byte has its character (the five the set leaves undefined are the control characters
// of the same number).
std::wstring WideFromWindows1252(std::string_view bytes);
// A character the set cannot hold becomes "?", as the system's own conversion does.
std::string Windows1252FromWide(std::wstring_view wide);

}  // namespace quorvex::win32
