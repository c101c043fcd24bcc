#include "win32/Text.h"

#include <windows.h>

#include "pilot/Windows1252.h"

namespace quorvex::win32 {

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring WideFromWindows1252(std::string_view bytes) {
  const std::u16string text = Windows1252ToUtf16(bytes);
  return {text.begin(), text.end()};
}

std::string Windows1252FromWide(std::wstring_view wide) {
  return Utf16ToWindows1252(std::u16string(wide.begin(), wide.end()));
}

}  // namespace quorvex::win32
