// Letters and digits as names, keys and command lines use them: ASCII only, whatever the
// locale, so that a byte of another set is never folded or taken for a digit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvex {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The same letters in any ASCII letter case.
constexpr bool SameAsciiLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

constexpr bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// One digit or more, and nothing else: no sign, no space.
constexpr bool IsAsciiDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsAsciiDigit(c)) return false;
  }
  return true;
}

// The number `text` writes in digits alone; none for anything else or for more than `most`.
constexpr std::optional<std::uint32_t> AsciiNumber(std::string_view text,
                                                   std::uint32_t most = UINT32_MAX) {
  if (!IsAsciiDigits(text)) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > most) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace quorvex
