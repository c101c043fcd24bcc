#include "text/Wide.h"

#include "text/Windows1252.h"

namespace quorvex {
namespace {

// Windows' wchar_t is a UTF-16 unit; where it is wider (a test of Windows' rules elsewhere),
// each stands for one unit.
std::u16string Units(std::wstring_view wide) {
  if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
    return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
  } else {
    return {wide.begin(), wide.end()};
  }
}

std::wstring Wide(const std::u16string& units) {
  return {units.begin(), units.end()};
}

}  // namespace

std::wstring WideFromUtf8(std::string_view utf8) {
  return Wide(Utf8ToUtf16(utf8));
}

std::string Utf8FromWide(std::wstring_view wide) {
  return Utf16ToUtf8(Units(wide));
}

std::wstring WideFromWindows1252(std::string_view bytes) {
  return Wide(Windows1252ToUtf16(bytes));
}

std::string Windows1252FromWide(std::wstring_view wide) {
  return Utf16ToWindows1252(Units(wide));
}

std::u16string Utf16FromWide(std::wstring_view wide) {
  return Units(wide);
}

}  // namespace quorvex
