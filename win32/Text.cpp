/*
 * Converts strings through the codec's char16_t functions, viewing wide input in place and copying
 * wide output unit by unit.
 */
#include "win32/Text.h"

#include "text/Windows1252.h"

namespace quorvex::win32 {
namespace {

// wchar_t is UTF-16 on Windows: the same units as the codec's.
std::u16string_view Units(std::wstring_view wide) {
  // Nothing is copied, so the view holds only while the caller's characters do.
  return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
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

// The borrowed view ends with this call; the returned string owns its bytes.
std::string Windows1252FromWide(std::wstring_view wide) {
  return Utf16ToWindows1252(Units(wide));
}

}  // namespace quorvex::win32
