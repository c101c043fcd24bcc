// Windows' wide strings, whose wchar_t is a UTF-16 unit, through the codec's rules: the one
// border between the program's narrow strings (paths and messages in UTF-8, the pilot's name
// and the report in Windows-1252) and the Win32 API.
#pragma once

#include <string>
#include <string_view>

namespace quorvex {

// Utf8ToUtf16 and Utf16ToUtf8: a byte that is no UTF-8 becomes U+FFFD, and an unpaired
// surrogate of a Windows name comes back as it was.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
// Windows1252ToUtf16 and Utf16ToWindows1252.
std::wstring WideFromWindows1252(std::string_view bytes);
std::string Windows1252FromWide(std::wstring_view wide);
// The units themselves, for the codec's other questions.
std::u16string Utf16FromWide(std::wstring_view wide);

}  // namespace quorvex
