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
  std::wstring wide;
  wide.reserve(bytes.size());
  // Every character of the set lies in the basic plane: one UTF-16 unit each.
  for (const char byte : bytes) {
    wide += static_cast<wchar_t>(Windows1252Char(static_cast<unsigned char>(byte)));
  }
  return wide;
}

std::string Windows1252FromWide(std::wstring_view wide) {
  std::string bytes;
  bytes.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const wchar_t unit = wide[i];
    // A surrogate pair is one character, and outside the set.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      ++i;
      bytes += '?';
      continue;
    }
    const auto byte = Windows1252Byte(static_cast<char32_t>(unit));
    bytes += byte ? static_cast<char>(*byte) : '?';
  }
  return bytes;
}

}  // namespace quorvex::win32
