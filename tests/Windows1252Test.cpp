/*
 * Checks the conversions between Windows-1252 bytes, UTF-8 and UTF-16, mostly by running the same
 * table of cases in both directions. What differs between the functions is their answer to text
 * they cannot convert: Utf8ToWindows1252 gives no result at all, Utf16ToWindows1252 puts a
 * question mark for each character, and ValidUtf8 and Utf8ToUtf16 put U+FFFD for each bad byte.
 * The tests share no state, so they hold in any order.
 */
#include "text/Windows1252.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(Windows1252Codec, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  // The counter is an int because an 8-bit one could never pass 255 and the loop would not end.
  for (int byte = 0; byte <= 255; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Windows1252Codec, CharactersOfTheSet) {
  const std::pair<std::string, std::string> cases[] = {
      {"A", "A"},           {"\x80", "\xE2\x82\xAC"}, {"\x81", "\xC2\x81"},
      {"\x9D", "\xC2\x9D"}, {"\x9F", "\xC5\xB8"},     {"\xA0", "\xC2\xA0"},
      {"\xE9", "\xC3\xA9"}, {"\xFF", "\xC3\xBF"},     {"\x01\n", "\x01\n"},
  };
  for (const auto& [bytes, utf8] : cases) {
    EXPECT_EQ(Windows1252ToUtf8(bytes), utf8);
    EXPECT_EQ(Utf8ToWindows1252(utf8), bytes);
  }
}

TEST(Windows1252Codec, TextOutsideTheSetOrNotUtf8HasNoBytes) {
  // One bad character refuses the whole text, even where the rest would fit, as "mega" does. C2 80
  // is sound UTF-8 for U+0080, but byte 0x80 is the euro sign, so that character has no byte.
  for (const char* text : {"\xCE\xA9mega", "\xC2\x80", "\xF0\x9F\x9A\x80", "\xC3", "\xFF",
                           "\xC0\x80", "\xED\xA0\x80"}) {
    EXPECT_EQ(Utf8ToWindows1252(text), std::nullopt) << text;
  }
}

// The 32 bytes where the set departs from Latin-1, each written out: a table with two entries
// swapped would still round-trip.
TEST(Windows1252Codec, TheBytesOf0x80To0x9FAsUtf16) {
  // The set leaves 81, 8D, 8F, 90 and 9D undefined; each maps to the control character of the same
  // number, so that no byte is lost.
  const std::u16string expected =
      u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D"
      u"\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
      u"\u0153\u009D\u017E\u0178";
  std::string bytes;
  for (int byte = 0x80; byte <= 0x9F; ++byte) bytes += static_cast<char>(byte);
  EXPECT_EQ(Windows1252ToUtf16(bytes), expected);
  EXPECT_EQ(Utf16ToWindows1252(expected), bytes);
}

TEST(Windows1252Codec, Utf16BothWays) {
  std::string all;
  for (int byte = 0; byte <= 255; ++byte) all += static_cast<char>(byte);
  ASSERT_EQ(Windows1252ToUtf16(all).size(), 256u);
  EXPECT_EQ(Utf16ToWindows1252(Windows1252ToUtf16(all)), all);
  struct Case {
    const char* label;
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"Latin-1", u"A\u00A0\u00E9\u00FF", "A\xA0\xE9\xFF"},
      {"euro and e acute", u"\u20AC\u00E9", "\x80\xE9"},
      {"undefined 0x81 is U+0081", u"\u0081", "\x81"},
      {"outside the set", u"\u03A9mega", "?mega"},
      {"C1 control the set maps elsewhere", u"\u0080", "?"},
      {"a surrogate pair is one character", u"a\U0001F680z", "a?z"},
      {"an unpaired high surrogate", std::u16string(1, char16_t{0xD800}) + u"x", "?x"},
      {"an unpaired low surrogate", std::u16string(1, char16_t{0xDC00}), "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Utf16ToWindows1252(c.text), c.bytes);
  }
}

TEST(Windows1252Codec, ValidUtf8ReplacesEachStrayByte) {
  // The literal is split after \xE9 because b is a hex digit and would be read into the escape. A
  // byte that fails to continue a sequence is kept if it stands by itself: C3 28 gives U+FFFD and
  // then "(".
  const std::pair<std::string, std::string> cases[] = {
      {"plain.plt", "plain.plt"},
      {"\xD0\x9F.plt", "\xD0\x9F.plt"},
      {"a\xE9"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC3\x28", "\xEF\xBF\xBD("},
      {"overlong \xC0\x80", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(ValidUtf8(text), valid) << text;
}

// UTF-16 and UTF-8 at every boundary of the forms, both ways; an unpaired surrogate keeps a
// form of its own, so that a Windows name holding one names the same file again.
TEST(Windows1252Codec, Utf16AndUtf8AtEveryBoundary) {
  struct Case {
    std::u16string utf16;
    std::string utf8;
  };
  // DBFF DFFF is 0x10000 + (0x3FF << 10) + 0x3FF = 0x10FFFF, the last code point. DC00 before D800
  // is in the wrong order for a pair, so each becomes three bytes.
  const Case cases[] = {
      {u"a\u00E9\u20AC", "a\xC3\xA9\xE2\x82\xAC"},
      {u"\u007F", "\x7F"},
      {u"\u0080", "\xC2\x80"},
      {u"\u07FF", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {{char16_t{0xD800}, char16_t{0xDC00}}, "\xF0\x90\x80\x80"},
      {{char16_t{0xDBFF}, char16_t{0xDFFF}}, "\xF4\x8F\xBF\xBF"},
      {{char16_t{0xD800}, u'x'}, "\xED\xA0\x80x"},
      {{u'x', char16_t{0xDFFF}}, "x\xED\xBF\xBF"},
      {{char16_t{0xDC00}, char16_t{0xD800}}, "\xED\xB0\x80\xED\xA0\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  }
  // Shown, an unpaired surrogate is three replacement characters.
  EXPECT_EQ(ValidUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  // Bytes that are no UTF-8 each become U+FFFD.
  EXPECT_EQ(Utf8ToUtf16("a\xE9\xF0\x90\x80"), u"a\uFFFD\uFFFD\uFFFD\uFFFD");
  // An overlong NUL is refused byte by byte, unlike the three-byte surrogate form above, which
  // Utf8ToUtf16 takes back.
  EXPECT_EQ(Utf8ToUtf16("\xC0\x80"), u"\uFFFD\uFFFD");
}

}  // namespace
}  // namespace quorvex
