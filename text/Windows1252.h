// The game's single-byte texts and Unicode: each byte is its Windows-1252 character, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvex {

// The character of `byte`. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the set leaves
// undefined, are the control characters of the same number, so every byte has one.
char32_t Windows1252Char(unsigned char byte) noexcept;
// The byte of `c`, or none for a character outside the set.
std::optional<unsigned char> Windows1252Byte(char32_t c) noexcept;

// The bytes as UTF-8, one character each, control characters included.
std::string Windows1252ToUtf8(std::string_view bytes);
// UTF-8 as Windows-1252 bytes; none when a character lies outside the set or the text is not
// valid UTF-8.
std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);

// UTF-16 as UTF-8. An unpaired surrogate, which a Windows file name may hold, keeps its own
// three-byte form (ED A0 80 for D800), so that Utf8ToUtf16 gives the same name back; shown
// through ValidUtf8, each of its bytes is U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 as UTF-16, unpaired surrogates in the form above included; a byte that is no part of
// either becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// `text` with each byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

// The bytes as UTF-16, one unit each: every character of the set lies in the basic plane.
std::u16string Windows1252ToUtf16(std::string_view bytes);
// The first character of `text` the set cannot hold (an unpaired surrogate is one, as its own
// unit), or none when it holds them all.
std::optional<char32_t> FirstUnheld(std::u16string_view text);
// One character as UTF-8.
std::string Utf8Of(char32_t c);

// UTF-16, as a window's control holds it, as Windows-1252 bytes. A character the set cannot
// hold becomes "?", as the platforms' own conversions do; a surrogate pair is one character
// and one "?", and so is an unpaired surrogate.
std::string Utf16ToWindows1252(std::u16string_view text);

}  // namespace quorvex
