// The one border between the program's narrow strings and Win32's UTF-16: paths and messages
// are UTF-8 inside the program, the pilot's name and the report are Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

namespace quorvex::win32 {

std::wstring WideFromUtf8(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

// The set's rules both ways are pilot/Windows1252.h's Windows1252ToUtf16 and Utf16ToWindows1252.
std::wstring WideFromWindows1252(std::string_view bytes);
std::string Windows1252FromWide(std::wstring_view wide);

}  // namespace quorvex::win32
