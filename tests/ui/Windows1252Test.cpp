#include "ui/Windows1252.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(Windows1252, EveryByteRoundTrips) {
  std::string all;
  for (int byte = 0; byte <= 255; ++byte) all += static_cast<char>(byte);
  const QString text = FromWindows1252(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(ToWindows1252(text), all);
  EXPECT_EQ(MemoBytesFromText(MemoTextFromBytes(all)), all);
}

TEST(Windows1252, CharactersOfTheSet) {
  const std::pair<unsigned char, char16_t> cases[] = {
      {0x41, u'A'},      {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8D, u'\u008D'},
      {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x9D, u'\u009D'}, {0x9F, u'\u0178'},
      {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
  };
  for (const auto& [byte, character] : cases) {
    const std::string bytes(1, static_cast<char>(byte));
    EXPECT_EQ(FromWindows1252(bytes), QString(QChar(character))) << int{byte};
    EXPECT_EQ(ToWindows1252(QString(QChar(character))), bytes) << int{byte};
  }
}

TEST(Windows1252, CharactersOutsideTheSetBecomeQuestionMarks) {
  EXPECT_EQ(ToWindows1252(QStringLiteral("\u03A9mega")), "?mega");
  EXPECT_EQ(ToWindows1252(QStringLiteral("\u0080")), "?");
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("a\xF0\x9F\x9A\x80z")), "a?z") << "one per character";
}

TEST(Windows1252, MemoLineBreaks) {
  EXPECT_EQ(MemoTextFromBytes("A\r\nB"), "A\nB");
  EXPECT_EQ(MemoBytesFromText(u"A\u2029B"), "A\r\nB") << "a typed line break";
  EXPECT_EQ(MemoBytesFromText(u"A\u2028B"), "A\r\nB");
  EXPECT_EQ(MemoTextFromBytes("A\rB\nC"), QStringLiteral("A\u240DB\u240AC"));
  EXPECT_EQ(MemoBytesFromText(QStringLiteral("A\u240DB\u240AC")), "A\rB\nC");
}

}  // namespace
}  // namespace quorvex
