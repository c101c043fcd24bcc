// The ASCII rules of names, keys and numbers: no byte outside ASCII is folded or read as a
// digit, and no number is taken past its bound.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "text/Ascii.h"

namespace quorvex {
namespace {

TEST(AsciiTest, LettersFoldInAsciiAlone) {
  struct Case {
    std::string_view A, B;
    bool Same;
  };
  const Case cases[] = {
      {"Jedi Master", "jEDI mASTER", true},
      {"z_xvt__.exe", "Z_XVT__.EXE", true},
      {"", "", true},
      {"abc", "abcd", false},
      // É and é in Windows-1252, and '@' and '`' beside the letters' ranges.
      {"\xC9", "\xE9", false},
      {"@", "`", false},
      {"[", "{", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameAsciiLetters(c.A, c.B), c.Same) << c.A << " " << c.B;
}

TEST(AsciiTest, NumbersAreDigitsAloneWithinTheirBound) {
  struct Case {
    std::string_view Text;
    std::uint32_t Most;
    std::optional<std::uint32_t> Value;
  };
  const Case cases[] = {
      {"0", 9, 0u},
      {"007", 9, 7u},
      {"999999", 999999, 999999u},
      {"1000000", 999999, std::nullopt},
      {"4294967295", UINT32_MAX, 4294967295u},
      {"4294967296", UINT32_MAX, std::nullopt},
      {"99999999999999999999999", UINT32_MAX, std::nullopt},
      {"", 9, std::nullopt},
      {"+1", 9, std::nullopt},
      {"-1", 9, std::nullopt},
      {" 1", 9, std::nullopt},
      {"1 ", 9, std::nullopt},
      {"1a", 9, std::nullopt},
      // Arabic-Indic and full-width digits are no digits of ours.
      {"\xD9\xA1", 9, std::nullopt},
      {"\xEF\xBC\x91", 9, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiNumber(c.Text, c.Most), c.Value) << c.Text;
}

}  // namespace
}  // namespace quorvex
