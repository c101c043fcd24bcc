/*
 * Converts strings between Windows-1252 bytes, UTF-8 and UTF-16, one code point at a time. Input
 * is decoded by NextUtf8 or by joining surrogate pairs in the loop itself; Windows1252Byte or
 * AppendUtf8 then writes the code point out. Utf8ToWindows1252 gives up at the first character it
 * cannot carry, while ValidUtf8, Utf8ToUtf16 and Utf16ToWindows1252 put a replacement there and go
 * on. Nothing is kept between calls.
 */
#include "text/Windows1252.h"

#include <array>
#include <cstdint>

namespace quorvex {
namespace {

// Characters of 0x80..0x9F; the rest of the set is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
constexpr unsigned char kHighControlsFirst = 0x80;
constexpr char32_t kLatin1Resumes = 0xA0;
constexpr char kUnmappable = '?';

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// U+20AC takes the three-byte branch and comes out as E2 82 AC. The value is not checked: a lone
// surrogate takes that branch too, which is how Utf16ToUtf8 keeps one.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The next character of `text` from `at`, advancing past it; none for invalid UTF-8. With
// `surrogates`, the three-byte form of a surrogate is one too.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at, bool surrogates = false) {
  // The caller must pass `at` below text.size(). `at` moves only on success, so after a failure
  // the caller has to step on itself or stop.
  const auto lead = static_cast<unsigned char>(text[at]);
  int length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    length = 1;
    c = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // Checked before the loop, which would otherwise read past the end of a sequence cut short.
  if (at + length > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms and surrogates are no characters.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Indexed by length: C0 80 decodes to 0, below the 0x80 a two-byte form must reach, and is
  // refused. F4 90 80 80 gives 0x110000, past the last code point.
  if (c < kSmallest[length] || c > 0x10FFFF) return std::nullopt;
  if (!surrogates && c >= 0xD800 && c <= 0xDFFF) return std::nullopt;
  at += static_cast<std::size_t>(length);
  return c;
}

}  // namespace

char32_t Windows1252Char(unsigned char byte) noexcept {
  // Byte 0x93 is entry 19, U+201C.
  if (byte >= kHighControlsFirst && byte < kHighControlsFirst + kHighControls.size()) {
    return kHighControls[byte - kHighControlsFirst];
  }
  return byte;
}

std::optional<unsigned char> Windows1252Byte(char32_t c) noexcept {
  if (c < kHighControlsFirst || (c >= kLatin1Resumes && c <= 0xFF)) {
    return static_cast<unsigned char>(c);
  }
  // Code points 0x80 to 0x9F come here too, since only some stand for themselves: U+0081 is found
  // at index 1 and gives 0x81, but U+0080 is in no entry and gives none.
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<unsigned char>(kHighControlsFirst + i);
  }
  return std::nullopt;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) AppendUtf8(text, Windows1252Char(static_cast<unsigned char>(byte)));
  return text;
}

std::optional<std::string> Utf8ToWindows1252(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    // Surrogates stay off here, so their three-byte form fails the whole conversion.
    const std::optional<char32_t> c = NextUtf8(utf8, at);
    if (!c) return std::nullopt;
    const std::optional<unsigned char> byte = Windows1252Byte(*c);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

std::string ValidUtf8(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    if (NextUtf8(text, at)) {
      valid.append(text.substr(start, at - start));
    } else {
      // Only one byte is given up, and decoding starts again at the next: E2 82 41 becomes two
      // U+FFFD and then "A", so a good character after a broken sequence is not lost.
      valid += "\xEF\xBF\xBD";
      at = start + 1;
    }
  }
  return valid;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The ++i uses up the low half, so the
      // loop does not write it again.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    AppendUtf8(utf8, c);
  }
  return utf8;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string text;
  text.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> c = NextUtf8(utf8, at, true);
    if (!c) {
      text += u'\uFFFD';
      ++at;
    } else if (*c >= 0x10000) {
      // The reverse of the sum in Utf16ToUtf8: U+1F600 less 0x10000 is 0xF600, whose upper bits
      // give D83D and whose low ten give DE00.
      text += static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(*c);
    }
  }
  return text;
}

std::u16string Windows1252ToUtf16(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text[i] = static_cast<char16_t>(Windows1252Char(static_cast<unsigned char>(bytes[i])));
  }
  return text;
}

std::optional<char32_t> FirstUnheld(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    // A joined pair is above 0xFFFF and so never in the set; it is returned whole, not as its
    // first half.
    if (!Windows1252Byte(c)) return c;
  }
  return std::nullopt;
}

std::string Utf8Of(char32_t c) {
  std::string utf8;
  AppendUtf8(utf8, c);
  return utf8;
}

std::string Utf16ToWindows1252(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Moves on to the low half, which the set does not hold either, so the pair yields a single
    // "?".
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    const std::optional<unsigned char> byte = Windows1252Byte(text[i]);
    bytes += byte ? static_cast<char>(*byte) : kUnmappable;
  }
  return bytes;
}

}  // namespace quorvex
