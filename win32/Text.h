// The one border between the program's narrow strings and Win32's UTF-16: paths and messages
// are UTF-8 inside the program, the pilot's name and the report are Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

namespace quorvex::win32 {

// The codec's rules (pilot/Windows1252.h) on wide strings: Utf8ToUtf16 and Utf16ToUtf8, whose
// unpaired surrogates come back as they were, Windows1252ToUtf16 and Utf16ToWindows1252.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
std::wstring WideFromWindows1252(std::string_view bytes);
std::string Windows1252FromWide(std::wstring_view wide);

}  // namespace quorvex::win32
